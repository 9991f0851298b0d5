#ifndef TANDRIL_TOOLS_CWATCHRUN_H
#define TANDRIL_TOOLS_CWATCHRUN_H

#include "player/CPlayer.h"
#include "run/CBehaviourPathDrawing.h"
#include "run/CFileWatch.h"
#include "run/CQuietDeviceFactory.h"
#include "run/CViewState.h"
#include "run/CVirtualDisplay.h"

#include <irrTypes.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace irr::gui
{
class IGUIStaticText;
}

namespace tandril::tools
{

//! Plays a document or JSON description in a window in real time and plays
//! it anew, with the scene and camera kept, whenever the description or a
//! file it names changes. A version that does not pack is reported on the
//! error stream and over the picture while the last good one keeps playing.
class CWatchRun
{
public:
	struct SOptions
	{
		std::string Path;
		irr::s32 Width = 640;
		irr::s32 Height = 480;
		//! The trailer's driver number (2 Burning's Video, 5 OpenGL).
		irr::s8 Driver = 2;
		//! The state as JSON, written after the first frame of each version.
		std::string Report;
		//! The window as PNG, written after the first frame of each version
		//! and of each error shown.
		std::string Screenshot;
		//! The scene to start in.
		std::string Scene;
		bool DebugConsole = true;
		//! Milliseconds one call into the script may run; 0: no bound.
		irr::u32 ScriptTimeLimit = SPlayerEnvironment::DefaultScriptTimeLimit;
		//! Draws the behaviours' wire pictures over each frame.
		bool DrawBehaviours = false;
	};

	CWatchRun(const SOptions& options, std::ostream& out, std::ostream& err);
	~CWatchRun();

	CWatchRun(const CWatchRun&) = delete;
	CWatchRun& operator=(const CWatchRun&) = delete;

	//! Plays until the window closes (Escape closes it) or SIGINT or SIGTERM
	//! comes. False with error set when no window could be opened.
	bool run(std::string& error);

	//! Files are looked at this often (milliseconds).
	static constexpr irr::u32 PollMs = 100;

private:
	//! Packs the watched file; plays the result, or shows why it failed.
	bool load(std::string& error);
	//! A new player on the document (none: an empty one to show errors on).
	bool start(const std::vector<irr::u8>* document, std::string& error);
	void showError(const std::string& message);
	//! The report, screenshot and line promised for the frame just drawn.
	void afterFirstFrame();

	SOptions Options;
	std::ostream& Out;
	std::ostream& Err;
	CVirtualDisplay Display;
	CQuietDeviceFactory Factory;
	//! Declared before the player, which draws with it, so it outlives it.
	CBehaviourPathDrawing Paths;
	CFileWatch Watch;
	CViewState View;
	std::unique_ptr<CPlayer> Player;
	bool Playing = false;
	//! Owned by the player's user interface.
	irr::gui::IGUIStaticText* ErrorText = nullptr;
	//! Set when a version or an error has been put up and not yet announced.
	std::string Announcement;
	bool AnnounceOnError = false;
	irr::u32 FramesDrawn = 0;
};

} // namespace tandril::tools

#endif
