#ifndef TANDRIL_PHYSICS_CODEBODY_H
#define TANDRIL_PHYSICS_CODEBODY_H

#include "physics/IBody.h"

#include <ode/ode.h>

namespace tandril
{

class CODEPhysicsSimulation;

//! A body of an ODE simulation: one ODE body with one geometry.
class CODEBody : public IBody
{
public:
	//! Creates the body in world and its geometry in space. The arguments
	//! must have passed CODEPhysicsSimulation's checks; an unknown kind
	//! makes a box.
	CODEBody(CODEPhysicsSimulation* simulation, dWorldID world, dSpaceID space, irr::s32 kind,
		const irr::core::vector3df& position, const irr::core::vector3df& rotation, const irr::core::vector3df& size,
		irr::f32 density);
	~CODEBody() override;

	CODEBody(const CODEBody&) = delete;
	CODEBody& operator=(const CODEBody&) = delete;

	//! Zero once the simulation has gone.
	irr::core::vector3df getPosition() const override;
	irr::core::vector3df getRotation() const override;
	irr::s32 getBodyKind() const override;
	void push(const irr::core::vector3df& direction, irr::f32 strength) override;
	irr::core::vector3df getVelocity() const override;
	//! A vector that is not finite is refused with a warning.
	void addForce(const irr::core::vector3df& force) override;
	//! A vector that is not finite is refused with a warning.
	void addImpulse(const irr::core::vector3df& impulse) override;

	//! Stands a character up again and damps its sideways motion.
	void setUpright();

	//! Destroys the ODE objects while their world still exists; the body is
	//! inert afterwards. The simulation calls it before it goes.
	void detach();

	//! Sets an ODE rotation matrix from Euler angles in degrees, the way the
	//! engine turns its nodes.
	static void toODERotation(const irr::core::vector3df& degrees, dMatrix3 rotation);

private:
	//! Not held: the simulation holds this body and detaches it before going.
	CODEPhysicsSimulation* Simulation;
	dBodyID Body = nullptr;
	dGeomID Geom = nullptr;
	irr::s32 Kind;
};

} // namespace tandril

#endif
