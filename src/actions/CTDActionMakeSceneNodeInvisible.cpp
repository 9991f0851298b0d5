/*
 * Implements the action that hides, shows or toggles a scene node. execute resolves the target
 * from the current node through the scene manager and applies VisibilityChange. The two literal
 * tables map names to the EVisibilityChange values by position. MissingTargetReported keeps the
 * report of an unresolvable target to a single one per action.
 */
#include "actions/CTDActionMakeSceneNodeInvisible.h"

#include "actions/CTDNodeChecks.h"
#include "actions/ETDActionType.h"
#include "format/IVornRecordFields.h"

#include <IAttributes.h>
#include <ISceneNode.h>

#include <new>

using namespace irr;

namespace tandril
{

// The index of each name is its EVisibilityChange value. The order must match Changes below.
const c8* const CTDActionMakeSceneNodeInvisible::ChangeNames[] = {"Make Invisible", "Make Visible",
	"Toggle Visibility", nullptr};

namespace
{
const SVornEnumValue Changes[] = {
	{"Make Invisible", 0}, {"Make Visible", 1}, {"Toggle Visibility", 2}, {nullptr, 0}};
} // namespace

s32 CTDActionMakeSceneNodeInvisible::getType() const
{
	return ETAT_MAKE_SCENE_NODE_INVISIBLE;
}

ITDAction* CTDActionMakeSceneNodeInvisible::clone() const
{
	CTDActionMakeSceneNodeInvisible* copy = new CTDActionMakeSceneNodeInvisible();
	copy->VisibilityChange = VisibilityChange;
	copy->Target = Target;
	return copy;
}

void CTDActionMakeSceneNodeInvisible::execute(scene::ISceneNode* current, const STDActionContext& context)
{
	if (!current || !context.SceneManager)
		return;
	scene::ISceneNode* node = Target.resolve(current, context.SceneManager);
	if (!node)
	{
		CTDNodeChecks::reportMissingTarget(context, "MakeSceneNodeInvisible", MissingTargetReported);
		return;
	}
	// For EVC_TOGGLE, a visible node becomes hidden and a hidden one visible. A value such as 5
	// leaves the node unchanged.
	switch (VisibilityChange)
	{
	case EVC_MAKE_INVISIBLE:
		node->setVisible(false);
		break;
	case EVC_MAKE_VISIBLE:
		node->setVisible(true);
		break;
	case EVC_TOGGLE:
		node->setVisible(!node->isVisible());
		break;
	default:
		break;
	}
}

void CTDActionMakeSceneNodeInvisible::writeAttributes(io::IAttributes* out, scene::ISceneManager* manager) const
{
	out->addEnum("Visibility change type", VisibilityChange, ChangeNames);
	Target.writeAttribute(out, "Change which SceneNode", manager);
}

void CTDActionMakeSceneNodeInvisible::readAttributes(io::IAttributes* in, scene::ISceneManager* manager)
{
	// An absent attribute keeps the current value, which is EVC_TOGGLE for a new action.
	if (in->existsAttribute("Visibility change type"))
		VisibilityChange = in->getAttributeAsEnumeration("Visibility change type", ChangeNames);
	Target.readAttribute(in, "Change which SceneNode", manager);
}

void CTDActionMakeSceneNodeInvisible::describe(IVornRecordFields& f)
{
	// The fields are in this order, with the reserved field last, unlike the if action; the order
	// is the record layout.
	VisibilityChange = f.enumeration("VisibilityChange", Changes, VisibilityChange);
	Target.describe(f, "TargetId", "UseCurrentNode");
	f.reserved();
}

IReferenceCounted* CTDActionMakeSceneNodeInvisible::create(const SVornCreation&)
{
	// Unlike the other factories here, this one may return null when allocation fails.
	return new (std::nothrow) CTDActionMakeSceneNodeInvisible();
}

} // namespace tandril
