#ifndef TANDRIL_TOOLS_CHEADLESSRUN_H
#define TANDRIL_TOOLS_CHEADLESSRUN_H

#include "player/CPlayer.h"
#include "run/CInputScript.h"

#include <irrTypes.h>

#include <ostream>
#include <string>
#include <vector>

namespace tandril::tools
{

//! Plays a document through the player with its clock driven at a fixed 60
//! frames per second, so that two runs draw the same frames.
class CHeadlessRun
{
public:
	struct SOptions
	{
		std::vector<irr::u8> Document;
		irr::u32 Frames = 60;
		irr::s32 Width = 640;
		irr::s32 Height = 480;
		//! The trailer's driver number (2 Burning's Video, 5 OpenGL).
		irr::s8 Driver = 2;
		//! Where the last frame goes as PNG; with ScreenshotEvery, the stem of
		//! one file per Nth frame ("shot.png" -> "shot-00029.png").
		std::string Screenshot;
		irr::u32 ScreenshotEvery = 0;
		std::vector<CInputScript::STimedEvent> Events;
		//! The state at the end as JSON.
		std::string Report;
		//! What the sound engine played, as a WAV file; the frames are then
		//! paced at real time, since the engine mixes in real time.
		std::string Audio;
		//! A scene to switch to (through the player's own scene switch)
		//! before the first frame.
		std::string Scene;
		bool DebugConsole = true;
		//! Milliseconds one call into the script may run; 0: no bound.
		irr::u32 ScriptTimeLimit = SPlayerEnvironment::DefaultScriptTimeLimit;
		//! Draws the behaviours' wire pictures over each frame.
		bool DrawBehaviours = false;
	};

	//! The virtual time in milliseconds at which frame n is drawn.
	static irr::u32 frameTime(irr::u32 frame);

	//! The file of the screenshot after frame n.
	static std::string screenshotPath(const std::string& stem, irr::u32 every, irr::u32 frame);

	//! False with error set when the run could not happen. Lines about the
	//! run (screenshots written) go to log. options is taken by value: its
	//! document moves into the player's file.
	static bool run(SOptions options, std::ostream& log, std::string& error);
};

} // namespace tandril::tools

#endif
