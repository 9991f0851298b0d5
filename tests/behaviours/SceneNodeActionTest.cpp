// What the scene-node actions do to nodes of a scene on the manual clock:
// visibility, the position modes, timed moves and rotations, scale,
// textures, animation ranges, the camera actions, and actions aimed at
// nodes that are missing or gone.
#include "actions/CTDActionChangeSceneNodePosition.h"
#include "actions/CTDActionChangeSceneNodeRotation.h"
#include "actions/CTDActionChangeSceneNodeScale.h"
#include "actions/CTDActionChangeSceneNodeTexture.h"
#include "actions/CTDActionMakeSceneNodeInvisible.h"
#include "actions/CTDActionSetActiveCamera.h"
#include "actions/CTDActionSetCameraTarget.h"
#include "actions/CTDActionSetSceneNodeAnimation.h"
#include "support/CBehaviourTest.h"
#include "behaviours/CVornAnimatorRotation.h"
#include "behaviours/CVornTimedMotion.h"
#include "nodes/CVorn2DOverlayNode.h"
#include "nodes/CVornAnimatedMeshSceneNode.h"
#include "nodes/CVornCameraSceneNode.h"
#include "nodes/CVornMeshSceneNode.h"
#include "scene/CVornSkinnedMesh.h"
#include "script/ITDControlInterface.h"
#include "services/CCarveServices.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

//! Remembers the cameras it was asked to make active.
class CCameraRecorder : public ITDControlInterface
{
public:
	void switchToScene(const c8*) override {}
	// Each call appends, so repeats are kept; the tests read the count and order to see whether an
	// action reached the control interface.
	void setActiveCamera(scene::ICameraSceneNode* camera) override { Cameras.push_back(camera); }
	ITDVariable* getVariable(const c8*, bool) override { return nullptr; }
	std::vector<scene::ICameraSceneNode*> Cameras;
};

//! Records the engine's log lines.
class CLogRecorder : public IEventReceiver
{
public:
	// Keeps only log text events and returns true for every event, so each one counts as handled
	// by this receiver.
	bool OnEvent(const SEvent& event) override
	{
		if (event.EventType == EET_LOG_TEXT_EVENT)
			Lines.push_back(event.LogEvent.Text);
		return true;
	}
	std::vector<std::string> Lines;
};

// Fixture for the scene-node action tests: three cubes with fixed ids that actions find by
// Target.Id or Relative.Id, plus the collaborators the action context points to.
class SceneNodeActionTest : public CBehaviourTest
{
protected:
	// The ids 20, 21 and 22 and these positions are what the expected values in the tables below
	// are computed from; Target is usually acted on, Current is passed as the acting node and
	// Other serves as a relative node.
	void SetUp() override
	{
		CBehaviourTest::SetUp();
		Target = addCube("target", {10.f, 0.f, 0.f});
		Target->setID(20);
		Current = addCube("current", {-3.f, 0.f, 0.f});
		Current->setID(21);
		Other = addCube("other", {5.f, 5.f, 5.f});
		Other->setID(22);
	}

	// Builds a context naming the fixture's scene manager, camera recorder and timed motion; tests
	// copy it and null single fields to check how actions cope without one.
	STDActionContext context()
	{
		STDActionContext result;
		result.SceneManager = Manager;
		result.Control = &Control;
		result.Motion = &Motion;
		return result;
	}

	// Current is always the acting node, so Target.UseCurrentNode and Relative.UseCurrentNode
	// resolve to the cube at (-3, 0, 0).
	void run(ITDAction& action) { action.execute(Current, context()); }

	// Checks each component within the tolerance; the default 1e-3 suits fixed positions, and the
	// timed rotation passes 1e-2.
	static void expectVector(const core::vector3df& actual, const core::vector3df& expected, f32 tolerance = 1e-3f)
	{
		EXPECT_NEAR(actual.X, expected.X, tolerance);
		EXPECT_NEAR(actual.Y, expected.Y, tolerance);
		EXPECT_NEAR(actual.Z, expected.Z, tolerance);
	}

	CVornMeshSceneNode* Target = nullptr;
	CVornMeshSceneNode* Current = nullptr;
	CVornMeshSceneNode* Other = nullptr;
	CCameraRecorder Control;
	// Timed moves and rotations go through this; with Motion null they do nothing at all.
	CVornTimedMotion Motion;
};

TEST_F(SceneNodeActionTest, VisibilityChangesAsTheTypeSays)
{
	// Rows give the change type and the visibility before and after: 0 hides, 1 shows, 2 toggles,
	// and 7 or -1 leave the node as it was.
	const struct
	{
		s32 Change;
		bool Before;
		bool After;
	} cases[] = {{0, true, false}, {0, false, false}, {1, false, true}, {1, true, true}, {2, true, false},
		{2, false, true}, {7, true, true}, {-1, false, false}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Change);
		// The same node serves every row, so its starting visibility is set anew each time.
		Target->setVisible(c.Before);
		CTDActionMakeSceneNodeInvisible action;
		action.VisibilityChange = c.Change;
		action.Target.Id = 20;
		run(action);
		EXPECT_EQ(Target->isVisible(), c.After);
	}
}

TEST_F(SceneNodeActionTest, ToggleTwiceGivesTheNodeItsVisibilityBack)
{
	// Left at its default type the action toggles: the first run hides the current node, the
	// second shows it again, and the node with id 20 is never touched.
	CTDActionMakeSceneNodeInvisible action;
	action.Target.UseCurrentNode = true;
	run(action);
	EXPECT_FALSE(Current->isVisible());
	run(action);
	EXPECT_TRUE(Current->isVisible());
	EXPECT_TRUE(Target->isVisible());
}

TEST_F(SceneNodeActionTest, PositionModes)
{
	// None stands for rows with no relative node id.
	enum
	{
		None = -1
	};
	// The target starts at (10, 0, 0), the current node at (-3, 0, 0) turned
	// by currentTurn, the other node at (5, 5, 5).
	const struct
	{
		const char* Name;
		s32 Mode;
		core::vector3df Vector;
		s32 RelativeId;
		bool RelativeCurrent;
		core::vector3df CurrentTurn;
		core::vector3df Expected;
	} cases[] = {
		{"fixed", 0, {1, 2, 3}, None, false, {}, {1, 2, 3}},
		{"by a vector", 1, {1, 2, 3}, None, false, {}, {11, 2, 3}},
		{"relative to a node", 2, {0, 1, 0}, 22, false, {}, {5, 6, 5}},
		{"relative to the current node", 2, {0, 1, 0}, None, true, {}, {-3, 1, 0}},
		{"relative to no node", 2, {0, 1, 0}, None, false, {}, {10, 0, 0}},
		{"relative to a missing node", 2, {0, 1, 0}, 99, false, {}, {10, 0, 0}},
		{"facing, unturned", 3, {3, 4, 0}, None, false, {}, {10, 0, 5}},
		{"facing, turned about Y", 3, {0, 0, 10}, None, false, {0, 90, 0}, {20, 0, 0}},
		{"facing, turned about X", 3, {0, 0, 10}, None, false, {-90, 0, 0}, {10, 10, 0}},
		{"facing, no length", 3, {0, 0, 0}, None, false, {0, 90, 0}, {10, 0, 0}},
		{"unknown mode", 4, {1, 2, 3}, None, false, {}, {10, 0, 0}},
	};
	// Worked rows: mode 1 adds the vector, (10, 0, 0) + (1, 2, 3) = (11, 2, 3); mode 2 adds it to
	// the relative node, (5, 5, 5) + (0, 1, 0) = (5, 6, 5); mode 3 moves the target by the
	// vector's length along the current node's facing, 5 along +Z unturned giving (10, 0, 5),
	// while a 90 degree yaw turns that facing to +X, giving (20, 0, 0). An absent or missing
	// relative node, a zero length or mode 4 leaves the target where it was.
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Name);
		// Rows share the target, so its position is reset before each.
		Target->setPosition({10, 0, 0});
		Current->setRotation(c.CurrentTurn);
		// No frame runs between rows, so the absolute transformation is refreshed here to carry
		// this row's turn rather than the previous one.
		Current->updateAbsolutePosition();
		CTDActionChangeSceneNodePosition action;
		action.PositionMode = c.Mode;
		action.Target.Id = 20;
		action.Vector = c.Vector;
		action.Relative.Id = c.RelativeId;
		action.Relative.UseCurrentNode = c.RelativeCurrent;
		run(action);
		expectVector(Target->getPosition(), c.Expected);
	}
}

TEST_F(SceneNodeActionTest, AnAnimatedMoveOfZeroTimeMovesAtOnce)
{
	CTDActionChangeSceneNodePosition action;
	action.PositionMode = 1;
	action.Target.Id = 20;
	action.Vector = {0, 0, 4};
	action.MoveAnimated = true;
	// A time of zero applies the move at once, (10, 0, 0) + (0, 0, 4), and leaves no behaviour
	// attached.
	action.TimeMs = 0;
	run(action);
	expectVector(Target->getPosition(), {10, 0, 4});
	EXPECT_TRUE(Target->getAnimators().empty());
}

TEST_F(SceneNodeActionTest, ATimedMoveFollowsTheVirtualClockAndRemovesItselfAtTheEnd)
{
	CTDActionChangeSceneNodePosition action;
	action.PositionMode = 1;
	action.Target.Id = 20;
	action.Vector = {10, 0, -20};
	action.MoveAnimated = true;
	action.TimeMs = 1000;
	// The clock is moved first, so the steps below, counted from the run at 300 ms, show the move
	// starts at the virtual time of the run and not at zero.
	advance(300);
	run(action);
	// Nothing moves until the scene animates.
	expectVector(Target->getPosition(), {10, 0, 0});
	ASSERT_EQ(Target->getAnimators().size(), 1u);

	const struct
	{
		u32 Step;
		core::vector3df Expected;
		bool Running;
	} frames[] = {{0, {10, 0, 0}, true}, {250, {12.5f, 0, -5}, true}, {0, {12.5f, 0, -5}, true},
		{500, {17.5f, 0, -15}, true}, {249, {19.99f, 0, -19.98f}, true}, {1, {20, 0, -20}, false},
		{500, {20, 0, -20}, false}};
	// Steps add up to 0, 250, 250, 750, 999, 1000 and 1500 ms after the run; over 1000 ms the move
	// covers (10, 0, -20), so 750 ms gives 75 percent, (17.5, 0, -15), and the behaviour is gone
	// from the frame that reaches 1000 ms.
	for (const auto& f : frames)
	{
		SCOPED_TRACE(f.Step);
		advance(f.Step);
		frame();
		expectVector(Target->getPosition(), f.Expected);
		EXPECT_EQ(Target->getAnimators().size(), f.Running ? 1u : 0u);
	}
}

TEST_F(SceneNodeActionTest, ASecondTimedMoveBeforeTheFirstEndsAddsASecondBehaviour)
{
	CTDActionChangeSceneNodePosition action;
	action.PositionMode = 0;
	action.Target.Id = 20;
	action.Vector = {0, 0, 0};
	action.MoveAnimated = true;
	action.TimeMs = 1000;
	run(action);
	advance(500);
	frame();
	// The second move starts at 500 ms and ends at 1500; advancing 1000 ms reaches that end, so
	// both behaviours are past their time, have removed themselves and leave the node at the
	// origin.
	run(action);
	EXPECT_EQ(Target->getAnimators().size(), 2u);
	advance(1000);
	frame();
	expectVector(Target->getPosition(), {0, 0, 0});
	EXPECT_TRUE(Target->getAnimators().empty());
}

TEST_F(SceneNodeActionTest, RotationModesAtOnce)
{
	const struct
	{
		s32 Mode;
		bool Animated;
		core::vector3df Expected;
	} cases[] = {{0, false, {0, 45, 0}}, {1, false, {10, 45, 0}}, {1, true, {10, 45, 0}}, {5, false, {0, 0, 0}}};
	// Each row starts from (10, 0, 0): mode 0 sets the vector, giving (0, 45, 0), and mode 1 adds
	// it, giving (10, 45, 0).
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Mode);
		Target->setRotation({10, 0, 0});
		CTDActionChangeSceneNodeRotation action;
		action.RotationMode = c.Mode;
		action.Target.Id = 20;
		action.Vector = {0, 45, 0};
		// Animated with no time: at once.
		action.RotateAnimated = c.Animated;
		action.TimeMs = 0;
		run(action);
		expectVector(Target->getRotation(), c.Expected);
		EXPECT_TRUE(Target->getAnimators().empty());
	}
}

TEST_F(SceneNodeActionTest, ATimedRotationTurnsOnTheVirtualClockAndRemovesItself)
{
	CTDActionChangeSceneNodeRotation action;
	action.RotationMode = 1;
	action.Target.UseCurrentNode = true;
	action.Vector = {0, 90, 0};
	action.RotateAnimated = true;
	action.TimeMs = 2000;
	run(action);
	ASSERT_EQ(Current->getAnimators().size(), 1u);
	// The only behaviour on the current node must be a CVornAnimatorRotation that reports itself
	// timed.
	auto* rotation = dynamic_cast<CVornAnimatorRotation*>(*Current->getAnimators().begin());
	ASSERT_NE(rotation, nullptr);
	EXPECT_TRUE(rotation->isTimed());

	const struct
	{
		u32 Step;
		f32 Yaw;
		bool Running;
	} frames[] = {{0, 0.f, true}, {500, 22.5f, true}, {1000, 67.5f, true}, {500, 90.f, true}, {1, 90.f, false}};
	// Over 2000 ms the yaw grows linearly: 500 ms gives 90 * 500 / 2000 = 22.5 and 1500 ms gives
	// 67.5; at exactly 2000 ms the behaviour is still attached, and it goes only at the next frame
	// after.
	for (const auto& f : frames)
	{
		SCOPED_TRACE(f.Step);
		advance(f.Step);
		frame();
		expectVector(Current->getRotation(), {0, f.Yaw, 0}, 1e-2f);
		EXPECT_EQ(Current->getAnimators().size(), f.Running ? 1u : 0u);
	}
}

TEST_F(SceneNodeActionTest, TimedChangesWithoutSomeoneToCarryThemOutDoNothing)
{
	CTDActionChangeSceneNodePosition move;
	move.Target.Id = 20;
	move.Vector = {1, 1, 1};
	move.MoveAnimated = true;
	// A copy of the context with no Motion: the animated move neither happens at once nor attaches
	// a behaviour.
	STDActionContext bare = context();
	bare.Motion = nullptr;
	move.execute(Current, bare);
	expectVector(Target->getPosition(), {10, 0, 0});
	EXPECT_TRUE(Target->getAnimators().empty());
}

TEST_F(SceneNodeActionTest, ScaleModes)
{
	const struct
	{
		s32 Mode;
		core::vector3df Expected;
	} cases[] = {{0, {2, 3, 0.5f}}, {1, {4, 3, 1}}, {2, {2, 1, 2}}};
	// From (2, 1, 2) and vector (2, 3, 0.5): mode 0 sets the vector, mode 1 multiplies component
	// by component, 2 * 2, 1 * 3, 2 * 0.5 = (4, 3, 1), and mode 2 leaves the scale as it was.
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Mode);
		Target->setScale({2, 1, 2});
		CTDActionChangeSceneNodeScale action;
		action.ScaleMode = c.Mode;
		action.Target.Id = 20;
		action.Vector = {2, 3, 0.5f};
		run(action);
		expectVector(Target->getScale(), c.Expected);
	}
}

TEST_F(SceneNodeActionTest, ATextureGoesOnTheFirstLayerOfEveryMaterialAndLeavesTheOthers)
{
	video::IVideoDriver* driver = Device->getVideoDriver();
	video::ITexture* stone = driver->addTexture(core::dimension2du(2, 2), "stone.png");
	video::ITexture* light = driver->addTexture(core::dimension2du(2, 2), "light.png");
	scene::SMesh* mesh = new scene::SMesh();
	// Three buffers, each with a texture on layer 1, so the test can tell that layer 0 changes
	// while layer 1 keeps its texture on every material.
	for (int i = 0; i < 3; ++i)
	{
		scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
		buffer->Material.setTexture(1, light);
		mesh->addMeshBuffer(buffer);
		// SMesh::addMeshBuffer grabs the buffer, so the local reference is released here.
		buffer->drop();
	}
	CVornMeshSceneNode* node = new CVornMeshSceneNode(mesh, Manager->getRootSceneNode(), Manager, 30);
	mesh->drop();
	ASSERT_EQ(node->getMaterialCount(), 3u);

	CTDActionChangeSceneNodeTexture action;
	action.Target.Id = 30;
	action.setTexture(stone);
	run(action);
	for (u32 i = 0; i < 3; ++i)
	{
		SCOPED_TRACE(i);
		EXPECT_EQ(node->getMaterial(i).getTexture(0), stone);
		EXPECT_EQ(node->getMaterial(i).getTexture(1), light);
	}
	// No texture clears the first layer.
	action.setTexture(nullptr);
	run(action);
	EXPECT_EQ(node->getMaterial(2).getTexture(0), nullptr);
	EXPECT_EQ(node->getMaterial(2).getTexture(1), light);
	node->drop();
}

TEST_F(SceneNodeActionTest, AnOverlayTakesTheTextureAsItsImage)
{
	video::ITexture* picture = Device->getVideoDriver()->addTexture(core::dimension2du(4, 4), "picture.png");
	CVorn2DOverlayNode* overlay = new CVorn2DOverlayNode(Manager->getRootSceneNode(), Manager, 31, nullptr, nullptr);
	CTDActionChangeSceneNodeTexture action;
	action.Target.Id = 31;
	action.setTexture(picture);
	// For an overlay node the texture ends up as its image.
	run(action);
	EXPECT_EQ(overlay->getImage(), picture);
	overlay->drop();
}

class SceneNodeAnimationActionTest : public SceneNodeActionTest
{
protected:
	// Builds a skinned mesh whose joint keys at frames 0 and 40 set its frame count, with mesh
	// speed 12 and three named ranges, two differing only in letter case so name matching can be
	// checked. The node starts on loop 3 to 4 at speed 5, looping.
	void SetUp() override
	{
		SceneNodeActionTest::SetUp();
		scene::ISkinnedMesh* engine = Manager->createSkinnedMesh();
		Mesh = new CVornSkinnedMesh(engine);
		engine->drop();
		scene::ISkinnedMesh::SJoint* joint = Mesh->addJoint();
		Mesh->addPositionKey(joint)->frame = 0.f;
		Mesh->addPositionKey(joint)->frame = 40.f;
		Mesh->finalize();
		Mesh->setAnimationSpeed(12.f);
		Mesh->addAnimationRange({"walk", 10.5f, 20.9f, 0.02f});
		Mesh->addAnimationRange({"Walk", 1.f, 2.f, 0.f});
		Mesh->addAnimationRange({"wave", 25.f, 30.f, 0.f});
		Node = new CVornAnimatedMeshSceneNode(Mesh, Manager->getRootSceneNode(), Manager, 40, Device->getTimer());
		Node->setFrameLoop(3, 4);
		Node->setAnimationSpeed(5.f);
		Node->setLoopMode(true);
		Node->drop();
	}
	void TearDown() override
	{
		// The mesh reference taken by new is released only here, after the test is done with it.
		Mesh->drop();
		SceneNodeActionTest::TearDown();
	}

	CVornSkinnedMesh* Mesh = nullptr;
	CVornAnimatedMeshSceneNode* Node = nullptr;
};

TEST_F(SceneNodeAnimationActionTest, NamedRangesAllNoneAndUnknownNames)
{
	const struct
	{
		const char* Name;
		s32 Start;
		s32 End;
		f32 Speed;
		bool Loop;
	} cases[] = {
		// The first range of that name in any case, its frames truncated.
		{"WALK", 10, 20, 0.02f, false},
		// A range without speed keeps the node's.
		{"wave", 25, 30, 5.f, false},
		{"all", 0, s32(Mesh->getFrameCount()), 12.f, false},
		{"None", 0, 0, 5.f, false},
		// An unknown name changes nothing, the loop mode included.
		{"jump", 3, 4, 5.f, true},
		{"walk ", 3, 4, 5.f, true},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Name);
		// The node is put back to frames 3 to 4, speed 5 and looping, so an unchanged row shows up
		// as exactly these values.
		Node->setFrameLoop(3, 4);
		Node->setAnimationSpeed(5.f);
		Node->setLoopMode(true);
		CTDActionSetSceneNodeAnimation action;
		action.Target.Id = 40;
		action.AnimationName = c.Name;
		// Loop is false, so a loop mode still true afterwards shows the name was not found.
		action.Loop = false;
		run(action);
		EXPECT_EQ(Node->getStartFrame(), c.Start);
		// The expected end is capped at the last frame, frame count minus one, which turns the all
		// row's frame count into the mesh's last frame.
		EXPECT_EQ(Node->getEndFrame(), std::min(c.End, s32(Mesh->getFrameCount()) - 1));
		EXPECT_FLOAT_EQ(Node->getAnimationSpeed(), c.Speed);
		EXPECT_EQ(Node->getLoopMode(), c.Loop);
	}
}

TEST_F(SceneNodeAnimationActionTest, AnAnimatedMeshThatIsNotSkinnedIsLeftAlone)
{
	scene::SMesh* frame = new scene::SMesh();
	scene::SAnimatedMesh* plain = new scene::SAnimatedMesh(frame);
	frame->drop();
	CVornAnimatedMeshSceneNode* node =
		new CVornAnimatedMeshSceneNode(plain, Manager->getRootSceneNode(), Manager, 41, Device->getTimer());
	plain->drop();
	node->setLoopMode(true);
	// A plain animated mesh with no skinning: even the None name changes neither its frames nor
	// its loop mode.
	const s32 start = node->getStartFrame();
	const s32 end = node->getEndFrame();
	CTDActionSetSceneNodeAnimation action;
	action.Target.Id = 41;
	action.AnimationName = "None";
	run(action);
	EXPECT_EQ(node->getStartFrame(), start);
	EXPECT_EQ(node->getEndFrame(), end);
	EXPECT_TRUE(node->getLoopMode());
	node->drop();
}

TEST_F(SceneNodeActionTest, TheActiveCameraIsHandedToThePlayerOnlyForACamera)
{
	CVornCameraSceneNode* second = new CVornCameraSceneNode(Manager->getRootSceneNode(), Manager, 50, {0, 5, 0}, {0, 0, 0});
	second->drop();
	CTDActionSetActiveCamera action;
	// Id 20 is a mesh and -1 names no node, so neither reaches the recorder; only the camera with
	// id 50 does, once.
	action.CameraId = 20;
	run(action);
	EXPECT_TRUE(Control.Cameras.empty());
	action.CameraId = -1;
	run(action);
	EXPECT_TRUE(Control.Cameras.empty());
	action.CameraId = 50;
	run(action);
	ASSERT_EQ(Control.Cameras.size(), 1u);
	EXPECT_EQ(Control.Cameras[0], second);
	// Without the player: nothing.
	STDActionContext bare = context();
	bare.Control = nullptr;
	action.execute(Current, bare);
	EXPECT_EQ(Control.Cameras.size(), 1u);
}

TEST_F(SceneNodeActionTest, CameraTargetModesAndTimedAim)
{
	// The fixture's camera (id 1) stands at (0, 0, -20) looking at the origin.
	const struct
	{
		s32 Mode;
		core::vector3df Expected;
	} cases[] = {{0, {1, 2, 3}}, {1, {1, 2, -17}}, {2, {6, 7, 8}}, {3, {0, 0, 0}}};
	// Relative id 22 is the cube at (5, 5, 5): mode 0 aims at (1, 2, 3), mode 1 adds the vector to
	// the camera's position, (0, 0, -20) + (1, 2, 3) = (1, 2, -17), mode 2 adds it to the relative
	// node, giving (6, 7, 8), and mode 3 leaves the target at the origin; the camera itself never
	// moves.
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Mode);
		Camera->setTarget({0, 0, 0});
		CTDActionSetCameraTarget action;
		action.PositionMode = c.Mode;
		action.Target.Id = 1;
		action.Relative.Id = 22;
		action.Vector = {1, 2, 3};
		run(action);
		expectVector(Camera->getTarget(), c.Expected);
		expectVector(Camera->getPosition(), {0, 0, -20});
	}

	Camera->setTarget({0, 0, 0});
	CTDActionSetCameraTarget aim;
	aim.Target.Id = 1;
	aim.Vector = {8, 0, 0};
	aim.MoveAnimated = true;
	aim.TimeMs = 400;
	run(aim);
	// A 400 ms aim from the origin to (8, 0, 0): after 100 ms it is a quarter of the way, (2, 0,
	// 0), and at 400 ms it reaches the end with the behaviour gone.
	advance(100);
	frame();
	expectVector(Camera->getTarget(), {2, 0, 0});
	advance(300);
	frame();
	expectVector(Camera->getTarget(), {8, 0, 0});
	expectVector(Camera->getPosition(), {0, 0, -20});
	EXPECT_TRUE(Camera->getAnimators().empty());

	// A mesh is no camera.
	aim.Target.Id = 20;
	aim.MoveAnimated = false;
	run(aim);
	expectVector(Target->getPosition(), {10, 0, 0});
}

class MissingTargetTest : public SceneNodeActionTest
{
protected:
	// Log lines go to the recorder, with the level set to warnings so lines of that level and
	// above are passed on; the services feed the context built by withServices.
	void SetUp() override
	{
		SceneNodeActionTest::SetUp();
		Device->setEventReceiver(&Log);
		Device->getLogger()->setLogLevel(ELL_WARNING);
		Services = new carve::CCarveServices(Device, nullptr);
	}
	void TearDown() override
	{
		Services->drop();
		// The receiver is detached before the base teardown, so nothing logged after this point
		// reaches Log.
		Device->setEventReceiver(nullptr);
		SceneNodeActionTest::TearDown();
	}

	//! One action of every type, aimed at id.
	std::vector<std::unique_ptr<ITDAction, void (*)(ITDAction*)>> everyAction(s32 id)
	{
		std::vector<std::unique_ptr<ITDAction, void (*)(ITDAction*)>> all;
		// Each action is held with a deleter calling drop, so the vector releases them through
		// their reference counts when it goes.
		auto add = [&all](ITDAction* action) { all.emplace_back(action, [](ITDAction* a) { a->drop(); }); };
		auto* visibility = new CTDActionMakeSceneNodeInvisible();
		visibility->Target.Id = id;
		add(visibility);
		auto* position = new CTDActionChangeSceneNodePosition();
		position->Target.Id = id;
		// The move is animated and the rotation has a nonzero vector, so both would change the
		// node if they found it.
		position->MoveAnimated = true;
		add(position);
		auto* rotation = new CTDActionChangeSceneNodeRotation();
		rotation->Target.Id = id;
		rotation->Vector = {1, 2, 3};
		add(rotation);
		auto* scale = new CTDActionChangeSceneNodeScale();
		scale->Target.Id = id;
		add(scale);
		auto* texture = new CTDActionChangeSceneNodeTexture();
		texture->Target.Id = id;
		add(texture);
		auto* animation = new CTDActionSetSceneNodeAnimation();
		animation->Target.Id = id;
		add(animation);
		auto* camera = new CTDActionSetActiveCamera();
		camera->CameraId = id;
		add(camera);
		auto* aim = new CTDActionSetCameraTarget();
		aim->Target.Id = id;
		add(aim);
		return all;
	}

	STDActionContext withServices()
	{
		STDActionContext result = context();
		result.Services = Services;
		return result;
	}

	CLogRecorder Log;
	carve::CCarveServices* Services = nullptr;
};

TEST_F(MissingTargetTest, AnActionAimedAtANodeThatDoesNotExistDoesNothingAndSaysSoOnce)
{
	for (auto& action : everyAction(999))
	{
		SCOPED_TRACE(action->getType());
		Log.Lines.clear();
		// A timer firing it again and again: one line, at the first firing.
		for (int firing = 0; firing < 3; ++firing)
			action->execute(Current, withServices());
		ASSERT_EQ(Log.Lines.size(), 1u);
		EXPECT_NE(Log.Lines[0].find("found no node to act on"), std::string::npos);
		// A clone is an action of its own and says so once too.
		Log.Lines.clear();
		ITDAction* copy = action->clone();
		copy->execute(Current, withServices());
		copy->execute(Current, withServices());
		copy->drop();
		EXPECT_EQ(Log.Lines.size(), 1u);
	}
	// None of the camera actions reached the recorder either.
	EXPECT_TRUE(Control.Cameras.empty());
}

TEST_F(MissingTargetTest, AnActionAimedAtARemovedNodeLeavesItAlone)
{
	// The extra reference keeps the node alive after remove takes it out of the scene, so its
	// state can still be checked; the drop at the end releases it.
	Target->grab();
	Target->remove();
	for (auto& action : everyAction(20))
	{
		SCOPED_TRACE(action->getType());
		// Id 20 is no longer in the scene graph, so every action runs without finding it.
		action->execute(Current, withServices());
	}
	expectVector(Target->getPosition(), {10, 0, 0});
	expectVector(Target->getScale(), {1, 1, 1});
	EXPECT_TRUE(Target->isVisible());
	EXPECT_TRUE(Target->getAnimators().empty());
	Target->drop();
}

TEST_F(MissingTargetTest, WithoutACurrentNodeOrSceneManagerNothingHappens)
{
	for (auto& action : everyAction(20))
	{
		SCOPED_TRACE(action->getType());
		// Each action runs once with no current node and once with no scene manager; neither run
		// changes the target or logs a line, unlike a missing node.
		action->execute(nullptr, withServices());
		STDActionContext noManager = withServices();
		noManager.SceneManager = nullptr;
		action->execute(Current, noManager);
	}
	EXPECT_TRUE(Target->isVisible());
	expectVector(Target->getPosition(), {10, 0, 0});
	EXPECT_TRUE(Log.Lines.empty());
}

} // namespace
