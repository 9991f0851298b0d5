/*
 * Runs parts of CPlayer's main loop against an in-memory three-scene document on the null renderer
 * with a manual clock. It covers how a scene is set up when first shown (generated camera,
 * collision world, cursor), how scene and camera switches are rejected or deferred, how inactive
 * frames sleep, where events go, and what the player releases. CFakeBehaviour stands in for
 * behaviours: it reports any animator type number and records collision-world calls. Some tests
 * hand extra scenes straight to activateScene and delete the player before dropping them.
 */
#include "document/CVornDocument.h"
#include "nodes/CVornCameraSceneNode.h"
#include "platform/CManualClock.h"
#include "player/CPlayer.h"
#include "document/CVorn3DScene.h"
#include "scene/CVornSceneManagerExtension.h"
#include "scene/IVornCollisionWorldUser.h"
#include "scene/IVornMouseLookController.h"
#include "support/CMemoryPresentation.h"
#include "support/CTemporaryDirectory.h"
#include "support/CVornFixtures.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <string>
#include <vector>

using namespace irr;
using tandril::CManualClock;
using tandril::CPlayer;
using tandril::CVorn3DScene;
using tandril::CVornCameraSceneNode;
using tandril::CVornSceneManagerExtension;
using tandril::SPlayerEnvironment;
using tandril::test::CMemoryPresentation;
using tandril::test::CTemporaryDirectory;
using F = tandril::test::CVornFixtures;
using Bytes = F::Bytes;

namespace
{

//! A behaviour standing in for the kinds the player treats specially.
class CFakeBehaviour : public scene::ISceneNodeAnimator,
					   public tandril::IVornCollisionWorldUser,
					   public tandril::IVornMouseLookController
{
public:
	CFakeBehaviour(s32 type, bool lookOnlyWhenMouseDown = false)
		: Type(type), LookOnlyWhenMouseDown(lookOnlyWhenMouseDown)
	{
	}
	void animateNode(scene::ISceneNode*, u32) override {}
	scene::ISceneNodeAnimator* createClone(scene::ISceneNode*, scene::ISceneManager*) override { return nullptr; }
	// The raw number is cast to the enum, so the tests can pose as behaviour types the enum does
	// not name.
	scene::ESCENE_NODE_ANIMATOR_TYPE getType() const override { return scene::ESCENE_NODE_ANIMATOR_TYPE(Type); }
	// Calls counts deliveries, so the test can tell one delivery from several and from none.
	void setCollisionWorld(scene::ITriangleSelector* world) override
	{
		World = world;
		++Calls;
	}
	bool getLookOnlyWhenMouseDown() const override { return LookOnlyWhenMouseDown; }

	s32 Type;
	bool LookOnlyWhenMouseDown;
	scene::ITriangleSelector* World = nullptr;
	int Calls = 0;
};

class MainLoopTest : public ::testing::Test
{
protected:
	// Player may already be null when a test deleted it itself; the fixture's clock reference is
	// dropped last.
	void TearDown() override
	{
		delete Player;
		Clock->drop();
	}

	//! A published program on the null renderer carrying the document.
	void start(const Bytes& document, bool debug = false, const char* scriptPath = nullptr)
	{
		const CMemoryPresentation presentation(document);
		SPlayerEnvironment environment;
		environment.Clock = Clock;
		// The fourth argument overrides the document's global script with a file's contents when
		// the file is not empty.
		Player = new CPlayer(presentation.get(), debug, true, scriptPath, environment);
		ASSERT_NE(Player->getDevice(), nullptr);
	}

	//! Blue (no camera), Pano (panorama, no camera), Cams (an active and an inactive camera).
	static Bytes threeScenes()
	{
		const Bytes cameras = F::join({
			F::node("fcam", 1, "other", {0, 0, -9}, {}, {1, 1, 1}, true, 0, F::cameraPayload({0, 0, 0}, false)),
			F::node("fcam", 2, "start", {0, 0, -5}, {}, {1, 1, 1}, true, 0, F::cameraPayload({0, 0, 10}, true)),
		});
		// Blue's two vectors are where its generated camera is placed and what it aims at, as the
		// first test checks. Pano and Blue have no camera of their own.
		return F::document(0, F::settings("Loop"),
			{F::scene3D("Blue", 0xFF0000FF, {1, 2, 3}, {4, 5, 6}, F::root({})),
				F::panorama("Pano", 0xFF00FF00, "", F::root({})), F::scene3D("Cams", 0xFFFF0000, {}, {}, F::root(cameras))});
	}

	scene::ISceneManager* sceneManagerOf(const char* name) const
	{
		for (s32 i = 0; i < Player->getDocument()->getSceneCount(); ++i)
			if (Player->getDocument()->getScene(i)->getName() == name)
				return Player->getDocument()->getScene(i)->getSceneManager();
		return nullptr;
	}

	bool cursorVisible() const { return Player->getDevice()->getCursorControl()->isVisible(); }

	// Returns the first first-person animator on the camera, or null, which tells generated
	// first-person cameras apart from others.
	static scene::ISceneNodeAnimatorCameraFPS* fpsAnimator(scene::ICameraSceneNode* camera)
	{
		for (scene::ISceneNodeAnimator* animator : camera->getAnimators())
			if (animator->getType() == scene::ESNAT_CAMERA_FPS)
				return static_cast<scene::ISceneNodeAnimatorCameraFPS*>(animator);
		return nullptr;
	}

	CTemporaryDirectory Directory;
	CManualClock* Clock = new CManualClock(1000, 5000);
	CPlayer* Player = nullptr;
};

TEST_F(MainLoopTest, AStartSceneWithoutCameraGetsAFirstPersonCameraAtItsDefaultPlace)
{
	start(threeScenes());
	scene::ISceneManager* blue = sceneManagerOf("Blue");
	ASSERT_EQ(Player->getCurrentSceneManager(), blue);
	scene::ICameraSceneNode* camera = blue->getActiveCamera();
	ASSERT_NE(camera, nullptr);
	// A scene with no camera gets one at the scene's stored default position and target, with move
	// speed 0.5, and the cursor is hidden.
	EXPECT_EQ(camera->getPosition(), core::vector3df(1, 2, 3));
	EXPECT_EQ(camera->getTarget(), core::vector3df(4, 5, 6));
	ASSERT_NE(fpsAnimator(camera), nullptr);
	EXPECT_FLOAT_EQ(fpsAnimator(camera)->getMoveSpeed(), 0.5f);
	EXPECT_FALSE(cursorVisible());
	// Only the scene actually shown is initialised at start; the others wait until switched to.
	EXPECT_EQ(Player->getInitializedSceneCount(), 1u);
	EXPECT_NE(Player->getCurrentCollisionWorld(), nullptr);
}

TEST_F(MainLoopTest, APanoramaWithoutCameraGetsOneThatOnlyLooksAround)
{
	start(threeScenes());
	Player->switchToScene("Pano");
	scene::ICameraSceneNode* camera = sceneManagerOf("Pano")->getActiveCamera();
	ASSERT_NE(camera, nullptr);
	ASSERT_NE(fpsAnimator(camera), nullptr);
	// A panorama's generated camera has move speed 0, so it can turn but not move, and it sits at
	// the origin.
	EXPECT_FLOAT_EQ(fpsAnimator(camera)->getMoveSpeed(), 0.f);
	EXPECT_EQ(camera->getPosition(), core::vector3df(0, 0, 0));
}

TEST_F(MainLoopTest, ASceneShownAgainKeepsItsCameraAndItsWorld)
{
	start(threeScenes());
	scene::ISceneManager* blue = sceneManagerOf("Blue");
	scene::ICameraSceneNode* camera = blue->getActiveCamera();
	scene::ITriangleSelector* world = Player->getCurrentCollisionWorld();
	const u32 nodes = blue->getRootSceneNode()->getChildren().size();
	// The cursor is shown on purpose, so the return to Blue must hide it again.
	Player->getDevice()->getCursorControl()->setVisible(true);

	Player->switchToScene("Cams");
	// Each scene has its own collision world.
	EXPECT_NE(Player->getCurrentCollisionWorld(), world);
	Player->switchToScene("Blue");
	EXPECT_EQ(blue->getActiveCamera(), camera);
	EXPECT_EQ(Player->getCurrentCollisionWorld(), world);
	// The returning scene reuses its camera and world and gains no second camera node. Only Blue
	// and Cams have been initialised, so the count is 2.
	EXPECT_EQ(blue->getRootSceneNode()->getChildren().size(), nodes) << "no second camera";
	EXPECT_EQ(Player->getInitializedSceneCount(), 2u);
	EXPECT_FALSE(cursorVisible()) << "the cursor rule holds for the kept first-person camera";
}

TEST_F(MainLoopTest, TheStartCameraOfASceneBecomesActiveAndShowsTheCursor)
{
	start(threeScenes());
	Player->switchToScene("Cams");
	scene::ICameraSceneNode* camera = sceneManagerOf("Cams")->getActiveCamera();
	ASSERT_NE(camera, nullptr);
	EXPECT_EQ(std::string(camera->getName()), "start");
	// The active document camera binds target and rotation, and since it is not first-person the
	// cursor stays visible.
	EXPECT_TRUE(camera->getTargetAndRotationBinding());
	EXPECT_TRUE(cursorVisible());
}

TEST_F(MainLoopTest, SwitchingByNameIsCaseSensitiveAndReportsUnknownNames)
{
	start(threeScenes(), true);
	scene::ISceneManager* blue = sceneManagerOf("Blue");
	// Lowercase "cams" does not match "Cams", so Blue stays current and a line is logged. The
	// console exists because debug is on.
	Player->switchToScene("cams");
	EXPECT_EQ(Player->getCurrentSceneManager(), blue);
	ASSERT_NE(Player->getDebugConsole(), nullptr);
	const u32 last = Player->getDebugConsole()->getItemCount() - 1;
	EXPECT_EQ(core::stringw(Player->getDebugConsole()->getListItem(last)), core::stringw(L"The scene does not exist: cams"));
	Player->switchToScene(nullptr);
	EXPECT_EQ(Player->getCurrentSceneManager(), blue);
}

TEST_F(MainLoopTest, ACameraOfAnotherSceneWaitsUntilItsSceneIsShown)
{
	start(threeScenes());
	scene::ISceneManager* cams = sceneManagerOf("Cams");
	auto* other = static_cast<scene::ICameraSceneNode*>(cams->getSceneNodeFromName("other"));
	ASSERT_NE(other, nullptr);
	scene::ICameraSceneNode* blueCamera = sceneManagerOf("Blue")->getActiveCamera();

	Player->setActiveCamera(other);
	Player->setActiveCamera(nullptr);
	// The request is kept even though the camera's scene is not shown, and null does not clear it.
	EXPECT_EQ(Player->getPendingActiveCamera(), other) << "null leaves the request in place";
	Player->drawFrame();
	EXPECT_EQ(Player->getPendingActiveCamera(), other);
	EXPECT_EQ(sceneManagerOf("Blue")->getActiveCamera(), blueCamera);

	Player->switchToScene("Cams");
	// The switch alone applies the scene's start camera. The pending request is applied only at
	// the next frame, and then cleared.
	EXPECT_EQ(std::string(cams->getActiveCamera()->getName()), "start");
	Player->drawFrame();
	EXPECT_EQ(cams->getActiveCamera(), other);
	EXPECT_EQ(Player->getPendingActiveCamera(), nullptr);
}

TEST_F(MainLoopTest, AnInactiveWindowDrawsNothingAndWakesEvery100Milliseconds)
{
	start(threeScenes());
	// The null renderer has no window, so the window never becomes active.
	ASSERT_FALSE(Player->getDevice()->isWindowActive());
	CVornSceneManagerExtension* blue = CVornSceneManagerExtension::get(sceneManagerOf("Blue"));
	ASSERT_NE(blue, nullptr);
	// Each frame with the window inactive sleeps 100 ms instead of drawing: three frames give 300
	// ms.
	for (int frame = 0; frame < 3; ++frame)
		EXPECT_TRUE(Player->runFrame());
	EXPECT_EQ(Clock->getTimeSlept(), 300u);
	EXPECT_EQ(blue->getSceneStartTime(), 0u) << "nothing was drawn";

	Player->drawFrame();
	// 1300 is the 1000 passed to the clock plus the 300 ms slept, so the scene's start time is
	// taken at its first drawn frame.
	EXPECT_EQ(blue->getSceneStartTime(), 1300u) << "the scene starts at the clock's time of its first frame";
	Player->getDevice()->closeDevice();
	// runFrame returns false once the device is closed.
	EXPECT_FALSE(Player->runFrame());
}

TEST_F(MainLoopTest, TheCollisionWorldGoesToCollisionClickAndGameAIBehavioursOnly)
{
	start(threeScenes());
	scene::ISceneManager* manager = Player->getDevice()->getSceneManager()->createNewSceneManager(false);
	auto* scene = new CVorn3DScene(manager);
	scene::ISceneNode* parent = manager->addEmptySceneNode();
	scene::ISceneNode* child = manager->addEmptySceneNode(parent);
	std::vector<CFakeBehaviour*> behaviours;
	// Type 107 sits on the parent and the rest on its child. Types 103 and 113 reaching the child
	// shows that the search covers descendants, while types 110 and 100 receive nothing.
	for (s32 type : {103, 107, 110, 113, 100})
	{
		behaviours.push_back(new CFakeBehaviour(type));
		(type == 107 ? parent : child)->addAnimator(behaviours.back());
	}
	Player->activateScene(scene);
	for (CFakeBehaviour* behaviour : behaviours)
	{
		const bool receives = behaviour->Type == 103 || behaviour->Type == 107 || behaviour->Type == 113;
		EXPECT_EQ(behaviour->Calls, receives ? 1 : 0) << behaviour->Type;
		EXPECT_EQ(behaviour->World, receives ? Player->getCurrentCollisionWorld() : nullptr) << behaviour->Type;
		behaviour->drop();
	}
	// Player is cleared so TearDown does not delete it again. The hand-made scene and its manager
	// are then released by the test.
	delete Player;
	Player = nullptr;
	scene->drop();
	manager->drop();
}

TEST_F(MainLoopTest, TheCursorFollowsTheStartCamerasMouseLookController)
{
	start(threeScenes());
	struct SCase
	{
		s32 Type;
		bool LookOnlyWhenMouseDown;
		bool Visible;
	};
	// Type 104 hides the cursor unless it looks only while the mouse is down; 105 hides it; type
	// 100 is not a controller, so the cursor shows.
	const SCase cases[] = {{104, true, true}, {104, false, false}, {105, false, false}, {100, false, true}};
	// Scenes live as long as the player, as the document's do.
	std::vector<CVorn3DScene*> scenes;
	for (const SCase& c : cases)
	{
		scene::ISceneManager* manager = Player->getDevice()->getSceneManager()->createNewSceneManager(false);
		auto* scene = new CVorn3DScene(manager);
		// Each case uses a fresh scene whose only camera is active and carries the controller, so
		// only that camera's animators decide the cursor.
		auto* camera = new CVornCameraSceneNode(manager->getRootSceneNode(), manager, -1);
		camera->setActive(true);
		auto* controller = new CFakeBehaviour(c.Type, c.LookOnlyWhenMouseDown);
		camera->addAnimator(controller);
		controller->drop();
		camera->drop();
		Player->activateScene(scene);
		EXPECT_EQ(cursorVisible(), c.Visible) << c.Type << " " << c.LookOnlyWhenMouseDown;
		scenes.push_back(scene);
		// The scene keeps its own reference to the manager, so the test's reference can go now.
		manager->drop();
	}
	delete Player;
	Player = nullptr;
	for (CVorn3DScene* scene : scenes)
		scene->drop();
}

TEST_F(MainLoopTest, AScriptFileReplacesTheDocumentsGlobalScript)
{
	const std::string script = Directory.write("extra.nut", std::string("print(\"extra\")"));
	start(F::document(0, F::settings(""), {F::scene3D("A", 0, {}, {}, F::root({}))}, "print(\"own\")"), false,
		script.c_str());
	// A non-empty script file replaces the document's own global script.
	EXPECT_EQ(Player->getDocument()->getGlobalScript(), "print(\"extra\")");
}

TEST_F(MainLoopTest, AnEmptyScriptFileLeavesTheDocumentsScript)
{
	const std::string script = Directory.write("empty.nut", std::string());
	start(F::document(0, F::settings(""), {F::scene3D("A", 0, {}, {}, F::root({}))}, "print(\"own\")"), false,
		script.c_str());
	// An empty script file is ignored and the document's script stays.
	EXPECT_EQ(Player->getDocument()->getGlobalScript(), "print(\"own\")");
}

TEST_F(MainLoopTest, EventsReachTheCurrentScenesCameraThenItsRegisteredBehaviours)
{
	//! Consumes key events and counts them.
	class CKeyCatcher : public CFakeBehaviour
	{
	public:
		CKeyCatcher() : CFakeBehaviour(112) {}
		bool isEventReceiverEnabled() const override { return true; }
		// Counts each key event and always consumes it, since Keys is at least 1 after the
		// increment.
		bool OnEvent(const SEvent& event) override { return event.EventType == EET_KEY_INPUT_EVENT && ++Keys > 0; }
		int Keys = 0;
	};
	start(threeScenes());
	auto* catcher = new CKeyCatcher();
	CVornSceneManagerExtension::get(sceneManagerOf("Cams"))->registerEventReceivingAnimator(catcher);
	SEvent key{};
	key.EventType = EET_KEY_INPUT_EVENT;
	key.KeyInput.Key = KEY_KEY_A;
	key.KeyInput.PressedDown = true;

	// Receivers registered with a scene get events only while that scene is current.
	EXPECT_FALSE(Player->OnEvent(key)) << "the current scene is Blue, whose scene has no receivers";
	Player->switchToScene("Cams");
	EXPECT_TRUE(Player->OnEvent(key));
	EXPECT_EQ(catcher->Keys, 1);
	catcher->drop();
}

TEST_F(MainLoopTest, DestroyingThePlayerReleasesTheScenesAndTheirBehaviours)
{
	start(threeScenes());
	auto* behaviour = new CFakeBehaviour(107);
	CVornSceneManagerExtension::get(sceneManagerOf("Blue"))->registerEventReceivingAnimator(behaviour);
	// Two references: the test's and the scene extension's from registration.
	EXPECT_EQ(behaviour->getReferenceCount(), 2);
	delete Player;
	Player = nullptr;
	// Destroying the player releases the scenes, which drop their registered behaviours. The clock
	// is likewise left with the fixture's reference only.
	EXPECT_EQ(behaviour->getReferenceCount(), 1);
	EXPECT_EQ(Clock->getReferenceCount(), 1) << "nothing keeps the clock";
	behaviour->drop();
}

} // namespace
