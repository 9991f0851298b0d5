/*
 * Key and mouse-button trigger. While a node is set, OnEvent records the real time of each
 * matching event. The node's next animation pass runs the list if that record is younger than
 * KeyWindow, clearing it so that one event fires once. animateNode adopts whatever node it is
 * called with, and setNode registers or unregisters for events through Registration. Attributes
 * give the key by name through CVornKeyNames, and they carry OnlyIfCameraActive only for a camera
 * node in this manager's tree.
 */
#include "behaviours/CVornAnimatorOnKeyPress.h"

#include "behaviours/CVornKeyNames.h"
#include "behaviours/EVornBehaviourType.h"
#include "format/IVornRecordFields.h"
#include "nodes/EVornNodeType.h"

#include <IAttributes.h>
#include <ISceneManager.h>

using namespace irr;

namespace tandril
{

// The index must match KeyPressedDown (0) and KeyLeftUp (1), as the enumeration attributes map by
// position.
const c8* const CVornAnimatorOnKeyPress::KeyEventNames[] = {"Key Pressed Down", "Key Left Up", nullptr};

CVornAnimatorOnKeyPress::CVornAnimatorOnKeyPress(scene::ISceneManager* manager)
	: CVornAnimator(manager)
{
}

void CVornAnimatorOnKeyPress::animateNode(scene::ISceneNode* node, u32)
{
	if (!node)
		return;
	// The first pass, or a pass on another node, stores the node and registers; until then OnEvent
	// records nothing.
	if (node != Node)
		setNode(node);
	// EventTime 0 means no pending event.
	if (!SceneManager || isEditorMode() || EventTime == 0)
		return;
	// Unsigned difference: for an event at 5000, a pass at 5999 fires and a pass at 6000 does not.
	// A stale record is not cleared and simply keeps being skipped until a newer event replaces
	// it.
	if (getRealTime() - EventTime >= KeyWindow)
		return;
	// Cleared before the list runs, so the record fires once even if the list leads to another
	// pass.
	EventTime = 0;
	// The list may release this behaviour, for instance by removing the node.
	grab();
	Action.execute(node, SceneManager);
	drop();
}

scene::ISceneNodeAnimator* CVornAnimatorOnKeyPress::createClone(scene::ISceneNode* node,
	scene::ISceneManager* newManager)
{
	CVornAnimatorOnKeyPress* clone = new CVornAnimatorOnKeyPress(newManager ? newManager : SceneManager);
	clone->KeyEvent = KeyEvent;
	clone->Key = Key;
	clone->OnlyIfCameraActive = OnlyIfCameraActive;
	clone->Action.cloneFrom(Action);
	// A clone given a node registers for events at once.
	if (node)
		clone->setNode(node);
	return clone;
}

bool CVornAnimatorOnKeyPress::OnEvent(const SEvent& event)
{
	// Never claims the event (returns false), so other receivers still see it.
	if (Node && matches(event))
		EventTime = getRealTime();
	return false;
}

bool CVornAnimatorOnKeyPress::matches(const SEvent& event) const
{
	if (event.EventType == EET_MOUSE_INPUT_EVENT)
	{
		const EMOUSE_INPUT_EVENT kind = event.MouseInput.Event;
		// The mouse-button keys match only mouse events; any other Key ignores mouse input
		// entirely.
		if (Key == LeftMouseButton)
			return (kind == EMIE_LMOUSE_PRESSED_DOWN && KeyEvent == KeyPressedDown)
				|| (kind == EMIE_LMOUSE_LEFT_UP && KeyEvent == KeyLeftUp);
		if (Key == RightMouseButton)
			return (kind == EMIE_RMOUSE_PRESSED_DOWN && KeyEvent == KeyPressedDown)
				|| (kind == EMIE_RMOUSE_LEFT_UP && KeyEvent == KeyLeftUp);
		return false;
	}
	// PressedDown true matches KeyPressedDown and false matches KeyLeftUp.
	if (event.EventType == EET_KEY_INPUT_EVENT && s32(event.KeyInput.Key) == Key)
		return (event.KeyInput.PressedDown && KeyEvent == KeyPressedDown)
			|| (!event.KeyInput.PressedDown && KeyEvent == KeyLeftUp);
	return false;
}

scene::ESCENE_NODE_ANIMATOR_TYPE CVornAnimatorOnKeyPress::getType() const
{
	return toAnimatorType(EVBT_ON_KEY_PRESS);
}

bool CVornAnimatorOnKeyPress::hasCameraNodeInTree() const
{
	// Only a node of type EVNT_CAMERA qualifies, and its parent chain must reach this manager's
	// root; a detached camera does not count.
	if (!Node || !SceneManager || u32(Node->getType()) != EVNT_CAMERA)
		return false;
	const scene::ISceneNode* root = SceneManager->getRootSceneNode();
	for (const scene::ISceneNode* at = Node; at; at = at->getParent())
		if (at == root)
			return true;
	return false;
}

void CVornAnimatorOnKeyPress::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	out->addEnum("KeyEvent", KeyEvent, KeyEventNames);
	out->addString("Key", CVornKeyNames::getName(Key));
	// Written only under this condition, and read back under the same one in
	// deserializeAttributes.
	if (hasCameraNodeInTree())
		out->addBool("OnlyIfCameraActive", OnlyIfCameraActive);
	Action.serialize(out, "Action");
}

void CVornAnimatorOnKeyPress::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return;
	if (in->existsAttribute("KeyEvent"))
		KeyEvent = in->getAttributeAsEnumeration("KeyEvent", KeyEventNames);
	// The key is read by name and turned into its code by CVornKeyNames.
	if (in->existsAttribute("Key"))
		Key = CVornKeyNames::getCode(in->getAttributeAsString("Key").c_str());
	if (hasCameraNodeInTree() && in->existsAttribute("OnlyIfCameraActive"))
		OnlyIfCameraActive = in->getAttributeAsBool("OnlyIfCameraActive");
	Action.deserialize(in, "Action");
}

void CVornAnimatorOnKeyPress::setNode(scene::ISceneNode* node)
{
	Node = node;
	// Registered while the node is non-null, unregistered for null.
	Registration.set(SceneManager, this, node != nullptr);
}

IReferenceCounted* CVornAnimatorOnKeyPress::create(const SVornCreation& creation)
{
	return new CVornAnimatorOnKeyPress(creation.SceneManager);
}

namespace
{

const SVornEnumValue KeyEvents[] = {{"Key Pressed Down", CVornAnimatorOnKeyPress::KeyPressedDown},
	{"Key Left Up", CVornAnimatorOnKeyPress::KeyLeftUp}, {nullptr, 0}};

//! The key table as enumeration values, null-terminated.
const SVornEnumValue* keyNames()
{
	// Filled on first use; the zero-initialized extra entry stays as the terminator.
	static SVornEnumValue names[CVornKeyNames::Count + 1] = {};
	if (!names[0].Name)
		for (u32 i = 0; i < CVornKeyNames::Count; ++i)
			names[i] = {CVornKeyNames::getNameAt(i), CVornKeyNames::getCodeAt(i)};
	return names;
}

} // namespace

void CVornAnimatorOnKeyPress::describe(IVornRecordFields& f)
{
	KeyEvent = f.enumeration("KeyEvent", KeyEvents, KeyEvent);
	// The key goes by the key table's names. The field order matches describeOnKeyPress.
	Key = f.enumeration("Key", keyNames(), Key);
	OnlyIfCameraActive = f.bool8("OnlyIfCameraActive", OnlyIfCameraActive);
	f.reserved();
	f.member(Action);
}

} // namespace tandril
