#include "behaviours/CVornAnimatorRotation.h"

#include "behaviours/EVornBehaviourType.h"
#include "format/IVornRecordFields.h"

#include <ISceneNode.h>
#include <quaternion.h>

#include <cmath>
#include <new>

using namespace irr;

namespace tandril
{

namespace
{
const f32 DegreesToRadians = 0.017453292f;
} // namespace

CVornAnimatorRotation::CVornAnimatorRotation(scene::ISceneManager* manager)
	: CVornAnimator(manager), LastTime(getVirtualTime(manager))
{
}

void CVornAnimatorRotation::animateNode(scene::ISceneNode* node, u32 timeMs)
{
	if (!node)
		return;
	if (Timed)
	{
		animateTimed(node, timeMs);
		return;
	}
	if (timeMs == LastTime)
		return;
	// Scaled by the time passed, so the speed does not depend on the frame rate.
	const f32 elapsed = static_cast<f32>(timeMs - LastTime);
	core::vector3df rotation = node->getRotation() + Rotation * (elapsed / 10.f);
	// Whole turns are dropped: the orientation is the same, and angles that
	// grow without end lose precision and make every sine slower.
	for (f32* angle : {&rotation.X, &rotation.Y, &rotation.Z})
		if (std::fabs(*angle) >= 360.f)
			*angle = std::fmod(*angle, 360.f);
	node->setRotation(rotation);
	LastTime = timeMs;
}

void CVornAnimatorRotation::animateTimed(scene::ISceneNode* node, u32 now)
{
	if (EndTime == LastTime)
		return;
	const f32 f = static_cast<f32>(now - LastTime) / static_cast<f32>(EndTime - LastTime);
	if (f > 1.f)
	{
		// The node keeps the orientation of the last pass; this may be the
		// last reference to the behaviour.
		node->removeAnimator(this);
		return;
	}
	const core::quaternion begin(BeginRotation * DegreesToRadians);
	const core::quaternion end(Rotation * DegreesToRadians);
	core::quaternion q;
	q.slerp(begin, end, f);
	core::vector3df euler;
	q.toEuler(euler);
	node->setRotation(euler * core::RADTODEG);
}

void CVornAnimatorRotation::startTimedRotation(const core::vector3df& end, const core::vector3df& begin, u32 endTime)
{
	Timed = true;
	Rotation = end;
	BeginRotation = begin;
	EndTime = endTime;
}

scene::ISceneNodeAnimator* CVornAnimatorRotation::createClone(scene::ISceneNode*, scene::ISceneManager* newManager)
{
	CVornAnimatorRotation* clone = new CVornAnimatorRotation(newManager ? newManager : SceneManager);
	clone->Rotation = Rotation;
	clone->LastTime = LastTime;
	return clone;
}

scene::ESCENE_NODE_ANIMATOR_TYPE CVornAnimatorRotation::getType() const
{
	return toAnimatorType(EVBT_ROTATION);
}

void CVornAnimatorRotation::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	writeFieldAttributes(out);
}

void CVornAnimatorRotation::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	readFieldAttributes(in);
}

IReferenceCounted* CVornAnimatorRotation::create(const SVornCreation& creation)
{
	return new (std::nothrow) CVornAnimatorRotation(creation.SceneManager);
}

void CVornAnimatorRotation::describe(IVornRecordFields& f)
{
	Rotation = f.vector3("Rotation", Rotation);
}

} // namespace tandril
