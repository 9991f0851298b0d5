/*
 * Hover trigger built on the click behaviour's hit test and settings. Instead of listening to
 * events, it polls the cursor position from animateNode, at most once per PollInterval. It
 * compares each poll with the previous one, running EnterAction when the pointer comes over the
 * node and LeaveAction when it goes off. The cursor control is referenced for the behaviour's
 * whole lifetime, and setNode only stores the node, so the inherited event registration never
 * happens.
 */
#include "behaviours/CVornAnimatorOnMouseMove.h"

#include "behaviours/EVornBehaviourType.h"
#include "format/IVornRecordFields.h"

#include <IAttributes.h>
#include <ICursorControl.h>

using namespace irr;

namespace tandril
{

CVornAnimatorOnMouseMove::CVornAnimatorOnMouseMove(scene::ISceneManager* manager, gui::ICursorControl* cursor)
	: CVornAnimatorOnClick(manager), CursorControl(cursor)
{
	// This reference is paired with the drop in the destructor.
	if (CursorControl)
		CursorControl->grab();
}

CVornAnimatorOnMouseMove::~CVornAnimatorOnMouseMove()
{
	if (CursorControl)
		CursorControl->drop();
}

void CVornAnimatorOnMouseMove::animateNode(scene::ISceneNode* node, u32)
{
	if (!node)
		return;
	// A new node resets polling, so the next poll only learns the pointer's state and does not
	// fire.
	if (node != Node)
	{
		Node = node;
		LastCheckTime = 0;
		FirstCheck = true;
	}
	if (!CursorControl)
		return;
	const u32 now = getRealTime();
	// LastCheckTime 0 forces a poll. Otherwise, with the last poll at 1000, passes up to 1200 are
	// skipped and 1201 polls.
	if (LastCheckTime != 0 && now - LastCheckTime <= PollInterval)
		return;
	// Set before the editor check, so passes in the editor still use up poll slots.
	LastCheckTime = now;
	if (isEditorMode())
		return;

	const bool inside = hitTest(CursorControl->getPosition());
	if (FirstCheck)
	{
		FirstCheck = false;
		Inside = inside;
		return;
	}
	// Only transitions fire: inside to outside runs LeaveAction, and outside to inside runs
	// EnterAction.
	if (inside == Inside)
		return;
	Inside = inside;
	// The list may release this behaviour, for instance by removing the node.
	grab();
	(inside ? EnterAction : LeaveAction).execute(node, SceneManager);
	drop();
}

scene::ISceneNodeAnimator* CVornAnimatorOnMouseMove::createClone(scene::ISceneNode* node,
	scene::ISceneManager* newManager)
{
	CVornAnimatorOnMouseMove* clone =
		new CVornAnimatorOnMouseMove(newManager ? newManager : SceneManager, CursorControl);
	clone->BoundingBoxTestOnly = BoundingBoxTestOnly;
	clone->NoActionWhenOccluded = NoActionWhenOccluded;
	clone->LeaveAction.cloneFrom(LeaveAction);
	clone->EnterAction.cloneFrom(EnterAction);
	// FirstCheck is still true from construction, so the clone's first poll only learns the
	// pointer's state.
	if (node)
		clone->setNode(node);
	return clone;
}

scene::ESCENE_NODE_ANIMATOR_TYPE CVornAnimatorOnMouseMove::getType() const
{
	return toAnimatorType(EVBT_ON_MOUSE_MOVE);
}

void CVornAnimatorOnMouseMove::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	out->addBool("BoundingBoxTestOnly", BoundingBoxTestOnly);
	out->addBool("NoActionWhenOccluded", NoActionWhenOccluded);
	// Leave list before enter list, the same order used by deserializeAttributes and describe.
	LeaveAction.serialize(out, "ActionOnLeaveMouse");
	EnterAction.serialize(out, "ActionOnEnterMouse");
}

void CVornAnimatorOnMouseMove::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return;
	if (in->existsAttribute("BoundingBoxTestOnly"))
		BoundingBoxTestOnly = in->getAttributeAsBool("BoundingBoxTestOnly");
	if (in->existsAttribute("NoActionWhenOccluded"))
		NoActionWhenOccluded = in->getAttributeAsBool("NoActionWhenOccluded");
	LeaveAction.deserialize(in, "ActionOnLeaveMouse");
	EnterAction.deserialize(in, "ActionOnEnterMouse");
}

void CVornAnimatorOnMouseMove::setNode(scene::ISceneNode* node)
{
	// Unlike the base setNode, this leaves Registration untouched, so the behaviour never receives
	// events.
	Node = node;
}

IReferenceCounted* CVornAnimatorOnMouseMove::create(const SVornCreation& creation)
{
	return new CVornAnimatorOnMouseMove(creation.SceneManager, creation.CursorControl);
}

void CVornAnimatorOnMouseMove::describe(IVornRecordFields& f)
{
	BoundingBoxTestOnly = f.bool8("BoundingBoxTestOnly", BoundingBoxTestOnly);
	NoActionWhenOccluded = f.bool8("NoActionWhenOccluded", NoActionWhenOccluded);
	f.reserved();
	// Each list is nested under its own named object.
	f.object("ActionOnLeaveMouse", [&] { f.member(LeaveAction); });
	f.object("ActionOnEnterMouse", [&] { f.member(EnterAction); });
}

} // namespace tandril
