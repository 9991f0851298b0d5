// The first-person and model-viewer camera controllers on a manual clock:
// the key map, walking speed, mouse look with its pitch limit, jumping only
// from the floor, which clicks and drags they consume, orbiting at the
// radius, payloads, attributes and clones.
#include "support/CBehaviourTest.h"
#include "behaviours/CVornAnimatorCameraFPS.h"
#include "behaviours/CVornAnimatorCameraModelViewer.h"
#include "behaviours/CVornAnimatorCollisionResponse.h"
#include "behaviours/EVornBehaviourType.h"
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "nodes/CVornCameraSceneNode.h"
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

//! A cursor whose relative position the test sets; moving it to the centre
//! works as on a real window.
class CLookCursor : public gui::ICursorControl
{
public:
	void setVisible(bool visible) override { Visible = visible; }
	bool isVisible() const override { return Visible; }
	// Only the float overloads move the cursor. The recentring check in the mouse-look test shows
	// this is the path the controller uses, and the result is read back through Relative.
	void setPosition(const core::position2d<f32>& p) override { Relative = p; }
	void setPosition(f32 x, f32 y) override { Relative.set(x, y); }
	// The pixel overloads are ignored, and getPosition reports a zero pixel position, so only
	// relative positions take part in these tests.
	void setPosition(const core::position2d<s32>&) override {}
	void setPosition(s32, s32) override {}
	const core::position2d<s32>& getPosition() override { return Pixels; }
	core::position2d<f32> getRelativePosition() override { return Relative; }
	void setReferenceRect(core::rect<s32>* = 0) override {}

	// Starts at the centre, where mouse look produces no turn.
	core::position2df Relative{0.5f, 0.5f};

private:
	bool Visible = true;
	core::position2d<s32> Pixels;
};

class CameraControllerTest : public CBehaviourTest
{
protected:
	// Every test starts with the camera at the origin looking along +z, so yaw and pitch start at
	// zero.
	void SetUp() override
	{
		CBehaviourTest::SetUp();
		Camera->setPosition({0, 0, 0});
		Camera->setTarget({0, 0, 10});
		Camera->updateAbsolutePosition();
	}
	void TearDown() override
	{
		// The member initializer created the cursor with one reference, which the fixture gives up
		// here.
		Cursor->drop();
		CBehaviourTest::TearDown();
	}

	CVornAnimatorCameraFPS* addFPS()
	{
		// After the drop the camera holds the controller, so the returned pointer stays valid only
		// while the animator stays on the camera.
		auto* fps = new CVornAnimatorCameraFPS(Manager, Cursor);
		Camera->addAnimator(fps);
		fps->drop();
		return fps;
	}
	CVornAnimatorCameraModelViewer* addViewer(scene::ICameraSceneNode* camera)
	{
		auto* viewer = new CVornAnimatorCameraModelViewer(Manager, Cursor);
		camera->addAnimator(viewer);
		viewer->drop();
		return viewer;
	}
	// Advances the manual clock, then runs a frame; the worked numbers below assume the default 16
	// ms step.
	void step(u32 ms = 16)
	{
		advance(ms);
		frame();
		Camera->updateAbsolutePosition();
	}
	//! The camera's pitch and yaw in degrees, the engine's way.
	core::vector3df view() const { return (Camera->getTarget() - Camera->getAbsolutePosition()).getHorizontalAngle(); }

	CLookCursor* Cursor = new CLookCursor();
};

TEST_F(CameraControllerTest, TheKeyMapAsOneTable)
{
	CVornAnimatorCameraFPS* fps = addFPS();
	using A = CVornAnimatorCameraFPS;
	// Each key is pressed and then released. A mapped key is consumed and sets exactly its action;
	// an unmapped key sets nothing.
	const struct
	{
		EKEY_CODE Key;
		int Action; // -1: not in the map
	} cases[] = {{KEY_UP, A::EA_FORWARD}, {KEY_KEY_W, A::EA_FORWARD}, {KEY_DOWN, A::EA_BACKWARD},
		{KEY_KEY_S, A::EA_BACKWARD}, {KEY_LEFT, A::EA_STRAFE_LEFT}, {KEY_KEY_A, A::EA_STRAFE_LEFT},
		{KEY_RIGHT, A::EA_STRAFE_RIGHT}, {KEY_KEY_D, A::EA_STRAFE_RIGHT}, {KEY_SPACE, A::EA_JUMP}, {KEY_KEY_Q, -1},
		{KEY_RETURN, -1}, {EKEY_CODE(0), -1}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(int(c.Key));
		EXPECT_EQ(postKey(c.Key, true), c.Action >= 0) << "a key of the map is consumed";
		for (int a = 0; a < A::EA_COUNT; ++a)
			EXPECT_EQ(fps->isPressed(A::E_ACTION(a)), a == c.Action);
		postKey(c.Key, false);
		for (int a = 0; a < A::EA_COUNT; ++a)
			EXPECT_FALSE(fps->isPressed(A::E_ACTION(a)));
	}
	// Nine keys in all: two for each of the four movement directions, plus space for jumping.
	EXPECT_EQ(fps->getKeyMap().size(), 9u);

	// A new map: one entry per pair with a known action, in order, no second keys.
	SKeyMap map[] = {{EKA_JUMP_UP, KEY_KEY_J}, {EKA_CROUCH, KEY_KEY_C}, {EKA_MOVE_FORWARD, KEY_KEY_I},
		{EKA_MOVE_FORWARD, KEY_KEY_K}};
	// EKA_CROUCH has no controller action and is dropped. The two forward keys become two entries
	// rather than one entry with a second key.
	fps->setKeyMap(map, 4);
	ASSERT_EQ(fps->getKeyEntries().size(), 3u);
	EXPECT_EQ(fps->getKeyEntries()[0].Action, A::EA_JUMP);
	EXPECT_EQ(fps->getKeyEntries()[1].Key, KEY_KEY_I);
	EXPECT_EQ(fps->getKeyEntries()[2].SecondKey, EKEY_CODE(0));
	EXPECT_FALSE(postKey(KEY_KEY_W, true)) << "the old keys are gone";
	EXPECT_FALSE(postKey(KEY_KEY_C, true));
	EXPECT_TRUE(postKey(KEY_KEY_K, true));
	EXPECT_TRUE(fps->isPressed(A::EA_FORWARD));
	// A null map with a non-zero count clears the map instead of reading entries.
	fps->setKeyMap(nullptr, 3);
	EXPECT_EQ(fps->getKeyEntries().size(), 0u);
}

TEST_F(CameraControllerTest, HoldingWForASecondAtASpeedOfATenthWalksAHundredUnits)
{
	// A move speed of 0.1 units per ms over ten 100 ms steps gives 100 units. Looking 45 degrees
	// down while flying, that splits into 100 x cos 45 = 70.71 down and 70.71 forward; without
	// vertical movement the walk stays level.
	const struct
	{
		const char* Case;
		bool NoVerticalMovement;
		core::vector3df Target, Expected;
	} cases[] = {{"level", false, {0, 0, 10}, {0, 0, 100}}, {"looking down, flying", false, {0, -10, 10}, {0, -70.7107f, 70.7107f}},
		{"looking down, walking", true, {0, -10, 10}, {0, 0, 100}}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Case);
		Camera->removeAnimators();
		Camera->setPosition({0, 0, 0});
		Camera->setTarget(c.Target);
		Camera->updateAbsolutePosition();
		CVornAnimatorCameraFPS* fps = addFPS();
		// The controller takes the opposite of the case's flag.
		fps->setVerticalMovement(!c.NoVerticalMovement);
		// This frame comes before the key press because, as the editor test shows, the first pass
		// only starts the clock; the ten steps then count in full.
		step();
		postKey(KEY_KEY_W, true);
		for (int i = 0; i < 10; ++i)
			step(100);
		postKey(KEY_KEY_W, false);
		step();
		EXPECT_NEAR(Camera->getPosition().X, c.Expected.X, 0.05f);
		EXPECT_NEAR(Camera->getPosition().Y, c.Expected.Y, 0.05f);
		EXPECT_NEAR(Camera->getPosition().Z, c.Expected.Z, 0.05f);
	}
}

TEST_F(CameraControllerTest, StrafingGoesSidewaysAndAnInactiveCameraCatchesUpWhenActiveAgain)
{
	addFPS();
	step();
	postKey(KEY_KEY_A, true);
	// 500 ms at 0.1 units per ms gives 50 units to the left, the -x side for a camera looking
	// along +z.
	step(500);
	EXPECT_NEAR(Camera->getPosition().X, -50.f, 0.05f) << "left of a camera looking along +z";
	postKey(KEY_KEY_A, false);

	postKey(KEY_KEY_D, true);
	auto* other = new CVornCameraSceneNode(Manager->getRootSceneNode(), Manager, 2, {0, 0, -50}, {0, 0, 0});
	// D stays held while the other camera is active, so this one must not move.
	Manager->setActiveCamera(other);
	step(500);
	EXPECT_NEAR(Camera->getPosition().X, -50.f, 0.05f) << "an inactive camera stands";
	Manager->setActiveCamera(Camera);
	// -50 plus 0.1 x 1000 ms gives 50.
	step(500);
	EXPECT_NEAR(Camera->getPosition().X, 50.f, 0.05f) << "the whole second since its last pass";
	other->remove();
	other->drop();
}

TEST_F(CameraControllerTest, InTheAuthoringToolTheFirstPersonControllerStands)
{
	addFPS();
	// With editor mode on, the controller leaves the camera in place even with W held.
	setEditorMode(true);
	step();
	postKey(KEY_KEY_W, true);
	step(500);
	EXPECT_EQ(Camera->getPosition(), core::vector3df(0, 0, 0));
	setEditorMode(false);
	step(500);
	EXPECT_EQ(Camera->getPosition(), core::vector3df(0, 0, 0)) << "its first pass only starts the clock";
	step(500);
	EXPECT_NEAR(Camera->getPosition().Z, 50.f, 0.05f);
}

TEST_F(CameraControllerTest, MouseLookTurnsAndThePitchIsLimited)
{
	CVornAnimatorCameraFPS* fps = addFPS();
	step();
	// Yaw: a cursor a tenth of the window right of the centre turns 30 degrees.
	Cursor->Relative.set(0.6f, 0.5f);
	step();
	// 0.1 of the window times the default rotate speed of 300 gives the 30 degrees.
	EXPECT_NEAR(view().Y, 30.f, 0.01f);
	EXPECT_EQ(Cursor->Relative, core::position2df(0.5f, 0.5f)) << "the cursor is put back in the middle";

	// Pitch (down is positive): a computed 100 becomes 88, 200 becomes 272.
	const struct
	{
		f32 CursorY, Expected;
	} cases[] = {{0.5f + 100.f / 300.f, 88.f}, {0.5f + 200.f / 300.f, 272.f}, {0.5f + 50.f / 300.f, 50.f}};
	// Offsets of 1/3, 2/3 and 1/6 below centre, times 300, give pitches of 100, 200 and 50. The
	// first two exceed the 88-degree limit; 272 is 360 minus 88, since getHorizontalAngle reports
	// angles from 0 to 360.
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Expected);
		// The view is reset to level before each case, so each pitch is measured from zero.
		Camera->setTarget(Camera->getPosition() + core::vector3df(0, 0, 10));
		Camera->updateAbsolutePosition();
		Cursor->Relative.set(0.5f, c.CursorY);
		step();
		EXPECT_NEAR(view().X, c.Expected, 0.05f);
	}

	// Without the limit's mode: looking with the button held is not limited.
	fps->setMaxVerticalAngle(10.f);
	fps->setLookOnlyWhenMouseDown(true);
	Camera->setTarget(Camera->getPosition() + core::vector3df(0, 0, 10));
	Camera->updateAbsolutePosition();
	Cursor->Relative.set(0.5f, 0.5f);
	// The press is consumed because in this mode it starts a look.
	EXPECT_TRUE(postMouse(EMIE_LMOUSE_PRESSED_DOWN));
	Cursor->Relative.set(0.5f, 0.6f);
	postMouse(EMIE_MOUSE_MOVED);
	step();
	// 0.1 x 300 gives 30 degrees, above the 10-degree limit set just before.
	EXPECT_NEAR(view().X, 30.f, 0.05f);
}

TEST_F(CameraControllerTest, ClicksPassDragsAreConsumedWhenLookingOnlyWithTheButtonDown)
{
	CVornAnimatorCameraFPS* fps = addFPS();
	fps->setLookOnlyWhenMouseDown(true);
	const struct
	{
		const char* Case;
		core::position2df To;
		bool Consumed;
	} cases[] = {{"click", {0.5f, 0.5f}, false}, {"horizontal drag", {0.7f, 0.5f + 1.f / 600.f}, false},
		{"drag", {0.7f, 0.6f}, true}};
	// Each case presses at the centre, moves, then releases. Only the release after the drag with
	// a 0.1 vertical part is consumed; a pure click and a drag with a tiny vertical part pass
	// through.
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Case);
		Cursor->Relative.set(0.5f, 0.5f);
		EXPECT_TRUE(postMouse(EMIE_LMOUSE_PRESSED_DOWN)) << "the press starts a look";
		EXPECT_FALSE(postMouse(EMIE_LMOUSE_PRESSED_DOWN)) << "a second press is not consumed";
		step();
		Cursor->Relative = c.To;
		EXPECT_TRUE(postMouse(EMIE_MOUSE_MOVED));
		step();
		EXPECT_EQ(postMouse(EMIE_LMOUSE_LEFT_UP), c.Consumed);
		// The right button press is not consumed in any case.
		EXPECT_FALSE(postMouse(EMIE_RMOUSE_PRESSED_DOWN));
	}
	fps->setLookOnlyWhenMouseDown(false);
	EXPECT_FALSE(postMouse(EMIE_LMOUSE_PRESSED_DOWN)) << "looking all the time, presses pass";
}

TEST_F(CameraControllerTest, JumpingWorksFromTheFloorAndNotFromTheAir)
{
	// A floor at y = 0 for the camera's collision response.
	scene::IMesh* floor = Manager->getGeometryCreator()->createCubeMesh({1000, 10, 1000});
	scene::IMeshSceneNode* floorNode = Manager->addMeshSceneNode(floor, nullptr, -1, {0, -5, 0});
	floorNode->updateAbsolutePosition();
	scene::ITriangleSelector* world = Manager->createTriangleSelector(floor, floorNode);
	floor->drop();

	const struct
	{
		const char* Case;
		f32 Height;
		bool Jumps;
	} cases[] = {{"on the floor", 15.f, true}, {"in the air", 200.f, false}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Case);
		Camera->removeAnimators();
		// At 15 units the response reports not falling after three frames; at 200 it is still
		// falling, and the jump yields no force.
		Camera->setPosition({0, c.Height, 0});
		Camera->setTarget({0, c.Height, 10});
		addFPS();
		auto* response = new CVornAnimatorCollisionResponse(Manager);
		response->setWorld(world);
		Camera->addAnimator(response);
		response->drop();
		step();
		step();
		step();
		EXPECT_EQ(response->isFalling(), !c.Jumps);
		postKey(KEY_SPACE, true);
		step();
		postKey(KEY_SPACE, false);
		// The controller runs first, so the push starts in the same frame.
		EXPECT_NEAR(response->getJumpForce(), c.Jumps ? 400.f - 16.f : 0.f, 1e-3f);
	}
	world->drop();
}

TEST_F(CameraControllerTest, SpeedsOfZeroStandAndHugeSpeedsNeverLeaveTheCameraAtNoNumber)
{
	scene::IMesh* floor = Manager->getGeometryCreator()->createCubeMesh({1000, 10, 1000});
	scene::IMeshSceneNode* floorNode = Manager->addMeshSceneNode(floor, nullptr, -1, {0, -5, 0});
	floorNode->updateAbsolutePosition();
	scene::ITriangleSelector* world = Manager->createTriangleSelector(floor, floorNode);
	floor->drop();
	Camera->setPosition({0, 15, 0});
	Camera->setTarget({0, 15, 10});
	CVornAnimatorCameraFPS* fps = addFPS();
	fps->setVerticalMovement(false);
	auto* response = new CVornAnimatorCollisionResponse(Manager);
	response->setWorld(world);
	Camera->addAnimator(response);
	response->drop();
	world->drop();
	step();
	step();
	const core::vector3df start = Camera->getPosition();

	// With both speeds at zero, holding W and moving the cursor to (0.9, 0.9) must leave both
	// position and yaw unchanged over ten frames.
	fps->setMoveSpeed(0.f);
	fps->setRotateSpeed(0.f);
	postKey(KEY_KEY_W, true);
	Cursor->Relative.set(0.9f, 0.9f);
	for (int i = 0; i < 10; ++i)
		step();
	EXPECT_NEAR(Camera->getPosition().getDistanceFrom(start), 0.f, 0.05f);
	EXPECT_NEAR(view().Y, 0.f, 1e-3f);

	// 3e38 is close to the largest float. Over five frames at each speed, every coordinate must
	// stay finite.
	for (f32 speed : {1e30f, 3e38f})
	{
		SCOPED_TRACE(speed);
		fps->setMoveSpeed(speed);
		for (int i = 0; i < 5; ++i)
		{
			step();
			const core::vector3df& p = Camera->getPosition();
			EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z));
		}
	}
}

TEST_F(CameraControllerTest, FPSPayloadAttributesAndClone)
{
	CByteBuilder bytes;
	// The payload order matches the attributes read back below: max vertical angle 70, move speed
	// 0.25, rotate speed 100, jump speed 2, a no-vertical-movement byte 1, and
	// look-only-when-mouse-down 1.
	bytes.f32(70).f32(0.25f).f32(100).f32(2).u8(1).s32(1);
	io::IReadFile* file = Device->getFileSystem()->createMemoryReadFile(
		const_cast<u8*>(bytes.bytes().data()), s32(bytes.bytes().size()), "fps", false);
	CVornDeserializer reader(file, Device, nullptr);
	file->drop();
	CVornAnimatorCameraFPS* fps = addFPS();
	// Defaults before reading are 88, 0.1, 300 and 4, all different from the payload, so the read
	// is visible.
	EXPECT_FLOAT_EQ(fps->getMaxVerticalAngle(), 88.f);
	EXPECT_FLOAT_EQ(fps->getMoveSpeed(), 0.1f);
	EXPECT_FLOAT_EQ(fps->getRotateSpeed(), 300.f);
	EXPECT_FLOAT_EQ(fps->getJumpSpeed(), 4.f);
	EXPECT_FALSE(fps->getNoVerticalMovement());
	EXPECT_FALSE(fps->getLookOnlyWhenMouseDown());
	fps->readContent(&reader);
	EXPECT_TRUE(reader.isAtEnd());
	CVornSerializer writer;
	fps->writeContent(&writer);
	EXPECT_EQ(writer.getBuffer(), bytes.bytes());
	EXPECT_TRUE(fps->getNoVerticalMovement());
	EXPECT_TRUE(fps->getLookOnlyWhenMouseDown());

	io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes();
	fps->serializeAttributes(attributes);
	EXPECT_FLOAT_EQ(attributes->getAttributeAsFloat("MaxVerticalAngle"), 70.f);
	EXPECT_FLOAT_EQ(attributes->getAttributeAsFloat("MoveSpeed"), 0.25f);
	EXPECT_FLOAT_EQ(attributes->getAttributeAsFloat("RotateSpeed"), 100.f);
	EXPECT_FLOAT_EQ(attributes->getAttributeAsFloat("JumpSpeed"), 2.f);
	// CanFly is the opposite of the no-vertical-movement flag: it is written as false, and setting
	// it true clears the flag.
	EXPECT_FALSE(attributes->getAttributeAsBool("CanFly"));
	EXPECT_TRUE(attributes->getAttributeAsBool("LookOnlyWhenMouseDown"));
	attributes->setAttribute("CanFly", true);
	fps->deserializeAttributes(attributes);
	attributes->drop();
	EXPECT_FALSE(fps->getNoVerticalMovement());

	SKeyMap map[] = {{EKA_MOVE_FORWARD, KEY_KEY_I}};
	fps->setKeyMap(map, 1);
	// The clone carries the limit, speeds and look flag, and it also carries the custom one-entry
	// key map.
	auto* clone = static_cast<CVornAnimatorCameraFPS*>(fps->createClone(Camera));
	EXPECT_FLOAT_EQ(clone->getMaxVerticalAngle(), 70.f);
	EXPECT_FLOAT_EQ(clone->getMoveSpeed(), 0.25f);
	EXPECT_FLOAT_EQ(clone->getJumpSpeed(), 2.f);
	EXPECT_TRUE(clone->getLookOnlyWhenMouseDown());
	ASSERT_EQ(clone->getKeyEntries().size(), 1u);
	EXPECT_EQ(clone->getKeyEntries()[0].Key, KEY_KEY_I);
	clone->drop();
}

TEST_F(CameraControllerTest, TheModelViewerHoldsItsRadiusActiveOrNotAndKeepsItsTarget)
{
	for (bool active : {true, false})
	{
		SCOPED_TRACE(active);
		// The camera starts 80 units from its target at the origin. Active or not, one frame
		// brings it to the radius of 50 without moving the target.
		auto* camera = new CVornCameraSceneNode(Manager->getRootSceneNode(), Manager, 3, {0, 0, -80}, {0, 0, 0});
		camera->updateAbsolutePosition();
		Manager->setActiveCamera(active ? camera : Camera);
		CVornAnimatorCameraModelViewer* viewer = addViewer(camera);
		viewer->setRadius(50.f);
		step();
		EXPECT_NEAR(camera->getPosition().getDistanceFrom({0, 0, 0}), 50.f, 1e-3f);
		EXPECT_EQ(camera->getTarget(), core::vector3df(0, 0, 0));
		// Zooming is a new radius.
		io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes();
		attributes->addFloat("Radius", 20.f);
		viewer->deserializeAttributes(attributes);
		attributes->drop();
		step();
		// Radius 20 set through attributes puts the camera 20 units out along -z on the next
		// frame.
		EXPECT_NEAR(camera->getPosition().Z, -20.f, 1e-3f);
		camera->remove();
		camera->drop();
	}
}

TEST_F(CameraControllerTest, TheModelViewerOrbitsUnderADragAndRefusesTheVerticalAxis)
{
	Camera->setPosition({0, 0, -50});
	Camera->setTarget({0, 0, 0});
	Camera->updateAbsolutePosition();
	CVornAnimatorCameraModelViewer* viewer = addViewer(Camera);
	viewer->setRadius(50.f);
	step();
	Cursor->Relative.set(0.5f, 0.5f);
	EXPECT_TRUE(postMouse(EMIE_LMOUSE_PRESSED_DOWN));
	Cursor->Relative.set(0.51f, 0.5f);
	postMouse(EMIE_MOUSE_MOVED);
	step();
	// h = 300 x (-0.01 x -640) / 2500 = 0.768, along the side axis u x up,
	// for 16 ms: 12.3 units sideways before the radius is restored.
	const core::vector3df p = Camera->getPosition();
	// The length stays 50 and y stays 0, so the horizontal drag only turns the camera around the
	// vertical axis.
	EXPECT_NEAR(p.getLength(), 50.f, 1e-3f);
	EXPECT_NEAR(p.Y, 0.f, 1e-4f);
	// 0.768 x 16 = 12.3 units sideways at 50 out gives this angle from the -z axis.
	const f32 expectedAngle = std::atan2(0.768f * 16.f, 50.f);
	EXPECT_NEAR(std::atan2(std::fabs(p.X), -p.Z), expectedAngle, 1e-3f);
	EXPECT_FALSE(postMouse(EMIE_LMOUSE_LEFT_UP)) << "a drag along x only is no drag";

	// Near the top a vertical step is refused while the camera stays within a
	// tenth of the radius of the axis through the target.
	Camera->setPosition({0, 49.9f, -3});
	Camera->updateAbsolutePosition();
	step();
	const core::vector3df nearTop = Camera->getPosition();
	Cursor->Relative.set(0.5f, 0.5f);
	postMouse(EMIE_LMOUSE_PRESSED_DOWN);
	Cursor->Relative.set(0.5f, 0.45f);
	postMouse(EMIE_MOUSE_MOVED);
	step();
	EXPECT_NEAR(Camera->getPosition().X, nearTop.X, 1e-3f);
	EXPECT_NEAR(Camera->getPosition().Z, nearTop.Z, 1e-3f);
	EXPECT_NEAR(Camera->getPosition().Y, nearTop.Y, 1e-3f);

	// From the side the same drag takes the camera down: v = 0.05 x -480 x
	// 300 / 2500 = -2.88 a millisecond before the radius is restored.
	Camera->setPosition({0, 0, -50});
	Camera->updateAbsolutePosition();
	step();
	Cursor->Relative.set(0.5f, 0.5f);
	postMouse(EMIE_LMOUSE_PRESSED_DOWN);
	Cursor->Relative.set(0.5f, 0.45f);
	postMouse(EMIE_MOUSE_MOVED);
	step();
	// Moving 2.88 x 16 = 46.08 down from (0, 0, -50) and rescaling to length 50 gives the expected
	// y.
	core::vector3df lowered(0, -2.88f * 16.f, -50);
	EXPECT_NEAR(Camera->getPosition().Y, (lowered.normalize() * 50.f).Y, 1e-2f);
	EXPECT_NEAR(Camera->getPosition().getLength(), 50.f, 1e-3f);
	EXPECT_FALSE(postMouse(EMIE_LMOUSE_LEFT_UP)) << "a drag along y only is no drag";
}

TEST_F(CameraControllerTest, TheModelViewerClonesOnlyItsRotateSpeedAndANonCameraIsLeftAlone)
{
	CVornAnimatorCameraModelViewer* viewer = addViewer(Camera);
	CByteBuilder bytes;
	// Payload: radius 30, rotate speed 120, a byte 1 read back as vertical movement not allowed,
	// then look-only flag 0.
	bytes.f32(30).f32(120).u8(1).s32(0);
	io::IReadFile* file = Device->getFileSystem()->createMemoryReadFile(
		const_cast<u8*>(bytes.bytes().data()), s32(bytes.bytes().size()), "viewer", false);
	CVornDeserializer reader(file, Device, nullptr);
	file->drop();
	viewer->readContent(&reader);
	EXPECT_TRUE(reader.isAtEnd());
	CVornSerializer writer;
	viewer->writeContent(&writer);
	EXPECT_EQ(writer.getBuffer(), bytes.bytes());
	io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes();
	viewer->serializeAttributes(attributes);
	EXPECT_FLOAT_EQ(attributes->getAttributeAsFloat("Radius"), 30.f);
	EXPECT_FALSE(attributes->getAttributeAsBool("VerticalMovementAllowed"));
	EXPECT_FALSE(attributes->getAttributeAsBool("LookOnlyWhenMouseDown"));
	attributes->drop();

	auto* clone = static_cast<CVornAnimatorCameraModelViewer*>(viewer->createClone(Camera));
	EXPECT_FLOAT_EQ(clone->getRotateSpeed(), 120.f);
	// Radius 100, vertical movement allowed and looking only with the button down are starting
	// values. They differ from the source's 30, false and false, so only the rotate speed was
	// copied.
	EXPECT_FLOAT_EQ(clone->getRadius(), 100.f);
	EXPECT_FALSE(clone->getNoVerticalMovement());
	EXPECT_TRUE(clone->getLookOnlyWhenMouseDown());

	scene::ISceneNode* box = Manager->addEmptySceneNode();
	box->setPosition({0, 0, -80});
	// The box is an empty scene node, not a camera. Neither the viewer clone nor a first-person
	// controller with W held for 500 ms moves it.
	box->addAnimator(clone);
	clone->drop();
	auto* fps = new CVornAnimatorCameraFPS(Manager, Cursor);
	box->addAnimator(fps);
	fps->drop();
	postKey(KEY_KEY_W, true);
	step(500);
	EXPECT_EQ(box->getPosition(), core::vector3df(0, 0, -80));
}

} // namespace
