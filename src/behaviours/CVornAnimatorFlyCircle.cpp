/*
 * Moves a node around a circle at a constant angular speed, in the plane at right angles to
 * Direction and around Center. deriveVectors turns the axis into two unit vectors, VecU and VecV,
 * that span that plane. Construction, cloning, attribute reading and record reading each end with
 * a deriveVectors call, so the basis always matches the axis they set. animateNode and
 * drawAnimation use the same formula, Center + (VecU·cos a + VecV·sin a)·Radius, so the drawn
 * orbit is the one the node flies, starting from the same point.
 */
#include "behaviours/CVornAnimatorFlyCircle.h"

#include "behaviours/CVornAnimationDrawing.h"
#include "behaviours/EVornBehaviourType.h"
#include "format/IVornRecordFields.h"

#include <ISceneNode.h>
#include <IVideoDriver.h>

#include <cmath>
#include <new>

using namespace irr;

namespace tandril
{

CVornAnimatorFlyCircle::CVornAnimatorFlyCircle(scene::ISceneManager* manager)
	: CVornAnimator(manager), StartTime(getVirtualTime(manager))
{
	deriveVectors();
}

void CVornAnimatorFlyCircle::deriveVectors()
{
	// A zero axis has no plane, so it falls back to the Y axis before it is normalized.
	if (Direction.equals(core::vector3df(0.f, 0.f, 0.f), 1e-6f))
		Direction.set(0.f, 1.f, 0.f);
	Direction.normalize();
	// Any vector off the axis spans the plane; X unless the axis lies flat.
	const core::vector3df off = Direction.Y != 0.f ? core::vector3df(50.f, 0.f, 0.f) : core::vector3df(0.f, 50.f, 0.f);
	// V is at right angles to both off and the axis, and U = V × axis is at right angles to both.
	// For the axis (0,1,0): off (50,0,0) gives V (0,0,1) and U (-1,0,0), so the flight starts at
	// Center − (Radius,0,0).
	VecV = off.crossProduct(Direction);
	VecV.normalize();
	VecU = VecV.crossProduct(Direction);
	VecU.normalize();
}

void CVornAnimatorFlyCircle::animateNode(scene::ISceneNode* node, u32 timeMs)
{
	if (!node)
		return;
	// The angle in radians grows with elapsed virtual time. With the default Speed of 0.001, one
	// turn takes 2π/0.001 ≈ 6283 ms.
	const f32 t = static_cast<f32>(timeMs - StartTime) * Speed;
	node->setPosition(Center + (VecU * std::cos(t) + VecV * std::sin(t)) * Radius);
}

scene::ISceneNodeAnimator* CVornAnimatorFlyCircle::createClone(scene::ISceneNode*, scene::ISceneManager* newManager)
{
	CVornAnimatorFlyCircle* clone = new CVornAnimatorFlyCircle(newManager ? newManager : SceneManager);
	clone->Center = Center;
	clone->Direction = Direction;
	clone->Radius = Radius;
	clone->Speed = Speed;
	// StartTime is copied so the clone flies in phase with this one and does not restart from the
	// current time.
	clone->StartTime = StartTime;
	// Needed because the constructor derived the basis from the default axis, not from the copied
	// one.
	clone->deriveVectors();
	return clone;
}

scene::ESCENE_NODE_ANIMATOR_TYPE CVornAnimatorFlyCircle::getType() const
{
	return toAnimatorType(EVBT_FLY_CIRCLE);
}

void CVornAnimatorFlyCircle::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	writeFieldAttributes(out);
}

void CVornAnimatorFlyCircle::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	readFieldAttributes(in);
	deriveVectors();
}

void CVornAnimatorFlyCircle::drawAnimation(video::IVideoDriver* driver, scene::ISceneNode*, video::SColor color)
{
	if (!driver)
		return;
	CVornAnimationDrawing::begin(driver);
	// A spoke from the centre to where the flight starts, then the orbit as
	// far as the last point before it closes.
	const f64 step = 2.0 * core::PI64 / f64(CVornAnimationDrawing::CircleSegments);
	core::vector3df previous = Center;
	for (u32 k = 0; k < CVornAnimationDrawing::CircleSegments; ++k)
	{
		const f64 angle = step * f64(k);
		// angle takes the place of t in animateNode, so segment k ends where the node stands after
		// k·step radians.
		const core::vector3df next = Center + (VecU * f32(std::cos(angle)) + VecV * f32(std::sin(angle))) * Radius;
		driver->draw3DLine(previous, next, color);
		previous = next;
	}
}

IReferenceCounted* CVornAnimatorFlyCircle::create(const SVornCreation& creation)
{
	// nothrow new gives null instead of throwing when allocation fails.
	return new (std::nothrow) CVornAnimatorFlyCircle(creation.SceneManager);
}

void CVornAnimatorFlyCircle::describe(IVornRecordFields& f)
{
	// Each field is read or written with the current value as its default. afterRead re-derives
	// the basis once the record is read.
	Center = f.vector3("Center", Center);
	Direction = f.vector3("Direction", Direction);
	Radius = f.float32("Radius", Radius);
	Speed = f.float32("Speed", Speed);
}

void CVornAnimatorFlyCircle::afterRead(CVornDeserializer*)
{
	deriveVectors();
}

} // namespace tandril
