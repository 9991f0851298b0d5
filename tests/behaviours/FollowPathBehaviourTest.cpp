// The path follower: positions on the virtual clock for the end rules, a
// closed path and a time displacement, the turn into the direction of
// travel, cameras that move only while active, the camera switch at the
// end, its payload from hand-assembled bytes, attributes, clone, bad input.
#include "support/CBehaviourTest.h"
#include "behaviours/CLogRecorder.h"
#include "behaviours/CVornAnimatorFollowPath.h"
#include "behaviours/EVornBehaviourType.h"
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "nodes/CVornCameraSceneNode.h"
#include "nodes/CVornMeshSceneNode.h"
#include "nodes/CVornPathSceneNode.h"
#include "platform/CManualClock.h"
#include "support/CByteBuilder.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

using namespace irr;
using namespace tandril;
using namespace tandril::test;
using F = CVornAnimatorFollowPath;

namespace
{

class FollowPathBehaviourTest : public CBehaviourTest
{
protected:
	//! The path "route" through (0,0,0), (10,0,0), (20,0,0).
	CVornPathSceneNode* addRoute(bool closed)
	{
		auto* path = new CVornPathSceneNode(Manager->getRootSceneNode(), Manager, -1, {0, 0, 0});
		path->drop();
		path->setName("route");
		path->setPoints({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
		path->setClosedCircle(closed);
		path->updateAbsolutePosition();
		return path;
	}

	//! A follower of "route" on node; the first frame only introduces the
	//! node (and starts the scene at 1000 ms).
	F* follow(scene::ISceneNode* node, s32 timeNeeded)
	{
		F* follower = new F(Manager);
		follower->setPathToFollow("route");
		follower->setTimeNeeded(timeNeeded);
		node->addAnimator(follower);
		follower->drop();
		frame();
		return follower;
	}

	void at(u32 sinceStart)
	{
		Clock->setTimes(1000 + sinceStart, Clock->getRealTime());
		frame();
	}

	//! Euler angles name one orientation in more than one way; compare
	//! where they turn the axes.
	static void expectOrientation(const core::vector3df& actual, const core::vector3df& expected)
	{
		core::matrix4 a;
		a.setRotationDegrees(actual);
		core::matrix4 e;
		e.setRotationDegrees(expected);
		for (int i = 0; i < 16; ++i)
			EXPECT_NEAR(a[i], e[i], 1e-4f) << i;
	}

	static void expectNear(const core::vector3df& actual, const core::vector3df& expected)
	{
		EXPECT_NEAR(actual.X, expected.X, 1e-3f);
		EXPECT_NEAR(actual.Y, expected.Y, 1e-3f);
		EXPECT_NEAR(actual.Z, expected.Z, 1e-3f);
	}
};

TEST_F(FollowPathBehaviourTest, PositionsOnTheVirtualClock)
{
	// Worked by hand on the route with tightness 0.5 (x only):
	// open, t 0.25 (s 0.5 between the first two points): 5 + 0.625 - 1.25 = 4.375;
	// open, t 0.75: 15 + 1.25 - 0.625 = 15.625;
	// closed, t 0.25 (s 0.75, tangents -5 and 10): 8.4375 - 0.234375 - 1.40625 = 6.796875;
	// closed, t 0.5 (s 1.5, tangents 10 and -5): 15 + 1.25 + 0.625 = 16.875.
	const struct
	{
		const char* Case;
		bool Closed;
		s32 WhenEnd;
		s32 Displacement;
		f32 X[5]; // 0, 250, 500, 1000, 1500 ms after the start
	} cases[] = {
		{"start again", false, F::EEA_START_AGAIN, 0, {0, 4.375f, 10, 20, 10}},
		{"stop", false, F::EEA_STOP, 0, {0, 4.375f, 10, 20, 20}},
		{"switch to camera", false, F::EEA_SWITCH_TO_CAMERA, 0, {0, 4.375f, 10, 20, 20}},
		{"unknown end rule", false, 7, 0, {0, 4.375f, 10, 20, 20}},
		{"displaced", false, F::EEA_START_AGAIN, 250, {4.375f, 10, 15.625f, 4.375f, 15.625f}},
		{"closed", true, F::EEA_STOP, 0, {0, 6.796875f, 16.875f, 0, 16.875f}},
	};
	const u32 times[5] = {0, 250, 500, 1000, 1500};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Case);
		Clock->setTimes(1000, Clock->getRealTime());
		CVornPathSceneNode* route = addRoute(c.Closed);
		CVornMeshSceneNode* node = addCube("mover", {5, 5, 5});
		F* follower = follow(node, 1000);
		follower->setWhenEndReached(c.WhenEnd);
		follower->setTimeDisplacement(c.Displacement);
		for (int i = 0; i < 5; ++i)
		{
			SCOPED_TRACE(times[i]);
			at(times[i]);
			expectNear(node->getPosition(), {c.X[i], 0, 0});
		}
		EXPECT_EQ(follower->getPath(), route);
		node->remove();
		route->remove();
	}
}

TEST_F(FollowPathBehaviourTest, TurnsIntoTheDirectionOfTravelWithTheAdditionalRotation)
{
	addRoute(false);
	CVornMeshSceneNode* node = addCube("mover", {0, 0, 0});
	F* follower = follow(node, 1000);
	follower->setLookIntoMovementDirection(true);
	at(100);
	// Travelling along +x: a heading of 90 degrees about y.
	expectOrientation(node->getRotation(), {0, 90, 0});
	follower->setAdditionalRotation({0, 45, 0});
	at(200);
	expectOrientation(node->getRotation(), {0, 135, 0});
}

TEST_F(FollowPathBehaviourTest, ACameraMovesOnlyWhileActiveAndStartsOverWhenActivated)
{
	addRoute(false);
	auto* rider = new CVornCameraSceneNode(Manager->getRootSceneNode(), Manager, -1, {50, 50, 50}, {0, 0, 0});
	rider->drop();
	rider->setName("rider");
	F* follower = follow(rider, 1000);
	follower->setLookIntoMovementDirection(true);
	at(400);
	// Not active: it waits at the first point.
	expectNear(rider->getPosition(), {0, 0, 0});
	Manager->setActiveCamera(rider);
	at(600);
	expectNear(rider->getPosition(), {0, 0, 0});
	at(1100);
	expectNear(rider->getPosition(), {10, 0, 0});
	expectNear(rider->getTarget(), {110, 0, 0});
	// Switched away and back: from the beginning again.
	Manager->setActiveCamera(Camera);
	at(1200);
	Manager->setActiveCamera(rider);
	at(1300);
	expectNear(rider->getPosition(), {0, 0, 0});
	at(1800);
	expectNear(rider->getPosition(), {10, 0, 0});
}

TEST_F(FollowPathBehaviourTest, TheEndSwitchesToTheNamedCameraOncePerPassOverTheEnd)
{
	addRoute(false);
	auto* other = new CVornCameraSceneNode(Manager->getRootSceneNode(), Manager, -1, {0, 10, 0}, {0, 0, 0});
	other->drop();
	other->setName("other");
	CVornMeshSceneNode* node = addCube("mover", {0, 0, 0});
	F* follower = follow(node, 1000);
	follower->setWhenEndReached(F::EEA_SWITCH_TO_CAMERA);
	follower->setCamera("other");
	at(1000);
	EXPECT_EQ(Manager->getActiveCamera(), Camera);
	at(1001);
	EXPECT_EQ(Manager->getActiveCamera(), other);
	Manager->setActiveCamera(Camera);
	at(1500);
	EXPECT_EQ(Manager->getActiveCamera(), Camera);

	// In the authoring tool the end switches nothing.
	setEditorMode(true);
	CVornMeshSceneNode* second = addCube("second", {0, 0, 0});
	F* editorFollower = follow(second, 100);
	editorFollower->setWhenEndReached(F::EEA_SWITCH_TO_CAMERA);
	editorFollower->setCamera("other");
	at(2000);
	EXPECT_EQ(Manager->getActiveCamera(), Camera);
	expectNear(second->getPosition(), {20, 0, 0});
}

TEST_F(FollowPathBehaviourTest, PayloadReadsFieldByFieldAndWritesTheSameBytes)
{
	CByteBuilder bytes;
	bytes.s32(2500).u8(1).string("route").u8(0).f32(1).f32(2).f32(3).u8(0xFF).string("cam").s32(0);
	io::IReadFile* file = createReadFile(bytes.bytes(), "follower");
	CVornDeserializer reader(file, Device, nullptr);
	file->drop();
	SVornCreation creation;
	creation.SceneManager = Manager;
	auto* follower = dynamic_cast<F*>(F::create(creation));
	ASSERT_NE(follower, nullptr);
	EXPECT_EQ(follower->getType(), static_cast<scene::ESCENE_NODE_ANIMATOR_TYPE>(EVBT_FOLLOW_PATH));
	EXPECT_EQ(follower->getTimeNeeded(), 5000);
	EXPECT_TRUE(follower->getOnlyMoveWhenCameraActive());
	follower->readContent(&reader);
	EXPECT_TRUE(reader.isAtEnd());
	EXPECT_EQ(follower->getTimeNeeded(), 2500);
	EXPECT_TRUE(follower->getLookIntoMovementDirection());
	EXPECT_EQ(follower->getPathToFollow(), "route");
	EXPECT_FALSE(follower->getOnlyMoveWhenCameraActive());
	EXPECT_EQ(follower->getAdditionalRotation(), core::vector3df(1, 2, 3));
	EXPECT_EQ(follower->getWhenEndReached(), -1);
	EXPECT_EQ(follower->getCamera(), "cam");
	CVornSerializer writer;
	follower->writeContent(&writer);
	EXPECT_EQ(writer.getBuffer(), bytes.bytes());
	follower->drop();
}

TEST_F(FollowPathBehaviourTest, AttributesAreExchangedAsTheSettingsAllowAndAClonesAreIndependent)
{
	addRoute(false);
	CVornMeshSceneNode* node = addCube("mover", {0, 0, 0});
	F* follower = follow(node, 1000);
	follower->setWhenEndReached(F::EEA_SWITCH_TO_CAMERA);
	follower->setCamera("camera");
	io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes();
	follower->serializeAttributes(attributes);
	EXPECT_EQ(attributes->getAttributeAsInt("TimeNeeded(ms)"), 1000);
	EXPECT_EQ(core::stringc(attributes->getAttributeAsEnumeration("PathToFollow")), "route");
	EXPECT_EQ(core::stringc(attributes->getAttributeAsEnumeration("WhenEndReached")), "Switch To Camera");
	EXPECT_EQ(core::stringc(attributes->getAttributeAsEnumeration("Camera")), "camera");
	EXPECT_TRUE(attributes->existsAttribute("TimeDisplacement"));
	// Only for cameras, and only when turning a node that is no camera.
	EXPECT_FALSE(attributes->existsAttribute("OnlyMoveWhenCameraActive"));
	EXPECT_FALSE(attributes->existsAttribute("AdditionalRotation"));
	attributes->clear();
	attributes->addInt("TimeNeeded(ms)", 400);
	attributes->addEnum("WhenEndReached", "Stop", nullptr);
	attributes->addInt("TimeDisplacement", 100);
	follower->deserializeAttributes(attributes);
	attributes->drop();
	EXPECT_EQ(follower->getTimeNeeded(), 400);
	EXPECT_EQ(follower->getWhenEndReached(), F::EEA_STOP);
	EXPECT_EQ(follower->getTimeDisplacement(), 100);

	auto* clone = static_cast<F*>(follower->createClone(node));
	EXPECT_EQ(clone->getPath(), follower->getPath());
	EXPECT_EQ(clone->getPathToFollow(), "route");
	EXPECT_EQ(clone->getTimeNeeded(), 400);
	EXPECT_EQ(clone->getWhenEndReached(), F::EEA_STOP);
	EXPECT_EQ(clone->getTimeDisplacement(), 100);
	clone->setTimeNeeded(9000);
	clone->setTimeDisplacement(0);
	EXPECT_EQ(follower->getTimeNeeded(), 400);
	CVornMeshSceneNode* other = addCube("other mover", {0, 0, 0});
	other->addAnimator(clone);
	clone->drop();
	frame();
	at(4500);
	expectNear(node->getPosition(), {20, 0, 0});
	expectNear(other->getPosition(), {10, 0, 0});
}

TEST_F(FollowPathBehaviourTest, BadInputDoesNothingOrWhatTheRulesSay)
{
	CLogRecorder log;
	Device->setEventReceiver(&log);
	Device->getLogger()->setLogLevel(ELL_WARNING);
	CByteBuilder bytes;
	bytes.s32(0).u8(0).string("route").u8(1).f32(0).f32(0).f32(0).u8(0).string("").s32(0);
	io::IReadFile* file = createReadFile(bytes.bytes(), "follower");
	CVornDeserializer reader(file, Device, nullptr);
	file->drop();
	auto* still = new F(Manager);
	still->readContent(&reader);
	EXPECT_TRUE(log.contains("TimeNeeded of 0"));
	Device->setEventReceiver(nullptr);

	CVornPathSceneNode* route = addRoute(false);
	CVornMeshSceneNode* a = addCube("a", {5, 5, 5});
	a->addAnimator(still);
	still->drop();
	frame();
	// No such path: nothing moves; a path of no points puts the node at the origin.
	CVornMeshSceneNode* b = addCube("b", {5, 5, 5});
	F* lost = follow(b, 1000);
	lost->setPathToFollow("nowhere");
	CVornMeshSceneNode* c = addCube("c", {5, 5, 5});
	follow(c, -1000);
	at(500);
	EXPECT_EQ(a->getPosition(), core::vector3df(5, 5, 5));
	EXPECT_EQ(b->getPosition(), core::vector3df(5, 5, 5));
	// A negative time runs backwards, which holds an open path's start.
	expectNear(c->getPosition(), {0, 0, 0});
	route->setPoints({});
	at(600);
	EXPECT_EQ(c->getPosition(), core::vector3df(0, 0, 0));
	// Removing the path leaves the follower holding it until it finds another.
	route->remove();
	at(700);
	EXPECT_EQ(c->getPosition(), core::vector3df(0, 0, 0));
}

} // namespace
