/*
 * Tests how CPlayer starts up and how it handles its debug console and events, using in-memory
 * presentations on the null renderer. Each test gets its presentation from presentationFor, which
 * keeps the CMemoryPresentation in the fixture so that it lasts as long as the test. The player's
 * second constructor flag turns the console on: with true a console exists, and with false
 * getDebugConsole gives null. The third flag decides whether a fullscreen trailer is honoured. An
 * optional SPlayerEnvironment can swap in another device factory.
 */
#include "document/CVornDocument.h"
#include "platform/IDeviceFactory.h"
#include "player/CPlayer.h"
#include "script/IScriptEngine.h"
#include "support/CMemoryPresentation.h"
#include "support/CVornFixtures.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace irr;
using tandril::CPlayer;
using tandril::SExecutableTrailer;
using tandril::SPlayerEnvironment;
using tandril::SPresentation;
using tandril::test::CMemoryPresentation;

namespace
{

// Starts from the shared null-renderer settings and changes only the window size, which defaults
// to 320x200.
SExecutableTrailer nullDriverSettings(s32 width = 320, s32 height = 200)
{
	SExecutableTrailer t = CMemoryPresentation::nullRendererSettings();
	t.WindowWidth = width;
	t.WindowHeight = height;
	return t;
}

//! A machine where no renderer works.
class CNoDeviceFactory : public tandril::IDeviceFactory
{
public:
	// Always returns null, so the player has to cope with having no device at all.
	IrrlichtDevice* createDevice(const SIrrlichtCreationParameters&) override { return nullptr; }
};

class PlayerStartupTest : public ::testing::Test
{
protected:
	//! An empty document under the given settings.
	SPresentation presentationFor(const SExecutableTrailer& settings)
	{
		// A twelve-byte document that the player reads as having zero scenes. Assigning to
		// Presentation destroys whatever presentation was stored before, so no player built on the
		// old one may still be alive at that point.
		Presentation = std::make_unique<CMemoryPresentation>(
			std::vector<std::uint8_t>{'v', 'o', 'r', 'n', '0', '2', '2', '0', 0, 0, 0, 0}, settings);
		return Presentation->get();
	}

	std::unique_ptr<CMemoryPresentation> Presentation;
};

TEST_F(PlayerStartupTest, OpensTheWindowTheSettingsAskFor)
{
	CPlayer player(presentationFor(nullDriverSettings()), false, false, nullptr);
	ASSERT_NE(player.getDevice(), nullptr);
	EXPECT_EQ(player.getSettings().WindowWidth, 320);
	EXPECT_EQ(player.getDevice()->getVideoDriver()->getScreenSize(), core::dimension2d<u32>(320, 200));
	EXPECT_EQ(player.getDevice()->getVideoDriver()->getDriverType(), video::EDT_NULL);
	EXPECT_TRUE(player.getCloseOnEscape());
	ASSERT_NE(player.getScriptEngine(), nullptr);
	// The script engine is bound to this player as its host.
	EXPECT_EQ(player.getScriptEngine()->getHost(), &player);
	ASSERT_NE(player.getDocument(), nullptr);
	EXPECT_EQ(player.getDocument()->getSceneCount(), 0);
}

TEST_F(PlayerStartupTest, NoDocumentPlaysAnEmptyPresentation)
{
	// A default SPresentation has no document. The player still creates an empty one, and runFrame
	// succeeds even though there is no scene manager.
	SPresentation presentation;
	presentation.Settings = nullDriverSettings();
	CPlayer player(presentation, false, true, nullptr);
	ASSERT_NE(player.getDevice(), nullptr);
	ASSERT_NE(player.getDocument(), nullptr);
	EXPECT_EQ(player.getDocument()->getSceneCount(), 0);
	EXPECT_EQ(player.getCurrentSceneManager(), nullptr);
	EXPECT_TRUE(player.runFrame());
}

TEST_F(PlayerStartupTest, NoRendererLeavesThePlayerWithoutADevice)
{
	CNoDeviceFactory noDevice;
	SPlayerEnvironment environment;
	environment.DeviceFactory = &noDevice;
	CPlayer player(presentationFor(nullDriverSettings()), false, false, nullptr, environment);
	EXPECT_EQ(player.getDevice(), nullptr);
	EXPECT_EQ(player.getDocument(), nullptr);
	// With no device, the document is never created and runFrame reports failure.
	EXPECT_FALSE(player.runFrame());
}

TEST_F(PlayerStartupTest, WindowedOverridesAFullscreenTrailer)
{
	SExecutableTrailer t = nullDriverSettings();
	t.Fullscreen = 1;
	t.Stencilbuffer = 1;
	t.Vsync = 1;
	t.AntiAlias = 1;
	t.Bits = 32;
	t.ZBufferBits = 24;
	{
		CPlayer player(presentationFor(t), false, true, nullptr);
		// Flags set to 1 in the trailer become booleans. AntiAlias 1 becomes 4 samples. Fullscreen
		// is dropped only when the third constructor argument is true.
		const SIrrlichtCreationParameters p = player.makeCreationParameters();
		EXPECT_FALSE(p.Fullscreen);
		EXPECT_TRUE(p.Stencilbuffer);
		EXPECT_TRUE(p.Vsync);
		EXPECT_EQ(p.AntiAlias, 4);
		EXPECT_EQ(p.Bits, 32);
		EXPECT_EQ(p.ZBufferBits, 24);
		EXPECT_EQ(p.WindowSize, core::dimension2d<u32>(320, 200));
		EXPECT_EQ(p.EventReceiver, &player);
	}
	CPlayer fullscreen(presentationFor(t), false, false, nullptr);
	EXPECT_TRUE(fullscreen.makeCreationParameters().Fullscreen);
}

TEST_F(PlayerStartupTest, DebugConsoleSitsTopRightAndAppearsWithTheFirstLine)
{
	struct SCase
	{
		s32 Width, Height;
		core::rect<s32> Expected;
	};
	// At 1024x768 the console is 400 wide and 100 tall and sits against the right edge. At 300x50
	// it is cut down to the whole window.
	const SCase cases[] = {{1024, 768, {624, 0, 1024, 100}}, {300, 50, {0, 0, 300, 50}}};
	for (const SCase& c : cases)
	{
		CPlayer player(presentationFor(nullDriverSettings(c.Width, c.Height)), true, false, nullptr);
		gui::IGUIListBox* console = player.getDebugConsole();
		ASSERT_NE(console, nullptr);
		EXPECT_EQ(console->getRelativePosition(), c.Expected);
		// The console is hidden until something is printed, even though its title line is already
		// there.
		EXPECT_FALSE(console->isVisible());
		ASSERT_EQ(console->getItemCount(), 1u);
		EXPECT_STREQ(console->getListItem(0), L"Tandril Debug Console");
		player.printToConsole(L"first");
		EXPECT_TRUE(console->isVisible());
		// The selection moves to the newest line, here index 1 just below the title.
		EXPECT_EQ(console->getSelected(), 1);
	}
}

TEST_F(PlayerStartupTest, ConsoleKeepsAtMostThirtyOneLines)
{
	CPlayer player(presentationFor(nullDriverSettings()), true, false, nullptr);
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
	CPlayer player(presentationFor(nullDriverSettings()), false, false, nullptr);
	EXPECT_EQ(player.getDebugConsole(), nullptr);
	// Printing with no console is still called, to show that the call is accepted.
	player.printToConsole(L"nowhere");
}

TEST_F(PlayerStartupTest, UnreadableScriptFileIsReportedOnTheConsole)
{
	CPlayer player(presentationFor(nullDriverSettings()), true, false, "/nonexistent/start.nut");
	gui::IGUIListBox* console = player.getDebugConsole();
	ASSERT_NE(console, nullptr);
	ASSERT_EQ(console->getItemCount(), 2u);
	// The warning comes right after the title line, so it is item 1.
	EXPECT_STREQ(console->getListItem(1), L"Warning: could not open script file /nonexistent/start.nut");
}

TEST_F(PlayerStartupTest, LogTextGoesToTheConsoleAndIsConsumed)
{
	CPlayer player(presentationFor(nullDriverSettings()), true, false, nullptr);
	SEvent event;
	event.EventType = EET_LOG_TEXT_EVENT;
	event.LogEvent.Text = "hello \xE9";
	event.LogEvent.Level = ELL_INFORMATION;
	// A true return means the log text was consumed here.
	EXPECT_TRUE(player.OnEvent(event));
	gui::IGUIListBox* console = player.getDebugConsole();
	// Each byte is widened on its own, without code-page conversion.
	EXPECT_STREQ(console->getListItem(console->getItemCount() - 1), L"hello \u00E9");
}

TEST_F(PlayerStartupTest, ATextureInAFormatThePlayerDoesNotDecodeIsNamedOnTheConsole)
{
	using F = tandril::test::CVornFixtures;
	const std::string gif = "GIF89a and the rest of an image";
	const F::Bytes document = F::document(0, F::settings("Gallery"),
		{F::scene3D("Hall", 0xFF000000, {}, {}, F::root({}))}, "",
		{F::embedded(tandril::CVornDocument::TextureKind, "wood.gif", F::Bytes(gif.begin(), gif.end()))});
	Presentation = std::make_unique<CMemoryPresentation>(document);
	CPlayer player(Presentation->get(), true, false, nullptr);
	gui::IGUIListBox* console = player.getDebugConsole();
	ASSERT_NE(console, nullptr);
	bool named = false;
	for (u32 i = 0; i < console->getItemCount(); ++i)
		named = named || std::wstring(console->getListItem(i)).find(L"not a PNG, JPEG, BMP or TGA file: wood.gif")
			!= std::wstring::npos;
	EXPECT_TRUE(named) << "the texture is refused while the document loads, before the console exists";
	// The refused file is not registered as a texture under its name.
	EXPECT_EQ(player.getDevice()->getVideoDriver()->findTexture("wood.gif"), nullptr);
}

TEST_F(PlayerStartupTest, EscapeClosesOnlyWhenEnabled)
{
	CPlayer player(presentationFor(nullDriverSettings()), false, false, nullptr);
	SEvent escape;
	escape.EventType = EET_KEY_INPUT_EVENT;
	escape.KeyInput.Key = KEY_ESCAPE;
	// A key release carrying the escape character.
	escape.KeyInput.PressedDown = false;
	escape.KeyInput.Char = 27;
	escape.KeyInput.Shift = escape.KeyInput.Control = false;

	player.setCloseOnEscape(false);
	EXPECT_FALSE(player.OnEvent(escape));
	// With the option off, the event is not consumed and the device keeps running.
	EXPECT_TRUE(player.getDevice()->run());

	player.setCloseOnEscape(true);
	EXPECT_TRUE(player.OnEvent(escape));
	// With the option on, escape is consumed and the device stops, so run returns false.
	EXPECT_FALSE(player.getDevice()->run());
}

} // namespace
