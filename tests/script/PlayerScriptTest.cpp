// The player runs the document's global script once after the start scene
// is active, replaces it with a -script: file, and calls the registered
// key, mouse and frame handlers in their places of the event path and the
// frame.
#include "CScriptedPlayerFixture.h"

#include "script/IScriptEngine.h"
#include "support/CByteBuilder.h"

#include <irrlicht.h>

#include <string>

using namespace irr;
using namespace tandril::test;
using F = CVornFixtures;
using Bytes = F::Bytes;

namespace
{

//! Set-or-change (16) of a literal text into a variable, in a list.
Bytes setList(const std::string& name, const std::string& value)
{
	// The action record is the action code 16, a zero, the variable name, two zeros, then the
	// literal value. It is wrapped in two nested chunks so that it forms a list the behaviour can
	// run.
	CByteBuilder action;
	action.s32(16).s32(0).string(name).s32(0).s32(0).string(value);
	return F::chunk(29, F::chunk(30, action.bytes()));
}

//! Key behaviour (112) on key down for code, running list.
Bytes keyBehaviour(int code, const Bytes& list)
{
	// After the behaviour code 112 come a zero, the key code, a zero byte, a zero and a one. The
	// action list is appended unchanged after these fields, and the whole behaviour is wrapped in
	// one chunk.
	CByteBuilder behaviour;
	behaviour.s32(112).s32(0).s32(code).u8(0).s32(0).s32(1).append(list);
	return F::chunk(25, behaviour.bytes());
}

// This fixture adds nothing, so every test here runs on the plain scripted player.
class PlayerScriptTest : public CScriptedPlayerFixture
{
};

TEST_F(PlayerScriptTest, GlobalScriptRunsOnceWithTheStartSceneActive)
{
	// The global script reads the type of the box node as it runs. The single console line "global
	// fmsh" shows that the script ran once and that box resolved in the start scene.
	start(twoScenes("runs <- 1;\nprint(\"global \" + tdbGetSceneNodeType(tdbGetSceneNodeFromName(\"box\")));"));
	EXPECT_EQ(console(), std::vector<std::string>{"global fmsh"});
	// Globals stay for the whole run, through scene switches.
	ASSERT_TRUE(run("runs++; tdbSwitchToScene(\"Hall\"); print(\"runs \" + runs);"));
	EXPECT_EQ(lastLine(), "runs 2");
	// The switch must also move the script engine onto the player's new current scene manager.
	EXPECT_EQ(Player->getScriptEngine()->getSceneManager(), Player->getCurrentSceneManager());
}

TEST_F(PlayerScriptTest, ScriptFileReplacesTheGlobalScript)
{
	// The path goes to start as its second argument, where it plays the part of the -script: file.
	const std::string path = Directory.write("main.nut", std::string("print(\"from file\");\n"));
	start(twoScenes("print(\"from document\");"), path.c_str());
	EXPECT_TRUE(consoleHas("from file"));
	EXPECT_FALSE(consoleHas("from document"));
}

// Name is a file in the fixture's directory. Create decides whether that file exists, written
// empty, before the player starts.
struct SScriptFileCase
{
	const char* Name;
	bool Create;
	std::string Warning;
};

class ScriptFileFallbackTest : public CScriptedPlayerFixture, public ::testing::WithParamInterface<SScriptFileCase>
{
};

TEST_P(ScriptFileFallbackTest, TheDocumentsScriptStays)
{
	// The created case writes an empty file. The missing case only builds the path and writes
	// nothing.
	const std::string path = GetParam().Create ? Directory.write(GetParam().Name, std::string()) : Directory.file(GetParam().Name);
	start(twoScenes("print(\"from document\");"), path.c_str());
	EXPECT_TRUE(consoleHas("from document"));
	// The warning must appear exactly when the file could not be opened. An empty file opens
	// without a warning, yet it still leaves the document's script in place.
	EXPECT_EQ(consoleHas("Warning: could not open script file " + path), !GetParam().Create);
}

INSTANTIATE_TEST_SUITE_P(Files, ScriptFileFallbackTest,
	::testing::Values(SScriptFileCase{"empty.nut", true, ""}, SScriptFileCase{"missing.nut", false, ""}));

TEST_F(PlayerScriptTest, KeyHandlersRunBeforeTheSceneAndTheFrameHandlerAfterIt)
{
	// The key behaviour sets Seen in the animation pass after the press.
	const std::string script = "trace <- \"\";\n"
							   "function down(k) { trace += \" down\" + k + \"=\" + tdbGetTandrilVariable(\"Seen\"); }\n"
							   "function up(k) { trace += \" up\" + k; }\n"
							   "function onFrame() { trace += \" frame=\" + tdbGetTandrilVariable(\"Seen\"); }\n"
							   "tdbRegisterKeyDownEvent(\"down\"); tdbRegisterKeyUpEvent(\"up\");\n"
							   "tdbRegisterOnFrameEvent(\"onFrame\");";
	// The start scene gets one key behaviour for space, whose list sets Seen to "yes".
	start(twoScenes(script, {keyBehaviour(KEY_SPACE, setList("Seen", "yes"))}));
	// A first frame with no input lets onFrame see Seen still unset, read as 0, which adds "
	// frame=0".
	frame();
	// The down handler runs on the press before any animation pass, so it records " down32=0"; 32
	// is space's key code. The release adds " up32", and the next frame's handler runs after the
	// pass and sees "yes".
	post(key(KEY_SPACE, true));
	post(key(KEY_SPACE, false));
	frame();
	ASSERT_TRUE(run("print(trace);"));
	EXPECT_EQ(lastLine(), " frame=0 down32=0 up32 frame=yes");
}

TEST_F(PlayerScriptTest, MouseHandlersGetTheButtonNumbers)
{
	start(twoScenes("trace <- \"\"; function down(b) { trace += \"d\" + b; } function up(b) { trace += \"u\" + b; }\n"
					"tdbRegisterMouseDownEvent(\"down\"); tdbRegisterMouseUpEvent(\"up\");"));
	// Each button's press and release are followed by a move and a wheel event, which carry no
	// button and add nothing to the trace.
	const EMOUSE_INPUT_EVENT events[] = {EMIE_LMOUSE_PRESSED_DOWN, EMIE_LMOUSE_LEFT_UP, EMIE_RMOUSE_PRESSED_DOWN,
		EMIE_RMOUSE_LEFT_UP, EMIE_MMOUSE_PRESSED_DOWN, EMIE_MMOUSE_LEFT_UP, EMIE_MOUSE_MOVED, EMIE_MOUSE_WHEEL};
	for (EMOUSE_INPUT_EVENT kind : events)
		post(mouse(kind));
	// An empty name unregisters.
	ASSERT_TRUE(run("tdbRegisterMouseDownEvent(\"\");"));
	// With the down handler unregistered, this press must add nothing, so the trace still ends at
	// "u2".
	post(mouse(EMIE_LMOUSE_PRESSED_DOWN));
	ASSERT_TRUE(run("print(trace);"));
	// Left maps to 0, right to 1 and middle to 2, with "d" for presses and "u" for releases.
	EXPECT_EQ(lastLine(), "d0u0d1u1d2u2");
}

TEST_F(PlayerScriptTest, EscapeClosesBeforeAnyHandlerUnlessTheScriptTurnedItOff)
{
	start(twoScenes("trace <- \"\"; function down(k) { trace += k + \" \"; } tdbRegisterKeyDownEvent(\"down\");"));
	// Close-on-escape starts switched on.
	ASSERT_TRUE(Player->getCloseOnEscape());
	ASSERT_TRUE(run("tdbSetCloseOnEscapePressed(false);"));
	EXPECT_FALSE(Player->getCloseOnEscape());
	// With it switched off, escape reaches the down handler as key 27 and the device keeps
	// running.
	post(key(KEY_ESCAPE, true));
	EXPECT_TRUE(Player->getDevice()->run());
	ASSERT_TRUE(run("tdbSetCloseOnEscapePressed(true);"));
	// Once it is back on, the press closes the device before any handler runs, so the trace keeps
	// only the first "27 ".
	post(key(KEY_ESCAPE, true));
	ASSERT_TRUE(run("print(trace);"));
	EXPECT_EQ(lastLine(), "27 ");
	EXPECT_FALSE(Player->getDevice()->run());
}

TEST_F(PlayerScriptTest, AFrameHandlerThatThrowsEveryFrameIsLoggedAndThePlayerGoesOn)
{
	// Each call raises frames and then throws "frame N", so every frame fails.
	start(twoScenes("frames <- 0; function onFrame() { frames++; throw \"frame \" + frames; }\n"
					"tdbRegisterOnFrameEvent(\"onFrame\");"));
	for (int i = 0; i < 5; ++i)
		frame();
	// The fifth failure reaches the console through the standard error handler, with no "Script
	// execution failed" line.
	EXPECT_TRUE(consoleContains("AN ERROR HAS OCCURED [frame 5]"));
	EXPECT_FALSE(consoleHas("Script execution failed"));
	EXPECT_TRUE(Player->getDevice()->run());
	ASSERT_TRUE(run("print(frames);"));
	// frames reached 5, so the handler was still called on every frame after its first throw.
	EXPECT_EQ(lastLine(), "5");
}

TEST_F(PlayerScriptTest, HandlersThatDoNotExistOrRecurseWithoutEndAreLogged)
{
	// deep has no base case, so the key handler overflows the script stack. onFrame is registered
	// under a name that is never defined.
	start(twoScenes("function deep(n) { return deep(n + 1) + 1; }\nfunction recurse(k) { deep(k); }\n"
					"tdbRegisterKeyDownEvent(\"recurse\"); tdbRegisterOnFrameEvent(\"nowhere\");"));
	post(key(KEY_KEY_A, true));
	// The console keeps only the end of the long call-stack report.
	EXPECT_TRUE(consoleContains("[n] "));
	// The engine still runs script after the overflow.
	ASSERT_TRUE(run("print(\"alive\");"));
	EXPECT_EQ(lastLine(), "alive");
	clearConsole();
	// Calling the undefined frame handler is reported through the standard handler, naming
	// "nowhere".
	frame();
	EXPECT_TRUE(consoleContains("AN ERROR HAS OCCURED"));
	EXPECT_TRUE(consoleContains("nowhere"));
	// A second frame with the same missing handler does not stop the device.
	frame();
	EXPECT_TRUE(Player->getDevice()->run());
}

TEST_F(PlayerScriptTest, AHandlerRemovingItsOwnNodeLeavesAStaleHandleThatIsRefused)
{
	// The handle is taken once by the global script and reused on every frame.
	start(twoScenes("box <- tdbGetSceneNodeFromName(\"box\");\n"
					"function onFrame() { tdbRemoveSceneNode(box); tdbSetSceneNodeProperty(box, \"Visible\", false); }\n"
					"tdbRegisterOnFrameEvent(\"onFrame\");"));
	// On the first frame the removal works, and the set on the same handle is then refused. This
	// logs the stale-handle line before the invalid-node line.
	frame();
	EXPECT_EQ(Player->getCurrentSceneManager()->getSceneNodeFromName("box"), nullptr);
	EXPECT_TRUE(consoleHas("Script node handle is not in the current scene"));
	EXPECT_TRUE(consoleHas("Could not set property, provided scene node is invalid."));
	clearConsole();
	// On the second frame the removal itself is refused, because the handle stays stale.
	frame();
	EXPECT_TRUE(consoleHas("Could not remove node, provided scene node is invalid."));
}

TEST_F(PlayerScriptTest, CompileAndRuntimeErrorsOfTheGlobalScriptReachTheConsole)
{
	start(twoScenes("print(\"never\");\nlocal broken = ;"));
	EXPECT_FALSE(consoleHas("never"));
	ASSERT_EQ(console().size(), 2u);
	// rfind from position 0 tests for a prefix: the compiler message with its line and column.
	EXPECT_EQ(console()[0].rfind("script line = (2) column = (", 0), 0u) << console()[0];
	EXPECT_EQ(console()[1], "Script compilation failed");
}

} // namespace
