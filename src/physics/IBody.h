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
};

} // namespace tandril

#endif
