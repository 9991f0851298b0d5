#ifndef TANDRIL_PHYSICS_IBODY_H
#define TANDRIL_PHYSICS_IBODY_H

#include <IReferenceCounted.h>
#include <vector3d.h>

namespace tandril
{

//! One rigid body of a physics simulation.
class IBody : public irr::IReferenceCounted
{
public:
	virtual irr::core::vector3df getPosition() const = 0;

	//! The orientation as Euler angles in degrees.
	virtual irr::core::vector3df getRotation() const = 0;

	//! One of EBodyKind.
	virtual irr::s32 getBodyKind() const = 0;

	//! Replaces the force on the body for the next step by a fixed push along
	//! direction, or by none when strength is 0.
	virtual void push(const irr::core::vector3df& direction, irr::f32 strength) = 0;

	// For scripts: what authors expect of a rigid body beyond the push.

	//! Linear velocity in units per second.
	virtual irr::core::vector3df getVelocity() const = 0;
	//! Adds force to the force acting in the next step only.
	virtual void addForce(const irr::core::vector3df& force) = 0;
	//! Changes the velocity at once by impulse / mass.
	virtual void addImpulse(const irr::core::vector3df& impulse) = 0;
};

} // namespace tandril

#endif
