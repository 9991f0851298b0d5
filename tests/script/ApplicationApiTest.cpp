// Scenes, quitting, Escape, the working directory, sounds and the variables
// through the script API.
#include "CScriptApiTest.h"

#include "player/CRecordingSoundEngine.h"
#include "script/CSquirrelScriptEngine.h"
#include "script/ITDVariable.h"

#include <irrlicht.h>

using namespace irr;
using tandril::CSquirrelScriptEngine;
using tandril::test::CScriptApiTest;
using tandril::test::SApiCase;

namespace
{

class VariableApiTest : public CScriptApiTest
{
};

// Each SApiCase pairs a script with the lines it should print, and check runs and compares them.
TEST_P(VariableApiTest, Call)
{
	check(GetParam());
}

// Variable names ignore case ("a" and "A" are the same variable). A bool is stored as the string
// "true", and a vector as a string with six decimals. Setting a new type replaces the old value.
// An unknown name reads as integer 0. Wrong argument counts return null, and a failed set does not
// create the variable.
INSTANTIATE_TEST_SUITE_P(Variables, VariableApiTest,
	::testing::Values(SApiCase{"tdbSetTandrilVariable(\"a\", 1.5); print(show(tdbGetTandrilVariable(\"A\")));", {"float 1.5"}},
		SApiCase{"tdbSetTandrilVariable(\"a\", true); print(show(tdbGetTandrilVariable(\"a\")));", {"string true"}},
		SApiCase{"tdbSetTandrilVariable(\"n\", -7); print(show(tdbGetTandrilVariable(\"N\")));", {"integer -7"}},
		SApiCase{"tdbSetTandrilVariable(\"s\", \"text\"); print(show(tdbGetTandrilVariable(\"s\")));", {"string text"}},
		SApiCase{"tdbSetTandrilVariable(\"v\", vector3d(1, 2, 3)); print(show(tdbGetTandrilVariable(\"v\")));",
			{"string 1.000000, 2.000000, 3.000000"}},
		SApiCase{"tdbSetTandrilVariable(\"t\", 1); tdbSetTandrilVariable(\"t\", \"now text\"); print(show(tdbGetTandrilVariable(\"t\")));",
			{"string now text"}},
		SApiCase{"print(show(tdbGetTandrilVariable(\"never\")));", {"integer 0"}},
		SApiCase{"print(show(tdbGetTandrilVariable()) + show(tdbGetTandrilVariable(\"a\", 1)));", {"nullnull"}},
		SApiCase{"print(show(tdbSetTandrilVariable(\"x\")) + show(tdbSetTandrilVariable(\"x\", 1, 2)) + show(tdbGetTandrilVariable(\"x\")));",
			{"nullnullinteger 0"}}));

TEST_F(CScriptApiTest, ReadingAVariableNeverCreatesIt)
{
	// Reading "ghost" and the one-argument set of "x" add nothing, so only "Real" raises the count
	// by one. It is then found under its lower-case name.
	const u32 before = Player->getVariableCount();
	ASSERT_TRUE(run("tdbGetTandrilVariable(\"ghost\"); tdbSetTandrilVariable(\"x\"); tdbSetTandrilVariable(\"Real\", 2);"));
	EXPECT_EQ(Player->getVariableCount(), before + 1);
	EXPECT_EQ(Player->getVariable("real", false)->getValueAsInt(), 2);
}

TEST_F(CScriptApiTest, SwitchToSceneByExactName)
{
	scene::ISceneManager* room = Player->getCurrentSceneManager();
	// Scene names must match case exactly, unlike variable names. The call with no arguments logs
	// nothing and leaves the scene unchanged.
	EXPECT_EQ(linesOf("tdbSwitchToScene(\"hall\"); tdbSwitchToScene();"), std::vector<std::string>{"The scene does not exist: hall"});
	EXPECT_EQ(Player->getCurrentSceneManager(), room);
	// An extra argument is ignored here, and the switch still happens.
	EXPECT_TRUE(linesOf("tdbSwitchToScene(\"Hall\", 1);").empty());
	EXPECT_NE(Player->getCurrentSceneManager(), room);
	// A handle kept across the switch is refused afterwards.
	ASSERT_TRUE(run("tdbSwitchToScene(\"Room\"); kept <- tdbGetSceneNodeFromName(\"box\"); tdbSwitchToScene(\"Hall\");"));
	// Using the stale handle logs two lines, and the count falls back to integer 0.
	EXPECT_EQ(linesOf("print(show(tdbGetSceneNodeChildCount(kept)));"),
		(std::vector<std::string>{"Script node handle is not in the current scene",
			"Could not get child count, provided scene node is invalid.", "integer 0"}));
}

TEST_F(CScriptApiTest, EndProgramAndCloseOnEscape)
{
	// Both wrong argument counts are ignored without a message, so the default of true stays.
	EXPECT_TRUE(linesOf("tdbSetCloseOnEscapePressed(false, 1); tdbSetCloseOnEscapePressed();").empty());
	EXPECT_TRUE(Player->getCloseOnEscape());
	ASSERT_TRUE(run("tdbSetCloseOnEscapePressed(false);"));
	EXPECT_FALSE(Player->getCloseOnEscape());
	// A number is accepted as the flag, and 1 turns it back on.
	ASSERT_TRUE(run("tdbSetCloseOnEscapePressed(1);"));
	EXPECT_TRUE(Player->getCloseOnEscape());
	EXPECT_TRUE(Player->getDevice()->run());
	// Extra arguments do not stop the program from ending, and the call returns null. After it,
	// the device's run reports false.
	EXPECT_TRUE(linesOf("print(show(tdbEndProgram(1, 2)));") == std::vector<std::string>{"null"});
	EXPECT_FALSE(Player->getDevice()->run());
}

TEST_F(CScriptApiTest, SetWorkingDirectoryLogsWhatHappened)
{
	io::IFileSystem* files = Player->getDevice()->getFileSystem();
	const io::path before = files->getWorkingDirectory();
	const std::string folder = Directory.file("");
	// Directory.file("") ends with a separator, and dropping that last character gives the folder
	// path exactly as the log message prints it.
	const std::string target = folder.substr(0, folder.size() - 1);
	EXPECT_EQ(linesOf("tdbSetWorkingDirectory(\"" + target + "\");"), std::vector<std::string>{"Set working directory to: " + target});
	EXPECT_EQ(linesOf("tdbSetWorkingDirectory(\"" + target + "/missing\");"),
		std::vector<std::string>{"Could not set working directory to: " + target + "/missing"});
	EXPECT_EQ(linesOf("tdbSetWorkingDirectory();"), std::vector<std::string>{"Could not set working directory, wrong amount of parameters."});
	// Restores the directory so later tests start from where they began.
	files->changeWorkingDirectoryTo(before);
}

//! Remembers the files it is asked to play in two dimensions.
class CPlayRecorder : public tandril::test::CRecordingSoundEngine
{
public:
	audrel::IPlayingSound* playSound2D(const char* name, bool looped, bool paused, bool track, audrel::EStreamMode mode,
		bool effects) override
	{
		Played.push_back(name);
		// Set when any option differs from a plain, unlooped, unpaused, untracked play with
		// auto-detected streaming and no effects.
		Flags = looped || paused || track || effects || mode != audrel::ESM_AUTO_DETECT;
		return nullptr;
	}
	std::vector<std::string> Played;
	bool Flags = false;
};

class PlaySoundTest : public CScriptApiTest
{
protected:
	void SetUp() override
	{
		Recorder = new CPlayRecorder();
		// The recorder is installed as Sound before the base setup runs. The test then reads what
		// was played through the typed Recorder pointer.
		Sound = Recorder;
		CScriptApiTest::SetUp();
	}
	CPlayRecorder* Recorder = nullptr;
};

TEST_F(PlaySoundTest, PlaysOnceAsAnUntracked2DSound)
{
	EXPECT_TRUE(linesOf("tdbPlaySound(\"bell.wav\");").empty());
	// Both wrong argument counts are logged, and neither call reaches the sound engine.
	EXPECT_EQ(linesOf("tdbPlaySound(); tdbPlaySound(\"a\", \"b\");"),
		(std::vector<std::string>{"Could not play sound, wrong amount of parameters", "Could not play sound, wrong amount of parameters"}));
	EXPECT_EQ(Recorder->Played, std::vector<std::string>{"bell.wav"});
	EXPECT_FALSE(Recorder->Flags);
}

TEST(PlaySoundWithoutEngineTest, DoesNothing)
{
	SIrrlichtCreationParameters parameters;
	parameters.DriverType = video::EDT_NULL;
	parameters.LoggingLevel = ELL_NONE;
	IrrlichtDevice* device = createDeviceEx(parameters);
	ASSERT_NE(device, nullptr);
	// No sound engine is given, yet the script still runs without failing.
	CSquirrelScriptEngine* engine = new CSquirrelScriptEngine(device, nullptr, true, true);
	EXPECT_TRUE(engine->executeScript("tdbPlaySound(\"bell.wav\");"));
	engine->drop();
	device->drop();
}

} // namespace
