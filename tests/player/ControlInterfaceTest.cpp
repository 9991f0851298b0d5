/*
 * Drives a CPlayer built from an in-memory two-scene document. It checks what the rest of the
 * program reaches through the services object and the control interface: scene switches, deferred
 * cameras, the variable store, event routing, the sound listener, embedded sounds and action
 * lists. The fixture passes a manual clock and a recording sound engine through
 * SPlayerEnvironment, so each test can read back what the player did. start must run before any
 * helper that touches Player. CEventCounter and CSwitchingAction are probes placed in scenes and
 * action lists to record what reaches them.
 */
#include "actions/CTDActionHandler.h"
#include "actions/CTDActionSetOrChangeAVariable.h"
#include "actions/CTDActionSwitchToScene.h"
#include "document/CVornDocument.h"
#include "platform/CManualClock.h"
#include "player/CPlayer.h"
#include "player/CRecordingSoundEngine.h"
#include "document/CVorn3DScene.h"
#include "scene/CVornSceneManagerExtension.h"
#include "script/ITDVariable.h"
#include "services/CCarveServices.h"
#include "support/CMemoryPresentation.h"
#include "support/CVornFixtures.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <string>
#include <vector>

using namespace irr;
using namespace tandril;
using namespace tandril::test;
using F = CVornFixtures;
using Bytes = F::Bytes;

namespace
{

//! Counts the events it sees; consumes them when asked to.
class CEventCounter : public scene::ISceneNodeAnimator
{
public:
	explicit CEventCounter(bool consume) : Consume(consume) {}
	void animateNode(scene::ISceneNode*, u32) override {}
	scene::ISceneNodeAnimator* createClone(scene::ISceneNode*, scene::ISceneManager*) override { return nullptr; }
	bool isEventReceiverEnabled() const override { return true; }
	// Only key events are recorded, but every event gets the Consume answer, which decides whether
	// the player keeps dispatching it to later receivers.
	bool OnEvent(const SEvent& event) override
	{
		if (event.EventType == EET_KEY_INPUT_EVENT)
			Keys.push_back(event.KeyInput.Key);
		return Consume;
	}
	// Public so a test can change it between events, as
	// EventsTheCameraConsumesNeverReachTheBehaviours does.
	bool Consume;
	std::vector<EKEY_CODE> Keys;
};

//! Switches the scene through the control interface, then records the
//! arguments it ran with.
class CSwitchingAction : public ITDAction
{
public:
	// A null scene makes the action only record its arguments, without switching.
	explicit CSwitchingAction(const char* scene) : Scene(scene) {}
	s32 getType() const override { return 1000; }
	ITDAction* clone() const override { return new CSwitchingAction(Scene); }
	// The arguments are recorded after the switch. An action placed later in a list therefore
	// shows whether the switch changed the node and scene manager that the rest of the list
	// receives.
	void execute(scene::ISceneNode* node, const STDActionContext& context) override
	{
		if (Scene)
			context.Control->switchToScene(Scene);
		Nodes.push_back(node);
		Managers.push_back(context.SceneManager);
	}
	void writeAttributes(io::IAttributes*, scene::ISceneManager*) const override {}
	void readAttributes(io::IAttributes*, scene::ISceneManager*) override {}
	void writeContent(CVornSerializer*) const override {}
	void readContent(CVornDeserializer*) override {}

	const char* Scene;
	std::vector<scene::ISceneNode*> Nodes;
	std::vector<scene::ISceneManager*> Managers;
};

class ControlInterfaceTest : public ::testing::Test
{
protected:
	// Player may be null if a test already deleted it. Clock and Sound each hold the one reference
	// the fixture created, so they are dropped last, after the player has released its own
	// references.
	void TearDown() override
	{
		delete Player;
		Clock->drop();
		Sound->drop();
	}

	//! A published program on the null renderer carrying the document.
	void start(const Bytes& document, bool debug = true)
	{
		// The presentation lives only for this call, so the player must have read what it needs
		// from it inside the constructor. The ASSERT below leaves only this helper, not the
		// calling test.
		const CMemoryPresentation presentation(document);
		SPlayerEnvironment environment;
		environment.Clock = Clock;
		environment.SoundEngine = Sound;
		// The script path is null, so the document's own global script is used.
		Player = new CPlayer(presentation.get(), debug, true, nullptr, environment);
		ASSERT_NE(Player->getDevice(), nullptr);
	}

	//! Blue first (no camera), then Cams with an active and an inactive camera.
	static Bytes twoScenes(const std::vector<Bytes>& embedded = {})
	{
		// "other" is inactive; "start" is active at (1,2,-5), aimed at (1,2,10). The listener test
		// derives its expected look vector (0,0,15) from these two points.
		const Bytes cameras = F::join({
			F::node("fcam", 1, "other", {0, 0, -9}, {}, {1, 1, 1}, true, 0, F::cameraPayload({0, 0, 0}, false)),
			F::node("fcam", 2, "start", {1, 2, -5}, {}, {1, 1, 1}, true, 0, F::cameraPayload({1, 2, 10}, true)),
		});
		// Blue comes first and becomes the scene shown at start, as the tests confirm by comparing
		// getCurrentSceneManager with Blue.
		return F::document(0, F::settings("Control"),
			{F::scene3D("Blue", 0xFF0000FF, {}, {}, F::root({})), F::scene3D("Cams", 0xFFFF0000, {}, {}, F::root(cameras))},
			"", embedded);
	}

	// Linear search by exact name over the document's scenes; returns null when no scene matches.
	scene::ISceneManager* sceneManagerOf(const char* name) const
	{
		for (s32 i = 0; i < Player->getDocument()->getSceneCount(); ++i)
			if (Player->getDocument()->getScene(i)->getName() == name)
				return Player->getDocument()->getScene(i)->getSceneManager();
		return nullptr;
	}

	ITDControlInterface* control() const
	{
		// getServices returns null once no player exists, so control() is then null too.
		carve::CarveServices* services = carve::getServices();
		return services ? services->getControlInterface() : nullptr;
	}

	std::wstring lastConsoleLine() const
	{
		// Needs the debug console, which exists because start defaults debug to true. Returns the
		// newest line, where the player reports unknown scene names and log text.
		gui::IGUIListBox* console = Player->getDebugConsole();
		return console->getListItem(console->getItemCount() - 1);
	}

	static SEvent key(EKEY_CODE code, bool pressed)
	{
		// Zero-initialised so every field not set below has a defined value in the event.
		SEvent event{};
		event.EventType = EET_KEY_INPUT_EVENT;
		event.KeyInput.Key = code;
		event.KeyInput.PressedDown = pressed;
		return event;
	}

	//! A receiver registered with the current scene, and one on its camera.
	void addReceivers(bool cameraConsumes)
	{
		// Uses whichever scene is current at the call. Right after start that is Blue, whose
		// active camera is the first-person one the player generated.
		scene::ISceneManager* manager = Player->getCurrentSceneManager();
		CameraCounter = new CEventCounter(cameraConsumes);
		manager->getActiveCamera()->addAnimator(CameraCounter);
		// Both the camera and the scene extension hold their own references, so the fixture keeps
		// raw pointers without owning them. The pointers stay valid until the player is destroyed.
		CameraCounter->drop();
		SceneCounter = new CEventCounter(false);
		CVornSceneManagerExtension::get(manager)->registerEventReceivingAnimator(SceneCounter);
		SceneCounter->drop();
	}

	// Created afresh for each test when the fixture is constructed. TearDown drops them.
	CManualClock* Clock = new CManualClock(1000, 5000);
	CRecordingSoundEngine* Sound = new CRecordingSoundEngine();
	CPlayer* Player = nullptr;
	CEventCounter* CameraCounter = nullptr;
	CEventCounter* SceneCounter = nullptr;
};

TEST_F(ControlInterfaceTest, ThePlayerIsReachedThroughTheServicesObject)
{
	start(twoScenes());
	ASSERT_NE(carve::getServices(), nullptr);
	EXPECT_EQ(carve::getServices(), Player->getServices());
	EXPECT_EQ(control(), static_cast<ITDControlInterface*>(Player));
	EXPECT_EQ(carve::getServices()->getDocument(), Player->getDocument());
	EXPECT_EQ(carve::getServices()->getDevice(), Player->getDevice());
	EXPECT_EQ(carve::getServices()->getSoundEngine(), Sound);
	EXPECT_EQ(Player->getSoundEngine(), Sound);

	// Deleting the player must unregister the services object, and the remaining checks run with
	// no player alive.
	delete Player;
	Player = nullptr;
	EXPECT_EQ(carve::getServices(), nullptr);
	// Count 1 is the fixture's own reference, which TearDown drops.
	EXPECT_EQ(Sound->getReferenceCount(), 1) << "the player, its document and services released the engine";
}

TEST_F(ControlInterfaceTest, SwitchingScenesByExactNameThroughTheControlInterface)
{
	start(twoScenes());
	scene::ISceneManager* blue = sceneManagerOf("Blue");
	scene::ISceneManager* cams = sceneManagerOf("Cams");
	EXPECT_EQ(Player->getCurrentSceneManager(), blue);
	// Names must match exactly: "CAMS" leaves Blue current and a line is logged to the debug
	// console.
	control()->switchToScene("CAMS");
	EXPECT_EQ(Player->getCurrentSceneManager(), blue);
	EXPECT_EQ(lastConsoleLine(), L"The scene does not exist: CAMS");
	control()->switchToScene("Cams");
	EXPECT_EQ(Player->getCurrentSceneManager(), cams);
	// A null name is ignored and the current scene stays.
	control()->switchToScene(nullptr);
	EXPECT_EQ(Player->getCurrentSceneManager(), cams);
}

TEST_F(ControlInterfaceTest, TheSceneSwitchOffersTheDocumentsScenesWhileAPlayerRuns)
{
	CTDActionSwitchToScene action;
	action.SceneName = "Cams";
	io::IAttributes* alone = nullptr;
	{
		IrrlichtDevice* device = createDevice(video::EDT_NULL);
		alone = device->getFileSystem()->createEmptyAttributes();
		device->drop();
	}
	// With no player running and a null scene manager, the action cannot list scenes, so it writes
	// the name as a plain string.
	action.writeAttributes(alone, nullptr);
	EXPECT_EQ(alone->getAttributeType("Scene"), io::EAT_STRING) << "no document is known without a player";
	alone->drop();

	start(twoScenes());
	EXPECT_EQ(Player->getSceneNames().size(), 2u);
	io::IAttributes* attributes = Player->getDevice()->getFileSystem()->createEmptyAttributes();
	action.writeAttributes(attributes, nullptr);
	// With a player, the attribute becomes an enumeration whose literals are the document's scene
	// names in document order, with the current SceneName selected.
	ASSERT_EQ(attributes->getAttributeType("Scene"), io::EAT_ENUM);
	core::array<core::stringc> literals;
	attributes->getAttributeEnumerationLiteralsOfEnumeration("Scene", literals);
	ASSERT_EQ(literals.size(), 2u);
	EXPECT_EQ(literals[0], "Blue");
	EXPECT_EQ(literals[1], "Cams");
	EXPECT_EQ(attributes->getAttributeAsString("Scene"), "Cams");

	attributes->setAttribute("Scene", "Blue");
	// readAttributes takes the chosen literal back into SceneName.
	action.readAttributes(attributes, nullptr);
	EXPECT_EQ(action.SceneName, "Blue");
	attributes->drop();
}

TEST_F(ControlInterfaceTest, ACameraAskedForThroughTheControlInterfaceWaitsForItsScene)
{
	start(twoScenes());
	scene::ISceneManager* cams = sceneManagerOf("Cams");
	auto* other = static_cast<scene::ICameraSceneNode*>(cams->getSceneNodeFromName("other"));
	ASSERT_NE(other, nullptr);
	control()->setActiveCamera(other);
	// A null camera leaves the earlier request in place instead of cancelling it.
	control()->setActiveCamera(nullptr);
	// "other" belongs to Cams while Blue is shown, so a frame must keep the request pending rather
	// than apply it.
	Player->drawFrame();
	EXPECT_EQ(Player->getPendingActiveCamera(), other);
	control()->switchToScene("Cams");
	Player->drawFrame();
	EXPECT_EQ(cams->getActiveCamera(), other);
}

TEST_F(ControlInterfaceTest, VariablesAreFoundIgnoringAsciiCaseAndCreatedOnce)
{
	start(twoScenes());
	ITDControlInterface* store = control();
	// A lookup without create neither returns nor creates anything; a null name yields null even
	// with create set. The count stays 0.
	EXPECT_EQ(store->getVariable("Score", false), nullptr);
	EXPECT_EQ(store->getVariable(nullptr, true), nullptr);
	EXPECT_EQ(Player->getVariableCount(), 0u);

	// A created variable starts as the integer 0.
	ITDVariable* score = store->getVariable("Score", true);
	ASSERT_NE(score, nullptr);
	EXPECT_TRUE(score->isInt());
	EXPECT_EQ(score->getValueAsInt(), 0);
	EXPECT_EQ(store->getVariable("Score", true), score);
	EXPECT_EQ(store->getVariable("score", false), score);
	EXPECT_EQ(store->getVariable("SCORE", true), score);
	EXPECT_STREQ(score->getName(), "Score") << "the name first used stays";
	EXPECT_EQ(Player->getVariableCount(), 1u);

	// Only A-Z fold; lengths must match.
	ITDVariable* upper = store->getVariable("\xC4rger", true);
	// Two names that differ only in a byte outside A-Z are separate variables, each created here.
	EXPECT_NE(store->getVariable("\xE4rger", true), upper);
	EXPECT_EQ(store->getVariable("Score ", false), nullptr);
	EXPECT_EQ(store->getVariable("Scor", false), nullptr);
	// '[' and '{' differ by the same bit as 'A' and 'a'. Creating "{" and then finding no "["
	// shows that folding is limited to letters.
	EXPECT_EQ(store->getVariable("[", false), nullptr);
	store->getVariable("{", true);
	EXPECT_EQ(store->getVariable("[", false), nullptr) << "no folding beyond letters";
	// Score, the two names with high bytes and "{": the lookups of missing names created nothing.
	EXPECT_EQ(Player->getVariableCount(), 4u);

	// Variables survive scene switches.
	store->switchToScene("Cams");
	EXPECT_EQ(store->getVariable("score", false), score);
}

TEST_F(ControlInterfaceTest, EscapeClosesTheWindowBeforeAnythingElseSeesIt)
{
	start(twoScenes());
	addReceivers(false);
	ASSERT_TRUE(Player->getCloseOnEscape());
	// Escape is tested on release (PressedDown false). The player consumes it, closes the device
	// and passes it to neither receiver.
	EXPECT_TRUE(Player->OnEvent(key(KEY_ESCAPE, false)));
	EXPECT_FALSE(Player->getDevice()->run());
	EXPECT_TRUE(CameraCounter->Keys.empty());
	EXPECT_TRUE(SceneCounter->Keys.empty());
}

TEST_F(ControlInterfaceTest, WithoutCloseOnEscapeEscapeReachesTheScene)
{
	start(twoScenes());
	addReceivers(false);
	Player->setCloseOnEscape(false);
	// Here escape is a press, and no receiver consumes it, so OnEvent returns false after both
	// counters have seen it.
	EXPECT_FALSE(Player->OnEvent(key(KEY_ESCAPE, true)));
	EXPECT_TRUE(Player->getDevice()->run());
	EXPECT_EQ(CameraCounter->Keys, std::vector<EKEY_CODE>{KEY_ESCAPE});
	EXPECT_EQ(SceneCounter->Keys, std::vector<EKEY_CODE>{KEY_ESCAPE});
}

TEST_F(ControlInterfaceTest, EventsTheCameraConsumesNeverReachTheBehaviours)
{
	start(twoScenes());
	addReceivers(true);
	// The camera's receiver runs first. Because it consumes the key, the scene's registered
	// receiver never sees it.
	EXPECT_TRUE(Player->OnEvent(key(KEY_KEY_A, true)));
	EXPECT_EQ(CameraCounter->Keys, std::vector<EKEY_CODE>{KEY_KEY_A});
	EXPECT_TRUE(SceneCounter->Keys.empty());
	CameraCounter->Consume = false;
	// With the camera no longer consuming, the event goes on to the scene receiver, and OnEvent
	// returns false because nobody consumed it.
	EXPECT_FALSE(Player->OnEvent(key(KEY_KEY_B, true)));
	EXPECT_EQ(SceneCounter->Keys, std::vector<EKEY_CODE>{KEY_KEY_B});
}

TEST_F(ControlInterfaceTest, LogTextGoesToTheConsoleAndNoFurther)
{
	start(twoScenes());
	addReceivers(false);
	SEvent log{};
	log.EventType = EET_LOG_TEXT_EVENT;
	// The text is narrow bytes. The expected line shows each byte widened to the code point of the
	// same value, for example byte 0xE9 to U+00E9.
	log.LogEvent.Text = "Loaded \xE9t\xE9";
	log.LogEvent.Level = ELL_INFORMATION;
	// Log events are consumed by the player, so no camera or scene receiver sees them.
	EXPECT_TRUE(Player->OnEvent(log));
	EXPECT_EQ(lastConsoleLine(), L"Loaded \u00e9t\u00e9");
	EXPECT_TRUE(CameraCounter->Keys.empty());
}

TEST_F(ControlInterfaceTest, TheListenerFollowsTheActiveCameraEachFrame)
{
	start(twoScenes());
	control()->switchToScene("Cams");
	Player->drawFrame();
	// One frame gives exactly one listener update, taken from the active "start" camera of Cams.
	ASSERT_EQ(Sound->Listener.size(), 1u);
	const CRecordingSoundEngine::SListenerCall& call = Sound->Listener[0];
	EXPECT_FLOAT_EQ(call.Position.X, 1.f);
	EXPECT_FLOAT_EQ(call.Position.Y, 2.f);
	EXPECT_FLOAT_EQ(call.Position.Z, -5.f);
	EXPECT_FLOAT_EQ(call.Look.X, 0.f);
	EXPECT_FLOAT_EQ(call.Look.Y, 0.f);
	// The look vector is target minus position: (1,2,10) - (1,2,-5) = (0,0,15), not normalised.
	EXPECT_FLOAT_EQ(call.Look.Z, 15.f);
	EXPECT_FLOAT_EQ(call.Velocity.X + call.Velocity.Y + call.Velocity.Z, 0.f);
	EXPECT_FLOAT_EQ(call.Up.Y, 1.f);
	EXPECT_FLOAT_EQ(call.Up.X + call.Up.Z, 0.f);
	// A second frame adds a second update, so the listener is set on every frame, not only on
	// change.
	Player->drawFrame();
	EXPECT_EQ(Sound->Listener.size(), 2u);
}

TEST_F(ControlInterfaceTest, EmbeddedSoundsGoToTheSoundEngineWithACopyFirstNameWins)
{
	// Contents differ between the two entries named click.wav, so the test can tell which one the
	// engine kept.
	const Bytes first = {'R', 'I', 'F', 'F', 1, 2, 3};
	const Bytes second = {'O', 'g', 'g', 'S'};
	start(twoScenes({F::embedded(2, "click.wav", first), F::embedded(2, "click.wav", second),
		F::embedded(2, "song.ogg", second)}));
	// Three entries but two names: the duplicate click.wav is not registered again.
	ASSERT_EQ(Sound->Sources.size(), 2u);
	EXPECT_EQ(Sound->Sources["click.wav"], first);
	EXPECT_EQ(Sound->Sources["song.ogg"], second);
	// One flag per registered source; both were added with copying requested.
	EXPECT_EQ(Sound->Copied, (std::vector<bool>{true, true}));
}

TEST_F(ControlInterfaceTest, AListGoesOnWithItsOwnArgumentsAfterASceneSwitch)
{
	start(twoScenes());
	scene::ISceneManager* blue = sceneManagerOf("Blue");
	scene::ISceneNode* node = blue->getActiveCamera();
	// The list owns its actions after addAction, so each is dropped right away. The raw pointer to
	// after stays valid until list is dropped.
	CTDActionHandler* list = new CTDActionHandler(nullptr, nullptr);
	auto* switching = new CSwitchingAction("Cams");
	auto* after = new CSwitchingAction(nullptr);
	auto* set = new CTDActionSetOrChangeAVariable();
	set->setVariableName("Arrived");
	set->setValue("yes");
	for (ITDAction* action : std::vector<ITDAction*>{switching, set, after})
	{
		list->addAction(action);
		action->drop();
	}
	STDActionContext context;
	context.SceneManager = blue;
	context.Control = Player;
	context.Services = Player->getServices();
	// The first action switches to Cams mid-list. The remaining actions must still run and still
	// receive the original node and Blue's manager.
	list->execute(node, context);
	EXPECT_EQ(Player->getCurrentSceneManager(), sceneManagerOf("Cams"));
	EXPECT_STREQ(Player->getVariable("Arrived", false)->getValueAsString(), "yes");
	// after ran exactly once, with the node and manager from the original context, not from the
	// new scene.
	ASSERT_EQ(after->Nodes.size(), 1u);
	EXPECT_EQ(after->Nodes[0], node);
	EXPECT_EQ(after->Managers[0], blue);
	list->drop();
}

} // namespace
