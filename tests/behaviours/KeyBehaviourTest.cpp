// The key behaviour: which events it records, its window on the player's
// clock, its key names and attributes.
#include "actions/CTDActionHandler.h"
#include "support/CBehaviourTest.h"
#include "behaviours/CVornAnimatorOnKeyPress.h"
#include "behaviours/CVornKeyNames.h"
#include "nodes/CVornCameraSceneNode.h"
#include "nodes/CVornMeshSceneNode.h"
#include "platform/CManualClock.h"
#include "scene/CVornSceneManagerExtension.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

#include <string>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

// Fixture for the key behaviour tests, built on the shared behaviour test base; Log collects every
// run of the counting lists that attach installs, so a test reads how often the behaviour ran and
// on which current node.
class KeyBehaviourTest : public CBehaviourTest
{
protected:
	// Builds a behaviour for one key code and one key event value, gives it a counting list
	// writing into Log, and hangs it on node. The fixture's own references are dropped once handed
	// over, so the returned pointer is borrowed and stays usable only while the node keeps the
	// animator.
	CVornAnimatorOnKeyPress* attach(scene::ISceneNode* node, s32 key, s32 keyEvent)
	{
		CVornAnimatorOnKeyPress* behaviour = new CVornAnimatorOnKeyPress(Manager);
		behaviour->setKey(key);
		behaviour->setKeyEvent(keyEvent);
		CTDActionHandler* list = countingList(Log);
		behaviour->getAction().set(list);
		list->drop();
		node->addAnimator(behaviour);
		behaviour->drop();
		return behaviour;
	}

	// Shared by every behaviour attach creates; tests that loop over cases reset it before each
	// case so counts never carry over.
	SActionLog Log;
};

// Each case builds a fresh cube with one behaviour, posts a single input and checks whether it was
// recorded and later run.
TEST_F(KeyBehaviourTest, RecordsTheMatchingKeyOrMouseButtonTransitionOnly)
{
	// Which input a case posts; the switch below maps each value to one key or mouse event.
	enum E_INPUT
	{
		A_DOWN,
		A_UP,
		B_DOWN,
		LEFT_DOWN,
		LEFT_UP,
		RIGHT_DOWN,
		RIGHT_UP,
		MOVE
	};
	struct SCase
	{
		s32 Key;
		s32 KeyEvent;
		E_INPUT Input;
		bool Fires;
	};
	// Key 65 is the code the A key event carries, 1 and 2 are the left and right mouse buttons.
	// Key event 0 fires on press and 1 on release, while 2 fires on neither: {65, 2, A_DOWN} and
	// {65, 2, A_UP} both stay silent.
	const SCase cases[] = {
		{65, 0, A_DOWN, true}, {65, 0, A_UP, false}, {65, 1, A_UP, true}, {65, 1, A_DOWN, false},
		{65, 0, B_DOWN, false}, {65, 0, LEFT_DOWN, false}, {65, 2, A_DOWN, false}, {65, 2, A_UP, false},
		{1, 0, LEFT_DOWN, true}, {1, 0, LEFT_UP, false}, {1, 1, LEFT_UP, true}, {1, 1, LEFT_DOWN, false},
		{1, 0, RIGHT_DOWN, false}, {1, 0, MOVE, false}, {2, 0, RIGHT_DOWN, true}, {2, 1, RIGHT_UP, true},
		{2, 0, RIGHT_UP, false}, {2, 1, LEFT_UP, false},
		// The key codes of the mouse buttons come only as mouse events.
		{1, 0, A_DOWN, false},
	};
	for (const SCase& c : cases)
	{
		// The input is printed as its enum number, so A_DOWN appears as 0 in a failure trace.
		SCOPED_TRACE(::testing::Message() << "key " << c.Key << " event " << c.KeyEvent << " input " << c.Input);
		Log = SActionLog();
		CVornMeshSceneNode* node = addCube("keyed", {0, 0, 0});
		CVornAnimatorOnKeyPress* behaviour = attach(node, c.Key, c.KeyEvent);
		// A frame before the input, so the new behaviour is registered by the time the event
		// arrives.
		frame();
		bool consumed = false;
		switch (c.Input)
		{
		case A_DOWN: consumed = postKey(KEY_KEY_A, true); break;
		case A_UP: consumed = postKey(KEY_KEY_A, false); break;
		case B_DOWN: consumed = postKey(KEY_KEY_B, true); break;
		case LEFT_DOWN: consumed = postMouse(EMIE_LMOUSE_PRESSED_DOWN); break;
		case LEFT_UP: consumed = postMouse(EMIE_LMOUSE_LEFT_UP); break;
		case RIGHT_DOWN: consumed = postMouse(EMIE_RMOUSE_PRESSED_DOWN); break;
		case RIGHT_UP: consumed = postMouse(EMIE_RMOUSE_LEFT_UP); break;
		case MOVE: consumed = postMouse(EMIE_MOUSE_MOVED); break;
		}
		// No case consumes its event, whether it fires or not, so other receivers still see every
		// input.
		EXPECT_FALSE(consumed);
		// A nonzero event time is the recorded press; nothing runs inside the event handler
		// itself.
		EXPECT_EQ(behaviour->getEventTime() != 0, c.Fires);
		// The recorded event is only acted on in the following frame, which is when the list runs.
		frame();
		ASSERT_EQ(Log.count(), c.Fires ? 1u : 0u);
		if (c.Fires)
			EXPECT_EQ(Log.CurrentNodes[0], "keyed");
		// Removing the cube and running a frame clears the scene, so the next case starts with
		// only its own behaviour.
		node->remove();
		frame();
	}
}

// Delays 0 and 999 fire while 1000 and 3000 do not, so the press must be acted on less than 1000
// ms of real time after it came.
TEST_F(KeyBehaviourTest, FiresOnlyWithinTheKeyWindowAndOnlyOnce)
{
	struct SCase
	{
		u32 Delay;
		bool Fires;
	};
	for (const SCase& c : {SCase{0, true}, SCase{999, true}, SCase{1000, false}, SCase{3000, false}})
	{
		SCOPED_TRACE(c.Delay);
		Log = SActionLog();
		CVornMeshSceneNode* node = addCube("keyed", {0, 0, 0});
		attach(node, KEY_SPACE, 0);
		frame();
		postKey(KEY_SPACE, true);
		// Only real time moves; virtual time stays put, so the window is measured on the real
		// clock.
		Clock->setTimes(Clock->getVirtualTime(), Clock->getRealTime() + c.Delay);
		frame();
		// A second frame must not run the list again: the count stays at 1 for the cases that
		// fire.
		frame();
		EXPECT_EQ(Log.count(), c.Fires ? 1u : 0u);
		node->remove();
		frame();
	}
}

TEST_F(KeyBehaviourTest, InEditorModeTheRecordIsKeptButNeverRun)
{
	CVornMeshSceneNode* node = addCube("keyed", {0, 0, 0});
	CVornAnimatorOnKeyPress* behaviour = attach(node, KEY_KEY_A, 0);
	frame();
	EXPECT_TRUE(behaviour->isRegistered());
	setEditorMode(true);
	postKey(KEY_KEY_A, true);
	frame();
	EXPECT_EQ(Log.count(), 0u);
	// Editor mode stops the list from running but keeps the recorded event time.
	EXPECT_NE(behaviour->getEventTime(), 0u);
	// The parameter is read afresh on every pass.
	setEditorMode(false);
	// Once editor mode is off, the very next frame runs the press recorded while it was on.
	frame();
	EXPECT_EQ(Log.count(), 1u);
}

TEST_F(KeyBehaviourTest, KeyNamesFollowTheTableInItsOrder)
{
	// 49 entries: 13 named keys, 26 letters and 10 digits, checked in that order below.
	ASSERT_EQ(CVornKeyNames::Count, 49u);
	const std::pair<const char*, s32> firsts[] = {{"Left Mouse Button", 1}, {"Right Mouse Button", 2}, {"Escape", 27},
		{"Enter", 13}, {"Tab", 9}, {"Shift", 16}, {"Control", 17}, {"Space", 32}, {"Left", 37}, {"Up", 38},
		{"Right", 39}, {"Down", 40}, {"Delete", 46}};
	for (u32 i = 0; i < 13; ++i)
	{
		EXPECT_STREQ(CVornKeyNames::getNameAt(i), firsts[i].first);
		EXPECT_EQ(CVornKeyNames::getCodeAt(i), firsts[i].second);
	}
	for (u32 i = 0; i < 26; ++i)
		EXPECT_EQ(std::string(CVornKeyNames::getNameAt(13 + i)), std::string(1, char('A' + i)));
	for (u32 i = 0; i < 10; ++i)
		EXPECT_EQ(std::string(CVornKeyNames::getNameAt(39 + i)), std::string(1, char('0' + i)));
	// Every name in the table maps back to the code at its own index.
	for (u32 i = 0; i < CVornKeyNames::Count; ++i)
		EXPECT_EQ(CVornKeyNames::getCode(CVornKeyNames::getNameAt(i)), CVornKeyNames::getCodeAt(i));

	// Letters and digits use their uppercase character codes ('Z' is 90, '7' is 55); lowercase,
	// unlisted and empty names give 255, and an unlisted code gives an empty name.
	EXPECT_EQ(CVornKeyNames::getCode("Z"), 90);
	EXPECT_EQ(CVornKeyNames::getCode("7"), 55);
	EXPECT_STREQ(CVornKeyNames::getName(KEY_F1), "");
	EXPECT_EQ(CVornKeyNames::getCode("a"), 255);
	EXPECT_EQ(CVornKeyNames::getCode("F1"), 255);
	EXPECT_EQ(CVornKeyNames::getCode(""), 255);
}

TEST_F(KeyBehaviourTest, AttributesNameTheKeyAndShowTheCameraFlagOnlyForACameraOfTheTree)
{
	CVornMeshSceneNode* mesh = addCube("mesh", {0, 0, 0});
	// Created with no parent, so this camera is not part of the scene tree.
	CVornCameraSceneNode* detached = new CVornCameraSceneNode(nullptr, Manager, 7);
	struct SCase
	{
		const char* Name;
		scene::ISceneNode* Node;
		bool ShowsCameraFlag;
	};
	// OnlyIfCameraActive is written only when the behaviour's node is a camera inside the tree;
	// the mesh and the detached camera never show it.
	for (const SCase& c : {SCase{"mesh", mesh, false}, SCase{"camera in the tree", Camera, true},
			 SCase{"camera outside the tree", detached, false}})
	{
		SCOPED_TRACE(c.Name);
		CVornAnimatorOnKeyPress* behaviour = new CVornAnimatorOnKeyPress(Manager);
		behaviour->setKey(KEY_RETURN);
		behaviour->setKeyEvent(1);
		behaviour->setOnlyIfCameraActive(false);
		behaviour->setNode(c.Node);

		io::IAttributes* out = Device->getFileSystem()->createEmptyAttributes();
		behaviour->serializeAttributes(out);
		// Key event 1 is shown as "Key Left Up", and code 13 (KEY_RETURN) is shown by its table
		// name "Enter".
		EXPECT_STREQ(out->getAttributeAsEnumeration("KeyEvent"), "Key Left Up");
		EXPECT_EQ(out->getAttributeAsString("Key"), core::stringc("Enter"));
		EXPECT_EQ(out->existsAttribute("OnlyIfCameraActive"), c.ShowsCameraFlag);

		// Reading back: "Q" gives 81 and "Key Pressed Down" gives 0, while the camera flag changes
		// only where the attribute exists.
		out->setAttribute("Key", "Q");
		out->setAttribute("KeyEvent", "Key Pressed Down", CVornAnimatorOnKeyPress::KeyEventNames);
		if (c.ShowsCameraFlag)
			out->setAttribute("OnlyIfCameraActive", true);
		behaviour->deserializeAttributes(out);
		EXPECT_EQ(behaviour->getKey(), 81);
		EXPECT_EQ(behaviour->getKeyEvent(), 0);
		EXPECT_EQ(behaviour->getOnlyIfCameraActive(), c.ShowsCameraFlag);

		// A name missing from the table reads as 255, and 255 is written back out as an empty key
		// name.
		out->setAttribute("Key", "Pause");
		behaviour->deserializeAttributes(out);
		EXPECT_EQ(behaviour->getKey(), 255);
		out->drop();
		out = Device->getFileSystem()->createEmptyAttributes();
		behaviour->serializeAttributes(out);
		EXPECT_EQ(out->getAttributeAsString("Key"), core::stringc(""));
		out->drop();
		// The node was only set on the behaviour, never given the animator, so it is cleared
		// before the last reference is dropped.
		behaviour->setNode(nullptr);
		behaviour->drop();
	}
	// The detached camera was made with new and has no parent, so this drop is its only release.
	detached->drop();
}

} // namespace
