#ifndef TANDRIL_BEHAVIOURS_CVORNANIMATORONKEYPRESS_H
#define TANDRIL_BEHAVIOURS_CVORNANIMATORONKEYPRESS_H

#include "format/SVornCreation.h"
#include "behaviours/CVornActionListField.h"
#include "behaviours/CVornAnimator.h"
#include "behaviours/CVornEventRegistration.h"

namespace tandril
{

//! Runs its action list when a key or mouse button goes down or up
//! (type 112).
/** Like the click behaviour it only records matching events and acts on
them in its node's next animation pass, within the key window. */
class CVornAnimatorOnKeyPress : public CVornAnimator
{
public:
	//! A recorded event this old (real-time milliseconds) or older never fires.
	static constexpr irr::u32 KeyWindow = 1000;
	//! KeyEvent values.
	static constexpr irr::s32 KeyPressedDown = 0;
	static constexpr irr::s32 KeyLeftUp = 1;
	//! Key values that stand for the mouse buttons.
	static constexpr irr::s32 LeftMouseButton = 1;
	static constexpr irr::s32 RightMouseButton = 2;
	//! Literals of the "KeyEvent" enumeration, null-terminated.
	static const irr::c8* const KeyEventNames[];

	explicit CVornAnimatorOnKeyPress(irr::scene::ISceneManager* manager);

	// ISceneNodeAnimator
	void animateNode(irr::scene::ISceneNode* node, irr::u32 timeMs) override;
	irr::scene::ISceneNodeAnimator* createClone(irr::scene::ISceneNode* node,
		irr::scene::ISceneManager* newManager = 0) override;
	bool OnEvent(const irr::SEvent& event) override;
	irr::scene::ESCENE_NODE_ANIMATOR_TYPE getType() const override;
	void serializeAttributes(irr::io::IAttributes* out, irr::io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(irr::io::IAttributes* in, irr::io::SAttributeReadWriteOptions* options = 0) override;

	// IVornSerializationSupport
	void describe(IVornRecordFields& fields) override;

	//! The factory of the type registry.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	//! Stores the node (no reference) and registers for events, or
	//! unregisters for null.
	void setNode(irr::scene::ISceneNode* node);

	irr::scene::ISceneNode* getNode() const { return Node; }
	bool isRegistered() const { return Registration.isRegistered(); }
	irr::s32 getKeyEvent() const { return KeyEvent; }
	void setKeyEvent(irr::s32 keyEvent) { KeyEvent = keyEvent; }
	irr::s32 getKey() const { return Key; }
	void setKey(irr::s32 key) { Key = key; }
	//! Stored and exchanged only; no rule consults it.
	bool getOnlyIfCameraActive() const { return OnlyIfCameraActive; }
	void setOnlyIfCameraActive(bool only) { OnlyIfCameraActive = only; }
	CVornActionListField& getAction() { return Action; }
	const CVornActionListField& getAction() const { return Action; }
	//! Real time of the last matching event, 0 for none.
	irr::u32 getEventTime() const { return EventTime; }

private:
	bool matches(const irr::SEvent& event) const;
	//! Whether the node is a camera of the document in this manager's tree.
	bool hasCameraNodeInTree() const;

	irr::scene::ISceneNode* Node = nullptr;
	irr::s32 KeyEvent = KeyPressedDown;
	irr::s32 Key = 65;
	bool OnlyIfCameraActive = true;
	CVornActionListField Action;
	irr::u32 EventTime = 0;
	CVornEventRegistration Registration;
};

} // namespace tandril

#endif
