// Collision response: walls stop and slide, low steps are climbed, nodes
// fall faster the longer they fall and land, jumps push for their time; the
// payload from hand-assembled bytes, attributes, clone and bad input.
#include "support/CBehaviourTest.h"
#include "behaviours/CVornAnimatorCollisionResponse.h"
#include "behaviours/EVornBehaviourType.h"
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "nodes/CVornCameraSceneNode.h"
#include "nodes/CVornMeshSceneNode.h"
#include "platform/CManualClock.h"
#include "support/CByteBuilder.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

// Axis-aligned box given by its minimum and maximum corners.
struct SBox
{
	core::vector3df Min, Max;
};

//! The floor every world stands on: its top at y = 0.
const SBox Floor{{-500, -10, -500}, {500, 0, 500}};

// Fixture that builds box worlds and a walker carrying a collision response; the fixture owns
// World and releases it on teardown and whenever a new world is built.
class CollisionResponseTest : public CBehaviourTest
{
protected:
	void TearDown() override
	{
		if (World)
			World->drop();
		CBehaviourTest::TearDown();
	}

	//! One mesh node of closed boxes whose faces look outwards; its
	//! triangles become World.
	void buildWorld(const std::vector<SBox>& boxes)
	{
		if (World)
			World->drop();
		scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
		for (const SBox& b : boxes)
		{
			const core::vector3df centre = (b.Min + b.Max) * 0.5f;
			// Corners 0 to 3 lie at Min.Z and 4 to 7 at Max.Z, each set wound around the box's Z
			// axis.
			const core::vector3df c[8] = {{b.Min.X, b.Min.Y, b.Min.Z}, {b.Max.X, b.Min.Y, b.Min.Z},
				{b.Max.X, b.Max.Y, b.Min.Z}, {b.Min.X, b.Max.Y, b.Min.Z}, {b.Min.X, b.Min.Y, b.Max.Z},
				{b.Max.X, b.Min.Y, b.Max.Z}, {b.Max.X, b.Max.Y, b.Max.Z}, {b.Min.X, b.Max.Y, b.Max.Z}};
			const int faces[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7}, {1, 5, 6, 2}, {3, 2, 6, 7}, {4, 5, 1, 0}};
			for (const auto& f : faces)
			{
				// Indices are u16, and each box adds 24 vertices, so one buffer holds at most 2730
				// boxes before the indices wrap.
				const u16 first = u16(buffer->Vertices.size());
				core::vector3df mid;
				for (int i = 0; i < 4; ++i)
					mid += c[f[i]] * 0.25f;
				const core::triangle3df t(c[f[0]], c[f[1]], c[f[2]]);
				// The normal of the face's first three corners is compared with the direction from
				// the box centre to the face centre; when it points inwards, the corners are
				// pushed in reverse order so every face looks outwards.
				const bool outwards = t.getNormal().dotProduct(mid - centre) > 0.f;
				for (int i = 0; i < 4; ++i)
					buffer->Vertices.push_back(video::S3DVertex(c[f[outwards ? i : 3 - i]], {0, 1, 0}, 0xFFFFFFFF, {0, 0}));
				// Two triangles per quad, (0, 1, 2) and (0, 2, 3), keep the winding chosen above.
				for (u16 k : {0, 1, 2, 0, 2, 3})
					buffer->Indices.push_back(u16(first + k));
			}
		}
		buffer->recalculateBoundingBox();
		scene::SMesh* mesh = new scene::SMesh();
		mesh->addMeshBuffer(buffer);
		buffer->drop();
		mesh->recalculateBoundingBox();
		// The scene node keeps the mesh alive after the local drop below, and the node is left in
		// the scene.
		scene::IMeshSceneNode* node = Manager->addMeshSceneNode(mesh);
		// The selector's one reference is owned by World.
		World = Manager->createTriangleSelector(mesh, node);
		mesh->drop();
	}

	//! A walker (a plain node) standing at position with a collision
	//! response of the factory's defaults on World, taken by a first step.
	CVornAnimatorCollisionResponse* addWalker(const core::vector3df& position)
	{
		Walker = Manager->addEmptySceneNode();
		Walker->setPosition(position);
		auto* response = new CVornAnimatorCollisionResponse(Manager);
		response->setWorld(World);
		Walker->addAnimator(response);
		response->drop();
		// The first step lets the response take the walker's starting position before any movement
		// is tested.
		step(16);
		return response;
	}

	void step(u32 ms)
	{
		advance(ms);
		frame();
	}

	//! Moves the walker by delta in steps of at most 2 units a frame.
	void walk(const core::vector3df& delta)
	{
		// For example, a move of 100 units runs int(50) + 1 = 51 frames of about 1.96 units each,
		// so no single frame jumps far.
		const int frames = int(delta.getLength() / 2.f) + 1;
		for (int i = 0; i < frames; ++i)
		{
			Walker->setPosition(Walker->getPosition() + delta / f32(frames));
			step(16);
		}
	}

	scene::ITriangleSelector* World = nullptr;
	scene::ISceneNode* Walker = nullptr;
};

// Standing: ellipsoid centre = node - (0, 3, 0) rests 12 above the floor.
const f32 StandingY = 15.f;

TEST_F(CollisionResponseTest, AWalkerStandingOnTheFloorStaysAndDoesNotFall)
{
	buildWorld({Floor});
	CVornAnimatorCollisionResponse* response = addWalker({0, StandingY, 0});
	for (int i = 0; i < 30; ++i)
		step(16);
	EXPECT_NEAR(Walker->getPosition().Y, StandingY, 0.05f);
	EXPECT_FALSE(response->isFalling());
}

TEST_F(CollisionResponseTest, AWallStopsAWalkerAndItSlidesAlongIt)
{
	// A wall whose face is at z = 50; the walker is 6 deep.
	buildWorld({Floor, {{-500, 0, 50}, {500, 100, 60}}});
	addWalker({0, StandingY, 0});
	walk({0, 0, 100});
	// The wall face at z = 50 less the ellipsoid's depth of 6 leaves the walker at 44.
	EXPECT_NEAR(Walker->getPosition().Z, 44.f, 0.2f) << "stopped at the wall";
	// Diagonally into it: the part along the wall is kept.
	walk({60, 0, 60});
	EXPECT_NEAR(Walker->getPosition().Z, 44.f, 0.2f);
	EXPECT_GT(Walker->getPosition().X, 50.f) << "slid along the wall";
	EXPECT_NEAR(Walker->getPosition().Y, StandingY, 0.2f);
}

TEST_F(CollisionResponseTest, AMoveOfAHundredUnitsInOneFrameDoesNotPassTheWall)
{
	buildWorld({Floor, {{-500, 0, 50}, {500, 100, 60}}});
	addWalker({0, StandingY, 0});
	// The walker is set past the wall in one frame; the response still stops it on the near side.
	Walker->setPosition({0, StandingY, 100});
	step(16);
	EXPECT_LT(Walker->getPosition().Z, 50.f);
}

TEST_F(CollisionResponseTest, AStepLowerThanTheEllipsoidsCurveIsClimbedAHigherOneIsNot)
{
	const struct
	{
		const char* Case;
		f32 Height;
		bool Climbed;
	} cases[] = {{"low step", 3.f, true}, {"knee-high step", 6.f, true}, {"wall-high step", 20.f, false}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Case);
		// This clears the previous case's walker and world node, so each case starts alone;
		// buildWorld then releases the old World.
		Manager->getRootSceneNode()->removeAll();
		buildWorld({Floor, {{-500, 0, 50}, {500, c.Height, 300}}});
		addWalker({0, StandingY, 0});
		walk({0, 0, 150});
		// Extra frames let the walker settle on the step or against it.
		for (int i = 0; i < 60; ++i)
			step(16);
		if (c.Climbed)
		{
			// The engine's sweep lets the ellipsoid's curve sink a little into
			// the step's top while it climbs; it stays there, well above the floor.
			EXPECT_GT(Walker->getPosition().Z, 100.f);
			EXPECT_GT(Walker->getPosition().Y, StandingY + c.Height * 0.4f);
			EXPECT_LE(Walker->getPosition().Y, StandingY + c.Height + 0.1f);
		}
		else
		{
			EXPECT_LT(Walker->getPosition().Z, 50.f);
			EXPECT_NEAR(Walker->getPosition().Y, StandingY, 0.5f);
		}
	}
}

TEST_F(CollisionResponseTest, FallingAcceleratesWithTheTimeFallenAndLandsOnTheFloor)
{
	buildWorld({Floor});
	CVornAnimatorCollisionResponse* response = addWalker({0, 1000, 0});
	// The first step finds nothing below: falling starts with a pull of
	// gravity x dt / 1000.
	const u32 fallStart = Clock->getVirtualTime() + 16;
	step(16);
	ASSERT_TRUE(response->isFalling());
	EXPECT_EQ(response->getFallStart(), fallStart);
	// With gravity -1 in y, the first 16 ms frame moves the walker down by 16 × 0.001 = 0.016.
	f32 expectedY = 1000.f - 16.f * 0.001f;
	EXPECT_NEAR(Walker->getPosition().Y, expectedY, 1e-3f);
	f32 previousDrop = 0.f;
	for (int i = 1; i <= 20; ++i)
	{
		const f32 before = Walker->getPosition().Y;
		step(16);
		const f32 seconds = 16.f * f32(i) / 1000.f;
		// Each frame drops 16 × the seconds fallen so far; for example, at i = 1 the drop is 16 ×
		// 0.016 = 0.256, and it grows every frame.
		expectedY -= 16.f * seconds;
		EXPECT_NEAR(Walker->getPosition().Y, expectedY, 0.01f) << "step " << i;
		const f32 drop = before - Walker->getPosition().Y;
		EXPECT_GT(drop, previousDrop);
		previousDrop = drop;
	}
	// Up to 600 frames, or 9.6 s of virtual time, allow the walker to reach the floor.
	for (int i = 0; i < 600 && response->isFalling(); ++i)
		step(16);
	EXPECT_FALSE(response->isFalling());
	EXPECT_NEAR(Walker->getPosition().Y, StandingY, 0.5f);

	// A second fall starts its own timer.
	Walker->setPosition({0, 300, 0});
	// restart makes the response forget its last position; one step re-reads it, and the next one
	// starts a new fall whose timer begins then.
	response->restart();
	step(16);
	step(16);
	EXPECT_TRUE(response->isFalling());
	EXPECT_EQ(response->getFallStart(), Clock->getVirtualTime());
}

TEST_F(CollisionResponseTest, TheFallPullStopsGrowingAfterFiveSecondsAndLongFramesCountAs150Ms)
{
	// The only floor lies 100000 below, so the walker never lands during the test.
	buildWorld({{{-500, -100000, -500}, {500, -99990, 500}}});
	CVornAnimatorCollisionResponse* response = addWalker({0, 0, 0});
	step(16);
	ASSERT_TRUE(response->isFalling());
	for (int i = 0; i < 400; ++i) // 6.4 s
		step(16);
	f32 before = Walker->getPosition().Y;
	step(16);
	// After 5 s the pull stays at 5, so a 16 ms frame drops 16 × 5 = 80.
	EXPECT_NEAR(before - Walker->getPosition().Y, 16.f * 5.f, 0.05f);
	before = Walker->getPosition().Y;
	step(2000);
	// A 2000 ms frame is counted as 150 ms, giving a drop of 150 × 5 = 750.
	EXPECT_NEAR(before - Walker->getPosition().Y, 150.f * 5.f, 0.1f);
}

TEST_F(CollisionResponseTest, AJumpPushesUpForItsForceInMillisecondsThenTheWalkerComesDown)
{
	buildWorld({Floor});
	CVornAnimatorCollisionResponse* response = addWalker({0, StandingY, 0});
	step(16);
	response->jump(2.f);
	// The force is 100 times the argument, measured in milliseconds of push.
	EXPECT_FLOAT_EQ(response->getJumpForce(), 200.f);
	f32 top = StandingY;
	// Ten steps of 20 ms add up to the 200 ms of the force, which is fully used by the end.
	for (int i = 0; i < 10; ++i)
	{
		step(20);
		top = core::max_(top, Walker->getPosition().Y);
	}
	EXPECT_FLOAT_EQ(response->getJumpForce(), 0.f) << "used up after 200 ms";
	EXPECT_GT(top, StandingY + 1.f);
	// 300 frames, about 4.8 s, allow the walker to fall back and land.
	for (int i = 0; i < 300; ++i)
		step(16);
	EXPECT_NEAR(Walker->getPosition().Y, StandingY, 0.5f);
	EXPECT_FALSE(response->isFalling());
}

TEST_F(CollisionResponseTest, ACameraKeepsLookingTheSameWayAndPlacingWithoutCollisionPassesWalls)
{
	buildWorld({Floor, {{-500, 0, 50}, {500, 100, 60}}});
	Camera->setPosition({0, StandingY, 0});
	Camera->setTarget({0, StandingY, 10});
	auto* response = new CVornAnimatorCollisionResponse(Manager);
	response->setWorld(World);
	Camera->addAnimator(response);
	response->drop();
	step(16);
	for (int i = 0; i < 60; ++i)
	{
		Camera->setPosition(Camera->getPosition() + core::vector3df(0, 0, 2));
		Camera->setTarget(Camera->getPosition() + core::vector3df(0, 0, 10));
		step(16);
	}
	EXPECT_NEAR(Camera->getPosition().Z, 44.f, 0.2f);
	// The target moves along with the position, so the view direction stays 10 along z.
	EXPECT_NEAR((Camera->getTarget() - Camera->getPosition()).Z, 10.f, 1e-3f);

	// Placed through the wall directly: the behaviour forgets and re-reads.
	Camera->setPosition({0, StandingY, 80});
	// Forgetting the last position keeps the move through the wall from being swept, so the camera
	// stays at z = 80.
	response->restart();
	step(16);
	step(16);
	EXPECT_NEAR(Camera->getPosition().Z, 80.f, 1e-3f);
}

TEST_F(CollisionResponseTest, BadInputDoesNothingHarmful)
{
	// No world, an empty world, a zero radius, huge and zero gravity.
	CVornAnimatorCollisionResponse* response = addWalker({0, 100, 0});
	step(16);
	EXPECT_EQ(Walker->getPosition(), core::vector3df(0, 100, 0)) << "no world";

	scene::SMesh* empty = new scene::SMesh();
	// A selector over an empty mesh and no node; the fixture owns it, and the next buildWorld
	// releases it.
	World = Manager->createTriangleSelector(empty, nullptr);
	empty->drop();
	response->setWorld(World);
	step(16);
	step(16);
	EXPECT_TRUE(response->isFalling()) << "nothing to stand on";

	buildWorld({Floor});
	response->setWorld(World);
	// A radius with x = 0 makes the sweep return the start, so the 5-unit move is undone.
	response->setEllipsoidRadius({0, 12, 6});
	const core::vector3df before = Walker->getPosition();
	Walker->setPosition(before + core::vector3df(5, 0, 0));
	step(16);
	EXPECT_EQ(Walker->getPosition(), before) << "a zero radius returns the start position";

	response->setEllipsoidRadius({6, 12, 6});
	response->setGravity({0, -1e30f, 0});
	for (int i = 0; i < 10; ++i)
		step(16);
	EXPECT_TRUE(std::isfinite(Walker->getPosition().Y)) << "an unusable sweep leaves the node where it was";
	response->setGravity({0, 0, 0});
	response->restart();
	Walker->setPosition({0, 100, 0});
	step(16);
	step(16);
	EXPECT_EQ(Walker->getPosition(), core::vector3df(0, 100, 0)) << "no gravity, no movement";
}

TEST_F(CollisionResponseTest, PayloadAttributesAndClone)
{
	CByteBuilder bytes;
	// Thirteen floats in order: radius (4, 8, 4), gravity (0, -2, 0), translation (0, 5, 0), a
	// reserved vector (1, 2, 3), and a sliding speed of 0.25.
	bytes.f32(4).f32(8).f32(4).f32(0).f32(-2).f32(0).f32(0).f32(5).f32(0).f32(1).f32(2).f32(3).f32(0.25f);
	io::IReadFile* file = Device->getFileSystem()->createMemoryReadFile(
		const_cast<u8*>(bytes.bytes().data()), s32(bytes.bytes().size()), "response", false);
	CVornDeserializer reader(file, Device, nullptr);
	file->drop();
	SVornCreation creation;
	creation.SceneManager = Manager;
	// create gives factory defaults before any content is read.
	auto* response = dynamic_cast<CVornAnimatorCollisionResponse*>(CVornAnimatorCollisionResponse::create(creation));
	ASSERT_NE(response, nullptr);
	EXPECT_EQ(response->getEllipsoidRadius(), core::vector3df(6, 12, 6));
	EXPECT_EQ(response->getGravity(), core::vector3df(0, -1, 0));
	EXPECT_EQ(response->getEllipsoidTranslation(), core::vector3df(0, 3, 0));
	EXPECT_FLOAT_EQ(response->getSlidingSpeed(), 0.0005f);
	EXPECT_EQ(response->getType(), scene::ESCENE_NODE_ANIMATOR_TYPE(EVBT_COLLISION_RESPONSE));
	response->readContent(&reader);
	EXPECT_TRUE(reader.isAtEnd());
	EXPECT_EQ(response->getEllipsoidRadius(), core::vector3df(4, 8, 4));
	EXPECT_EQ(response->getGravity(), core::vector3df(0, -2, 0));
	EXPECT_EQ(response->getEllipsoidTranslation(), core::vector3df(0, 5, 0));
	EXPECT_FLOAT_EQ(response->getSlidingSpeed(), 0.25f);
	CVornSerializer writer;
	response->writeContent(&writer);
	EXPECT_EQ(writer.getBuffer(), bytes.bytes()) << "the reserved vector is kept";

	io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes();
	response->serializeAttributes(attributes);
	// Only size, gravity and relative position are exposed; the sliding speed and the reserved
	// vector are not.
	EXPECT_EQ(attributes->getAttributeCount(), 3u);
	EXPECT_EQ(attributes->getAttributeAsVector3d("Size"), core::vector3df(4, 8, 4));
	EXPECT_EQ(attributes->getAttributeAsVector3d("Gravity"), core::vector3df(0, -2, 0));
	EXPECT_EQ(attributes->getAttributeAsVector3d("RelativePosition"), core::vector3df(0, 5, 0));
	attributes->setAttribute("Gravity", core::vector3df(0, -3, 0));
	// Only Gravity is changed; the other attributes carry the values read from the payload.
	response->deserializeAttributes(attributes);
	attributes->drop();
	EXPECT_EQ(response->getGravity(), core::vector3df(0, -3, 0));

	buildWorld({Floor});
	response->setWorld(World);
	// The clone shares the same World and copies every setting read or set above.
	auto* clone = static_cast<CVornAnimatorCollisionResponse*>(response->createClone(nullptr));
	EXPECT_EQ(clone->getWorld(), World);
	EXPECT_EQ(clone->getGravity(), core::vector3df(0, -3, 0));
	EXPECT_EQ(clone->getEllipsoidRadius(), core::vector3df(4, 8, 4));
	EXPECT_EQ(clone->getEllipsoidTranslation(), core::vector3df(0, 5, 0));
	EXPECT_FLOAT_EQ(clone->getSlidingSpeed(), 0.25f);
	// Neither behaviour was attached to a node, so both are released here.
	response->drop();
	clone->drop();
}

} // namespace
