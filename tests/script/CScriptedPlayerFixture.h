#ifndef TANDRIL_TESTS_SCRIPT_CSCRIPTEDPLAYERFIXTURE_H
#define TANDRIL_TESTS_SCRIPT_CSCRIPTEDPLAYERFIXTURE_H

#include "platform/CManualClock.h"
#include "player/CPlayer.h"
#include "support/CTemporaryDirectory.h"
#include "support/CVornFixtures.h"

#include <IEventReceiver.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tandril::test
{

//! A player on the null renderer started from a published program, with
//! its debug console, a manual clock and a silent sound engine.
class CScriptedPlayerFixture : public ::testing::Test
{
protected:
	using Bytes = CVornFixtures::Bytes;

	void TearDown() override;

	//! Starts the player on the document; scriptPath is the -script: option.
	//! A Sound set before is the player's sound engine; else a silent one.
	void start(const Bytes& document, const char* scriptPath = nullptr);

	//! Two scenes: "Room" (camera "eye", mesh "box" with a child mesh "lid",
	//! dummy "group" with meshes "a" and "b") and "Hall" (camera "door",
	//! mesh "far"), with the given global script.
	static Bytes twoScenes(const std::string& script, const std::vector<Bytes>& roomBehaviours = {});

	//! Runs code through the player's engine; true when it ran.
	bool run(const std::string& code);
	//! Advances the clock by a sixtieth of a second and draws a frame.
	void frame();
	void post(const irr::SEvent& event);
	static irr::SEvent key(irr::EKEY_CODE code, bool pressed);
	static irr::SEvent mouse(irr::EMOUSE_INPUT_EVENT kind);

	//! Console lines after the title, oldest first; clearConsole forgets them.
	std::vector<std::string> console() const;
	void clearConsole();
	bool consoleHas(const std::string& line) const;
	bool consoleContains(const std::string& text) const;
	//! The last console line, "" when there is none.
	std::string lastLine() const;

	CTemporaryDirectory Directory;
	CManualClock* Clock = nullptr;
	//! Set before start: what measures script calls, and their bound.
	IClock* ScriptClock = nullptr;
	irr::u32 ScriptTimeLimit = SPlayerEnvironment::DefaultScriptTimeLimit;
	audrel::ISoundEngine* Sound = nullptr;
	CPlayer* Player = nullptr;
};

} // namespace tandril::test

#endif
