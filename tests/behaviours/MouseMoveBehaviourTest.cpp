// The mouse-over behaviour: polling the pointer, entering and leaving.
#include "actions/CTDActionHandler.h"
#include "support/CBehaviourTest.h"
#include "behaviours/CVornAnimatorOnMouseMove.h"
#include "nodes/CVorn2DOverlayNode.h"
#include "nodes/CVornMeshSceneNode.h"
#include "platform/CManualClock.h"
#include "scene/CVornSceneManagerExtension.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

// Every test starts with a cube named "hover" carrying one mouse-over behaviour that reads a test
// cursor; separate Enter and Leave logs count the runs of the two lists.
class MouseMoveBehaviourTest : public CBehaviourTest
{
protected:
	// The base is set up first, because the cube and the behaviour need the manager; the cursor is
	// created before the behaviour, which takes it in its constructor.
	void SetUp() override
	{
		CBehaviourTest::SetUp();
		Cursor = new CTestCursor();
		Node = addCube("hover", {0, 0, 0});
		Behaviour = new CVornAnimatorOnMouseMove(Manager, Cursor);
		CTDActionHandler* enter = countingList(Enter);
		CTDActionHandler* leave = countingList(Leave);
		Behaviour->getEnterAction().set(enter);
		Behaviour->getLeaveAction().set(leave);
		enter->drop();
		leave->drop();
		Node->addAnimator(Behaviour);
		Behaviour->drop();
		frame(); // camera matrices for screenOf
	}
	void TearDown() override
	{
		// The fixture's reference from new is released before the base tears the scene down.
		Cursor->drop();
		CBehaviourTest::TearDown();
	}

	// Projects a world point through the current camera and puts the cursor on the resulting
	// pixel.
	void pointAt(const core::vector3df& point) { Cursor->setPosition(screenOf(point)); }
	//! The next poll: more than the poll interval later.
	void poll()
	{
		advance(201);
		frame();
	}

	CTestCursor* Cursor = nullptr;
	CVornMeshSceneNode* Node = nullptr;
	CVornAnimatorOnMouseMove* Behaviour = nullptr;
	SActionLog Enter;
	SActionLog Leave;
};

// A behaviour whose first poll finds the pointer inside notes that it is inside without running
// enter, yet leaving afterwards still runs the leave list on "hover".
TEST_F(MouseMoveBehaviourTest, APointerThatStartsOverTheNodeDoesNotEnterButLeaves)
{
	// SetUp's frame was the first poll: the pointer (0, 0) was outside.
	Node->removeAnimators();
	// A fresh behaviour, so the next poll is its first one and happens with the pointer already
	// over the cube.
	Behaviour = new CVornAnimatorOnMouseMove(Manager, Cursor);
	CTDActionHandler* enter = countingList(Enter);
	CTDActionHandler* leave = countingList(Leave);
	Behaviour->getEnterAction().set(enter);
	Behaviour->getLeaveAction().set(leave);
	enter->drop();
	leave->drop();
	Node->addAnimator(Behaviour);
	Behaviour->drop();

	pointAt({0, 0, 0});
	poll();
	EXPECT_TRUE(Behaviour->isInside());
	EXPECT_EQ(Enter.count(), 0u);
	pointAt({9, 9, 0});
	poll();
	EXPECT_EQ(Enter.count(), 0u);
	ASSERT_EQ(Leave.count(), 1u);
	EXPECT_EQ(Leave.CurrentNodes[0], "hover");
}

TEST_F(MouseMoveBehaviourTest, EnteringAndLeavingRunTheirListsOncePerTransition)
{
	EXPECT_FALSE(Behaviour->isInside());
	pointAt({0, 0, 0});
	poll();
	EXPECT_EQ(Enter.count(), 1u);
	// Staying inside across another poll runs nothing.
	poll();
	EXPECT_EQ(Enter.count(), 1u);
	pointAt({9, 9, 0});
	poll();
	EXPECT_EQ(Leave.count(), 1u);
	// (0.5, 0.5, 0) still projects onto the cube, so this counts as a second entry.
	pointAt({0.5f, 0.5f, 0});
	poll();
	EXPECT_EQ(Enter.count(), 2u);
	EXPECT_EQ(Leave.count(), 1u);
	// It never registers for events.
	EXPECT_EQ(Extension->getEventReceivingAnimatorCount(), 0u);
}

// Starting from SetUp's poll, 200 ms later does not poll, and 1 ms more (201 in all) does.
TEST_F(MouseMoveBehaviourTest, PollsAtMostEvery200MillisecondsOfRealTime)
{
	pointAt({0, 0, 0});
	advance(200);
	frame();
	EXPECT_EQ(Enter.count(), 0u);
	advance(1);
	frame();
	EXPECT_EQ(Enter.count(), 1u);
}

TEST_F(MouseMoveBehaviourTest, InEditorModeItNeverRuns)
{
	setEditorMode(true);
	pointAt({0, 0, 0});
	poll();
	pointAt({9, 9, 0});
	poll();
	EXPECT_EQ(Enter.count() + Leave.count(), 0u);
}

TEST_F(MouseMoveBehaviourTest, WithoutACursorControlNothingHappens)
{
	Node->removeAnimators();
	// No cursor control: the behaviour still binds to its node but never detects an entry.
	CVornAnimatorOnMouseMove* blind = new CVornAnimatorOnMouseMove(Manager, nullptr);
	CTDActionHandler* enter = countingList(Enter);
	blind->getEnterAction().set(enter);
	enter->drop();
	Node->addAnimator(blind);
	blind->drop();
	frame();
	poll();
	EXPECT_EQ(Enter.count(), 0u);
	EXPECT_EQ(blind->getNode(), Node);
}

TEST_F(MouseMoveBehaviourTest, AnOverlayIsEnteredAndLeftByItsScreenRectangle)
{
	// The root takes the overlay as a child, so the local reference is dropped at once; the
	// overlay receives the same cursor as the behaviour.
	CVorn2DOverlayNode* overlay = new CVorn2DOverlayNode(Manager->getRootSceneNode(), Manager, 9, nullptr, Cursor);
	overlay->drop();
	overlay->setName("label");
	overlay->PixelMode = true;
	Node->removeAnimators();
	Behaviour = new CVornAnimatorOnMouseMove(Manager, Cursor);
	CTDActionHandler* enter = countingList(Enter);
	CTDActionHandler* leave = countingList(Leave);
	Behaviour->getEnterAction().set(enter);
	Behaviour->getLeaveAction().set(leave);
	enter->drop();
	leave->drop();
	overlay->addAnimator(Behaviour);
	Behaviour->drop();
	// The behaviour's first poll, with the pointer still where it was, records a starting side and
	// runs no list.
	poll();
	// The far corner counts as inside: x 228 enters, and x 229 on the next poll leaves.
	Cursor->setPosition(228, 164); // the default pixel rectangle's far corner
	poll();
	ASSERT_EQ(Enter.count(), 1u);
	EXPECT_EQ(Enter.CurrentNodes[0], "label");
	Cursor->setPosition(229, 164);
	poll();
	EXPECT_EQ(Leave.count(), 1u);
}

} // namespace
