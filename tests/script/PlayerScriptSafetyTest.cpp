// What a careless or hostile script cannot do to the player: run for ever
// (each call into it ends after its time with "script ran too long", and the
// presentation goes on), block it on a file that is not a regular one (a
// FIFO, a folder, a device), fail in silence with a handler that takes the
// wrong number of parameters, or fill the console with one warning per frame.
#include "CScriptedPlayerFixture.h"

#include "script/CSquirrelScriptEngine.h"
#include "script/ITDVariable.h"
#include "script/IScriptEngine.h"
#include "support/CSteppingClock.h"

#include <irrlicht.h>

#include <sys/stat.h>

#include <string>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

const char RanTooLong[] = "AN ERROR HAS OCCURED [script ran too long]";

class PlayerScriptSafetyTest : public CScriptedPlayerFixture
{
protected:
	void TearDown() override
	{
		CScriptedPlayerFixture::TearDown();
		if (Stepping)
			Stepping->drop();
	}

	//! Script calls measured by a clock that moves at every reading.
	void boundCalls(u32 milliseconds)
	{
		Stepping = new CSteppingClock();
		ScriptClock = Stepping;
		ScriptTimeLimit = milliseconds;
	}

	size_t count(const std::string& text) const
	{
		size_t n = 0;
		for (const std::string& line : console())
			n += line.find(text) != std::string::npos;
		return n;
	}

	s32 variable(const char* name) { return Player->getVariable(name, false)->getValueAsInt(); }

	CSteppingClock* Stepping = nullptr;
};

TEST_F(PlayerScriptSafetyTest, TheBoundIsFiveSecondsUnlessTold)
{
	start(twoScenes(""));
	const CSquirrelScriptEngine* engine = dynamic_cast<CSquirrelScriptEngine*>(Player->getScriptEngine());
	ASSERT_NE(engine, nullptr);
	EXPECT_EQ(engine->getCallTimeLimit(), 5000u);
}

TEST_F(PlayerScriptSafetyTest, ARunawayFrameHandlerEndsEachFrameAndThePlayerKeepsDrawing)
{
	boundCalls(100);
	start(twoScenes("drawn <- 0;\n"
					"function onFrame() { drawn++; tdbSetTandrilVariable(\"Drawn\", drawn); while (true) {} }\n"
					"tdbRegisterOnFrameEvent(\"onFrame\");\n"
					"function onKey(k) { tdbSetTandrilVariable(\"Key\", k); }\n"
					"tdbRegisterKeyDownEvent(\"onKey\");"));
	for (s32 i = 1; i <= 3; ++i)
	{
		SCOPED_TRACE(i);
		clearConsole();
		frame();
		EXPECT_TRUE(consoleContains(RanTooLong));
		EXPECT_EQ(variable("Drawn"), i);
		EXPECT_TRUE(Player->runFrame());
	}
	// Between frames the player still answers: handlers run, Escape closes.
	post(key(KEY_KEY_A, true));
	EXPECT_EQ(variable("Key"), s32(KEY_KEY_A));
	post(key(KEY_ESCAPE, true));
	EXPECT_FALSE(Player->getDevice()->run());
}

TEST_F(PlayerScriptSafetyTest, ARunawayGlobalScriptEndsAndThePresentationStarts)
{
	boundCalls(100);
	start(twoScenes("tdbSetTandrilVariable(\"Started\", 1);\nwhile (true) {}\n"));
	EXPECT_TRUE(consoleContains(RanTooLong));
	EXPECT_TRUE(consoleHas("Script execution failed"));
	EXPECT_EQ(variable("Started"), 1);
	ASSERT_TRUE(run("print(\"alive\");"));
	EXPECT_EQ(lastLine(), "alive");
	frame();
	EXPECT_TRUE(Player->runFrame());
}

//! A FIFO, a folder and a device: none may be opened as a file scripts name.
class NamedFileTest : public PlayerScriptSafetyTest, public ::testing::WithParamInterface<const char*>
{
protected:
	void SetUp() override
	{
		ASSERT_EQ(mkfifo(Directory.file("pipe.png").c_str(), 0600), 0);
		ASSERT_EQ(mkdir(Directory.file("folder.png").c_str(), 0700), 0);
		const std::string name = GetParam();
		Path = name.front() == '/' ? name : Directory.file(name);
	}
	std::string Path;
};

TEST_P(NamedFileTest, TexturesAreRefusedOnceWithTheReason)
{
	start(twoScenes("function onFrame() { tdbDrawTextureRectangle(\"" + Path + "\", 0, 0, 10, 10); }\n"
					"tdbRegisterOnFrameEvent(\"onFrame\");"));
	ASSERT_TRUE(run("print(tdbLoadTexture(\"" + Path + "\"));"));
	frame();
	frame();
	ASSERT_TRUE(run("print(tdbLoadTexture(\"" + Path + "\"));"));
	EXPECT_EQ(console(), (std::vector<std::string>{"Could not load the texture " + Path + ": it is not a regular file",
							 "false", "false"}));
}

TEST_P(NamedFileTest, ScriptFilesAreRefusedWithTheReason)
{
	start(twoScenes("print(\"from document\");"), Path.c_str());
	EXPECT_TRUE(consoleHas("Warning: could not open script file " + Path + ": it is not a regular file"));
	EXPECT_TRUE(consoleHas("from document"));
	clearConsole();
	EXPECT_FALSE(Player->getScriptEngine()->executeFile(Path.c_str()));
	EXPECT_EQ(console(), std::vector<std::string>{"Could not run the script file " + Path + ": it is not a regular file"});
}

TEST_P(NamedFileTest, MaterialTexturesAreRefusedWithTheReason)
{
	start(twoScenes(""));
	ASSERT_TRUE(run("local box = tdbGetSceneNodeFromName(\"box\");\n"
					"tdbSetSceneNodeMaterialProperty(box, 0, \"Texture1\", \"" + Path + "\");\n"
					"tdbSetSceneNodeMaterialProperty(box, 0, \"Texture1\", \"" + Path + "\");"));
	EXPECT_EQ(console(), std::vector<std::string>{"Could not load the texture " + Path + ": it is not a regular file"});
	EXPECT_EQ(Player->getCurrentSceneManager()->getSceneNodeFromName("box")->getMaterial(0).getTexture(0), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NamedFileTest, ::testing::Values("pipe.png", "folder.png", "/dev/zero"));

TEST_F(PlayerScriptSafetyTest, ARegularTextureFileIsLoadedAndCachedUnderItsName)
{
	const std::string path = Directory.write("red.tga", CVornFixtures::tga(4, 4, 0xFF0000));
	start(twoScenes(""));
	ASSERT_TRUE(run("print(tdbLoadTexture(\"" + path + "\")); print(tdbLoadTexture(\"" + path + "\"));"));
	// Loaded once, by the engine's loader, and then found.
	EXPECT_EQ(console(), (std::vector<std::string>{"Loaded texture: " + path, "true", "true"}));
	video::IVideoDriver* driver = Player->getDevice()->getVideoDriver();
	video::ITexture* texture = driver->findTexture(path.c_str());
	ASSERT_NE(texture, nullptr);
	EXPECT_EQ(std::string(texture->getName().getPath().c_str()), path);
	// The driver's own lookup by name finds the same texture.
	EXPECT_EQ(driver->getTexture(path.c_str()), texture);
}

struct SHandlerCase
{
	const char* Name;
	const char* Script;
	//! The event that calls the handler: 'k' key down, 'm' mouse down, 'f' a frame.
	char Event;
	bool Fails;
};

class HandlerParameterTest : public PlayerScriptSafetyTest, public ::testing::WithParamInterface<SHandlerCase>
{
};

TEST_P(HandlerParameterTest, AWrongCountIsReportedLikeAnyScriptErrorNamingTheHandler)
{
	start(twoScenes(std::string("calls <- 0;\n") + GetParam().Script +
					"\ntdbRegisterKeyDownEvent(\"onKey\"); tdbRegisterMouseDownEvent(\"onMouse\");"
					"tdbRegisterOnFrameEvent(\"onFrame\");\n"
					"function onKey(k) {} function onMouse(b) {} function onFrame() {}"));
	clearConsole();
	// Defined after the registration: looked up by name at each call.
	ASSERT_TRUE(run(GetParam().Script));
	clearConsole();
	switch (GetParam().Event)
	{
	case 'k': post(key(KEY_KEY_B, true)); break;
	case 'm': post(mouse(EMIE_LMOUSE_PRESSED_DOWN)); break;
	default: frame(); break;
	}
	const std::vector<std::string> lines = console();
	if (!GetParam().Fails)
	{
		EXPECT_TRUE(lines.empty()) << ::testing::PrintToString(lines);
		ASSERT_TRUE(run("print(calls);"));
		EXPECT_EQ(lastLine(), "1");
		return;
	}
	EXPECT_TRUE(consoleHas("\nAN ERROR HAS OCCURED [wrong number of parameters]")) << ::testing::PrintToString(lines);
	EXPECT_TRUE(consoleHas(std::string("*FUNCTION [main()] ") + GetParam().Name + " line [1]"))
		<< ::testing::PrintToString(lines);
	ASSERT_TRUE(run("print(calls);"));
	EXPECT_EQ(lastLine(), "0");
}

INSTANTIATE_TEST_SUITE_P(Handlers, HandlerParameterTest,
	::testing::Values(SHandlerCase{"onKey", "function onKey() { calls++; }", 'k', true},
		SHandlerCase{"onKey", "function onKey(a, b) { calls++; }", 'k', true},
		SHandlerCase{"onMouse", "function onMouse() { calls++; }", 'm', true},
		SHandlerCase{"onFrame", "function onFrame(a) { calls++; }", 'f', true},
		// Parameters with defaults and variable ones take what they are given.
		SHandlerCase{"onKey", "function onKey(k, extra = 2) { calls++; }", 'k', false},
		SHandlerCase{"onFrame", "function onFrame(...) { calls++; }", 'f', false},
		SHandlerCase{"onKey", "function onKey(k) { calls++; }", 'k', false}));

TEST_F(PlayerScriptSafetyTest, AStaleHandleIsReportedOnceARun)
{
	start(twoScenes("box <- tdbGetSceneNodeFromName(\"box\");\n"
					"function onFrame() { tdbSetActiveCamera(box); tdbCloneSceneNode(box); }\n"
					"tdbRegisterOnFrameEvent(\"onFrame\");"));
	ASSERT_TRUE(run("tdbRemoveSceneNode(box);"));
	clearConsole();
	for (int i = 0; i < 3; ++i)
		frame();
	EXPECT_EQ(console(), std::vector<std::string>{"Script node handle is not in the current scene"});
}

} // namespace
