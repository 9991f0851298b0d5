#include "actions/CTDActionChangeSceneNodeRotation.h"

#include "actions/CTDNodeChecks.h"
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
	if (!current || !context.SceneManager)
		return;
	scene::ISceneNode* node = Target.resolve(current, context.SceneManager);
	if (!node)
	{
		CTDNodeChecks::reportMissingTarget(context, "ChangeSceneNodeRotation", MissingTargetReported);
		return;
	}
	const core::vector3df r = node->getRotation();
	core::vector3df w;
	if (RotationMode == ERM_ABSOLUTE)
		w = Vector;
	else if (RotationMode == ERM_ROTATE_BY)
		w = r + Vector;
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
	out->addEnum("Set rotation type", RotationMode, ModeNames);
	Target.writeAttribute(out, "Change which SceneNode", manager);
	out->addVector3d("Vector", Vector);
	out->addBool("Rotate Animated", RotateAnimated);
	if (RotateAnimated)
		out->addInt("Time to rotate (ms)", TimeMs);
}

void CTDActionChangeSceneNodeRotation::readAttributes(io::IAttributes* in, scene::ISceneManager* manager)
{
	if (in->existsAttribute("Set rotation type"))
		RotationMode = in->getAttributeAsEnumeration("Set rotation type", ModeNames);
	Target.readAttribute(in, "Change which SceneNode", manager);
	if (in->existsAttribute("Vector"))
		Vector = in->getAttributeAsVector3d("Vector");
	if (in->existsAttribute("Rotate Animated"))
		RotateAnimated = in->getAttributeAsBool("Rotate Animated");
	if (RotateAnimated && in->existsAttribute("Time to rotate (ms)"))
		TimeMs = core::max_(in->getAttributeAsInt("Time to rotate (ms)"), 0);
}

void CTDActionChangeSceneNodeRotation::describe(IVornRecordFields& f)
{
	RotationMode = f.enumeration("RotationMode", Modes, RotationMode);
	Target.describe(f, "TargetId", "UseCurrentNode");
	Vector = f.vector3("Vector", Vector);
	// A clear flag leaves both settings as they are.
	if (f.presenceFlag("TimeMs", RotateAnimated ? 1 : 0) & 1)
	{
		RotateAnimated = true;
		TimeMs = f.int32("TimeMs", TimeMs);
	}
}

IReferenceCounted* CTDActionChangeSceneNodeRotation::create(const SVornCreation&)
{
	return new (std::nothrow) CTDActionChangeSceneNodeRotation();
}

} // namespace tandril
