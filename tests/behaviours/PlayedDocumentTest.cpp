// Event behaviours in a published document played by the player: the
// collision world reaches the click behaviours, input goes through the
// player's event path, actions run in the frame.
#include "actions/CTDActionHandler.h"
#include "support/CBehaviourTest.h"
#include "behaviours/CVornAnimatorOnClick.h"
#include "platform/CManualClock.h"
#include "player/CPlayer.h"
#include "scene/CVornAnimatorLookup.h"
#include "script/ITDVariable.h"
#include "support/CMemoryPresentation.h"
#include "support/CVornFixtures.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace irr;
using namespace tandril;
using namespace tandril::test;
using F = CVornFixtures;
using Bytes = F::Bytes;

namespace
{

class PlayedDocumentTest : public ::testing::Test
{
protected:
	void TearDown() override
	{
		delete Player;
		Clock->drop();
	}

	//! A published program on the null renderer carrying the document.
	void play(const Bytes& document)
	{
		const CMemoryPresentation presentation(document);
		SPlayerEnvironment environment;
		environment.Clock = Clock;
		Player = new CPlayer(presentation.get(), false, true, nullptr, environment);
		ASSERT_NE(Player->getDevice(), nullptr);
		ASSERT_NE(Player->getCurrentSceneManager(), nullptr);
	}

	scene::ISceneManager* manager() const { return Player->getCurrentSceneManager(); }

	//! The behaviour of a type on the named node.
	scene::ISceneNodeAnimator* behaviourOf(const char* node, s32 type) const
	{
		return CVornAnimatorLookup::getAnimatorOfType(manager()->getSceneNodeFromName(node), type);
	}

	//! One frame of the main loop after the given time.
	void frame(u32 milliseconds = 16)
	{
		Clock->advance(milliseconds);
		Player->drawFrame();
	}

	bool mouse(EMOUSE_INPUT_EVENT kind, const core::vector3df& over)
	{
		const core::position2di at = manager()->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(over);
		SEvent event{};
		event.EventType = EET_MOUSE_INPUT_EVENT;
		event.MouseInput.Event = kind;
		event.MouseInput.X = at.X;
		event.MouseInput.Y = at.Y;
		return Player->OnEvent(event);
	}

	CManualClock* Clock = new CManualClock(1000, 5000);
	CPlayer* Player = nullptr;
};

//! A click behaviour whose list adds 1 to the variable named counter.
Bytes clickBehaviour(bool occlusion, const std::string& counter)
{
	CByteBuilder action;
	action.s32(16).s32(0).string(counter).s32(1).s32(0).string("1"); // add the literal 1
	CByteBuilder list;
	list.chunkHeader(29, std::int32_t(action.size() + 6)).chunkHeader(30, std::int32_t(action.size()));
	list.append(action.bytes());
	CByteBuilder click;
	click.s32(107).u8(0).u8(occlusion ? 1 : 0).s32(0).s32(1).append(list.bytes());
	return F::chunk(25, click.bytes());
}

//! A camera at z = -10 looking along +z; a wall of the collision world at
//! z = 0 spanning x and y from -5 to 5; a target behind its middle and one
//! beside it, each with a click behaviour counting its clicks.
Bytes wallDocument(bool hiddenOcclusion = true)
{
	const Bytes graph = F::root(F::join({
		F::node("fcam", 1, "eye", {0, 0, -10}, {}, {1, 1, 1}, true, 0, F::cameraPayload({0, 0, 0}, true)),
		F::node("fmsh", 2, "wall", {0, 0, 0}, {}, {1, 1, 1}, true, 0,
			F::meshPayload({F::quad(5, 0, "")}, true, {-5, -5, 0}, {5, 5, 0})),
		F::node("fmsh", 3, "hidden", {0, 0, 5}, {}, {1, 1, 1}, true, 0,
			F::join({F::meshPayload({F::quad(1, 0, "")}, false, {-1, -1, 0}, {1, 1, 0}),
				clickBehaviour(hiddenOcclusion, "HiddenClicks")})),
		F::node("fmsh", 4, "open", {10, 0, 5}, {}, {1, 1, 1}, true, 0,
			F::join({F::meshPayload({F::quad(1, 0, "")}, false, {-1, -1, 0}, {1, 1, 0}),
				clickBehaviour(true, "OpenClicks")})),
	}));
	return F::document(0, F::settings("Wall"), {F::scene3D("Yard", 0xFF000000, {0, 0, -10}, {}, graph)});
}

TEST_F(PlayedDocumentTest, AClickOnAMeshBehindAWallOfTheCollisionWorldDoesNotFire)
{
	play(wallDocument());
	auto* hidden = dynamic_cast<CVornAnimatorOnClick*>(behaviourOf("hidden", 107));
	auto* open = dynamic_cast<CVornAnimatorOnClick*>(behaviourOf("open", 107));
	ASSERT_NE(hidden, nullptr);
	ASSERT_NE(open, nullptr);
	ASSERT_NE(Player->getCurrentCollisionWorld(), nullptr);
	EXPECT_EQ(hidden->getWorldTriangleSelector(), Player->getCurrentCollisionWorld());
	EXPECT_EQ(open->getWorldTriangleSelector(), Player->getCurrentCollisionWorld());
	ASSERT_NE(hidden->getAction().get(), nullptr);
	EXPECT_EQ(hidden->getAction().get()->getActionCount(), 1);
	frame();
	EXPECT_TRUE(hidden->isRegistered());

	EXPECT_FALSE(mouse(EMIE_LMOUSE_LEFT_UP, {0, 0, 5}));
	frame();
	EXPECT_EQ(Player->getVariable("HiddenClicks", false), nullptr) << "the wall hides the mesh";

	EXPECT_FALSE(mouse(EMIE_LMOUSE_LEFT_UP, {10, 0, 5}));
	frame();
	ITDVariable* clicks = Player->getVariable("OpenClicks", false);
	ASSERT_NE(clicks, nullptr);
	EXPECT_EQ(clicks->getValueAsInt(), 1);
	// Once acted on, the click does not fire again; a second click does.
	frame();
	mouse(EMIE_LMOUSE_LEFT_UP, {10, 0, 5});
	frame();
	EXPECT_EQ(clicks->getValueAsInt(), 2);
	EXPECT_EQ(Player->getVariable("HiddenClicks", false), nullptr);
}

TEST_F(PlayedDocumentTest, WithoutTheOcclusionTestTheWallDoesNotHide)
{
	play(wallDocument(false));
	frame();
	mouse(EMIE_LMOUSE_LEFT_UP, {0, 0, 5});
	frame();
	ITDVariable* clicks = Player->getVariable("HiddenClicks", false);
	ASSERT_NE(clicks, nullptr);
	EXPECT_EQ(clicks->getValueAsInt(), 1);
}

TEST_F(PlayedDocumentTest, AClickReleasedTooLongBeforeTheNextFrameNeverFires)
{
	play(wallDocument());
	frame();
	mouse(EMIE_LMOUSE_LEFT_UP, {10, 0, 5});
	frame(1600);
	frame();
	EXPECT_EQ(Player->getVariable("OpenClicks", false), nullptr);
}

//! An action list chunk holding the given action payloads (each with its type).
Bytes actionList(const std::vector<CByteBuilder>& actions)
{
	Bytes children;
	for (const CByteBuilder& action : actions)
		children = F::join({children, F::chunk(30, action.bytes())});
	return F::chunk(29, children);
}

CByteBuilder setVariable(const std::string& name, std::int32_t operation, const std::string& value)
{
	CByteBuilder action;
	action.s32(16).s32(0).string(name).s32(operation).s32(0).string(value);
	return action;
}

CByteBuilder ifVariable(const std::string& name, std::int32_t condition, const std::string& value, const Bytes& list)
{
	CByteBuilder action;
	action.s32(17).s32(0).string(name).s32(condition).s32(0).string(value).s32(1).append(list);
	return action;
}

//! A node "brain" with a timer counting seconds in Ticks and a key
//! behaviour for Space that, once Ticks is above 1, adds 10 to Score and
//! marks a Bonus when Score is 10.
Bytes counterDocument()
{
	CByteBuilder timer;
	timer.s32(111).s32(1000).s32(0).s32(1).append(actionList({setVariable("Ticks", 1, "1")}));
	const Bytes bonus = actionList({setVariable("Bonus", 0, "yes")});
	const Bytes scoring = actionList({setVariable("Score", 1, "10"), ifVariable("Score", 0, "10", bonus)});
	CByteBuilder key;
	key.s32(112).s32(0).s32(32).u8(1).s32(0).s32(1).append(actionList({ifVariable("Ticks", 2, "1", scoring)}));
	CByteBuilder dummy;
	F::box(dummy, {-1, -1, -1}, {1, 1, 1});
	for (int i = 0; i < 16; ++i)
		dummy.f32(i % 5 == 0 ? 1.f : 0.f);
	const Bytes graph = F::root(F::join({
		F::node("fcam", 1, "eye", {0, 0, -10}, {}, {1, 1, 1}, true, 0, F::cameraPayload({0, 0, 0}, true)),
		F::node("fdyt", 2, "brain", {}, {}, {1, 1, 1}, true, 0,
			F::join({F::chunk(10, dummy.bytes()), F::chunk(25, timer.bytes()), F::chunk(25, key.bytes())})),
	}));
	return F::document(0, F::settings("Counter"), {F::scene3D("Room", 0xFF000000, {}, {}, graph)});
}

TEST_F(PlayedDocumentTest, TimerAndKeyBehavioursRunNestedSetAndIfListsOnInput)
{
	play(counterDocument());
	const auto value = [this](const char* name) -> std::string {
		ITDVariable* variable = Player->getVariable(name, false);
		return variable ? variable->getValueAsString() : "(none)";
	};
	const auto space = [this] {
		for (bool down : {true, false})
		{
			SEvent event{};
			event.EventType = EET_KEY_INPUT_EVENT;
			event.KeyInput.Key = KEY_SPACE;
			event.KeyInput.PressedDown = down;
			EXPECT_FALSE(Player->OnEvent(event));
		}
	};

	// 62 frames of 16 ms: 992 ms, not yet a second.
	for (int i = 0; i < 62; ++i)
		frame();
	EXPECT_EQ(value("Ticks"), "(none)");
	frame();
	EXPECT_EQ(value("Ticks"), "1");

	// Ticks is not above 1 yet: the key runs its If, which does nothing.
	space();
	frame();
	EXPECT_EQ(value("Score"), "(none)");

	for (int i = 0; i < 63; ++i)
		frame();
	EXPECT_EQ(value("Ticks"), "2");
	space();
	frame();
	EXPECT_EQ(value("Score"), "10");
	EXPECT_EQ(value("Bonus"), "yes");

	// Once acted on the press is spent; the next press scores again, but
	// the inner If no longer holds.
	frame();
	EXPECT_EQ(value("Score"), "10");
	Player->getVariable("Bonus", false)->setValueAsString("no");
	space();
	frame();
	EXPECT_EQ(value("Score"), "20");
	EXPECT_EQ(value("Bonus"), "no");
}

} // namespace
