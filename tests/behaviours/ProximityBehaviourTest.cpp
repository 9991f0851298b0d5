// The proximity behaviour: entering and leaving the radius of its node.
#include "actions/CTDActionHandler.h"
#include "support/CBehaviourTest.h"
#include "behaviours/CVornAnimatorOnCollide.h"
#include "behaviours/CVornAnimationDrawing.h"
#include "nodes/CVornCameraSceneNode.h"
#include "nodes/CVornMeshSceneNode.h"
#include "scene/CVornAttributes.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

// Every test hangs one or more proximity behaviours on cubes and counts the runs of their lists in
// Log.
class ProximityBehaviourTest : public CBehaviourTest
{
protected:
	// when picks entering or leaving, what picks the target (0, the default, is the active
	// camera), and nearId names the target node when what selects a scene node.
	CVornAnimatorOnCollide* attach(scene::ISceneNode* node, s32 when, s32 what = 0, s32 nearId = -1)
	{
		CVornAnimatorOnCollide* behaviour = new CVornAnimatorOnCollide(Manager);
		behaviour->setTriggeredWhen(when);
		behaviour->setNearToWhat(what);
		behaviour->setNearNodeId(nearId);
		CTDActionHandler* list = countingList(Log);
		behaviour->getAction().set(list);
		list->drop();
		node->addAnimator(behaviour);
		behaviour->drop();
		return behaviour;
	}
	// Each move is followed by one frame, so each position is exactly one pass of the behaviour.
	void moveCameraTo(f32 z)
	{
		Camera->setPosition({0, 0, z});
		frame();
	}

	SActionLog Log;
};

// The distance is 10 and the node is at z = 0. For entering, -20 is outside, -5 enters (1), -3
// stays inside, -20 leaves without firing, and -9 enters again (2).
TEST_F(ProximityBehaviourTest, TransitionsOfTheCameraFireWithTheCameraAsCurrentNode)
{
	struct SCase
	{
		s32 When;
		std::vector<f32> Path; // camera z per pass; the node sits at 0, distance 10
		std::vector<size_t> Counts;
	};
	// For leaving, the run -20, -5, -3 stays at 0, -20 leaves (1), -30 stays outside, -9 enters,
	// and -11 leaves (2). A When of 7, which is neither value, never fires.
	const SCase cases[] = {
		{CVornAnimatorOnCollide::EntersRadius, {-20, -5, -3, -20, -9}, {0, 1, 1, 1, 2}},
		{CVornAnimatorOnCollide::LeavesRadius, {-20, -5, -3, -20, -30, -9, -11}, {0, 0, 0, 1, 1, 1, 2}},
		// Starting inside: "enters" fires on the first pass, "leaves" does not.
		{CVornAnimatorOnCollide::EntersRadius, {-5, -4}, {1, 1}},
		{CVornAnimatorOnCollide::LeavesRadius, {-5, -4}, {0, 0}},
		// Exactly at the distance counts as outside.
		{CVornAnimatorOnCollide::EntersRadius, {-10, -9.99f}, {0, 1}},
		{7, {-20, -5, -20}, {0, 0, 0}},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.When);
		Log = SActionLog();
		CVornMeshSceneNode* node = addCube("near", {0, 0, 0});
		attach(node, c.When);
		for (size_t i = 0; i < c.Path.size(); ++i)
		{
			moveCameraTo(c.Path[i]);
			EXPECT_EQ(Log.count(), c.Counts[i]) << "pass " << i;
		}
		// Every run names the camera, not the behaviour's own node, as the current node.
		for (const std::string& current : Log.CurrentNodes)
			EXPECT_EQ(current, "camera");
		// Removed so that the next case's cube is the only node carrying a behaviour.
		node->remove();
	}
}

// Four behaviours on one node: id 21 finds "other", 5 units away, and fires; 20 is the node
// itself; -1 and 99 match no node. After two passes exactly one run is logged.
TEST_F(ProximityBehaviourTest, AChosenNodeIsFoundByIdAndItsOwnNodeNeverFires)
{
	CVornMeshSceneNode* node = addCube("near", {0, 0, 0});
	node->setID(20);
	CVornMeshSceneNode* other = addCube("other", {0, 0, 5});
	other->setID(21);
	attach(node, CVornAnimatorOnCollide::EntersRadius, CVornAnimatorOnCollide::NearSceneNode, 21);
	attach(node, CVornAnimatorOnCollide::EntersRadius, CVornAnimatorOnCollide::NearSceneNode, 20);
	attach(node, CVornAnimatorOnCollide::EntersRadius, CVornAnimatorOnCollide::NearSceneNode, -1);
	attach(node, CVornAnimatorOnCollide::EntersRadius, CVornAnimatorOnCollide::NearSceneNode, 99);
	frame();
	frame();
	ASSERT_EQ(Log.count(), 1u);
	EXPECT_EQ(Log.CurrentNodes[0], "other");
}

TEST_F(ProximityBehaviourTest, InEditorModeNothingFires)
{
	attach(addCube("near", {0, 0, 0}), CVornAnimatorOnCollide::EntersRadius);
	setEditorMode(true);
	moveCameraTo(-1);
	EXPECT_EQ(Log.count(), 0u);
}

// A node-chosen setting is read back either as an id or as the name of the node already chosen.
TEST_F(ProximityBehaviourTest, AttributesChooseTheNodeByIdOrKeepItByName)
{
	CVornMeshSceneNode* chosen = addCube("chosen", {0, 0, 0});
	chosen->setID(42);
	CVornAnimatorOnCollide* behaviour = new CVornAnimatorOnCollide(Manager);
	io::IAttributes* inner = Device->getFileSystem()->createEmptyAttributes();
	CVornAttributes attributes(inner);
	inner->drop();

	behaviour->serializeAttributes(&attributes);
	// Defaults: enters, active camera, distance 10; the node selector is left out while the target
	// is the camera.
	EXPECT_STREQ(attributes.getAttributeAsEnumeration("Triggered when"), "Enters Radius");
	EXPECT_STREQ(attributes.getAttributeAsEnumeration("Near to what"), "The current active camera");
	EXPECT_FLOAT_EQ(attributes.getAttributeAsFloat("Distance"), 10.f);
	EXPECT_FALSE(attributes.existsAttribute("Near to which SceneNode"));
	EXPECT_TRUE(attributes.isRefCountedUserPointer("Action"));

	attributes.setAttribute("Near to what", "A scene node", CVornAnimatorOnCollide::NearToWhatNames);
	attributes.setAttribute("Triggered when", "Leaves Radius", CVornAnimatorOnCollide::TriggeredWhenNames);
	// A negative distance is read as its magnitude: -3.5 becomes 3.5.
	attributes.setAttribute("Distance", -3.5f);
	const c8* const literals[] = {"", "<select>", "[the current scene node]", nullptr};
	// Given as the text "42" with the selector's literals, the value picks the node whose id is
	// 42.
	attributes.addEnum("Near to which SceneNode", "42", literals);
	behaviour->deserializeAttributes(&attributes);
	EXPECT_EQ(behaviour->getNearToWhat(), 1);
	EXPECT_EQ(behaviour->getTriggeredWhen(), 1);
	EXPECT_FLOAT_EQ(behaviour->getDistance(), 3.5f);
	EXPECT_EQ(behaviour->getNearNodeId(), 42);

	io::IAttributes* fresh = Device->getFileSystem()->createEmptyAttributes();
	behaviour->serializeAttributes(fresh);
	// Written back, the choice shows as the node's name, which is added as a fourth literal after
	// the three given ones.
	EXPECT_STREQ(fresh->getAttributeAsEnumeration("Near to which SceneNode"), "chosen");
	core::array<core::stringc> shown;
	fresh->getAttributeEnumerationLiteralsOfEnumeration("Near to which SceneNode", shown);
	ASSERT_EQ(shown.size(), 4u);
	EXPECT_EQ(shown[2], "[the current scene node]");
	EXPECT_EQ(shown[3], "chosen");
	fresh->drop();

	struct SCase
	{
		const char* Value;
		s32 Id;
	};
	// The chosen node's name keeps it; numbers below 10 and other texts clear it.
	for (const SCase& c : {SCase{"chosen", 42}, SCase{"12", 12}, SCase{"9", -1}, SCase{"12", 12},
			 SCase{"12abc", -1}, SCase{"[the current scene node]", -1}})
	{
		SCOPED_TRACE(c.Value);
		attributes.setAttribute("Near to which SceneNode", c.Value, literals);
		behaviour->deserializeAttributes(&attributes);
		EXPECT_EQ(behaviour->getNearNodeId(), c.Id);
		// A cleared choice is reset to 42, so each later case starts from a chosen node rather
		// than from -1.
		if (c.Id == -1)
			behaviour->setNearNodeId(42);
	}
	behaviour->drop();
}

// circlePoint takes a centre, a radius, a plane and an angle in radians. In XZ, angle 0 lies on +X
// and pi/2 on +Z; in YZ angle 0 lies on +Y, and in XY pi/2 lies on +Y.
TEST_F(ProximityBehaviourTest, TheEditorCircleHasSixteenSegmentsInTheXZPlane)
{
	const core::vector3df centre(1, 2, 3);
	const core::vector3df start = CVornAnimationDrawing::circlePoint(centre, 10, CVornAnimationDrawing::ECP_XZ, 0);
	const core::vector3df quarter =
		CVornAnimationDrawing::circlePoint(centre, 10, CVornAnimationDrawing::ECP_XZ, core::PI64 / 2);
	EXPECT_TRUE(start.equals({11, 2, 3}));
	EXPECT_TRUE(quarter.equals({1, 2, 13}, 1e-4f));
	EXPECT_TRUE(CVornAnimationDrawing::circlePoint(centre, 10, CVornAnimationDrawing::ECP_YZ, 0).equals({1, 12, 3}));
	EXPECT_TRUE(CVornAnimationDrawing::circlePoint(centre, 10, CVornAnimationDrawing::ECP_XY, core::PI64 / 2)
			.equals({1, 12, 3}, 1e-4f));
	EXPECT_EQ(CVornAnimationDrawing::CircleSegments, 16u);
}

} // namespace
