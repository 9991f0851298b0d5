#include "platform/IDeviceFactory.h"
#include "player/CPlayer.h"
#include "script/IScriptEngine.h"
#include "support/CTemporaryDirectory.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace irr;
using tandril::CPlayer;
using tandril::SExecutableTrailer;
using tandril::SPlayerEnvironment;
using tandril::test::CTemporaryDirectory;

namespace
{

//! A stand-in for a published program: some program bytes, a document and a trailer.
std::vector<unsigned char> fakeProgram(const SExecutableTrailer& trailer, size_t programBytes = 100,
	const std::string& document = std::string("vorn0220\0\0\0\0", 12))
{
	std::vector<unsigned char> bytes(programBytes, 0x90);
	bytes.insert(bytes.end(), document.begin(), document.end());
	unsigned char encoded[SExecutableTrailer::Size];
	trailer.encode(encoded);
	bytes.insert(bytes.end(), encoded, encoded + sizeof(encoded));
	return bytes;
}

SExecutableTrailer nullDriverTrailer(s32 width = 320, s32 height = 200)
{
	SExecutableTrailer t;
	t.Magic = SExecutableTrailer::MagicValue;
	t.DocumentOffset = 100;
	t.DocumentSize = 12;
	t.DriverType = 0;
	t.WindowWidth = width;
	t.WindowHeight = height;
	return t;
}

//! A machine where no renderer works.
class CNoDeviceFactory : public tandril::IDeviceFactory
{
public:
	IrrlichtDevice* createDevice(const SIrrlichtCreationParameters&) override { return nullptr; }
};

class PlayerStartupTest : public ::testing::Test
{
protected:
	CTemporaryDirectory Directory;

	SPlayerEnvironment environmentFor(const std::vector<unsigned char>& program)
	{
		ProgramPath = Directory.write("program", program);
		SPlayerEnvironment environment;
		environment.ExecutablePath = ProgramPath.c_str();
		return environment;
	}

	std::string ProgramPath;
};

TEST_F(PlayerStartupTest, ReadsTheTrailerAndCreatesTheDevice)
{
	CPlayer player(false, false, nullptr, environmentFor(fakeProgram(nullDriverTrailer())));
	ASSERT_NE(player.getDevice(), nullptr);
	EXPECT_EQ(player.getTrailer().WindowWidth, 320);
	EXPECT_EQ(player.getTrailer().DocumentOffset, 100u);
	EXPECT_EQ(player.getDevice()->getVideoDriver()->getDriverType(), video::EDT_NULL);
	EXPECT_TRUE(player.getCloseOnEscape());
	ASSERT_NE(player.getScriptEngine(), nullptr);
	EXPECT_EQ(player.getScriptEngine()->getHost(), &player);
}

struct SBadTrailerCase
{
	const char* Name;
	std::vector<unsigned char> Program;
};

std::vector<SBadTrailerCase> badTrailers()
{
	SExecutableTrailer wrongMagic = nullDriverTrailer(800, 600);
	wrongMagic.Magic = 0x12349877;
	SExecutableTrailer overflowing = nullDriverTrailer(800, 600);
	overflowing.DocumentOffset = 0xFFFFFFF0u;
	overflowing.DocumentSize = 0x20;
	SExecutableTrailer intoTrailer = nullDriverTrailer(800, 600);
	intoTrailer.DocumentSize = 13;
	return {
		{"wrong magic", fakeProgram(wrongMagic)},
		{"offset and size overflow", fakeProgram(overflowing)},
		{"document reaches into the trailer", fakeProgram(intoTrailer)},
		{"file shorter than a trailer", std::vector<unsigned char>(20, 0x12)},
	};
}

TEST_F(PlayerStartupTest, InvalidTrailersGiveTheDefaults)
{
	CNoDeviceFactory noDevice;
	for (const SBadTrailerCase& c : badTrailers())
	{
		SPlayerEnvironment environment = environmentFor(c.Program);
		environment.DeviceFactory = &noDevice;
		CPlayer player(false, true, nullptr, environment);
		EXPECT_EQ(player.getDevice(), nullptr) << c.Name;
		const SExecutableTrailer& t = player.getTrailer();
		EXPECT_NE(t.Magic, SExecutableTrailer::MagicValue) << c.Name;
		EXPECT_EQ(t.WindowWidth, 640) << c.Name;
		EXPECT_EQ(t.WindowHeight, 480) << c.Name;
		EXPECT_EQ(t.DriverType, 4) << c.Name;
		EXPECT_EQ(t.DocumentOffset, 0u) << c.Name;
		EXPECT_EQ(t.DocumentSize, 0u) << c.Name;
	}
}

TEST_F(PlayerStartupTest, MissingExecutableGivesDefaults)
{
	CNoDeviceFactory noDevice;
	SPlayerEnvironment environment;
	environment.ExecutablePath = "/nonexistent/program";
	environment.DeviceFactory = &noDevice;
	CPlayer player(false, false, nullptr, environment);
	EXPECT_EQ(player.getTrailer().WindowWidth, 640);
	EXPECT_EQ(player.getTrailer().DriverType, 4);
}

TEST_F(PlayerStartupTest, WindowedOverridesAFullscreenTrailer)
{
	SExecutableTrailer t = nullDriverTrailer();
	t.Fullscreen = 1;
	t.Stencilbuffer = 1;
	t.Vsync = 1;
	t.AntiAlias = 1;
	t.Bits = 32;
	t.ZBufferBits = 24;
	{
		CPlayer player(false, true, nullptr, environmentFor(fakeProgram(t)));
		const SIrrlichtCreationParameters p = player.makeCreationParameters();
		EXPECT_FALSE(p.Fullscreen);
		EXPECT_TRUE(p.Stencilbuffer);
		EXPECT_TRUE(p.Vsync);
		EXPECT_EQ(p.AntiAlias, 1);
		EXPECT_EQ(p.Bits, 32);
		EXPECT_EQ(p.ZBufferBits, 24);
		EXPECT_EQ(p.WindowSize, core::dimension2d<u32>(320, 200));
		EXPECT_EQ(p.EventReceiver, &player);
	}
	CPlayer fullscreen(false, false, nullptr, environmentFor(fakeProgram(t)));
	EXPECT_TRUE(fullscreen.makeCreationParameters().Fullscreen);
}

TEST_F(PlayerStartupTest, DebugConsoleSitsTopRightAndAppearsWithTheFirstLine)
{
	struct SCase
	{
		s32 Width, Height;
		core::rect<s32> Expected;
	};
	const SCase cases[] = {{1024, 768, {624, 0, 1024, 100}}, {300, 50, {0, 0, 300, 50}}};
	for (const SCase& c : cases)
	{
		CPlayer player(true, false, nullptr, environmentFor(fakeProgram(nullDriverTrailer(c.Width, c.Height))));
		gui::IGUIListBox* console = player.getDebugConsole();
		ASSERT_NE(console, nullptr);
		EXPECT_EQ(console->getRelativePosition(), c.Expected);
		EXPECT_FALSE(console->isVisible());
		ASSERT_EQ(console->getItemCount(), 1u);
		EXPECT_STREQ(console->getListItem(0), L"Tandril Debug Console");
		player.printToConsole(L"first");
		EXPECT_TRUE(console->isVisible());
		EXPECT_EQ(console->getSelected(), 1);
	}
}

TEST_F(PlayerStartupTest, ConsoleKeepsAtMostThirtyOneLines)
{
	CPlayer player(true, false, nullptr, environmentFor(fakeProgram(nullDriverTrailer())));
	for (int i = 0; i < 40; ++i)
		player.printToConsole(core::stringw(i).c_str());
	gui::IGUIListBox* console = player.getDebugConsole();
	ASSERT_EQ(console->getItemCount(), 31u);
	EXPECT_STREQ(console->getListItem(0), L"9");
	EXPECT_STREQ(console->getListItem(30), L"39");
	EXPECT_EQ(console->getSelected(), 30);
}

TEST_F(PlayerStartupTest, NoConsoleWithoutDebugMode)
{
	CPlayer player(false, false, nullptr, environmentFor(fakeProgram(nullDriverTrailer())));
	EXPECT_EQ(player.getDebugConsole(), nullptr);
	player.printToConsole(L"nowhere");
}

TEST_F(PlayerStartupTest, UnreadableScriptFileIsReportedOnTheConsole)
{
	CPlayer player(true, false, "/nonexistent/start.nut", environmentFor(fakeProgram(nullDriverTrailer())));
	gui::IGUIListBox* console = player.getDebugConsole();
	ASSERT_NE(console, nullptr);
	ASSERT_EQ(console->getItemCount(), 2u);
	EXPECT_STREQ(console->getListItem(1), L"Warning: could not open script file /nonexistent/start.nut");
}

TEST_F(PlayerStartupTest, LogTextGoesToTheConsoleAndIsConsumed)
{
	CPlayer player(true, false, nullptr, environmentFor(fakeProgram(nullDriverTrailer())));
	SEvent event;
	event.EventType = EET_LOG_TEXT_EVENT;
	event.LogEvent.Text = "hello \xE9";
	event.LogEvent.Level = ELL_INFORMATION;
	EXPECT_TRUE(player.OnEvent(event));
	gui::IGUIListBox* console = player.getDebugConsole();
	// Each byte is widened on its own, without code-page conversion.
	EXPECT_STREQ(console->getListItem(console->getItemCount() - 1), L"hello \u00E9");
}

TEST_F(PlayerStartupTest, EscapeClosesOnlyWhenEnabled)
{
	CPlayer player(false, false, nullptr, environmentFor(fakeProgram(nullDriverTrailer())));
	SEvent escape;
	escape.EventType = EET_KEY_INPUT_EVENT;
	escape.KeyInput.Key = KEY_ESCAPE;
	escape.KeyInput.PressedDown = false;
	escape.KeyInput.Char = 27;
	escape.KeyInput.Shift = escape.KeyInput.Control = false;

	player.setCloseOnEscape(false);
	EXPECT_FALSE(player.OnEvent(escape));
	EXPECT_TRUE(player.getDevice()->run());

	player.setCloseOnEscape(true);
	EXPECT_TRUE(player.OnEvent(escape));
	EXPECT_FALSE(player.getDevice()->run());
}

} // namespace
