// Animated mesh node: frame loop clamping, frame at time on a manual clock,
// the end callback, named ranges as properties, cloning.
#include "nodes/CVornAnimatedMeshSceneNode.h"
#include "nodes/EVornNodeType.h"
#include "scene/CVornSkinnedMesh.h"
#include "support/CNullDeviceTest.h"

#include <IAttributes.h>
#include <ISceneManager.h>
#include <ITimer.h>
#include <IVideoDriver.h>
#include <IFileSystem.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace irr;
using namespace tandril;

namespace
{

class CCountingCallback : public scene::IAnimationEndCallBack
{
public:
	// Counts every call, so the tests can tell a single end notice from repeated ones.
	void OnAnimationEnd(scene::IAnimatedMeshSceneNode*) override { ++Calls; }
	int Calls = 0;
};

class AnimatedMeshSceneNodeTest : public tandril::test::CNullDeviceTest
{
protected:
	void SetUp() override
	{
		// The timer is stopped and set to 1000, so now() stays fixed and every begin time and
		// frame below follows from the chosen OnAnimate times alone.
		CNullDeviceTest::SetUp();
		Device->getTimer()->stop();
		Device->getTimer()->setTime(1000);
		Mesh = createMesh(30.f, 0.f);
	}

	void TearDown() override
	{
		Mesh->drop();
		CNullDeviceTest::TearDown();
	}

	//! A skinned mesh of lastKey frames (the engine counts up to the last key), one triangle buffer with a
	//! blue material, ranges "walk" 5-15 (speed 0.05) and "idle" 20-25.
	CVornSkinnedMesh* createMesh(f32 lastKey, f32 defaultSpeed)
	{
		scene::ISkinnedMesh* engine = manager()->createSkinnedMesh();
		CVornSkinnedMesh* mesh = new CVornSkinnedMesh(engine);
		// The local reference to the engine mesh is released once the wrapper has been built
		// around it.
		engine->drop();
		scene::ISkinnedMesh::SJoint* joint = mesh->addJoint();
		// Keys at frame 0 and at lastKey move the joint from y 0 to y 4. The slow-animation test
		// checks the joint's height in between against this.
		mesh->addPositionKey(joint)->frame = 0.f;
		scene::ISkinnedMesh::SPositionKey* last = mesh->addPositionKey(joint);
		last->frame = lastKey;
		last->position = core::vector3df(0, 4, 0);
		scene::SSkinMeshBuffer* buffer = mesh->addMeshBuffer();
		buffer->Vertices_Standard.push_back(video::S3DVertex(-1, -1, 0, 0, 0, -1, video::SColor(0xFFFFFFFF), 0, 0));
		buffer->Vertices_Standard.push_back(video::S3DVertex(1, -1, 0, 0, 0, -1, video::SColor(0xFFFFFFFF), 1, 0));
		buffer->Vertices_Standard.push_back(video::S3DVertex(0, 1, 0, 0, 0, -1, video::SColor(0xFFFFFFFF), 0, 1));
		for (u16 index : {0, 2, 1})
			buffer->Indices.push_back(index);
		buffer->Material.DiffuseColor.set(0xFF0000FF);
		buffer->recalculateBoundingBox();
		// In the fixture's mesh the default speed is 0, which setMesh treats as no speed.
		// createMesh(10, 0.03) shows a nonzero speed being taken over.
		mesh->setAnimationSpeed(defaultSpeed);
		mesh->finalize();
		mesh->addAnimationRange({"walk", 5.f, 15.f, 0.05f});
		mesh->addAnimationRange({"idle", 20.f, 25.f, 0.f});
		return mesh;
	}

	CVornAnimatedMeshSceneNode* createNode(scene::IAnimatedMesh* mesh)
	{
		// The node has no parent and id 3, and it gets the device timer so that it reads the
		// stopped clock.
		return new CVornAnimatedMeshSceneNode(mesh, 0, manager(), 3, Device->getTimer());
	}

	u32 now() { return Device->getTimer()->getTime(); }
	scene::ISceneManager* manager() { return Device->getSceneManager(); }

	CVornSkinnedMesh* Mesh = nullptr;
};

TEST_F(AnimatedMeshSceneNodeTest, SetMeshTakesBoxMaterialsAndTheWholeLoop)
{
	ASSERT_EQ(Mesh->getFrameCount(), 30u);
	CVornAnimatedMeshSceneNode* node = createNode(0);
	// Without a mesh, the node has a unit box, no materials and speed 0.25, and setFrameLoop
	// refuses any loop.
	EXPECT_EQ(node->getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));
	EXPECT_FALSE(node->setFrameLoop(1, 2));
	EXPECT_EQ(node->getMaterialCount(), 0u);
	EXPECT_FLOAT_EQ(node->getAnimationSpeed(), 0.25f);

	node->setMesh(Mesh);
	// A null mesh is ignored, so the node keeps Mesh. A 30-frame mesh plays frames 0 to 29.
	node->setMesh(0);
	EXPECT_EQ(node->getMesh(), Mesh);
	EXPECT_EQ(node->getStartFrame(), 0);
	EXPECT_EQ(node->getEndFrame(), 29);
	ASSERT_EQ(node->getMaterialCount(), 1u);
	EXPECT_EQ(node->getMaterial(0).DiffuseColor.color, 0xFF0000FFu);
	// An index past the material count returns a default material instead of failing.
	EXPECT_EQ(node->getMaterial(4), video::SMaterial());
	// The mesh's default speed is 0 here: the node keeps its own.
	EXPECT_FLOAT_EQ(node->getAnimationSpeed(), 0.25f);
	EXPECT_EQ(node->getJointCount(), 1u);
	EXPECT_EQ(node->getType(), static_cast<scene::ESCENE_NODE_TYPE>(EVNT_ANIMATED_MESH));

	CVornSkinnedMesh* fast = createMesh(10.f, 0.03f);
	node->setMesh(fast);
	EXPECT_FLOAT_EQ(node->getAnimationSpeed(), 0.03f);
	// lastKey 10 gives 10 frames, so the whole loop ends at frame 9.
	EXPECT_EQ(node->getEndFrame(), 9);
	fast->drop();
	node->drop();
}

TEST_F(AnimatedMeshSceneNodeTest, FrameLoopIsOrderedAndClampedToTheMesh)
{
	struct SCase
	{
		s32 Begin, End, Start, Finish;
	};
	// A reversed loop is swapped, and each end is clamped to 0..29. {40, -3} becomes 0..29, and
	// {35, 40} collapses to 29..29.
	const SCase cases[] = {
		{10, 5, 5, 10}, {3, 40, 3, 29}, {-4, 7, 0, 7}, {35, 40, 29, 29}, {12, 12, 12, 12}, {40, -3, 0, 29},
	};
	CVornAnimatedMeshSceneNode* node = createNode(Mesh);
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.Begin << "-" << c.End);
		EXPECT_TRUE(node->setFrameLoop(c.Begin, c.End));
		EXPECT_EQ(node->getStartFrame(), c.Start);
		EXPECT_EQ(node->getEndFrame(), c.Finish);
		EXPECT_FLOAT_EQ(node->getFrameNr(), f32(c.Start));
		EXPECT_EQ(node->getBeginFrameTime(), now());
	}
	// A current frame inside the loop moves the loop's begin time back.
	node->setFrameLoop(0, 20);
	node->setAnimationSpeed(0.025f);
	node->setCurrentFrame(5.f);
	// At 0.025 frames per ms, frame 5 is 5 / 0.025 = 200 ms into the loop, so the begin time moves
	// back 200 ms.
	EXPECT_EQ(node->getBeginFrameTime(), now() - 200u);
	node->setCurrentFrame(50.f);
	// A frame past the loop end is clamped to the end, 20.
	EXPECT_FLOAT_EQ(node->getFrameNr(), 20.f);
	node->drop();
}

TEST_F(AnimatedMeshSceneNodeTest, FrameAtTime)
{
	struct SCase
	{
		const char* Name;
		s32 Start, End;
		f32 Speed;
		bool Looping;
		u32 After;
		f32 Frame;
	};
	// Frame = start + elapsed * speed, wrapped into the loop when looping. Halfway: 500 * 0.025 =
	// 12.5. At 800 ms, 20 frames wrap to 0, and 1000 ms gives 25, which wraps to 5. Offset: 10 +
	// 300 * 0.05 = 25 wraps into 10..20 as 15. Backwards: 20 - 200 * 0.025 = 15. Once: the frame
	// stays at the end reached.
	const SCase cases[] = {
		{"looping halfway", 0, 20, 0.025f, true, 500, 12.5f},
		{"looping wraps to the start", 0, 20, 0.025f, true, 800, 0.f},
		{"looping second round", 0, 20, 0.025f, true, 1000, 5.f},
		{"looping from an offset start", 10, 20, 0.05f, true, 300, 15.f},
		{"looping backwards", 0, 20, -0.025f, true, 200, 15.f},
		{"looping backwards wraps", 0, 20, -0.025f, true, 1000, 15.f},
		{"speed 0 stays on the start", 4, 20, 0.f, true, 500, 4.f},
		{"single frame", 7, 7, 0.5f, true, 500, 7.f},
		{"loop shorter than a millisecond", 0, 1, 2.f, true, 900, 0.f},
		{"once, running", 0, 20, 0.025f, false, 400, 10.f},
		{"once, after the end", 0, 20, 0.025f, false, 5000, 20.f},
		{"once backwards, running", 0, 20, -0.025f, false, 400, 10.f},
		{"once backwards, after the end", 0, 20, -0.025f, false, 5000, 0.f},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		CVornAnimatedMeshSceneNode* node = createNode(Mesh);
		node->setLoopMode(c.Looping);
		node->setAnimationSpeed(c.Speed);
		node->setFrameLoop(c.Start, c.End);
		const u32 begin = node->getBeginFrameTime();
		// OnAnimate takes the absolute time, so each case is placed relative to the begin time
		// that setFrameLoop stamped.
		node->OnAnimate(begin + c.After);
		EXPECT_FLOAT_EQ(node->getFrameNr(), c.Frame);
		node->drop();
	}
}

TEST_F(AnimatedMeshSceneNodeTest, EndCallbackIsToldAtEveryStepAfterTheEndOnly)
{
	CVornAnimatedMeshSceneNode* node = createNode(Mesh);
	CCountingCallback* callback = new CCountingCallback();
	node->setAnimationEndCallback(callback);
	node->setLoopMode(false);
	node->setAnimationSpeed(0.01f);
	node->setFrameLoop(0, 10);
	const u32 begin = node->getBeginFrameTime();
	// At 0.01 frames per ms the 10-frame loop ends at 1000 ms. Reaching exactly 1000 does not
	// count; 1001 gives the first call, and each later step past the end calls again.
	const std::pair<u32, int> steps[] = {{0, 0}, {500, 0}, {1000, 0}, {1001, 1}, {1500, 2}, {3000, 3}};
	for (const auto& [after, calls] : steps)
	{
		node->OnAnimate(begin + after);
		EXPECT_EQ(callback->Calls, calls) << after;
	}
	EXPECT_FLOAT_EQ(node->getFrameNr(), 10.f);

	// A looping node never ends.
	node->setLoopMode(true);
	// Looping at 4000 ms adds no call.
	node->OnAnimate(begin + 4000);
	EXPECT_EQ(callback->Calls, 3);
	// The callback is detached before the local reference is dropped.
	node->setAnimationEndCallback(0);
	callback->drop();
	node->drop();
}

TEST_F(AnimatedMeshSceneNodeTest, PropertiesWriteTheCurrentRangeByName)
{
	CVornAnimatedMeshSceneNode* node = createNode(Mesh);
	io::IAttributes* out = Device->getFileSystem()->createEmptyAttributes(Device->getVideoDriver());
	node->setAnimationSpeed(0.025f);
	node->serializeAttributes(out);
	EXPECT_TRUE(out->getAttributeAsBool("Looping"));
	// 0.025 frames per ms is written as 25 frames per second.
	EXPECT_FLOAT_EQ(out->getAttributeAsFloat("FramesPerSecond"), 25.f);
	EXPECT_STREQ(out->getAttributeAsEnumeration("Animation"), "All");
	core::array<core::stringc> literals;
	out->getAttributeEnumerationLiteralsOfEnumeration("Animation", literals);
	ASSERT_EQ(literals.size(), 5u);
	// The named ranges come first, in the order they were added, followed by the three fixed
	// literals.
	const char* expected[] = {"walk", "idle", "<edit>", "All", "None"};
	for (u32 i = 0; i < 5; ++i)
		EXPECT_EQ(literals[i], expected[i]);
	EXPECT_FALSE(out->existsAttribute("Id"));

	struct SCase
	{
		s32 Begin, End;
		const char* Animation;
	};
	// Ranges match after truncation and clamping; a reversed range too.
	const SCase cases[] = {{5, 15, "walk"}, {20, 25, "idle"}, {5, 16, "All"}, {0, 0, "None"}, {15, 5, "walk"}};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Animation);
		node->setFrameLoop(c.Begin, c.End);
		out->clear();
		node->serializeAttributes(out);
		EXPECT_STREQ(out->getAttributeAsEnumeration("Animation"), c.Animation);
	}
	out->drop();
	node->drop();
}

TEST_F(AnimatedMeshSceneNodeTest, ReadingPropertiesPlaysRanges)
{
	struct SCase
	{
		const char* Animation;
		s32 Start, End;
		f32 Speed;
	};
	// From loop 2-4 at speed 0.01, with a mesh default speed of 0.04.
	const SCase cases[] = {
		{"walk", 5, 15, 0.05f}, {"idle", 20, 25, 0.01f}, {"None", 0, 0, 0.01f}, {"All", 0, 29, 0.04f},
		{"<edit>", 2, 4, 0.01f}, {"jump", 2, 4, 0.01f},
	};
	CVornSkinnedMesh* mesh = createMesh(30.f, 0.04f);
	io::IAttributes* in = Device->getFileSystem()->createEmptyAttributes(Device->getVideoDriver());
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Animation);
		CVornAnimatedMeshSceneNode* node = createNode(mesh);
		node->setFrameLoop(2, 4);
		node->setAnimationSpeed(0.01f);
		in->clear();
		in->addString("Animation", c.Animation);
		node->deserializeAttributes(in);
		EXPECT_EQ(node->getStartFrame(), c.Start);
		EXPECT_EQ(node->getEndFrame(), c.End);
		EXPECT_FLOAT_EQ(node->getAnimationSpeed(), c.Speed);
		node->drop();
	}

	// The range already playing is left alone: its speed is not reset.
	CVornAnimatedMeshSceneNode* node = createNode(mesh);
	node->setFrameLoop(5, 15);
	node->setAnimationSpeed(0.2f);
	// 20 ms at speed 0.2 moves from frame 5 to frame 9.
	node->OnAnimate(node->getBeginFrameTime() + 20);
	in->clear();
	in->addString("Animation", "walk");
	in->addFloat("FramesPerSecond", 25.f);
	in->addBool("Looping", false);
	node->deserializeAttributes(in);
	// The frame per second attribute still applies: 25 per second becomes 0.025 per ms, walk's own
	// 0.05 is not used, and the frame stays at 9 instead of restarting.
	EXPECT_FLOAT_EQ(node->getAnimationSpeed(), 0.025f);
	EXPECT_FALSE(node->getLoopMode());
	EXPECT_FLOAT_EQ(node->getFrameNr(), 9.f);

	// "All" without a skinned mesh's ranges changes nothing.
	node->setMesh(Mesh->getEngineMesh());
	node->setFrameLoop(3, 6);
	in->clear();
	in->addString("Animation", "All");
	node->deserializeAttributes(in);
	EXPECT_EQ(node->getStartFrame(), 3);
	EXPECT_EQ(node->getEndFrame(), 6);
	EXPECT_EQ(node->findCurrentNamedAnimation(), nullptr);
	node->drop();
	in->drop();
	mesh->drop();
}

TEST_F(AnimatedMeshSceneNodeTest, CloneCopiesThePlayStateButNotTheCallback)
{
	scene::ISceneNode* parent = manager()->addEmptySceneNode();
	CVornAnimatedMeshSceneNode* node = createNode(Mesh);
	node->setPosition(core::vector3df(1, 2, 3));
	node->setFrameLoop(5, 15);
	node->setAnimationSpeed(-0.02f);
	node->setLoopMode(false);
	node->setReadOnlyMaterials(true);
	node->setRenderFromIdentity(true);
	node->setTransitionTime(0.2509f);
	node->getMaterial(0).DiffuseColor.set(0xFF00FF00);
	CCountingCallback* callback = new CCountingCallback();
	node->setAnimationEndCallback(callback);
	// 100 ms at -0.02 runs backwards from 15 to 13.
	node->OnAnimate(node->getBeginFrameTime() + 100);

	// The clock moves to 9000 before cloning. The clone still takes the original's begin time and
	// does not restart at the new time.
	Device->getTimer()->setTime(9000);
	CVornAnimatedMeshSceneNode* copy = static_cast<CVornAnimatedMeshSceneNode*>(node->clone(parent));
	EXPECT_EQ(copy->getParent(), parent);
	EXPECT_EQ(copy->getMesh(), Mesh);
	EXPECT_EQ(copy->getPosition(), core::vector3df(1, 2, 3));
	EXPECT_EQ(copy->getStartFrame(), 5);
	EXPECT_EQ(copy->getEndFrame(), 15);
	EXPECT_FLOAT_EQ(copy->getAnimationSpeed(), -0.02f);
	EXPECT_FLOAT_EQ(copy->getFrameNr(), 13.f);
	EXPECT_EQ(copy->getBeginFrameTime(), node->getBeginFrameTime());
	EXPECT_FALSE(copy->getLoopMode());
	EXPECT_TRUE(copy->isReadOnlyMaterials());
	EXPECT_TRUE(copy->getRenderFromIdentity());
	// 0.2509 s is kept as whole milliseconds, 250.
	EXPECT_EQ(copy->getTransitionTime(), 250u);
	EXPECT_EQ(copy->getJointModeValue(), u8(scene::EJUOR_CONTROL));
	EXPECT_EQ(copy->getMaterial(0).DiffuseColor.color, 0xFF00FF00u);

	copy->OnAnimate(node->getBeginFrameTime() + 5000);
	node->OnAnimate(node->getBeginFrameTime() + 5000);
	// Both nodes are past their end, yet only the original's callback counts, so the copy carries
	// none.
	EXPECT_EQ(callback->Calls, 1);
	callback->drop();
	node->drop();
	parent->remove();
}

TEST_F(AnimatedMeshSceneNodeTest, SlowAnimationsPoseTheJointsAtTheFractionalFrame)
{
	// At 0.005 frames per millisecond a 60 Hz frame advances 0.08 frames:
	// every frame drawn shows a new pose, not one in twelve.
	CVornAnimatedMeshSceneNode* node = createNode(Mesh);
	node->setAnimationSpeed(0.005f);
	node->setFrameLoop(0, 29);
	const u32 begin = node->getBeginFrameTime();
	// Both nodes below share this mesh's joint, so the joint's matrix shows whichever node
	// rendered last.
	scene::ISkinnedMesh::SJoint* joint = Mesh->getAllJoints()[0];
	std::vector<f32> heights;
	for (u32 frame = 1; frame <= 12; ++frame)
	{
		// Each step animates and then renders before the joint is read. 16 ms at 0.005 adds 0.08
		// frames per step.
		node->OnAnimate(begin + frame * 16);
		node->render();
		heights.push_back(joint->LocalAnimatedMatrix.getTranslation().Y);
		// The key at frame 30 lifts the joint by 4: in between, in proportion.
		EXPECT_NEAR(heights.back(), 4.f * node->getFrameNr() / 30.f, 1e-4f) << frame;
		if (heights.size() > 1)
			EXPECT_GT(heights.back(), heights[heights.size() - 2]) << frame;
	}

	// A run at the same times poses the same: the pose follows the clock only.
	CVornAnimatedMeshSceneNode* again = createNode(Mesh);
	again->setAnimationSpeed(0.005f);
	again->setFrameLoop(0, 29);
	for (u32 frame = 1; frame <= 12; ++frame)
	{
		again->OnAnimate(again->getBeginFrameTime() + frame * 16);
		again->render();
		// The second node rewrites the same shared joint and must reach the same heights at the
		// same times.
		EXPECT_FLOAT_EQ(joint->LocalAnimatedMatrix.getTranslation().Y, heights[frame - 1]) << frame;
	}
	again->drop();
	node->drop();
}

TEST_F(AnimatedMeshSceneNodeTest, SpeedsThatAreNotFiniteAreRefusedAndExtremeOnesStayInRange)
{
	const f32 nan = std::nanf("");
	const f32 inf = std::numeric_limits<f32>::infinity();
	struct SCase
	{
		const char* Name;
		f32 Speed;
		bool ByProperty;
		bool Looping;
		f32 KeptSpeed;
	};
	// Non-finite speeds, whether set directly or read as a property, keep the previous 0.025.
	// Finite extremes such as 1e-30 and 3e38 are taken as they are.
	const SCase cases[] = {
		{"not a number", nan, false, true, 0.025f},
		{"infinity", inf, false, true, 0.025f},
		{"minus infinity", -inf, false, false, 0.025f},
		{"not a number as a property", nan, true, true, 0.025f},
		{"infinity as a property", inf, true, false, 0.025f},
		{"tiny", 1e-30f, false, true, 1e-30f},
		{"tiny backwards", -1e-30f, false, true, -1e-30f},
		{"tiny once", 1e-30f, false, false, 1e-30f},
		{"huge", 3e38f, false, true, 3e38f},
		{"huge backwards once", -3e38f, false, false, -3e38f},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		CVornAnimatedMeshSceneNode* node = createNode(Mesh);
		node->setLoopMode(c.Looping);
		node->setAnimationSpeed(0.025f);
		node->setFrameLoop(0, 20);
		if (c.ByProperty)
		{
			io::IAttributes* in = Device->getFileSystem()->createEmptyAttributes(Device->getVideoDriver());
			in->addFloat("FramesPerSecond", c.Speed);
			node->deserializeAttributes(in);
			in->drop();
		}
		else
		{
			node->setAnimationSpeed(c.Speed);
		}
		EXPECT_EQ(node->getAnimationSpeed(), c.KeptSpeed);
		node->setCurrentFrame(10.f);
		EXPECT_FLOAT_EQ(node->getFrameNr(), 10.f);
		// 4000000000 ms added to the begin time of about 1000 still fits in a u32. At every step,
		// the frame must stay finite and within the loop 0..20.
		for (u32 after : {0u, 16u, 1000u, 4000000000u})
		{
			node->OnAnimate(node->getBeginFrameTime() + after);
			const f32 frame = node->getFrameNr();
			EXPECT_TRUE(std::isfinite(frame)) << after;
			EXPECT_GE(frame, 0.f) << after;
			EXPECT_LE(frame, 20.f) << after;
		}
		// Rendering once more runs the joint pose with the extreme state.
		node->render();
		node->drop();
	}
}

} // namespace
