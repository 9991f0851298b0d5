/*
 * Drives a player built from an in-memory document for script tests. start wires a manual clock, a
 * sound engine and the script clock and time limit into the player's environment. run sends code
 * to the player's script engine, while frame and post feed it time and input. The console helpers
 * read the debug console list box and skip its first item, the title.
 */
#include "CScriptedPlayerFixture.h"

#include "player/CRecordingSoundEngine.h"
#include "script/IScriptEngine.h"
#include "support/CByteBuilder.h"
#include "support/CMemoryPresentation.h"

#include <irrlicht.h>

using namespace irr;

namespace tandril::test
{

namespace
{

using F = CVornFixtures;

// A box from -1 to 1 on each axis, then sixteen floats that are 1 at positions 0, 5, 10 and 15 and
// 0 elsewhere, wrapped in a chunk with id 10.
CVornFixtures::Bytes dummyPayload()
{
	CByteBuilder dummy;
	F::box(dummy, {-1, -1, -1}, {1, 1, 1});
	for (int i = 0; i < 16; ++i)
		dummy.f32(i % 5 == 0 ? 1.f : 0.f);
	return F::chunk(10, dummy.bytes());
}

// Casts each wide character to char on its own; a null pointer gives an empty string.
std::string narrow(const wchar_t* text)
{
	std::string result;
	for (; text && *text; ++text)
		result += char(*text);
	return result;
}

} // namespace

void CScriptedPlayerFixture::TearDown()
{
	// The player is deleted before the clock and sound engine that start handed to it are dropped.
	delete Player;
	if (Clock)
		Clock->drop();
	if (Sound)
		Sound->drop();
}

void CScriptedPlayerFixture::start(const Bytes& document, const char* scriptPath)
{
	const CMemoryPresentation presentation(document);
	Clock = new CManualClock();
	// A Sound set by the test before start is kept; otherwise a recording sound engine is made.
	if (!Sound)
		Sound = new CRecordingSoundEngine();
	SPlayerEnvironment environment;
	environment.Clock = Clock;
	environment.SoundEngine = Sound;
	environment.ScriptClock = ScriptClock;
	environment.ScriptTimeLimit = ScriptTimeLimit;
	Player = new CPlayer(presentation.get(), true, true, scriptPath, environment);
	ASSERT_NE(Player->getDevice(), nullptr);
	ASSERT_NE(Player->getScriptEngine(), nullptr);
}

CVornFixtures::Bytes CScriptedPlayerFixture::twoScenes(const std::string& script, const std::vector<Bytes>& roomBehaviours)
{
	const Bytes quad = F::meshPayload({F::quad(1, 0, "")});
	// lid is packed inside box's payload, so its position {0, 1, 0} is relative to box.
	const Bytes lid = F::node("fmsh", 3, "lid", {0, 1, 0}, {}, {1, 1, 1}, true, 0, quad);
	const Bytes room = F::root(F::join({
		F::node("fcam", 1, "eye", {0, 0, -10}, {}, {1, 1, 1}, true, 0, F::cameraPayload({0, 0, 0}, true)),
		F::node("fmsh", 2, "box", {1, 2, 3}, {}, {1, 1, 1}, true, 0, F::join({quad, lid})),
		F::node("fdyt", 4, "group", {}, {}, {1, 1, 1}, true, 0,
			F::join({dummyPayload(),
				F::node("fmsh", 5, "a", {-2, 0, 0}, {}, {1, 1, 1}, true, 0, quad),
				F::node("fmsh", 6, "b", {2, 0, 0}, {}, {1, 1, 1}, true, 0, quad), F::join(roomBehaviours)})),
	}));
	const Bytes hall = F::root(F::join({
		F::node("fcam", 7, "door", {0, 0, -5}, {}, {1, 1, 1}, true, 0, F::cameraPayload({0, 0, 0}, true)),
		F::node("fmsh", 8, "far", {0, 0, 5}, {}, {1, 1, 1}, true, 0, quad),
	}));
	// Room comes first in the scene list, and the script text becomes the document's global
	// script.
	return F::document(0, F::settings("Scripted"),
		{F::scene3D("Room", 0xFF000000, {}, {}, room), F::scene3D("Hall", 0xFF000000, {}, {}, hall)}, script);
}

bool CScriptedPlayerFixture::run(const std::string& code)
{
	return Player->getScriptEngine()->executeScript(code.c_str());
}

void CScriptedPlayerFixture::frame()
{
	// The clock moves before drawing, so the frame sees the new time.
	Clock->advance(16);
	Player->drawFrame();
}

void CScriptedPlayerFixture::post(const SEvent& event)
{
	Player->getDevice()->postEventFromUser(event);
}

SEvent CScriptedPlayerFixture::key(EKEY_CODE code, bool pressed)
{
	SEvent event{};
	event.EventType = EET_KEY_INPUT_EVENT;
	event.KeyInput.Key = code;
	event.KeyInput.PressedDown = pressed;
	return event;
}

SEvent CScriptedPlayerFixture::mouse(EMOUSE_INPUT_EVENT kind)
{
	SEvent event{};
	event.EventType = EET_MOUSE_INPUT_EVENT;
	event.MouseInput.Event = kind;
	return event;
}

std::vector<std::string> CScriptedPlayerFixture::console() const
{
	std::vector<std::string> lines;
	gui::IGUIListBox* list = Player->getDebugConsole();
	// Index 1 skips the title item; a missing console list gives no lines.
	for (u32 i = 1; list && i < list->getItemCount(); ++i)
		lines.push_back(narrow(list->getListItem(i)));
	return lines;
}

void CScriptedPlayerFixture::clearConsole()
{
	gui::IGUIListBox* list = Player->getDebugConsole();
	// Removing item 1 repeatedly keeps the title at item 0 and stops when only the title remains.
	while (list && list->getItemCount() > 1)
		list->removeItem(1);
}

bool CScriptedPlayerFixture::consoleHas(const std::string& line) const
{
	for (const std::string& l : console())
		if (l == line)
			return true;
	return false;
}

bool CScriptedPlayerFixture::consoleContains(const std::string& text) const
{
	for (const std::string& l : console())
		if (l.find(text) != std::string::npos)
			return true;
	return false;
}

std::string CScriptedPlayerFixture::lastLine() const
{
	const std::vector<std::string> lines = console();
	return lines.empty() ? std::string() : lines.back();
}

} // namespace tandril::test
