/*
 * Sets a node's scale from Vector, or multiplies the current scale by it per axis, always at once.
 * Settings go through the base helpers as mode, target and vector, with no duration.
 */
#include "actions/CTDActionChangeSceneNodeScale.h"

#include "actions/ETDActionType.h"
#include "format/IVornRecordFields.h"

#include <IAttributes.h>
#include <ISceneNode.h>

#include <new>

using namespace irr;

namespace tandril
{

const c8* const CTDActionChangeSceneNodeScale::ModeNames[] = {"Set absolute scale", "Scale by the vector", nullptr};

namespace
{
const SVornEnumValue Modes[] = {{"Set absolute scale", 0}, {"Scale by the vector", 1}, {nullptr, 0}};
} // namespace

s32 CTDActionChangeSceneNodeScale::getType() const
{
	return ETAT_CHANGE_SCENE_NODE_SCALE;
}

ITDAction* CTDActionChangeSceneNodeScale::clone() const
{
	// Only settings are copied; the clone's missing-target report starts out not yet made.
	CTDActionChangeSceneNodeScale* copy = new CTDActionChangeSceneNodeScale();
	copy->ScaleMode = ScaleMode;
	copy->Target = Target;
	copy->Vector = Vector;
	return copy;
}

void CTDActionChangeSceneNodeScale::execute(scene::ISceneNode* current, const STDActionContext& context)
{
	scene::ISceneNode* node = findTarget(current, context, "ChangeSceneNodeScale");
	if (!node)
		return;
	if (ScaleMode == ESM_ABSOLUTE)
		node->setScale(Vector);
	else if (ScaleMode == ESM_SCALE_BY)
		node->setScale(node->getScale() * Vector);
}

void CTDActionChangeSceneNodeScale::writeAttributes(io::IAttributes* out, scene::ISceneManager* manager) const
{
	writeModeTargetVector(out, manager, "Set scale type", ScaleMode, ModeNames, "Change which SceneNode", "Vector");
}

void CTDActionChangeSceneNodeScale::readAttributes(io::IAttributes* in, scene::ISceneManager* manager)
{
	readMode(in, "Set scale type", ModeNames, ScaleMode);
	readTargetVector(in, manager, "Change which SceneNode", "Vector");
}

void CTDActionChangeSceneNodeScale::describe(IVornRecordFields& f)
{
	describeModeTargetVector(f, "ScaleMode", Modes, ScaleMode);
	// A reserved field stands where the position and rotation actions describe their duration.
	f.reserved();
}

IReferenceCounted* CTDActionChangeSceneNodeScale::create(const SVornCreation&)
{
	return new (std::nothrow) CTDActionChangeSceneNodeScale();
}

} // namespace tandril
