#ifndef TANDRIL_PHYSICS_IPHYSICSSIMULATION_H
#define TANDRIL_PHYSICS_IPHYSICSSIMULATION_H

#include <IReferenceCounted.h>
#include <vector3d.h>

namespace irr::scene
{
class ITriangleSelector;
}

namespace tandril
{

class IBody;

//! A rigid-body simulation of simple bodies against static world geometry,
//! stepped at a fixed rate on the player's clock.
class IPhysicsSimulation : public irr::IReferenceCounted
{
public:
	//! Replaces the static geometry (a reference is held) and rebuilds it.
	virtual void setWorld(irr::scene::ITriangleSelector* world) = 0;
	virtual irr::scene::ITriangleSelector* getWorld() const = 0;

	//! Builds the static geometry unless it is built for the current world.
	/** The centre and radius are accepted for callers that track an area;
	the whole world is always built. */
	virtual void updateWorldGeometry(const irr::core::vector3df& centre, irr::f32 radius) = 0;

	//! Advances the simulation to the clock's current time.
	virtual void update() = 0;

	//! A new body (see EBodyKind) kept by the simulation until it is
	//! destroyed, or null when the arguments are refused. Rotation in degrees.
	virtual IBody* addBody(irr::s32 kind, const irr::core::vector3df& position,
		const irr::core::vector3df& rotation, const irr::core::vector3df& size, irr::f32 density) = 0;

	virtual irr::u32 getBodyCount() const = 0;

	//! Bodies stay until the simulation goes; this does nothing.
	virtual void removeBody(IBody* body) = 0;

	//! The body at index, or null outside 0 to count - 1.
	virtual IBody* getBody(irr::s32 index) const = 0;

	virtual irr::s32 getStepsPerSecond() const = 0;
	virtual void setStepsPerSecond(irr::s32 steps) = 0;

	//! The nearest point of the world on the segment from start to end.
	virtual bool getCollisionPointWithWorld(const irr::core::vector3df& start, const irr::core::vector3df& end,
		irr::core::vector3df& point) const = 0;
};

} // namespace tandril

#endif
