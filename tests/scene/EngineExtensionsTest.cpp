/*
 * Exercises the scene manager extension and its helpers on a fresh scene manager of a null device;
 * SetUp attaches a manual clock to the device timer and then attaches the extension with that
 * clock, and TearDown drops the manager before the clock. Two test doubles, an animator that logs
 * the events it gets and a node that logs its drawing, append to the fixture's shared Log, so the
 * order of dispatch and of drawing is compared as a list. Further tests cover the animator lookup
 * by type, the front-facing collision filter, reference-holding attributes and the clock itself.
 */
#include "platform/CManualClock.h"
#include "scene/CVornAnimatorLookup.h"
#include "scene/CVornAttributes.h"
#include "scene/CVornCollision.h"
#include "scene/CVornSceneManagerExtension.h"
#include "support/CNullDeviceTest.h"

#include <irrlicht.h>

#include <string>
#include <vector>

using namespace irr;
using tandril::CManualClock;
using tandril::CVornAnimatorLookup;
using tandril::CVornAttributes;
using tandril::CVornCollision;
using tandril::CVornSceneManagerExtension;

namespace
{

//! A behaviour that records the events it sees and consumes them on request.
class CRecordingAnimator : public scene::ISceneNodeAnimator
{
public:
	// Log is held by reference, so the vector must outlive the animator; the type lets tests give
	// animators numeric types for the lookup by type.
	CRecordingAnimator(std::vector<std::string>& log, std::string name, bool consume,
		scene::ESCENE_NODE_ANIMATOR_TYPE type = scene::ESNAT_UNKNOWN)
		: Log(log), Name(std::move(name)), Consume(consume), Type(type)
	{
	}
	void animateNode(scene::ISceneNode*, u32) override {}
	scene::ISceneNodeAnimator* createClone(scene::ISceneNode*, scene::ISceneManager*) override { return nullptr; }
	bool isEventReceiverEnabled() const override { return true; }
	// Logs its name on every event and returns Consume, which tells the dispatcher whether to
	// stop.
	bool OnEvent(const SEvent&) override
	{
		Log.push_back(Name);
		return Consume;
	}
	scene::ESCENE_NODE_ANIMATOR_TYPE getType() const override { return Type; }

private:
	std::vector<std::string>& Log;
	std::string Name;
	bool Consume;
	scene::ESCENE_NODE_ANIMATOR_TYPE Type;
};

//! A node that asks for the overlay pass or the solid pass and logs its drawing.
class CLoggingNode : public scene::ISceneNode
{
public:
	CLoggingNode(scene::ISceneNode* parent, scene::ISceneManager* manager, std::vector<std::string>& log,
		std::string name, bool overlay, const core::vector3df& position)
		: ISceneNode(parent, manager, -1, position), Log(log), Name(std::move(name)), Overlay(overlay)
	{
		// The bounding box is a single point at the origin, so culling is switched off to keep it
		// from skipping the node.
		setAutomaticCulling(scene::EAC_OFF);
	}
	// Only a visible node registers, into the extension's overlay list or the regular solid pass;
	// the base call then registers its children.
	void OnRegisterSceneNode() override
	{
		if (IsVisible)
		{
			if (Overlay)
				CVornSceneManagerExtension::get(SceneManager)->registerNodeForOverlay(this);
			else
				SceneManager->registerNodeForRendering(this, scene::ESNRP_SOLID);
		}
		ISceneNode::OnRegisterSceneNode();
	}
	void render() override { Log.push_back(Name); }
	const core::aabbox3df& getBoundingBox() const override { return Box; }

private:
	std::vector<std::string>& Log;
	std::string Name;
	bool Overlay;
	core::aabbox3df Box{core::vector3df(0, 0, 0)};
};

SEvent keyEvent()
{
	SEvent event{};
	event.EventType = EET_KEY_INPUT_EVENT;
	event.KeyInput.Key = KEY_KEY_A;
	event.KeyInput.PressedDown = true;
	return event;
}

class EngineExtensionsTest : public tandril::test::CNullDeviceTest
{
protected:
	void SetUp() override
	{
		CNullDeviceTest::SetUp();
		// A separate scene manager, so the device's own manager has no extension, which the first
		// test checks.
		Manager = Device->getSceneManager()->createNewSceneManager(false);
		Clock = new CManualClock(0, 0);
		// After this the device timer reads its time from the clock, as the last test shows.
		Clock->attachTimer(Device->getTimer());
		Extension = CVornSceneManagerExtension::attach(Manager, Clock);
	}
	void TearDown() override
	{
		if (Manager)
			Manager->drop();
		Clock->drop();
		CNullDeviceTest::TearDown();
	}

	scene::ISceneManager* Manager = nullptr;
	CManualClock* Clock = nullptr;
	CVornSceneManagerExtension* Extension = nullptr;
	std::vector<std::string> Log;
};

// attach on a manager that already has an extension returns that extension rather than a second
// one.
TEST_F(EngineExtensionsTest, AttachIsIdempotentAndTheBackgroundStartsAtZero)
{
	ASSERT_NE(Extension, nullptr);
	EXPECT_EQ(CVornSceneManagerExtension::attach(Manager, Clock), Extension);
	EXPECT_EQ(CVornSceneManagerExtension::get(Manager), Extension);
	EXPECT_EQ(CVornSceneManagerExtension::get(Device->getSceneManager()), nullptr);
	EXPECT_EQ(Extension->getBackgroundColor().color, 0u);
	Extension->setBackgroundColor(video::SColor(0xFF0000FF));
	EXPECT_EQ(Extension->getBackgroundColor().color, 0xFF0000FFu);
}

// The extension keeps one reference per registered animator (2 is the test's plus its own), and a
// second registration adds neither an entry nor a reference.
TEST_F(EngineExtensionsTest, RegisteringTwiceKeepsOneEntryAndOneReference)
{
	auto* behaviour = new CRecordingAnimator(Log, "a", false);
	Extension->registerEventReceivingAnimator(behaviour);
	Extension->registerEventReceivingAnimator(behaviour);
	EXPECT_EQ(Extension->getEventReceivingAnimatorCount(), 1u);
	EXPECT_EQ(behaviour->getReferenceCount(), 2);
	Extension->unregisterEventReceivingAnimator(behaviour);
	EXPECT_EQ(Extension->getEventReceivingAnimatorCount(), 0u);
	EXPECT_EQ(behaviour->getReferenceCount(), 1);
	behaviour->drop();
}

// Dropping the manager must release the extension's references to the animator and to the clock,
// leaving the test's single reference on each.
TEST_F(EngineExtensionsTest, DestroyingTheSceneManagerReleasesItsReceiversAndItsExtension)
{
	auto* behaviour = new CRecordingAnimator(Log, "a", false);
	Extension->registerEventReceivingAnimator(behaviour);
	Manager->drop();
	Manager = nullptr;
	EXPECT_EQ(behaviour->getReferenceCount(), 1);
	EXPECT_EQ(Clock->getReferenceCount(), 1);
	behaviour->drop();
}

TEST_F(EngineExtensionsTest, EventsGoToTheCameraFirstThenToReceiversInOrderUntilOneConsumes)
{
	struct SCase
	{
		bool CameraConsumes;
		bool FirstConsumes;
		std::vector<std::string> Expected;
		bool Consumed;
	};
	// Traced: if the camera's animator consumes, the registered receivers never see the event; if
	// only the first consumes, the second is skipped; if none does, all three log and the event is
	// reported as not consumed.
	const SCase cases[] = {
		{true, false, {"camera"}, true},
		{false, true, {"camera", "first"}, true},
		{false, false, {"camera", "first", "second"}, false},
	};
	for (const SCase& c : cases)
	{
		// Clearing removes the previous case's camera and its animator, so no earlier camera logs
		// into this case.
		Manager->clear();
		Log.clear();
		scene::ICameraSceneNode* camera = Manager->addCameraSceneNode();
		auto* onCamera = new CRecordingAnimator(Log, "camera", c.CameraConsumes);
		camera->addAnimator(onCamera);
		onCamera->drop();
		auto* first = new CRecordingAnimator(Log, "first", c.FirstConsumes);
		auto* second = new CRecordingAnimator(Log, "second", false);
		Extension->registerEventReceivingAnimator(first);
		Extension->registerEventReceivingAnimator(second);
		EXPECT_EQ(Extension->postEventFromUser(keyEvent()), c.Consumed);
		EXPECT_EQ(Log, c.Expected);
		Extension->unregisterEventReceivingAnimator(first);
		Extension->unregisterEventReceivingAnimator(second);
		first->drop();
		second->drop();
	}
}

TEST_F(EngineExtensionsTest, TheSceneStartTimeIsTheVirtualTimeOfTheFirstDraw)
{
	// setTimes takes virtual then real time, as the clock test below shows; the scene start time
	// is taken from the first, 1234.
	Clock->setTimes(1234, 99);
	EXPECT_EQ(Extension->getSceneStartTime(), 0u);
	Extension->drawAll();
	EXPECT_EQ(Extension->getSceneStartTime(), 1234u);
	Clock->advance(500);
	Extension->drawAll();
	EXPECT_EQ(Extension->getSceneStartTime(), 1234u);
}

TEST_F(EngineExtensionsTest, OverlayNodesDrawAfterEveryOtherPassInRegistrationOrder)
{
	// The camera at the origin looks along +z, so the nodes at z 5, 50 and 90 all lie in front of
	// it.
	Manager->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
	// The far overlay node is added first: the distance to the camera must not matter.
	for (const char* name : {"far overlay", "near overlay"})
	{
		const bool far = std::string(name) == "far overlay";
		auto* node = new CLoggingNode(Manager->getRootSceneNode(), Manager, Log, name, true,
			core::vector3df(0, 0, far ? 90.f : 5.f));
		node->drop();
	}
	auto* solid = new CLoggingNode(Manager->getRootSceneNode(), Manager, Log, "solid", false, core::vector3df(0, 0, 50));
	solid->drop();
	Extension->drawAll();
	EXPECT_EQ(Log, (std::vector<std::string>{"solid", "far overlay", "near overlay"}));
	Log.clear();
	Extension->drawAll();
	// Overlay nodes register again each frame, so three entries mean the list was emptied after
	// the previous draw rather than kept and drawn twice.
	EXPECT_EQ(Log.size(), 3u) << "each frame draws its overlay nodes once";
}

TEST_F(EngineExtensionsTest, GetAnimatorOfTypeFindsTheFirstInListOrder)
{
	scene::ISceneNode* node = Manager->addEmptySceneNode();
	auto* a = new CRecordingAnimator(Log, "a", false, scene::ESCENE_NODE_ANIMATOR_TYPE(107));
	auto* b = new CRecordingAnimator(Log, "b", false, scene::ESCENE_NODE_ANIMATOR_TYPE(103));
	auto* c = new CRecordingAnimator(Log, "c", false, scene::ESCENE_NODE_ANIMATOR_TYPE(103));
	for (auto* animator : {a, b, c})
	{
		node->addAnimator(animator);
		animator->drop();
	}
	// Two animators have type 103, and the earlier one in the node's list, b, is returned.
	EXPECT_EQ(CVornAnimatorLookup::getAnimatorOfType(node, 103), b);
	EXPECT_EQ(CVornAnimatorLookup::getAnimatorOfType(node, 107), a);
	EXPECT_EQ(CVornAnimatorLookup::getAnimatorOfType(node, 113), nullptr);
	EXPECT_EQ(CVornAnimatorLookup::getAnimatorOfType(nullptr, 103), nullptr);
}

TEST_F(EngineExtensionsTest, TheFrontFacingFilterLetsARayThroughTheBackOfAWall)
{
	// One wall in the plane z = 10 whose front (clockwise seen from -z, Irrlicht's
	// winding) faces the origin.
	scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
	const video::SColor white(0xFFFFFFFF);
	buffer->Vertices.push_back(video::S3DVertex(-10, -10, 10, 0, 0, -1, white, 0, 1));
	buffer->Vertices.push_back(video::S3DVertex(-10, 10, 10, 0, 0, -1, white, 0, 0));
	buffer->Vertices.push_back(video::S3DVertex(10, 10, 10, 0, 0, -1, white, 1, 0));
	for (u16 index : {0, 1, 2})
		buffer->Indices.push_back(index);
	scene::SMesh* mesh = new scene::SMesh();
	mesh->addMeshBuffer(buffer);
	buffer->drop();
	scene::IMeshSceneNode* node = Manager->addMeshSceneNode(mesh);
	// The selector is created with the node, so a hit can report which node it belongs to.
	scene::ITriangleSelector* selector = Manager->createTriangleSelector(mesh, node);
	mesh->drop();
	node->updateAbsolutePosition();

	const core::triangle3df wall(
		core::vector3df(-10, -10, 10), core::vector3df(-10, 10, 10), core::vector3df(10, 10, 10));
	ASSERT_LT(wall.getNormal().dotProduct(core::vector3df(0, 0, 1)), 0.f) << "fixture: the wall faces the origin";

	struct SCase
	{
		core::line3df Ray;
		bool FrontFacingOnly;
		bool Hit;
	};
	// Every ray runs along x = -5, y = 3, so a hit lands at (-5, 3, 10); the last ray stops at z =
	// 5, short of the wall.
	const SCase cases[] = {
		{core::line3df(-5, 3, 0, -5, 3, 20), true, true},   // from the front
		{core::line3df(-5, 3, 20, -5, 3, 0), true, false},  // from behind, filtered
		{core::line3df(-5, 3, 20, -5, 3, 0), false, true},  // from behind, unfiltered
		{core::line3df(-5, 3, 0, -5, 3, 5), true, false},   // ends before the wall
	};
	for (const SCase& c : cases)
	{
		// Seeded with a value the wall cannot produce, to show that a miss leaves the output point
		// untouched.
		core::vector3df point(7, 7, 7);
		core::triangle3df triangle;
		scene::ISceneNode* hitNode = nullptr;
		EXPECT_EQ(CVornCollision::getCollisionPoint(c.Ray, selector, point, triangle, c.FrontFacingOnly, &hitNode), c.Hit);
		if (c.Hit)
		{
			EXPECT_TRUE(point.equals(core::vector3df(-5, 3, 10))) << point.X << " " << point.Y << " " << point.Z;
			EXPECT_EQ(hitNode, node);
		}
		else
			EXPECT_TRUE(point.equals(core::vector3df(7, 7, 7)));
	}
	selector->drop();
}

TEST_F(EngineExtensionsTest, RefCountedUserPointerAttributesHoldAReferenceUntilReplaced)
{
	io::IAttributes* inner = Device->getFileSystem()->createEmptyAttributes();
	auto* attributes = new CVornAttributes(inner);
	inner->drop();
	auto* object = new CRecordingAnimator(Log, "list", false);

	attributes->addRefCountedUserPointer("Actions", object);
	// Adding takes one reference, so the count goes from the test's 1 to 2.
	EXPECT_EQ(object->getReferenceCount(), 2);
	EXPECT_EQ(attributes->getAttributeAsRefCountedUserPointer("Actions"), object);
	EXPECT_EQ(attributes->getAttributeTypeId("Actions"), CVornAttributes::RefCountedUserPointerTypeId);
	EXPECT_EQ(attributes->getAttributeCount(), 1u);

	attributes->setRefCountedUserPointer("Actions", object);
	EXPECT_EQ(object->getReferenceCount(), 2) << "replacing with the same object keeps one reference";

	// Storing a value of another kind under the same name releases the held object.
	attributes->setAttribute("Actions", true);
	EXPECT_EQ(object->getReferenceCount(), 1) << "replaced by another kind";
	EXPECT_EQ(attributes->getAttributeAsRefCountedUserPointer("Actions"), nullptr);
	EXPECT_EQ(attributes->getAttributeAsUserPointer("Actions"), nullptr) << "no dangling pointer is left behind";

	// A plain user pointer takes no reference, so the count stays at 1.
	attributes->addUserPointer("Plain", object);
	EXPECT_EQ(attributes->getAttributeAsRefCountedUserPointer("Plain"), nullptr) << "a plain pointer is another kind";
	EXPECT_EQ(object->getReferenceCount(), 1);

	attributes->setRefCountedUserPointer("Held", object);
	// Clearing the attributes and, further down, dropping them release any reference they still
	// hold.
	attributes->clear();
	EXPECT_EQ(object->getReferenceCount(), 1);

	attributes->setRefCountedUserPointer("Held", object);
	attributes->drop();
	EXPECT_EQ(object->getReferenceCount(), 1);
	object->drop();
}

TEST_F(EngineExtensionsTest, TheManualClockDrivesTheDeviceTimerAndSleepsWithoutWaiting)
{
	// Virtual time 5000, real time 700: the device timer reports the virtual one.
	Clock->setTimes(5000, 700);
	EXPECT_EQ(Device->getTimer()->getTime(), 5000u);
	Device->run();
	EXPECT_EQ(Device->getTimer()->getTime(), 5000u) << "the device's own tick must not move a driven clock";
	// Sleeping advances virtual and real time by 100 each and records the time slept.
	Clock->sleep(100);
	EXPECT_EQ(Clock->getVirtualTime(), 5100u);
	EXPECT_EQ(Clock->getRealTime(), 800u);
	EXPECT_EQ(Clock->getTimeSlept(), 100u);
	EXPECT_EQ(Device->getTimer()->getTime(), 5100u);
}

} // namespace
