/*
 * Turns a scene node, either to the Euler angles in Vector or by adding them to its current
 * rotation. The turn happens at once or through the context's timed motion over TimeMs. Settings
 * travel through the shared base helpers as a mode, a target, a vector and a duration.
 */
#include "actions/CTDActionChangeSceneNodeRotation.h"

#include "actions/ETDActionType.h"
#include "actions/ITDTimedMotion.h"
#include "format/IVornRecordFields.h"

#include <IAttributes.h>
#include <ISceneNode.h>

#include <new>

using namespace irr;

namespace tandril
{

const c8* const CTDActionChangeSceneNodeRotation::ModeNames[] = {"Set absolute rotation", "Rotate by the rotation",
	nullptr};

namespace
{
const SVornEnumValue Modes[] = {{"Set absolute rotation", 0}, {"Rotate by the rotation", 1}, {nullptr, 0}};
} // namespace

s32 CTDActionChangeSceneNodeRotation::getType() const
{
	return ETAT_CHANGE_SCENE_NODE_ROTATION;
}

// Only settings are copied, so the clone's missing-target report starts out not yet made.
ITDAction* CTDActionChangeSceneNodeRotation::clone() const
{
	CTDActionChangeSceneNodeRotation* copy = new CTDActionChangeSceneNodeRotation();
	copy->RotationMode = RotationMode;
	copy->Target = Target;
	copy->Vector = Vector;
	copy->RotateAnimated = RotateAnimated;
	copy->TimeMs = TimeMs;
	return copy;
}

void CTDActionChangeSceneNodeRotation::execute(scene::ISceneNode* current, const STDActionContext& context)
{
	scene::ISceneNode* node = findTarget(current, context, "ChangeSceneNodeRotation");
	if (!node)
		return;
	const core::vector3df r = node->getRotation();
	core::vector3df w;
	if (RotationMode == ERM_ABSOLUTE)
		w = Vector;
	else if (RotationMode == ERM_ROTATE_BY)
		w = r + Vector;
	// An animated turn runs from the current angles to the new ones; without a timed-motion
	// service the node keeps its rotation.
	if (RotateAnimated && TimeMs > 0)
	{
		if (context.Motion)
			context.Motion->addTimedRotation(node, context.SceneManager, r, w, u32(TimeMs));
		return;
	}
	node->setRotation(w);
}

void CTDActionChangeSceneNodeRotation::writeAttributes(io::IAttributes* out, scene::ISceneManager* manager) const
{
	writeModeTargetVector(
		out, manager, "Set rotation type", RotationMode, ModeNames, "Change which SceneNode", "Vector");
	writeDuration(out, "Rotate Animated", "Time to rotate (ms)", RotateAnimated, TimeMs);
}

void CTDActionChangeSceneNodeRotation::readAttributes(io::IAttributes* in, scene::ISceneManager* manager)
{
	readMode(in, "Set rotation type", ModeNames, RotationMode);
	readTargetVector(in, manager, "Change which SceneNode", "Vector");
	readDuration(in, "Rotate Animated", "Time to rotate (ms)", RotateAnimated, TimeMs);
}

void CTDActionChangeSceneNodeRotation::describe(IVornRecordFields& f)
{
	// Mode, target and vector come first, then the duration, in the same order as the position
	// action.
	describeModeTargetVector(f, "RotationMode", Modes, RotationMode);
	describeDuration(f, RotateAnimated, TimeMs);
}

IReferenceCounted* CTDActionChangeSceneNodeRotation::create(const SVornCreation&)
{
	return new (std::nothrow) CTDActionChangeSceneNodeRotation();
}

} // namespace tandril
