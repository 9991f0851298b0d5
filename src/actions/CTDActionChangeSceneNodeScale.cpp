#include "actions/CTDActionChangeSceneNodeScale.h"

#include "actions/CTDNodeChecks.h"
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
	CTDActionChangeSceneNodeScale* copy = new CTDActionChangeSceneNodeScale();
	copy->ScaleMode = ScaleMode;
	copy->Target = Target;
	copy->Vector = Vector;
	return copy;
}

void CTDActionChangeSceneNodeScale::execute(scene::ISceneNode* current, const STDActionContext& context)
{
	if (!current || !context.SceneManager)
		return;
	scene::ISceneNode* node = Target.resolve(current, context.SceneManager);
	if (!node)
	{
		CTDNodeChecks::reportMissingTarget(context, "ChangeSceneNodeScale", MissingTargetReported);
		return;
	}
	if (ScaleMode == ESM_ABSOLUTE)
		node->setScale(Vector);
	else if (ScaleMode == ESM_SCALE_BY)
		node->setScale(node->getScale() * Vector);
}

void CTDActionChangeSceneNodeScale::writeAttributes(io::IAttributes* out, scene::ISceneManager* manager) const
{
	out->addEnum("Set scale type", ScaleMode, ModeNames);
	Target.writeAttribute(out, "Change which SceneNode", manager);
	out->addVector3d("Vector", Vector);
}

void CTDActionChangeSceneNodeScale::readAttributes(io::IAttributes* in, scene::ISceneManager* manager)
{
	if (in->existsAttribute("Set scale type"))
		ScaleMode = in->getAttributeAsEnumeration("Set scale type", ModeNames);
	Target.readAttribute(in, "Change which SceneNode", manager);
	if (in->existsAttribute("Vector"))
		Vector = in->getAttributeAsVector3d("Vector");
}

void CTDActionChangeSceneNodeScale::describe(IVornRecordFields& f)
{
	ScaleMode = f.enumeration("ScaleMode", Modes, ScaleMode);
	Target.describe(f, "TargetId", "UseCurrentNode");
	Vector = f.vector3("Vector", Vector);
	f.reserved();
}

IReferenceCounted* CTDActionChangeSceneNodeScale::create(const SVornCreation&)
{
	return new (std::nothrow) CTDActionChangeSceneNodeScale();
}

} // namespace tandril
