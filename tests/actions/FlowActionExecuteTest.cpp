// What the application and flow actions do when they run: switching scenes,
// quitting, playing and stopping sounds, overlay texts with variables and
// restarting behaviours, and what they do with missing or bad input.
#include "actions/CTDActionExecuteJavaScript.h"
#include "actions/CTDActionHandler.h"
#include "actions/CTDActionOpenWebpage.h"
#include "actions/CTDActionPlaySound.h"
#include "actions/CTDActionQuitApplication.h"
#include "actions/CTDActionRestartBehaviors.h"
#include "actions/CTDActionSetOverlayText.h"
#include "actions/CTDActionStopSound.h"
#include "actions/CTDActionSwitchToScene.h"
#include "nodes/CVorn2DOverlayNode.h"
#include "player/CRecordingSoundEngine.h"
#include "scene/IVornRestartable.h"
#include "script/CVornVariableStore.h"
#include "script/ITDControlInterface.h"
#include "script/ITDVariable.h"
#include "services/CCarveServices.h"
#include "support/CNullDeviceTest.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

//! The player as actions see it: records scene switches, holds variables.
class CFakeControl : public ITDControlInterface
{
public:
	// Every requested name is recorded in order, including scenes that do not exist.
	void switchToScene(const c8* name) override { Switches.push_back(name); }
	void setActiveCamera(scene::ICameraSceneNode*) override {}
	// The create flag is passed through, so tests can count whether a lookup made a new variable.
	ITDVariable* getVariable(const c8* name, bool create) override { return Variables.get(name, create); }

	std::vector<std::string> Switches;
	CVornVariableStore Variables;
};

//! A sound that records what is done to it.
class CFakeSound : public audrel::IPlayingSound
{
public:
	void setIsPaused(bool paused) override { Paused = paused; }
	bool getIsPaused() const override { return Paused; }
	void stop() override {}
	float getVolume() const override { return Volume; }
	void setVolume(float volume) override { Volume = volume; }
	bool isLooped() const override { return false; }
	bool is3D() const override { return false; }
	bool isFinished() override { return false; }
	void setMinDistance(float distance) override { MinDistance = distance; }
	float getMinDistance() const override { return MinDistance; }
	void setMaxDistance(float distance) override { MaxDistance = distance; }
	float getMaxDistance() const override { return MaxDistance; }
	void setPosition(const audrel::SVector3&) override {}
	audrel::SVector3 getPosition() const override { return {}; }
	audrel::ISoundSource* getSoundSource() const override { return nullptr; }

	bool Paused = false;
	// -1 marks a value that was never set, so tests can tell that a setter was not called.
	float Volume = -1.f;
	float MinDistance = -1.f;
	float MaxDistance = -1.f;
};

//! Plays every name but "broken.ogg" as a fake sound it keeps a reference to.
class CFakeSoundEngine : public CRecordingSoundEngine
{
public:
	struct SPlay
	{
		std::string Name;
		bool Is3D;
		audrel::SVector3 Position;
		bool Looped;
		bool StartPaused;
		bool Track;
		CFakeSound* Sound;
	};

	// Releases the extra reference play() took on each sound.
	~CFakeSoundEngine() override
	{
		for (SPlay& play : Plays)
			if (play.Sound)
				play.Sound->drop();
	}

	audrel::IPlayingSound* playSound2D(const char* name, bool looped, bool paused, bool track, audrel::EStreamMode,
		bool) override
	{
		return play({name, false, {}, looped, paused, track, nullptr});
	}
	audrel::IPlayingSound* playSound3D(const char* name, const audrel::SVector3& at, bool looped, bool paused,
		bool track, audrel::EStreamMode, bool) override
	{
		return play({name, true, at, looped, paused, track, nullptr});
	}
	void stopEverySound() override { ++Stops; }

	std::vector<SPlay> Plays;
	int Stops = 0;

private:
	audrel::IPlayingSound* play(SPlay call)
	{
		// "broken.ogg" gets no sound, so it stands for a sound that could not be played.
		if (call.Name != "broken.ogg")
		{
			call.Sound = new CFakeSound();
			// The engine keeps one reference, so after the action drops its own the count is 1.
			call.Sound->grab();
		}
		// Failed calls are recorded too, so tests can count every attempt.
		Plays.push_back(call);
		return call.Sound;
	}
};

//! A behaviour that counts its restarts.
class CCountingBehaviour : public scene::ISceneNodeAnimator, public IVornRestartable
{
public:
	void animateNode(scene::ISceneNode*, u32) override {}
	scene::ISceneNodeAnimator* createClone(scene::ISceneNode*, scene::ISceneManager*) override
	{
		return new CCountingBehaviour();
	}
	void restart() override { ++Restarts; }
	int Restarts = 0;
};

//! An engine animator without restarting.
class CPlainAnimator : public scene::ISceneNodeAnimator
{
public:
	void animateNode(scene::ISceneNode*, u32) override {}
	scene::ISceneNodeAnimator* createClone(scene::ISceneNode*, scene::ISceneManager*) override
	{
		return new CPlainAnimator();
	}
};

//! Records the node and scene manager of every run.
class CRecordingAction : public CTDActionOpenWebpage
{
public:
	// Records the node and scene manager it is given instead of acting, so tests can see the
	// arguments each action received.
	void execute(scene::ISceneNode* node, const STDActionContext& context) override
	{
		Nodes.push_back(node);
		Managers.push_back(context.SceneManager);
	}
	std::vector<scene::ISceneNode*> Nodes;
	std::vector<scene::ISceneManager*> Managers;
};

//! Records the engine's log lines.
class CLogRecorder : public IEventReceiver
{
public:
	bool OnEvent(const SEvent& event) override
	{
		if (event.EventType == EET_LOG_TEXT_EVENT)
			Lines.push_back(event.LogEvent.Text);
		return true;
	}
	std::vector<std::string> Lines;
};

class FlowActionExecuteTest : public CNullDeviceTest
{
protected:
	void SetUp() override
	{
		CNullDeviceTest::SetUp();
		Manager = Device->getSceneManager();
		// Id 20 and the name "current" mark the node that actions run from in most tests.
		Current = Manager->addEmptySceneNode(nullptr, 20);
		Current->setName("current");
		Engine = new CFakeSoundEngine();
		Services = new carve::CCarveServices(Device, Engine);
		Services->setControlInterface(&Control);
		Device->setEventReceiver(&Log);
		// Information level lets the "Could not play" line reach Log.
		Device->getLogger()->setLogLevel(ELL_INFORMATION);
	}

	void TearDown() override
	{
		Device->setEventReceiver(nullptr);
		// The services object is released first, then the engine reference this fixture made with
		// new.
		Services->drop();
		Engine->drop();
		CNullDeviceTest::TearDown();
	}

	STDActionContext context() const
	{
		STDActionContext result;
		result.SceneManager = Manager;
		result.Control = &Control;
		result.SoundEngine = Engine;
		result.Services = Services;
		return result;
	}

	CVorn2DOverlayNode* addOverlay(s32 id)
	{
		CVorn2DOverlayNode* overlay = new CVorn2DOverlayNode(Manager->getRootSceneNode(), Manager, id, nullptr, nullptr);
		// After the drop, the scene graph's reference keeps the overlay alive, and the returned
		// pointer stays valid while the overlay is in the scene.
		overlay->drop();
		return overlay;
	}

	void setVariable(const char* name, const char* value) { Control.getVariable(name, true)->setValueAsString(value); }
	void setVariable(const char* name, s32 value) { Control.getVariable(name, true)->setValueAsInt(value); }

	scene::ISceneManager* Manager = nullptr;
	scene::ISceneNode* Current = nullptr;
	CFakeSoundEngine* Engine = nullptr;
	carve::CCarveServices* Services = nullptr;
	// context() is const but hands out a non-const pointer to Control.
	mutable CFakeControl Control;
	CLogRecorder Log;
};

TEST_F(FlowActionExecuteTest, OverlayTextsTakeTheValuesOfTheVariablesTheyName)
{
	setVariable("Score", 12);
	setVariable("y", 5);
	setVariable("money", "$cash$");
	setVariable("cash", "100");
	setVariable("a", "A");
	setVariable("b", "B");
	setVariable("empty", "");
	// Names are matched whatever their case, so $score$ and $SCORE$ both find Score. Unknown names
	// stay as written, and a lone $ stays as it is. Text that was put in is not scanned again, so
	// $money$ shows $cash$ and not 100.
	const struct
	{
		const char* Text;
		const char* Shown;
	} cases[] = {
		{"Score: $score$", "Score: 12"},
		{"Cost: $x$ and $y$", "Cost: $x$ and 5"},
		{"Wallet: $money$", "Wallet: $cash$"},
		{"Price in $", "Price in $"},
		{"$", "$"},
		{"$a$ $b$", "A B"},
		{"$a$$b$", "A$b$"},
		{"$$a$", "$A"},
		{"[$empty$]", "[]"},
		{"$SCORE$$", "12$"},
		{"no names", "no names"},
		{"", ""},
	};
	CVorn2DOverlayNode* overlay = addOverlay(30);
	CTDActionSetOverlayText action;
	action.Target.Id = 30;
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Text);
		action.Text = c.Text;
		action.execute(Current, context());
		EXPECT_EQ(std::string(overlay->getText().c_str()), c.Shown);
	}
	// Seven variables were set, so no lookup added another.
	EXPECT_EQ(Control.Variables.getCount(), 7u) << "looking names up creates no variables";
}

TEST_F(FlowActionExecuteTest, OverlayTextsNeedAnOverlayTargetAndShowNamesWithoutThePlayer)
{
	setVariable("score", 3);
	CVorn2DOverlayNode* overlay = addOverlay(30);
	overlay->setText("old");
	CTDActionSetOverlayText action;
	action.Text = "Score: $score$";

	// No target, a missing node, a node that is no overlay: nothing.
	action.execute(Current, context());
	action.Target.Id = 999;
	action.execute(Current, context());
	action.Target.UseCurrentNode = true;
	action.execute(Current, context());
	EXPECT_EQ(overlay->getText(), "old");

	// The current node chosen as target.
	action.execute(overlay, context());
	EXPECT_EQ(overlay->getText(), "Score: 3");

	// Without a current node or scene manager: nothing.
	action.Target.UseCurrentNode = false;
	action.Target.Id = 30;
	action.Text = "changed";
	action.execute(nullptr, context());
	STDActionContext noManager = context();
	noManager.SceneManager = nullptr;
	action.execute(Current, noManager);
	EXPECT_EQ(overlay->getText(), "Score: 3");

	// Without a control interface the names stay.
	STDActionContext noControl = context();
	noControl.Control = nullptr;
	action.Text = "Score: $score$!";
	// Without a player to ask, the $score$ name is shown as written.
	action.execute(Current, noControl);
	EXPECT_EQ(overlay->getText(), "Score: $score$!");
}

TEST_F(FlowActionExecuteTest, ASceneSwitchInTheMiddleOfAListLetsTheRestRunWithTheStartingNodeAndManager)
{
	CTDActionHandler* list = new CTDActionHandler(nullptr, nullptr);
	CRecordingAction* before = new CRecordingAction();
	CTDActionSwitchToScene* toHall = new CTDActionSwitchToScene();
	toHall->SceneName = "Hall";
	CTDActionSwitchToScene* nowhere = new CTDActionSwitchToScene();
	nowhere->SceneName = "Nowhere";
	CRecordingAction* after = new CRecordingAction();
	for (ITDAction* action : std::vector<ITDAction*>{before, toHall, nowhere, after})
	{
		list->addAction(action);
		// The list holds each action after the creation reference is dropped, and the test's
		// pointers stay valid as long as the list does.
		action->drop();
	}
	list->execute(Current, context());
	// The player itself reports a scene it does not have and stays.
	EXPECT_EQ(Control.Switches, (std::vector<std::string>{"Hall", "Nowhere"}));
	ASSERT_EQ(after->Nodes.size(), 1u);
	EXPECT_EQ(after->Nodes[0], Current);
	EXPECT_EQ(after->Managers[0], Manager);
	EXPECT_EQ(before->Nodes.size(), 1u);

	// Without a node, a scene manager or a control interface: no switch.
	list->execute(nullptr, context());
	STDActionContext noControl = context();
	noControl.Control = nullptr;
	list->execute(Current, noControl);
	EXPECT_EQ(Control.Switches.size(), 2u);
	// after ran on all three executions, even with a null node or no control interface, while no
	// switch was recorded then.
	EXPECT_EQ(after->Nodes.size(), 3u);
	list->drop();
}

TEST_F(FlowActionExecuteTest, QuitClosesTheDeviceEvenWithoutNodeOrSceneManager)
{
	CTDActionQuitApplication quit;
	STDActionContext bare;
	// An empty context gives quit no services to reach the device through.
	quit.execute(nullptr, bare);
	EXPECT_TRUE(Device->run()) << "no services: nothing to close";
	bare.Services = Services;
	quit.execute(nullptr, bare);
	EXPECT_FALSE(Device->run());
}

TEST_F(FlowActionExecuteTest, PlaySoundStartsTrackedPausedSoundsAndLetsThemGo)
{
	scene::ISceneNode* anchor = Manager->addEmptySceneNode(nullptr, 40);
	anchor->setPosition(core::vector3df(0, 5, 0));
	anchor->updateAbsolutePosition();
	Current->setPosition(core::vector3df(1, 1, 1));
	Current->updateAbsolutePosition();

	CTDActionPlaySound sound;
	sound.SoundFileName = "bell.ogg";
	sound.Volume = 0.25f;
	// The sound is started paused and tracked, then unpaused once its volume is set.
	sound.execute(Current, context());
	ASSERT_EQ(Engine->Plays.size(), 1u);
	const CFakeSoundEngine::SPlay& flat = Engine->Plays[0];
	EXPECT_FALSE(flat.Is3D);
	EXPECT_FALSE(flat.Looped);
	EXPECT_TRUE(flat.StartPaused);
	EXPECT_TRUE(flat.Track);
	EXPECT_FALSE(flat.Sound->Paused);
	EXPECT_FLOAT_EQ(flat.Sound->Volume, 0.25f);
	EXPECT_FLOAT_EQ(flat.Sound->MinDistance, -1.f) << "a 2D sound has no distances";
	EXPECT_EQ(flat.Sound->getReferenceCount(), 1) << "the action released its reference";

	// 3D: the position alone, then relative to a node by id and to the
	// current node; distances set only when above 0.
	sound.PlayAs2D = false;
	sound.Position = core::vector3df(10, 0, 0);
	const struct
	{
		s32 Id;
		bool UseCurrent;
		f32 MaxDistance;
		core::vector3df At;
	} cases[] = {
		{-1, false, -1.f, {10, 0, 0}},
		{40, false, 300.f, {10, 5, 0}},
		{40, true, 0.f, {11, 1, 1}},
		{77, false, -1.f, {10, 0, 0}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Id);
		sound.Relative.Id = c.Id;
		sound.Relative.UseCurrentNode = c.UseCurrent;
		sound.MaxDistance = c.MaxDistance;
		const size_t before = Engine->Plays.size();
		sound.execute(Current, context());
		ASSERT_EQ(Engine->Plays.size(), before + 1);
		const CFakeSoundEngine::SPlay& play = Engine->Plays.back();
		EXPECT_TRUE(play.Is3D);
		EXPECT_EQ(core::vector3df(play.Position.X, play.Position.Y, play.Position.Z), c.At);
		// Each 3D sound gets a minimum distance of 100, whatever the maximum is.
		EXPECT_FLOAT_EQ(play.Sound->MinDistance, 100.f);
		EXPECT_FLOAT_EQ(play.Sound->MaxDistance, c.MaxDistance > 0 ? c.MaxDistance : -1.f);
		EXPECT_FALSE(play.Sound->Paused);
	}
}

TEST_F(FlowActionExecuteTest, ASoundThatCannotBePlayedIsLoggedAndNothingElseHappens)
{
	CTDActionPlaySound sound;
	sound.SoundFileName = "broken.ogg";
	sound.execute(Current, context());
	// Tried at every firing, named at the first only.
	sound.execute(Current, context());
	// Both runs asked the engine, but the log line appears only for the first.
	ASSERT_EQ(Engine->Plays.size(), 2u);
	ASSERT_EQ(Log.Lines.size(), 1u);
	EXPECT_EQ(Log.Lines[0], "Could not play the sound broken.ogg");

	// No file name, node, manager or sound engine: the engine is not asked.
	sound.SoundFileName = "";
	sound.execute(Current, context());
	sound.SoundFileName = "fine.ogg";
	sound.execute(nullptr, context());
	STDActionContext noEngine = context();
	noEngine.SoundEngine = nullptr;
	sound.execute(Current, noEngine);
	// None of the three runs reached the engine, so the count stays at the two broken attempts.
	EXPECT_EQ(Engine->Plays.size(), 2u);
}

TEST_F(FlowActionExecuteTest, StopSoundStopsEverySoundInModeZeroOnly)
{
	const struct
	{
		s32 Mode;
		int Stops;
	} cases[] = {{0, 1}, {1, 0}, {-1, 0}, {7, 0}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Mode);
		Engine->Stops = 0;
		CTDActionStopSound stop;
		stop.StopMode = c.Mode;
		stop.execute(Current, context());
		EXPECT_EQ(Engine->Stops, c.Stops);
		// With no node, no mode stops anything, so the count stays where the first run left it.
		stop.execute(nullptr, context());
		EXPECT_EQ(Engine->Stops, c.Stops);
	}
}

TEST_F(FlowActionExecuteTest, RestartReachesEveryBehaviourOfTheTargetButNotItsChildren)
{
	scene::ISceneNode* target = Manager->addEmptySceneNode(nullptr, 50);
	scene::ISceneNode* child = Manager->addEmptySceneNode(target, 51);
	CCountingBehaviour* first = new CCountingBehaviour();
	CPlainAnimator* plain = new CPlainAnimator();
	CCountingBehaviour* second = new CCountingBehaviour();
	CCountingBehaviour* ofChild = new CCountingBehaviour();
	target->addAnimator(first);
	target->addAnimator(plain);
	target->addAnimator(second);
	child->addAnimator(ofChild);
	// The nodes keep the animators after these drops, so the pointers stay valid for the test.
	for (scene::ISceneNodeAnimator* animator : std::vector<scene::ISceneNodeAnimator*>{first, plain, second, ofChild})
		animator->drop();

	CTDActionRestartBehaviors restart;
	restart.execute(Current, context());
	EXPECT_EQ(first->Restarts, 0) << "no target chosen";
	restart.Target.Id = 50;
	restart.execute(Current, context());
	// The run with a null node leaves the counts at 1, so a node is needed even when the target is
	// chosen by id.
	restart.execute(nullptr, context());
	EXPECT_EQ(first->Restarts, 1);
	EXPECT_EQ(second->Restarts, 1);
	// Restarting reaches only the target's restartable behaviours, not its plain animator or its
	// child's behaviours.
	EXPECT_EQ(ofChild->Restarts, 0);
	restart.Target.UseCurrentNode = true;
	// With UseCurrentNode set, the child passed as the current node is the one restarted.
	restart.execute(child, context());
	EXPECT_EQ(ofChild->Restarts, 1);
	EXPECT_EQ(first->Restarts, 1);
}

TEST_F(FlowActionExecuteTest, TheWebPageAndScriptActionsDoNothing)
{
	CTDActionOpenWebpage web;
	CTDActionExecuteJavaScript script;
	script.Script = "window.close()";
	web.execute(Current, context());
	script.execute(Current, context());
	// The device still runs, and no switch, sound or log line was produced.
	EXPECT_TRUE(Device->run());
	EXPECT_TRUE(Control.Switches.empty());
	EXPECT_TRUE(Engine->Plays.empty());
	EXPECT_TRUE(Log.Lines.empty());
}

} // namespace
