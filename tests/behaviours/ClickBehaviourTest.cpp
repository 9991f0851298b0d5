// The click behaviour: its window on the player's clock, its hit test
// against node bounds, triangles and the collision world in front.
#include "actions/CTDActionHandler.h"
#include "support/CBehaviourTest.h"
#include "behaviours/CVornAnimatorOnClick.h"
#include "nodes/CVorn2DOverlayNode.h"
#include "nodes/CVornHotspotNode.h"
#include "nodes/CVornMeshSceneNode.h"
#include "platform/CManualClock.h"
#include "scene/CVornSceneManagerExtension.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

// Fixture that attaches click behaviours with a counting action list and builds collision worlds;
// Log collects every action the list runs, and looping tests reset it for each case.
class ClickBehaviourTest : public CBehaviourTest
{
protected:
	//! A click behaviour with a counting list on node.
	CVornAnimatorOnClick* attach(scene::ISceneNode* node)
	{
		CVornAnimatorOnClick* click = new CVornAnimatorOnClick(Manager);
		CTDActionHandler* list = countingList(Log);
		click->getAction().set(list);
		list->drop();
		node->addAnimator(click);
		// addAnimator grabs the behaviour, so after this drop the node owns it and the returned
		// pointer stays valid only while the node keeps the behaviour.
		click->drop();
		return click;
	}

	//! Releases the left button over a world point.
	void clickAt(const core::vector3df& point) { postMouse(EMIE_LMOUSE_LEFT_UP, screenOf(point)); }

	//! A world of the given wall's triangles, as the player builds it.
	scene::IMetaTriangleSelector* worldOf(std::initializer_list<scene::ISceneNode*> nodes)
	{
		// The returned meta selector carries one reference that the caller must drop, directly or
		// after handing it to a behaviour.
		scene::IMetaTriangleSelector* world = Manager->createMetaTriangleSelector();
		for (scene::ISceneNode* node : nodes)
		{
			scene::ITriangleSelector* selector =
				Manager->createTriangleSelector(static_cast<CVornMeshSceneNode*>(node)->getMesh(), node);
			world->addTriangleSelector(selector);
			// The meta selector grabs each added selector, so dropping the local reference here
			// leaves the world as its only owner.
			selector->drop();
		}
		return world;
	}

	SActionLog Log;
};

TEST_F(ClickBehaviourTest, FiresOnlyWithinTheClickWindowOfTheRealClock)
{
	struct SCase
	{
		u32 Delay;
		bool Fires;
	};
	// The window is half open: a release 1499 ms old is still acted on, one exactly 1500 ms old is
	// not, nor anything later.
	for (const SCase& c : {SCase{0, true}, SCase{1499, true}, SCase{1500, false}, SCase{1600, false}})
	{
		SCOPED_TRACE(c.Delay);
		Log = SActionLog();
		CVornMeshSceneNode* cube = addCube("cube", {0, 0, 0});
		attach(cube);
		// This first frame registers the behaviour so that the following release is recorded at
		// all.
		frame();
		clickAt({0, 0, 0});
		// Only real time counts: the virtual clock stands still meanwhile.
		Clock->setTimes(Clock->getVirtualTime(), Clock->getRealTime() + c.Delay);
		// The recorded release is only hit-tested and acted on during a frame, not when the event
		// arrives.
		frame();
		EXPECT_EQ(Log.count(), c.Fires ? 1u : 0u);
		// A record is acted on once, and an expired one never.
		frame();
		advance(10);
		frame();
		EXPECT_EQ(Log.count(), c.Fires ? 1u : 0u);
		if (c.Fires)
		{
			EXPECT_EQ(Log.CurrentNodes[0], "cube");
			EXPECT_EQ(Log.Managers[0], Manager);
		}
		// Removing the cube and running a frame clears the behaviour away, so the next case starts
		// with a fresh node and record.
		cube->remove();
		frame();
	}
}

TEST_F(ClickBehaviourTest, RegistersAtTheFirstAnimationPassAndRecordsOnlyLeftReleasesWithANode)
{
	CVornMeshSceneNode* cube = addCube("cube", {0, 0, 0});
	CVornAnimatorOnClick* click = attach(cube);
	// Registration with the extension is deferred until the behaviour's first animation pass, so
	// right after attaching nothing receives events.
	EXPECT_FALSE(click->isRegistered());
	EXPECT_EQ(Extension->getEventReceivingAnimatorCount(), 0u);

	// Without a node the behaviour records nothing.
	click->OnEvent([] {
		SEvent e{};
		e.EventType = EET_MOUSE_INPUT_EVENT;
		e.MouseInput.Event = EMIE_LMOUSE_LEFT_UP;
		return e;
	}());
	EXPECT_EQ(click->getClickTime(), 0u);

	frame();
	EXPECT_TRUE(click->isRegistered());
	EXPECT_EQ(click->getNode(), cube);
	EXPECT_EQ(Extension->getEventReceivingAnimatorCount(), 1u);

	// Presses, right releases and moves are ignored, and postMouse returning false shows the
	// behaviour never consumes the event.
	for (EMOUSE_INPUT_EVENT other : {EMIE_LMOUSE_PRESSED_DOWN, EMIE_RMOUSE_LEFT_UP, EMIE_MOUSE_MOVED})
		EXPECT_FALSE(postMouse(other, screenOf({0, 0, 0})));
	EXPECT_EQ(click->getClickTime(), 0u);
	// A left release is recorded wherever it lands, here far from the cube; whether it hits the
	// node is decided later, in a frame.
	EXPECT_FALSE(postMouse(EMIE_LMOUSE_LEFT_UP, {12, 34}));
	// The stored time comes from the real clock, matching the window test above.
	EXPECT_EQ(click->getClickTime(), Clock->getRealTime());
	EXPECT_EQ(click->getClickPosition(), core::position2di(12, 34));

	// Clearing the node unregisters the behaviour at once, without waiting for a frame.
	click->setNode(nullptr);
	EXPECT_FALSE(click->isRegistered());
	EXPECT_EQ(Extension->getEventReceivingAnimatorCount(), 0u);
}

TEST_F(ClickBehaviourTest, OnlyTheLatestOfTwoClicksCounts)
{
	CVornMeshSceneNode* cube = addCube("cube", {0, 0, 0});
	attach(cube);
	frame();
	clickAt({0, 0, 0});
	// The second release replaces the first, and since (8, 8, 0) is off the cube, that frame fires
	// nothing.
	clickAt({8, 8, 0});
	frame();
	EXPECT_EQ(Log.count(), 0u);

	clickAt({8, 8, 0});
	// In the reverse order the later click is on the cube, so exactly one action runs.
	clickAt({0, 0, 0});
	frame();
	EXPECT_EQ(Log.count(), 1u);
}

TEST_F(ClickBehaviourTest, AClickWhileTheNodeIsHiddenIsActedOnOnlyWithinItsWindow)
{
	CVornMeshSceneNode* cube = addCube("cube", {0, 0, 0});
	attach(cube);
	frame();
	const core::position2di centre = screenOf({0, 0, 0});

	cube->setVisible(false);
	// A hidden node keeps the record; it is tested once the node is visible again, and only if the
	// click is still inside the window.
	postMouse(EMIE_LMOUSE_LEFT_UP, centre);
	// 1600 ms is past the 1500 ms window, so this click expires.
	advance(1600);
	frame();
	cube->setVisible(true);
	frame();
	EXPECT_EQ(Log.count(), 0u);

	cube->setVisible(false);
	postMouse(EMIE_LMOUSE_LEFT_UP, centre);
	// 700 ms is inside the window, so the click is acted on after the node reappears.
	advance(700);
	frame();
	cube->setVisible(true);
	frame();
	EXPECT_EQ(Log.count(), 1u);
}

TEST_F(ClickBehaviourTest, TheCollisionWorldInFrontOfTheNodeOccludesIt)
{
	// The camera looks along +z from z = -20; the target sits at z = 0.
	struct SCase
	{
		const char* Name;
		f32 WallZ;           // 0: no wall in the world
		bool WallFacesCamera;
		bool Occlusion;
		bool BoxOnly;
		bool TargetInWorld;
		bool Fires;
	};
	// A wall at z = -5 lies between the camera at -20 and the target at 0 and blocks only when
	// occlusion is tested; at z = 5 it is behind the target, a wall facing away does not occlude,
	// and the target's own triangles in the world never hide it.
	const SCase cases[] = {
		{"wall in front", -5, true, true, false, false, false},
		{"wall in front, box test", -5, true, true, true, false, false},
		{"wall in front, no occlusion test", -5, true, false, false, false, true},
		{"wall behind", 5, true, true, false, false, true},
		{"back of a wall in front", -5, false, true, false, false, true},
		{"no wall", 0, true, true, false, false, true},
		{"target is part of the world", 0, true, true, false, true, true},
		{"target is part of the world, box test", 0, true, true, true, true, true},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		Log = SActionLog();
		CVornMeshSceneNode* target = addCube("target", {0, 0, 0});
		CVornAnimatorOnClick* click = attach(target);
		click->setNoActionWhenOccluded(c.Occlusion);
		click->setBoundingBoxTestOnly(c.BoxOnly);
		CVornMeshSceneNode* wall = c.WallZ != 0 ? addWall("wall", {0, 0, c.WallZ}, 10, c.WallFacesCamera) : nullptr;
		// An empty world is used when neither a wall nor the target belongs in it; otherwise it is
		// swapped for one built from the relevant nodes.
		scene::IMetaTriangleSelector* world = Manager->createMetaTriangleSelector();
		if (wall || c.TargetInWorld)
		{
			world->drop();
			world = wall && c.TargetInWorld ? worldOf({wall, target}) : worldOf({wall ? wall : target});
		}
		click->setCollisionWorld(world);
		// setCollisionWorld holds its own reference, as the reference-count test below shows, so
		// the local one is released.
		world->drop();

		frame();
		clickAt({0, 0, 0});
		frame();
		EXPECT_EQ(Log.count(), c.Fires ? 1u : 0u);
		target->remove();
		if (wall)
			wall->remove();
		frame();
	}
}

TEST_F(ClickBehaviourTest, ARayThroughTheEmptyPartOfTheBoundsMissesTheTrianglesButHitsTheBox)
{
	CVornMeshSceneNode* triangle = addTriangle("triangle", {0, 0, 0}, 4);
	CVornAnimatorOnClick* click = attach(triangle);
	frame();
	// (1.5, 1.5) falls inside the node's bounding box but off the triangle, so with triangle
	// testing only the second click fires.
	clickAt({1.5f, 1.5f, 0}); // inside the bounds, off the triangle
	frame();
	clickAt({-1.f, -1.f, 0}); // on the triangle
	frame();
	EXPECT_EQ(Log.count(), 1u);

	// With the box test alone, the same point that missed before now counts.
	click->setBoundingBoxTestOnly(true);
	clickAt({1.5f, 1.5f, 0});
	frame();
	EXPECT_EQ(Log.count(), 2u);
	// The test gave the node a selector of its own mesh.
	EXPECT_NE(triangle->getTriangleSelector(), nullptr);
}

TEST_F(ClickBehaviourTest, RayAgainstNodeReportsTheDistanceOfTheHit)
{
	CVornMeshSceneNode* cube = addCube("cube", {0, 0, 10}, 2);
	const core::line3df ray({0, 0, -10}, {0, 0, 100});
	const core::line3df miss({5, 5, -10}, {5, 5, 100});
	struct SCase
	{
		const char* Name;
		bool BoxOnly;
		bool Occlusion;
		f32 Distance;
	};
	// Triangles: the front face at z = 9; the box: its centre at 20 less
	// the half diagonal of a face (sqrt(2) for a half extent of 1).
	for (const SCase& c : {SCase{"triangles", false, false, 20.f}, SCase{"triangles, occlusion", false, true, 19.f},
			 SCase{"box", true, false, 20.f}, SCase{"box, occlusion", true, true, 20.f - std::sqrt(2.f)}})
	{
		SCOPED_TRACE(c.Name);
		f32 distance = -1;
		// Without the occlusion flag, the reported distance is to the node's centre: from z = -10
		// to z = 10 is 20. With it, the triangle test finds the front face at z = 9, which is 19
		// away.
		EXPECT_TRUE(CVornAnimatorOnClick::testRayAgainstNode(Manager, cube, ray, c.BoxOnly, c.Occlusion, nullptr, &distance));
		EXPECT_NEAR(distance, c.Distance, 1e-3f);
		// The ray at x = y = 5 passes outside the cube, which has a half extent of 1, under every
		// test mode.
		EXPECT_FALSE(CVornAnimatorOnClick::testRayAgainstNode(Manager, cube, miss, c.BoxOnly, c.Occlusion, nullptr));
	}
	// A null node never reports a hit.
	EXPECT_FALSE(CVornAnimatorOnClick::testRayAgainstNode(Manager, nullptr, ray, false, false, nullptr));

	// A node scaled to nothing has no inverse transformation: no hit.
	cube->setScale({0, 0, 0});
	cube->updateAbsolutePosition();
	EXPECT_FALSE(CVornAnimatorOnClick::testRayAgainstNode(Manager, cube, ray, true, false, nullptr));
}

TEST_F(ClickBehaviourTest, WorldOcclusionDistanceIsTheFirstFacingWorldTriangleOnTheSegment)
{
	CVornMeshSceneNode* wall = addWall("wall", {0, 0, 5}, 10);
	scene::IMetaTriangleSelector* world = worldOf({wall});
	// From z = -5, the wall face at z = 5 lies 10 along the segment.
	EXPECT_FLOAT_EQ(CVornAnimatorOnClick::getWorldOcclusionDistance({{0, 0, -5}, {0, 0, 50}}, world), 10.f);
	// Short of the wall, from behind it, and without a world: nothing in the way.
	EXPECT_FLOAT_EQ(CVornAnimatorOnClick::getWorldOcclusionDistance({{0, 0, -5}, {0, 0, 4}}, world), 1e12f);
	EXPECT_FLOAT_EQ(CVornAnimatorOnClick::getWorldOcclusionDistance({{0, 0, 50}, {0, 0, -5}}, world), 1e12f);
	// 1e12f rounds to exactly this float, so with no world the result is the same "nothing in the
	// way" value as above.
	EXPECT_FLOAT_EQ(CVornAnimatorOnClick::getWorldOcclusionDistance({{0, 0, -5}, {0, 0, 50}}, nullptr), 999999995904.f);
	world->drop();
}

TEST_F(ClickBehaviourTest, WorldSelectorIsHeldWithAReference)
{
	CVornAnimatorOnClick* click = new CVornAnimatorOnClick(Manager);
	scene::IMetaTriangleSelector* first = Manager->createMetaTriangleSelector();
	scene::IMetaTriangleSelector* second = Manager->createMetaTriangleSelector();
	click->setWorldTriangleSelector(first);
	// setWorldTriangleSelector grabs the selector, taking the count from 1 to 2.
	EXPECT_EQ(first->getReferenceCount(), 2);
	// setCollisionWorld writes the same slot: it releases the first selector and holds the second.
	click->setCollisionWorld(second);
	EXPECT_EQ(first->getReferenceCount(), 1);
	EXPECT_EQ(click->getWorldTriangleSelector(), second);
	// The behaviour was never attached, so this drop destroys it and releases the second selector,
	// leaving only the test's reference.
	click->drop();
	EXPECT_EQ(second->getReferenceCount(), 1);
	first->drop();
	second->drop();
}

TEST_F(ClickBehaviourTest, OverlaysAndHotspotsAreHitByTheirScreenRectanglesEdgesIncluded)
{
	CVorn2DOverlayNode* overlay =
		new CVorn2DOverlayNode(Manager->getRootSceneNode(), Manager, 5, nullptr, nullptr);
	// The parent holds the overlay after construction, so the local reference is released; the
	// same applies to the hotspot below.
	overlay->drop();
	overlay->setName("button");
	overlay->PixelMode = true;
	// With pixel mode, the rect reads as x, y, width, height: the button covers x 100 to 150 and y
	// 100 to 140, with both edges hit, so (150, 140) hits while (151, 120) and (99, 120) miss.
	const s32 rect[4] = {100, 100, 50, 40};
	for (u32 i = 0; i < 4; ++i)
		overlay->PixelRect[i] = rect[i];
	CVornHotspotNode* hotspot = new CVornHotspotNode(Manager->getRootSceneNode(), Manager, 6, {0, 0, 0});
	hotspot->drop();
	hotspot->setName("spot");
	attach(overlay);
	attach(hotspot);
	frame();
	// The hotspot's rectangle starts at its projected point and reaches at least 32 pixels right
	// and down, so one pixel to the left misses.
	const core::position2di spot = screenOf({0, 0, 0});
	const struct
	{
		core::position2di At;
		const char* Hit;
	} cases[] = {
		{{100, 100}, "button"}, {{150, 140}, "button"}, {{151, 120}, nullptr}, {{99, 120}, nullptr},
		{spot, "spot"}, {spot + core::position2di(32, 32), "spot"}, {spot - core::position2di(1, 0), nullptr},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.At.X) + "," + std::to_string(c.At.Y));
		Log = SActionLog();
		postMouse(EMIE_LMOUSE_LEFT_UP, c.At);
		frame();
		// ASSERT ends the test on a wrong count, so CurrentNodes[0] is never read when no action
		// ran.
		ASSERT_EQ(Log.count(), c.Hit ? 1u : 0u);
		if (c.Hit)
			EXPECT_EQ(Log.CurrentNodes[0], c.Hit);
	}

	// Behind the camera a hotspot has no rectangle.
	hotspot->setPosition({0, 0, -40});
	// This frame re-projects the hotspot after the move, before the click is posted.
	frame();
	Log = SActionLog();
	postMouse(EMIE_LMOUSE_LEFT_UP, spot);
	frame();
	EXPECT_EQ(Log.count(), 0u);
}

} // namespace
