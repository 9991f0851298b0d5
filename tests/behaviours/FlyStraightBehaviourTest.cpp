// The straight flyer: positions on the virtual clock, the end of a flight
// (removal, deletion, projectile hits), the camera target, its payload from
// hand-assembled bytes, bad times, attributes and clone.
#include "support/CBehaviourTest.h"
#include "behaviours/CLogRecorder.h"
#include "behaviours/CVornAnimatorFlyStraight.h"
#include "behaviours/EVornBehaviourType.h"
#include "behaviours/IVornProjectileHitTest.h"
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "nodes/CVornCameraSceneNode.h"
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

//! Reports a hit on the given pass and records the nodes it was asked about.
class CCountingHitTest : public IVornProjectileHitTest
{
public:
	// Passes count from 1, so with 3 the third call reports a hit; 0 never matches a size taken
	// after a push, so it never hits.
	explicit CCountingHitTest(int hitOnPass) : HitOnPass(hitOnPass) {}
	bool testHit(scene::ISceneNode* projectile, scene::ISceneManager*) override
	{
		Asked.push_back(projectile);
		// Equality holds on one pass only; later calls report no hit again.
		return static_cast<int>(Asked.size()) == HitOnPass;
	}
	int HitOnPass;
	// Each call's node is recorded in order, repeats included.
	std::vector<scene::ISceneNode*> Asked;
};

class FlyStraightBehaviourTest : public CBehaviourTest
{
protected:
	//! The payload's bytes: start, end, time, loop.
	static std::vector<u8> payload(const core::vector3df& start, const core::vector3df& end, s32 time, bool loop)
	{
		CByteBuilder bytes;
		// The time is written signed so that negative times can be built, and loop is one byte of
		// 1 or 0.
		bytes.f32(start.X).f32(start.Y).f32(start.Z).f32(end.X).f32(end.Y).f32(end.Z).s32(time).u8(loop ? 1 : 0);
		return bytes.bytes();
	}

	//! A flyer read from its payload, checked to write the same bytes back.
	CVornAnimatorFlyStraight* read(const core::vector3df& start, const core::vector3df& end, s32 time, bool loop)
	{
		const std::vector<u8> bytes = payload(start, end, time, loop);
		io::IReadFile* file = createReadFile(bytes, "flyer");
		CVornDeserializer reader(file, Device, nullptr);
		file->drop();
		CVornAnimatorFlyStraight* flyer = new CVornAnimatorFlyStraight(Manager);
		flyer->readContent(&reader);
		EXPECT_TRUE(reader.isAtEnd());
		CVornSerializer writer;
		flyer->writeContent(&writer);
		// The bytes must survive a round trip unchanged, including the time and the loop flag.
		EXPECT_EQ(writer.getBuffer(), bytes);
		return flyer;
	}

	static void expectNear(const core::vector3df& actual, const core::vector3df& expected)
	{
		EXPECT_NEAR(actual.X, expected.X, 1e-3f);
		EXPECT_NEAR(actual.Y, expected.Y, 1e-3f);
		EXPECT_NEAR(actual.Z, expected.Z, 1e-3f);
	}

	//! A cube carrying flyer (whose creation reference is released).
	CVornMeshSceneNode* carrier(const char* name, CVornAnimatorFlyStraight* flyer)
	{
		// The cube starts away from every flight point, so its position shows that the flyer
		// placed it.
		CVornMeshSceneNode* node = addCube(name, {50, 50, 50});
		node->addAnimator(flyer);
		// After this the node holds the only reference to the flyer.
		flyer->drop();
		return node;
	}
};

TEST_F(FlyStraightBehaviourTest, PositionsOnTheVirtualClock)
{
	// Worked by hand; the flyer starts at 1000 ms, its creation time.
	const struct
	{
		const char* Case;
		core::vector3df Start, End;
		s32 Time;
		bool Loop;
		core::vector3df At[5]; // 0, 500, 999, 1000, 1500 ms after the start
	} cases[] = {
		{"holds the end", {0, 0, 0}, {10, 0, 0}, 1000, false,
			{{0, 0, 0}, {5, 0, 0}, {9.99f, 0, 0}, {10, 0, 0}, {10, 0, 0}}},
		{"loops", {0, 0, 0}, {10, 0, 0}, 1000, true, {{0, 0, 0}, {5, 0, 0}, {9.99f, 0, 0}, {0, 0, 0}, {5, 0, 0}}},
		// Length 5 in 2000 ms: 0.0025 units per ms along (0.6, 0.8, 0).
		{"diagonal and slow", {1, 2, 3}, {4, 6, 3}, 2000, false,
			{{1, 2, 3}, {1.75f, 3, 3}, {2.4985f, 3.998f, 3}, {2.5f, 4, 3}, {3.25f, 5, 3}}},
		{"backwards", {10, 0, -10}, {0, 0, 0}, 500, false,
			{{10, 0, -10}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
	};
	const u32 times[5] = {0, 500, 999, 1000, 1500};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Case);
		// The previous case left the clock at 2500 ms; the flyer takes its start time from the
		// clock when it is read.
		Clock->setTimes(1000, Clock->getRealTime());
		CVornAnimatorFlyStraight* flyer = read(c.Start, c.End, c.Time, c.Loop);
		EXPECT_EQ(flyer->getStartTime(), 1000u);
		CVornMeshSceneNode* node = carrier(c.Case, flyer);
		for (int i = 0; i < 5; ++i)
		{
			SCOPED_TRACE(times[i]);
			Clock->setTimes(1000 + times[i], Clock->getRealTime());
			frame();
			expectNear(node->getPosition(), c.At[i]);
		}
		node->remove();
	}
}

TEST_F(FlyStraightBehaviourTest, TheEndOfAFlightRemovesTheFlyerAndDeletesTheNodeWhenAsked)
{
	const struct
	{
		const char* Case;
		bool Remove, Delete;
	} cases[] = {{"keeps both", false, false}, {"removes", true, false}, {"deletes", false, true},
		{"both", true, true}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Case);
		const u32 now = Clock->getVirtualTime();
		// The start time is passed explicitly as the current virtual time, so the 100 ms flight
		// ends 100 ms from here.
		auto* flyer = new CVornAnimatorFlyStraight(Manager, {0, 0, 0}, {0, 10, 0}, 100, false, now);
		flyer->setRemoveWhenFinished(c.Remove);
		// A non-null manager asks for the node's deletion at the end; null leaves the node alone.
		flyer->setDeleteNodeWhenFinished(c.Delete ? Manager : nullptr);
		CVornMeshSceneNode* node = carrier(c.Case, flyer);
		// At 99 of 100 ms the flight is not over, so no end rule has acted yet.
		advance(99);
		frame();
		ASSERT_EQ(Manager->getSceneNodeFromName(c.Case), node);
		EXPECT_EQ(node->getAnimators().getSize(), 1u);
		EXPECT_FALSE(flyer->hasFinished());
		advance(1);
		// This extra reference pairs with the drop after remove below. Deleted nodes are gone, so
		// they get none.
		if (!c.Delete)
			node->grab();
		frame();
		if (c.Delete)
		{
			EXPECT_EQ(Manager->getSceneNodeFromName(c.Case), nullptr);
			// The node pointer may no longer be valid, so the rest of the case is skipped.
			continue;
		}
		EXPECT_EQ(node->getPosition(), core::vector3df(0, 10, 0));
		EXPECT_EQ(node->getAnimators().getSize(), c.Remove ? 0u : 1u);
		node->remove();
		node->drop();
	}
}

TEST_F(FlyStraightBehaviourTest, AProjectileHitEndsTheFlightAtOnce)
{
	CCountingHitTest* hit = new CCountingHitTest(3);
	// 100 units in 1000 ms is 10 units per 100 ms pass, so two passes reach x = 20.
	auto* flyer = new CVornAnimatorFlyStraight(Manager, {0, 0, 0}, {100, 0, 0}, 1000, false, Clock->getVirtualTime());
	flyer->setRemoveWhenFinished(true);
	flyer->setDeleteNodeWhenFinished(Manager);
	flyer->setProjectileHitTest(hit);
	CVornMeshSceneNode* node = carrier("bullet", flyer);
	for (int pass = 1; pass <= 2; ++pass)
	{
		advance(100);
		frame();
		ASSERT_EQ(Manager->getSceneNodeFromName("bullet"), node);
	}
	// The hit test sees the node already placed for its pass.
	EXPECT_EQ(node->getPosition(), core::vector3df(20, 0, 0));
	advance(100);
	frame();
	EXPECT_EQ(Manager->getSceneNodeFromName("bullet"), nullptr);
	ASSERT_EQ(hit->Asked.size(), 3u);
	// The same node is asked on each pass.
	EXPECT_EQ(hit->Asked[0], hit->Asked[2]);
	// The flyer released its reference with the node.
	EXPECT_EQ(hit->getReferenceCount(), 1);
	// This drop releases the last reference, the test's own.
	hit->drop();
}

TEST_F(FlyStraightBehaviourTest, ACameraTargetMovesInsteadOfTheCamera)
{
	const core::vector3df cameraAt = Camera->getPosition();
	// 40 units in 400 ms: after 100 ms the target stands at z = 10.
	auto* flyer = new CVornAnimatorFlyStraight(Manager, {0, 0, 0}, {0, 0, 40}, 400, false, Clock->getVirtualTime());
	flyer->setAnimateCameraTarget(true);
	Camera->addAnimator(flyer);
	CVornMeshSceneNode* cube = addCube("cube", {7, 7, 7});
	cube->addAnimator(flyer);
	// The camera and the cube each hold the shared flyer now.
	flyer->drop();
	advance(100);
	frame();
	expectNear(Camera->getTarget(), {0, 0, 10});
	EXPECT_EQ(Camera->getPosition(), cameraAt);
	// A node that is no camera is left where it is.
	EXPECT_EQ(cube->getPosition(), core::vector3df(7, 7, 7));
}

TEST_F(FlyStraightBehaviourTest, ZeroAndNegativeTimesAreLoggedAndNeverDivideByZero)
{
	CLogRecorder log;
	Device->setEventReceiver(&log);
	// Warnings must pass the logger's level to reach the recorder.
	Device->getLogger()->setLogLevel(ELL_WARNING);
	CVornAnimatorFlyStraight* zero = read({0, 0, 0}, {10, 0, 0}, 0, true);
	EXPECT_TRUE(log.contains("TimeForWay of 0"));
	EXPECT_EQ(zero->getSpeed(), 0.f);
	zero->setRemoveWhenFinished(true);
	CVornMeshSceneNode* a = carrier("zero", zero);
	frame();
	// With no time to travel, the first frame puts the node at the end, and the remove flag
	// detaches the flyer at once.
	EXPECT_EQ(a->getPosition(), core::vector3df(10, 0, 0));
	EXPECT_EQ(a->getAnimators().getSize(), 0u);

	CVornAnimatorFlyStraight* negative = read({0, 0, 0}, {10, 0, 0}, -1, false);
	EXPECT_TRUE(log.contains("negative TimeForWay -1: read as 4294967295 ms"));
	CVornMeshSceneNode* b = carrier("negative", negative);
	advance(1000);
	frame();
	// Over 4294967295 ms, 1000 ms covers about 2.3e-9 of the 10 units, which is within tolerance
	// of the start.
	expectNear(b->getPosition(), {0, 0, 0});
	EXPECT_EQ(b->getAnimators().getSize(), 1u);
	// The recorder is a local, so the device must stop pointing at it before the test returns.
	Device->setEventReceiver(nullptr);
}

TEST_F(FlyStraightBehaviourTest, DefaultsAttributesAndAnIndependentClone)
{
	SVornCreation creation;
	creation.SceneManager = Manager;
	auto* flyer = dynamic_cast<CVornAnimatorFlyStraight*>(CVornAnimatorFlyStraight::create(creation));
	ASSERT_NE(flyer, nullptr);
	EXPECT_EQ(flyer->getType(), static_cast<scene::ESCENE_NODE_ANIMATOR_TYPE>(EVBT_FLY_STRAIGHT));
	EXPECT_EQ(flyer->getStart(), core::vector3df(0, 0, 0));
	EXPECT_EQ(flyer->getEnd(), core::vector3df(100, 100, 100));
	EXPECT_EQ(flyer->getTimeForWay(), 10000);
	EXPECT_TRUE(flyer->isLooping());
	EXPECT_EQ(flyer->getStartTime(), 1000u);
	// The length of (100, 100, 100) is ≈ 173.205, so the speed is ≈ 0.01732 units per ms.
	EXPECT_FLOAT_EQ(flyer->getSpeed(), core::vector3df(100, 100, 100).getLength() / 10000.f);

	io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes();
	flyer->serializeAttributes(attributes);
	EXPECT_EQ(attributes->getAttributeAsVector3d("End"), core::vector3df(100, 100, 100));
	EXPECT_EQ(attributes->getAttributeAsInt("TimeForWay"), 10000);
	EXPECT_TRUE(attributes->getAttributeAsBool("Loop"));
	attributes->setAttribute("End", core::vector3df(0, 0, 30));
	attributes->setAttribute("TimeForWay", 300);
	flyer->deserializeAttributes(attributes);
	attributes->drop();
	// Start stays at (0, 0, 0), so 30 units in 300 ms gives 0.1.
	EXPECT_FLOAT_EQ(flyer->getSpeed(), 0.1f);

	// A hit test that never reports a hit; it is only used to check reference counting.
	CCountingHitTest* hit = new CCountingHitTest(0);
	flyer->setProjectileHitTest(hit);
	flyer->setDeleteNodeWhenFinished(Manager);
	flyer->setRemoveWhenFinished(true);
	flyer->setAnimateCameraTarget(true);
	advance(50);
	// The clone is made 50 ms after the start, yet it keeps the start time of 1000 ms.
	auto* clone = static_cast<CVornAnimatorFlyStraight*>(flyer->createClone(nullptr));
	EXPECT_EQ(clone->getEnd(), core::vector3df(0, 0, 30));
	EXPECT_EQ(clone->getTimeForWay(), 300);
	EXPECT_EQ(clone->getStartTime(), 1000u);
	EXPECT_TRUE(clone->getRemoveWhenFinished());
	EXPECT_TRUE(clone->getAnimateCameraTarget());
	EXPECT_EQ(clone->getDeletionManager(), nullptr);
	// The clone takes neither the deletion manager nor the hit test.
	EXPECT_EQ(clone->getProjectileHitTest(), nullptr);

	attributes = Device->getFileSystem()->createEmptyAttributes();
	attributes->addVector3d("Start", core::vector3df(5, 5, 5));
	clone->deserializeAttributes(attributes);
	attributes->drop();
	EXPECT_EQ(clone->getStart(), core::vector3df(5, 5, 5));
	EXPECT_EQ(flyer->getStart(), core::vector3df(0, 0, 0));

	flyer->drop();
	clone->drop();
	// After both flyers are gone only the test's reference remains, so the flyer released its own
	// and the clone never took one.
	EXPECT_EQ(hit->getReferenceCount(), 1);
	hit->drop();
}

} // namespace
