#ifndef TANDRIL_TESTS_PHYSICS_CPHYSICSTEST_H
#define TANDRIL_TESTS_PHYSICS_CPHYSICSTEST_H

#include "physics/CODEPhysicsSimulation.h"
#include "physics/EBodyKind.h"
#include "physics/IBody.h"
#include "platform/CManualClock.h"
#include "support/CNullDeviceTest.h"

#include <IEventReceiver.h>
#include <ITriangleSelector.h>

#include <string>
#include <vector>

namespace tandril::test
{

//! Records the engine's log lines.
class CPhysicsLog : public irr::IEventReceiver
{
public:
	bool OnEvent(const irr::SEvent& event) override;

	//! Whether a line containing text was logged.
	bool contains(const std::string& text) const;

	std::vector<std::string> Lines;
};

//! A null device, a manual clock at 0 and a simulation stepped on it, with
//! the log recorded and helpers to build worlds from triangles.
class CPhysicsTest : public CNullDeviceTest
{
protected:
	using Triangles = std::vector<irr::core::triangle3df>;

	void SetUp() override;
	void TearDown() override;

	//! Replaces Simulation by a new one at clock time 0.
	void restart();

	//! Lets frameMs pass and updates, frames times.
	void run(int frames, irr::u32 frameMs = 17);

	//! The engine's own selector over a mesh of the triangles; the caller drops it.
	irr::scene::ITriangleSelector* createMeshSelector(const Triangles& triangles);

	//! Gives Simulation a world of the triangles, built through the engine's selector.
	void setWorld(const Triangles& triangles);

	//! The triangles a b c and a c d, facing the side from which the corners
	//! run clockwise, as the engine draws front faces.
	static Triangles quad(const irr::core::vector3df& a, const irr::core::vector3df& b, const irr::core::vector3df& c,
		const irr::core::vector3df& d);

	//! A square facing up, centred on the origin at height y.
	static Triangles floor(irr::f32 y = 0, irr::f32 halfSize = 50);

	//! A square through the origin facing up and towards +x, tilted by degrees.
	static Triangles slope(irr::f32 degrees, irr::f32 halfSize = 50);

	CPhysicsLog Log;
	CManualClock* Clock = nullptr;
	CODEPhysicsSimulation* Simulation = nullptr;
};

} // namespace tandril::test

#endif
