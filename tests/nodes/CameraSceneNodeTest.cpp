// Camera node: aspect ratio, properties, drawing step, events, cloning.
#include "nodes/CVornCameraSceneNode.h"
#include "support/CNullDeviceTest.h"

#include <IAttributes.h>
#include <IFileSystem.h>
#include <ISceneManager.h>
#include <ISceneNodeAnimator.h>
#include <IVideoDriver.h>

#include <gtest/gtest.h>

using namespace irr;
using namespace tandril;

namespace
{

class CameraSceneNodeTest : public tandril::test::CNullDeviceTest
{
protected:
	// Adds a camera under the root at (0,0,-10) with id 1 and drops the creation reference at
	// once. The root then holds the only reference, so the returned pointer stays valid until the
	// camera is removed or the scene is cleared.
	CVornCameraSceneNode* createCamera()
	{
		scene::ISceneManager* manager = Device->getSceneManager();
		CVornCameraSceneNode* camera =
			new CVornCameraSceneNode(manager->getRootSceneNode(), manager, 1, core::vector3df(0, 0, -10));
		camera->drop();
		return camera;
	}

	// Returns a new attribute set filled from the camera, which the caller must drop.
	io::IAttributes* properties(CVornCameraSceneNode* camera)
	{
		io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes(Device->getVideoDriver());
		camera->serializeAttributes(attributes);
		return attributes;
	}
};

TEST_F(CameraSceneNodeTest, ConstructionDefaults)
{
	CVornCameraSceneNode* camera = createCamera();
	EXPECT_EQ(camera->getTarget(), core::vector3df(0, 0, 100));
	EXPECT_EQ(camera->getUpVector(), core::vector3df(0, 1, 0));
	// 1.2566371 radians is 72 degrees, the value the FieldOfView_Degrees property reports below.
	EXPECT_FLOAT_EQ(camera->getFOV(), 1.2566371f);
	EXPECT_FLOAT_EQ(camera->getNearValue(), 1.f);
	EXPECT_FLOAT_EQ(camera->getFarValue(), 3000.f);
	// The null device's screen is 800 x 600.
	EXPECT_FLOAT_EQ(camera->getAspectRatio(), 800.f / 600.f);
	EXPECT_FALSE(camera->isActive());
	EXPECT_TRUE(camera->isAutomaticAspect());
	// The box is ±10/3 on every axis, the same box a fresh billboard has.
	EXPECT_EQ(camera->getBoundingBox(), core::aabbox3df(-3.3333333f, -3.3333333f, -3.3333333f, 3.3333333f, 3.3333333f,
													   3.3333333f));
}

TEST_F(CameraSceneNodeTest, AspectRatioProperty)
{
	struct SCase
	{
		const char* Written;
		f32 AspectBefore;
		s32 ReportedBefore;
		bool Automatic;
		f32 AspectAfter;
	};
	// Each row sets an aspect, checks the enumeration index it is reported as, then writes a
	// choice's text back. An aspect of 1.6 is reported as index 0, the automatic choice; 16:9 is
	// reported as 2, 1.0 as 6 and 2.0 as 4. Writing "5:4" in the last row leaves the aspect at 2
	// with automatic off.
	const SCase cases[] = {
		{"16:9", 1.6f, 0, false, 1.7777778f},
		{"4:3", 1.7777778f, 2, false, 1.3333334f},
		{"2.35:1", 1.f, 6, false, 2.35f},
		{"Auto (screen resolution)", 1.6f, 0, true, 800.f / 600.f},
		{"5:4", 2.f, 4, false, 2.f},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Written);
		CVornCameraSceneNode* camera = createCamera();
		camera->setAspectRatio(c.AspectBefore);
		io::IAttributes* attributes = properties(camera);
		EXPECT_EQ(attributes->getAttributeAsInt("AspectRatio"), c.ReportedBefore);
		attributes->setAttribute("AspectRatio", c.Written);
		camera->deserializeAttributes(attributes);
		attributes->drop();
		EXPECT_EQ(camera->isAutomaticAspect(), c.Automatic);
		// The automatic row takes the null device's 800 by 600 screen, an aspect of 1.3333.
		EXPECT_FLOAT_EQ(camera->getAspectRatio(), c.AspectAfter);
		// Removing the camera releases the root's reference, which is the only one left.
		camera->remove();
	}
}

TEST_F(CameraSceneNodeTest, AnAspectMatchingNoChoiceWrittenBackBecomesAutomatic)
{
	CVornCameraSceneNode* camera = createCamera();
	// 1.6 matches none of the choices, so it is reported as the automatic one. Writing that back
	// unchanged turns automatic on, so a custom aspect does not survive this round trip.
	camera->setAspectRatio(1.6f);
	io::IAttributes* attributes = properties(camera);
	EXPECT_STREQ(attributes->getAttributeAsEnumeration("AspectRatio"), "Auto (screen resolution)");
	camera->deserializeAttributes(attributes);
	attributes->drop();
	EXPECT_TRUE(camera->isAutomaticAspect());
	EXPECT_FLOAT_EQ(camera->getAspectRatio(), 800.f / 600.f);
}

TEST_F(CameraSceneNodeTest, FieldOfViewPropertyInDegreesChangesTheProjectionAtOnce)
{
	CVornCameraSceneNode* camera = createCamera();
	io::IAttributes* attributes = properties(camera);
	EXPECT_NEAR(attributes->getAttributeAsFloat("FieldOfView_Degrees"), 72.f, 1e-3f);
	attributes->setAttribute("FieldOfView_Degrees", 90.f);
	attributes->setAttribute("NearPlane", 2.f);
	attributes->setAttribute("FarPlane", 50.f);
	attributes->setAttribute("Active", true);
	attributes->setAttribute("Target", core::vector3df(1, 2, 3));
	// Degrees go in and radians come out, so 90 becomes pi/2, 1.5707964.
	camera->deserializeAttributes(attributes);
	attributes->drop();
	EXPECT_NEAR(camera->getFOV(), 1.5707964f, 1e-6f);
	EXPECT_TRUE(camera->isActive());
	EXPECT_EQ(camera->getTarget(), core::vector3df(1, 2, 3));
	core::matrix4 expected;
	// The projection must already use the new field of view and the new near and far planes with
	// no drawAll in between, while the aspect stays the screen's.
	expected.buildProjectionMatrixPerspectiveFovLH(camera->getFOV(), 800.f / 600.f, 2.f, 50.f);
	EXPECT_TRUE(camera->getProjectionMatrix().equals(expected));
}

// Counts render calls and passes each one on to the camera it extends.
class CCountingCamera : public CVornCameraSceneNode
{
public:
	using CVornCameraSceneNode::CVornCameraSceneNode;
	void render() override
	{
		++Renders;
		CVornCameraSceneNode::render();
	}
	int Renders = 0;
};

TEST_F(CameraSceneNodeTest, BuildsItsViewWhenRegisteringAndDrawsOnlyWhileActive)
{
	scene::ISceneManager* manager = Device->getSceneManager();
	CCountingCamera* camera = new CCountingCamera(manager->getRootSceneNode(), manager, 1, core::vector3df(0, 0, -10),
												  core::vector3df(0, 0, 0));
	scene::ICameraSceneNode* other = manager->addCameraSceneNode();

	// Another camera is active, so drawAll must not render this one. Its view matrix and frustum
	// must still match a look-at from (0,0,-10) to the origin.
	manager->setActiveCamera(other);
	manager->drawAll();
	EXPECT_EQ(camera->Renders, 0);
	core::matrix4 view;
	view.buildCameraLookAtMatrixLH(core::vector3df(0, 0, -10), core::vector3df(0, 0, 0), core::vector3df(0, 1, 0));
	EXPECT_TRUE(camera->getViewMatrix().equals(view));
	EXPECT_NEAR(camera->getViewFrustum()->cameraPosition.Z, -10.f, 1e-6f);

	manager->setActiveCamera(camera);
	manager->drawAll();
	EXPECT_GT(camera->Renders, 0);
	// Drops the creation reference, and the root keeps the camera.
	camera->drop();
}

TEST_F(CameraSceneNodeTest, EachFrameDrawsWithTheViewOfThatFramesPlace)
{
	scene::ISceneManager* manager = Device->getSceneManager();
	CVornCameraSceneNode* camera = createCamera();
	manager->setActiveCamera(camera);
	const struct
	{
		core::vector3df Position, Target;
	} places[] = {{{0, 0, -10}, {0, 0, 0}}, {{4, 2, -6}, {1, 0, 3}}, {{4, 2, -6}, {-2, 1, 0}}, {{-3, 5, 8}, {-2, 1, 0}}};
	// From the second to the third place only the target changes, and from the third to the fourth
	// only the position changes. A view lagging a frame behind either change would fail.
	for (const auto& place : places)
	{
		camera->setPosition(place.Position);
		camera->setTarget(place.Target);
		manager->drawAll();
		core::matrix4 view;
		view.buildCameraLookAtMatrixLH(place.Position, place.Target, core::vector3df(0, 1, 0));
		EXPECT_TRUE(camera->getViewMatrix().equals(view)) << place.Position.X;
		EXPECT_TRUE(camera->getViewFrustum()->cameraPosition.equals(place.Position)) << place.Position.X;
	}
}

// An animator that takes events. It counts each call and returns Consume, so it either passes the
// event on or stops it, and createClone returns no copy.
class CCountingReceiver : public scene::ISceneNodeAnimator
{
public:
	explicit CCountingReceiver(bool consume) : Consume(consume) {}
	void animateNode(scene::ISceneNode*, u32) override {}
	scene::ISceneNodeAnimator* createClone(scene::ISceneNode*, scene::ISceneManager*) override { return 0; }
	bool isEventReceiverEnabled() const override { return true; }
	bool OnEvent(const SEvent&) override
	{
		++Calls;
		return Consume;
	}
	bool Consume;
	int Calls = 0;
};

TEST_F(CameraSceneNodeTest, EventsGoToTheCamerasBehavioursUntilOneConsumesThem)
{
	CVornCameraSceneNode* camera = createCamera();
	CCountingReceiver* passing = new CCountingReceiver(false);
	CCountingReceiver* consuming = new CCountingReceiver(true);
	CCountingReceiver* late = new CCountingReceiver(true);
	camera->addAnimator(passing);
	camera->addAnimator(consuming);
	camera->addAnimator(late);

	SEvent event;
	event.EventType = EET_KEY_INPUT_EVENT;
	// Animators are asked in the order they were added. passing returns false, then consuming
	// returns true and ends the walk, so late is not called and the camera reports the event as
	// taken.
	EXPECT_TRUE(camera->OnEvent(event));
	EXPECT_EQ(passing->Calls, 1);
	EXPECT_EQ(consuming->Calls, 1);
	EXPECT_EQ(late->Calls, 0);

	camera->setInputReceiverEnabled(false);
	// With input off, the camera returns false without asking any animator, so passing's count
	// stays at 1.
	EXPECT_FALSE(camera->OnEvent(event));
	EXPECT_EQ(passing->Calls, 1);

	// Drops the creation references, and the camera keeps the animators it was given.
	passing->drop();
	consuming->drop();
	late->drop();
}

TEST_F(CameraSceneNodeTest, CloneIsNeverTheStartCameraAndFollowsTheScreen)
{
	CVornCameraSceneNode* camera = createCamera();
	camera->setActive(true);
	camera->setAspectRatio(2.f);
	camera->setFOV(0.5f);
	camera->setTarget(core::vector3df(5, 5, 5));
	auto* copy = static_cast<CVornCameraSceneNode*>(camera->clone());
	// The original is active with a fixed 2.0 aspect, yet the clone is inactive and follows the
	// screen again. Its field of view, target and position are copied.
	EXPECT_FALSE(copy->isActive());
	EXPECT_TRUE(copy->isAutomaticAspect());
	EXPECT_FLOAT_EQ(copy->getFOV(), 0.5f);
	EXPECT_EQ(copy->getTarget(), core::vector3df(5, 5, 5));
	EXPECT_EQ(copy->getPosition(), core::vector3df(0, 0, -10));
}

} // namespace
