#ifndef TANDRIL_PHYSICS_CODEPHYSICSSIMULATION_H
#define TANDRIL_PHYSICS_CODEPHYSICSSIMULATION_H

#include "physics/CODELibrary.h"
#include "physics/CODEWorldMesh.h"
#include "physics/IPhysicsSimulation.h"

#include <ode/ode.h>

#include <string>
#include <vector>

namespace irr
{
class IrrlichtDevice;
}

namespace tandril
{

class CODEBody;
class IClock;

//! The physics simulation over ODE: a quick-stepped world, a simple space
//! with the world mesh and the bodies, and contact joints made anew each step.
class CODEPhysicsSimulation : public IPhysicsSimulation
{
public:
	//! Beyond this many bodies addBody refuses: every step tests every pair.
	static constexpr irr::u32 MaxBodies = 4096;
	//! Positions, sizes and densities beyond this magnitude are refused; ODE's
	//! masses and its single-precision collision trees stop being finite.
	static constexpr irr::f32 MaxMagnitude = 1.0e6f;
	//! Sizes and densities below this are refused: a push on a lighter body
	//! drives its speed towards infinity.
	static constexpr irr::f32 MinSize = 1.0e-3f;
	//! Steps are whole milliseconds long.
	static constexpr irr::s32 MaxStepsPerSecond = 1000;

	//! Holds a reference to each non-null argument. The clock drives the
	//! steps (time 0 without one); the device's logger hears warnings.
	CODEPhysicsSimulation(irr::IrrlichtDevice* device, IClock* clock);
	~CODEPhysicsSimulation() override;

	CODEPhysicsSimulation(const CODEPhysicsSimulation&) = delete;
	CODEPhysicsSimulation& operator=(const CODEPhysicsSimulation&) = delete;

	void setWorld(irr::scene::ITriangleSelector* world) override;
	irr::scene::ITriangleSelector* getWorld() const override;
	void updateWorldGeometry(const irr::core::vector3df& centre, irr::f32 radius) override;
	void update() override;
	IBody* addBody(irr::s32 kind, const irr::core::vector3df& position, const irr::core::vector3df& rotation,
		const irr::core::vector3df& size, irr::f32 density) override;
	irr::u32 getBodyCount() const override;
	void removeBody(IBody* body) override;
	IBody* getBody(irr::s32 index) const override;
	irr::s32 getStepsPerSecond() const override;

	//! Keeps the current rate when steps is outside 1 to MaxStepsPerSecond.
	void setStepsPerSecond(irr::s32 steps) override;

	bool getCollisionPointWithWorld(const irr::core::vector3df& start, const irr::core::vector3df& end,
		irr::core::vector3df& point) const override;

	//! Steps made so far.
	irr::s32 getStepCount() const { return StepCount; }

	//! Logs a warning through the device's logger, when there is one.
	void warn(const std::string& text) const;

private:
	void buildWorldMesh();
	void step();
	static void nearCallback(void* data, dGeomID first, dGeomID second);
	void collide(dGeomID first, dGeomID second);

	// Declared first so that ODE is ready before the world and closed after it.
	CODELibrary Library;
	irr::IrrlichtDevice* Device;
	IClock* Clock;
	irr::scene::ITriangleSelector* World = nullptr;
	std::vector<CODEBody*> Bodies;
	dWorldID ODEWorld;
	dJointGroupID Contacts;
	dSpaceID Space;
	CODEWorldMesh WorldMesh;
	bool WorldMeshBuilt = false;
	irr::s32 StepsPerSecond = 60;
	irr::u32 LastStepTime = 0;
	irr::s32 StepCount = 0;
	unsigned long RandomSeed = 0;
};

} // namespace tandril

#endif
