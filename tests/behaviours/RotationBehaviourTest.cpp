// The rotation behaviour: constant rate and timed rotation on the virtual
// clock, its payload from hand-assembled bytes, attributes, clone, restart.
#include "support/CBehaviourTest.h"
#include "behaviours/CVornAnimatorRotation.h"
#include "behaviours/EVornBehaviourType.h"
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "nodes/CVornMeshSceneNode.h"
#include "platform/CManualClock.h"
#include "support/CByteBuilder.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

// Each test puts a rotation behaviour on a cube and compares the cube's rotation, axis by axis,
// within a tolerance.
class RotationBehaviourTest : public CBehaviourTest
{
protected:
	// Each call makes a new cube and stores it in Node, so expectRotation checks the cube attached
	// last.
	CVornAnimatorRotation* attach(const core::vector3df& rate)
	{
		Node = addCube("turning", {0, 0, 0});
		CVornAnimatorRotation* rotation = new CVornAnimatorRotation(Manager);
		rotation->setRotation(rate);
		Node->addAnimator(rotation);
		rotation->drop();
		return rotation;
	}

	void expectRotation(const core::vector3df& expected, f32 tolerance = 1e-3f)
	{
		const core::vector3df actual = Node->getRotation();
		EXPECT_NEAR(actual.X, expected.X, tolerance);
		EXPECT_NEAR(actual.Y, expected.Y, tolerance);
		EXPECT_NEAR(actual.Z, expected.Z, tolerance);
	}

	CVornMeshSceneNode* Node = nullptr;
};

// At 0.3 degrees per 10 ms about X: after 10 ms the angle is 0.3, after 100 ms it is 3, a zero
// step changes nothing, after 1000 ms it is 30, and 250 ms more adds 7.5.
TEST_F(RotationBehaviourTest, TurnsByTheVirtualTimePassedWhateverTheFrameRate)
{
	// Rate in degrees per 10 ms; the clock starts at 1000 ms, the
	// behaviour's creation time.
	const struct
	{
		u32 Step;
		core::vector3df Expected;
	} frames[] = {
		{0, {0.f, 0.f, 0.f}},        {10, {0.3f, -0.1f, 0.5f}},    {90, {3.f, -1.f, 5.f}},
		{0, {3.f, -1.f, 5.f}},       {900, {30.f, -10.f, 50.f}},   {250, {37.5f, -12.5f, 62.5f}},
	};
	CVornAnimatorRotation* rotation = attach({0.3f, -0.1f, 0.5f});
	EXPECT_EQ(rotation->getLastTime(), 1000u);
	u32 now = 1000;
	for (const auto& f : frames)
	{
		now += f.Step;
		SCOPED_TRACE(now);
		advance(f.Step);
		frame();
		expectRotation(f.Expected);
	}
}

// 40 frames of 25 ms make 1000 ms; 30 degrees about X means a default of 0.3 degrees per 10 ms.
TEST_F(RotationBehaviourTest, DefaultRateIsThirtyDegreesAboutXPerSecond)
{
	Node = addCube("turning", {0, 0, 0});
	SVornCreation creation;
	creation.SceneManager = Manager;
	auto* rotation = dynamic_cast<CVornAnimatorRotation*>(CVornAnimatorRotation::create(creation));
	ASSERT_NE(rotation, nullptr);
	EXPECT_EQ(rotation->getType(), static_cast<scene::ESCENE_NODE_ANIMATOR_TYPE>(EVBT_ROTATION));
	Node->addAnimator(rotation);
	rotation->drop();
	for (int i = 0; i < 40; ++i)
	{
		advance(25);
		frame();
	}
	expectRotation({30.f, 0.f, 0.f});
}

// The node's own (10, 0, 0) is ignored: the turn starts from the given start rotation. At 1250 ms
// the yaw is 90 * 250 / 1000 = 22.5, and at 1900 ms it is 81.
TEST_F(RotationBehaviourTest, TimedRotationTurnsToTheEndAndThenRemovesItself)
{
	// From (0, 0, 0) to (0, 90, 0) between 1000 and 2000 ms: about one axis
	// the spherical interpolation is linear in the angle.
	const struct
	{
		u32 Time;
		f32 Yaw;
		bool Attached;
	} frames[] = {
		{1000, 0.f, true}, {1250, 22.5f, true}, {1500, 45.f, true}, {1900, 81.f, true},
		{2000, 90.f, true}, {2001, 90.f, false}, {3000, 90.f, false},
	};
	CVornAnimatorRotation* rotation = attach({0.f, 0.f, 0.f});
	Node->setRotation({10.f, 0.f, 0.f});
	rotation->startTimedRotation({0.f, 90.f, 0.f}, {0.f, 0.f, 0.f}, 2000);
	EXPECT_TRUE(rotation->isTimed());
	for (const auto& f : frames)
	{
		SCOPED_TRACE(f.Time);
		// Only virtual time is set; the rotation follows it and ignores real time.
		Clock->setTimes(f.Time, Clock->getRealTime());
		frame();
		expectRotation({0.f, f.Yaw, 0.f});
		// The behaviour is still attached at exactly 2000 and gone at 2001, leaving the node at
		// its final yaw.
		EXPECT_EQ(Node->getAnimators().size(), f.Attached ? 1u : 0u);
	}
}

// The end time of 1000 is the clock's virtual time at creation, so the span is empty: the node
// keeps its rotation and the behaviour stays attached even 500 ms later.
TEST_F(RotationBehaviourTest, TimedRotationThatEndsWhereItStartsDoesNothing)
{
	CVornAnimatorRotation* rotation = attach({0.f, 0.f, 0.f});
	Node->setRotation({10.f, 20.f, 30.f});
	rotation->startTimedRotation({0.f, 90.f, 0.f}, {0.f, 0.f, 0.f}, 1000);
	advance(500);
	frame();
	expectRotation({10.f, 20.f, 30.f});
	EXPECT_EQ(Node->getAnimators().size(), 1u);
}

// The payload is three floats, X, Y and Z in order; reading consumes all of it and writing
// reproduces the same bytes.
TEST_F(RotationBehaviourTest, PayloadIsTheRateFieldByField)
{
	CByteBuilder bytes;
	bytes.f32(0.f).f32(1.5f).f32(-2.f);
	io::IReadFile* file = Device->getFileSystem()->createMemoryReadFile(
		const_cast<u8*>(bytes.bytes().data()), s32(bytes.bytes().size()), "rotation", false);
	CVornDeserializer reader(file, Device, nullptr);
	file->drop();
	CVornAnimatorRotation* rotation = new CVornAnimatorRotation(Manager);
	rotation->readContent(&reader);
	EXPECT_TRUE(reader.isAtEnd());
	EXPECT_EQ(rotation->getRotation(), core::vector3df(0.f, 1.5f, -2.f));
	CVornSerializer writer;
	rotation->writeContent(&writer);
	EXPECT_EQ(writer.getBuffer(), bytes.bytes());

	io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes();
	rotation->serializeAttributes(attributes);
	EXPECT_EQ(attributes->getAttributeAsVector3d("Rotation"), core::vector3df(0.f, 1.5f, -2.f));
	attributes->setAttribute("Rotation", core::vector3df(4.f, 5.f, 6.f));
	rotation->deserializeAttributes(attributes);
	EXPECT_EQ(rotation->getRotation(), core::vector3df(4.f, 5.f, 6.f));
	attributes->drop();
	rotation->drop();
}

// After the timed turn begins, the clone copies the timed target (0, 0, 9) as its rate and the
// last time of 1100 (1000 plus 100), but is not timed itself. Its rate is its own, and restart
// keeps the last time: 50 ms at 2 degrees per 10 ms gives 10.
TEST_F(RotationBehaviourTest, CloneTurnsOnItsOwnInContinuousModeAndRestartChangesNothing)
{
	CVornAnimatorRotation* rotation = attach({0.f, 1.f, 0.f});
	advance(100);
	frame();
	rotation->startTimedRotation({0.f, 0.f, 9.f}, {0.f, 0.f, 0.f}, 5000);
	auto* clone = static_cast<CVornAnimatorRotation*>(rotation->createClone(Node));
	EXPECT_FALSE(clone->isTimed());
	EXPECT_EQ(clone->getLastTime(), 1100u);
	EXPECT_EQ(clone->getRotation(), core::vector3df(0.f, 0.f, 9.f));
	clone->setRotation({2.f, 0.f, 0.f});
	EXPECT_EQ(rotation->getRotation(), core::vector3df(0.f, 0.f, 9.f));

	CVornMeshSceneNode* other = addCube("other", {5, 0, 0});
	other->addAnimator(clone);
	clone->drop();
	clone->restart();
	advance(50);
	frame();
	EXPECT_NEAR(other->getRotation().X, 10.f, 1e-4f);
}

} // namespace

namespace
{

// After 1250 ms at (3, -3, 0.5) per 10 ms the angles are 375, -375 and 62.5, kept as 15, -15 and
// 62.5. A day of 86,400,000 ms adds 25,920,000 degrees on X and Y (72,000 turns) and 4,320,000 on
// Z (12,000 turns), so the same angles return; the looser tolerance allows for float drift.
TEST_F(RotationBehaviourTest, WholeTurnsAreDroppedSoTheAnglesStaySmall)
{
	CVornAnimatorRotation* rotation = attach({3.f, -3.f, 0.5f});
	ASSERT_NE(rotation, nullptr);
	// 1250 ms: 375, -375 and 62.5 degrees, kept as 15, -15 and 62.5.
	advance(1250);
	frame();
	expectRotation({15.f, -15.f, 62.5f});
	// A day of virtual time later the angles are still within one turn.
	for (int i = 0; i < 24; ++i)
	{
		advance(3600000);
		frame();
	}
	const core::vector3df r = Node->getRotation();
	for (f32 angle : {r.X, r.Y, r.Z})
		EXPECT_LT(std::fabs(angle), 360.f);
	expectRotation({15.f, -15.f, 62.5f}, 0.01f);
}

} // namespace
