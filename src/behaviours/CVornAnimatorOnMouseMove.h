#ifndef TANDRIL_BEHAVIOURS_CVORNANIMATORONMOUSEMOVE_H
#define TANDRIL_BEHAVIOURS_CVORNANIMATORONMOUSEMOVE_H

#include "format/SVornCreation.h"
#include "behaviours/CVornAnimatorOnClick.h"

namespace irr::gui
{
class ICursorControl;
}

namespace tandril
{

//! Runs one list when the mouse pointer comes over its node and another
//! when it leaves (type 110).
/** The pointer is polled from the animation pass at most every 200 ms of
real time, with the click behaviour's hit test. The first poll after taking
a node only learns where the pointer is, so a pointer that starts over the
node does not count as entering. It never registers for events. */
class CVornAnimatorOnMouseMove : public CVornAnimatorOnClick
{
public:
	//! Polls closer together than this (real-time milliseconds) are skipped.
	static constexpr irr::u32 PollInterval = 200;

	//! Takes a reference to the cursor control (may be null: never polls).
	CVornAnimatorOnMouseMove(irr::scene::ISceneManager* manager, irr::gui::ICursorControl* cursor);
	~CVornAnimatorOnMouseMove() override;

	// ISceneNodeAnimator
	void animateNode(irr::scene::ISceneNode* node, irr::u32 timeMs) override;
	irr::scene::ISceneNodeAnimator* createClone(irr::scene::ISceneNode* node,
		irr::scene::ISceneManager* newManager = 0) override;
	irr::scene::ESCENE_NODE_ANIMATOR_TYPE getType() const override;
	void serializeAttributes(irr::io::IAttributes* out, irr::io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(irr::io::IAttributes* in, irr::io::SAttributeReadWriteOptions* options = 0) override;

	// IVornSerializationSupport
	void describe(IVornRecordFields& fields) override;

	//! The factory of the type registry.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	//! Only stores the node: this behaviour polls instead of listening.
	void setNode(irr::scene::ISceneNode* node) override;

	irr::gui::ICursorControl* getCursorControl() const { return CursorControl; }
	CVornActionListField& getEnterAction() { return EnterAction; }
	const CVornActionListField& getEnterAction() const { return EnterAction; }
	CVornActionListField& getLeaveAction() { return LeaveAction; }
	const CVornActionListField& getLeaveAction() const { return LeaveAction; }
	//! Whether the pointer was over the node at the last poll.
	bool isInside() const { return Inside; }

private:
	irr::gui::ICursorControl* CursorControl;
	CVornActionListField LeaveAction;
	CVornActionListField EnterAction;
	//! Real time of the last poll, 0 before the first one.
	irr::u32 LastCheckTime = 0;
	bool Inside = false;
	//! True until the first poll after taking a node.
	bool FirstCheck = true;
};

} // namespace tandril

#endif
