/*
 * Plays a document in a window, polls the files it was packed from, and repacks and replays it
 * when they change. run starts an X server if none is named, blocks the stop signals, loads, and
 * then loops: it draws at about 60 frames a second and polls the watch every PollMs. On success,
 * load captures the view, destroys the old player, starts a new one and restores the view. On
 * failure it keeps the old player, or starts an empty one, and overlays the error. The first frame
 * after each version or error triggers the screenshot, report and announcement once.
 */
#include "run/CWatchRun.h"

#include "document/CVornDocument.h"
#include "format/CLatin1Text.h"
#include "format/CMemoryReadFile.h"
#include "json/CDocumentPackage.h"
#include "platform/IClock.h"
#include "player/CPlayer.h"
#include "run/CRunReport.h"
#include "run/CRunWindow.h"
#include "run/CStopSignals.h"
#include "run/CWindowCapture.h"
#include "scene/CReferenceHolder.h"

#include <audrel/audrel.h>

#include <irrlicht.h>

#include <algorithm>
#include <chrono>
#include <thread>

using namespace irr;

namespace tandril::tools
{

namespace
{

const char FixHint[] = "The last version that packed keeps playing; save a fix to reload.";
const char NothingYetHint[] = "Nothing has packed yet; save a fix to play it.";

} // namespace

CWatchRun::CWatchRun(const SOptions& options, std::ostream& out, std::ostream& err)
	: Options(options), Out(out), Err(err)
{
	View.setScene(options.Scene);
}

CWatchRun::~CWatchRun() = default;

bool CWatchRun::run(std::string& error)
{
	if (!Display.startUnlessDisplayed(Options.Width, Options.Height, error))
		return false;
	// Held back only now: the X server, started above, must stay open to them.
	CStopSignals signals;
	if (!load(error))
		return false;
	using Clock = std::chrono::steady_clock;
	const Clock::time_point started = Clock::now();
	Clock::time_point nextFrame = started;
	Clock::time_point nextPoll = started + std::chrono::milliseconds(PollMs);
	// The loop ends on SIGINT or SIGTERM, or when the device stops running; both ways return true.
	while (!signals.arrived() && Player->getDevice()->run())
	{
		// The window's focus plays no part: the picture follows the files
		// while the editor has the focus.
		Player->drawFrame();
		++FramesDrawn;
		afterFirstFrame();
		const Clock::time_point now = Clock::now();
		if (now >= nextPoll)
		{
			nextPoll = now + std::chrono::milliseconds(PollMs);
			const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - started);
			// load fails only when no window opens; a version that does not pack is shown over the
			// picture and the loop carries on.
			if (Watch.poll(elapsed.count()) && !load(error))
				return false;
		}
		// The next deadline is one 16667-microsecond frame on, but never earlier than now. A 50 ms
		// frame therefore makes the next deadline now, with no catch-up frames.
		nextFrame = std::max(nextFrame + std::chrono::microseconds(16667), now);
		std::this_thread::sleep_until(nextFrame);
	}
	return true;
}

bool CWatchRun::load(std::string& error)
{
	std::vector<u8> document;
	std::set<std::string> files;
	std::string failure;
	if (!CDocumentPackage::readAny(Options.Path, document, Err, failure, &files))
	{
		// The files of the version playing stay watched: undoing a change
		// to one of them is a change too.
		const std::set<std::string> playing = Watch.paths();
		files.insert(playing.begin(), playing.end());
		Watch.watch(files);
		// With no player yet, because the first pack failed, an empty one is started so the error
		// has a window to appear in.
		if (!Player && !start(nullptr, error))
			return false;
		showError(failure);
		return true;
	}
	Watch.watch(files);
	// The view is captured only from a player showing a packed version, never from the empty error
	// player.
	if (Playing)
		View.capture(*Player);
	// One window at a time: the old player closes its own first.
	ErrorText = nullptr;
	Player.reset();
	if (!start(&document, error))
		return false;
	View.restore(*Player);
	// The missing-scene warning is given only on the first successful load, when restore did not
	// land on the requested scene.
	if (!Playing && !Options.Scene.empty() && CRunReport::currentSceneName(*Player) != Options.Scene)
		Err << "tandril run: warning: the document has no scene named \"" << CLatin1Text::toUtf8(Options.Scene) << "\""
			<< std::endl;
	const size_t watched = Watch.paths().size();
	// For example, three watched files give "playing PATH (watching 3 files)", and every later
	// success gives "reloaded ...".
	Announcement = std::string(Playing ? "reloaded " : "playing ") + Options.Path + " (watching "
		+ std::to_string(watched) + (watched == 1 ? " file)" : " files)");
	// A successful load replaces any pending error line, so the next first frame writes the report
	// and prints on the output stream.
	AnnounceOnError = false;
	Playing = true;
	return true;
}

bool CWatchRun::start(const std::vector<u8>* document, std::string& error)
{
	SPresentation presentation;
	presentation.Settings = CRunWindow::settings(Options.Width, Options.Height, Options.Driver);
	// The packed bytes are served from memory under the name "archive"; with no document the
	// player gets a null file.
	CReferenceHolder<io::IReadFile> file(document ? new CMemoryReadFile(*document, "archive") : nullptr);
	presentation.Document = file.get();
	SPlayerEnvironment environment;
	environment.DeviceFactory = &Factory;
	environment.ScriptTimeLimit = Options.ScriptTimeLimit;
	if (Options.DrawBehaviours)
		environment.Decoration = &Paths;
	// A new engine for each version: it keeps sounds by name, and a changed
	// sound file keeps its name. Its messages stay off standard output.
	environment.SoundEngine = audrel::createSoundDevice(audrel::ESOD_AUTO_DETECT,
		audrel::ESEO_MULTI_THREADED | audrel::ESEO_LOAD_PLUGINS | audrel::ESEO_USE_3D_BUFFERS, nullptr,
		audrel::AUDREL_SDK_VERSION);
	Player = std::make_unique<CPlayer>(presentation, Options.DebugConsole, true, nullptr, environment);
	// The creation reference is dropped once the player is built; a null engine is skipped.
	if (environment.SoundEngine)
		environment.SoundEngine->drop();
	// The count restarts with each player, so a report counts frames of the current version only.
	FramesDrawn = 0;
	if (!Player->getDevice())
	{
		error = "no window could be opened";
		return false;
	}
	const CVornDocument* loaded = Player->getDocument();
	// The damage warning is given only for a real document, not for the empty error player.
	if (document && loaded && loaded->getDamageCount() > 0)
		Err << "tandril run: warning: damaged document, loaded as far as it goes: " << loaded->getFirstDamage()
			<< std::endl;
	return true;
}

void CWatchRun::showError(const std::string& message)
{
	gui::IGUIEnvironment* gui = Player->getDevice()->getGUIEnvironment();
	const core::dimension2du screen = Player->getDevice()->getVideoDriver()->getScreenSize();
	// A newer error replaces the overlay instead of stacking on top of it.
	if (ErrorText)
		ErrorText->remove();
	const std::string text = message + "\n\n" + (Playing ? FixHint : NothingYetHint);
	const s32 margin = 8;
	// The box spans the width less 8-pixel margins and reaches at least 68 pixels down; at 640x480
	// it runs from (8,8) to (632,160).
	const core::rect<s32> area(margin, margin, s32(screen.Width) - margin,
		std::max(margin + 60, s32(screen.Height) / 3));
	ErrorText = gui->addStaticText(core::stringw(text.c_str()).c_str(), area, true, true, nullptr, -1, true);
	ErrorText->setBackgroundColor(video::SColor(0xF0501818));
	ErrorText->setOverrideColor(video::SColor(0xFFFFFFFF));
	// The hint follows Playing: until some version has packed, the user is told that nothing has
	// played yet.
	Announcement = "tandril run: " + message + "\ntandril run: " + (Playing ? FixHint : NothingYetHint);
	AnnounceOnError = true;
}

void CWatchRun::afterFirstFrame()
{
	// This runs after every frame but works only while an announcement is pending, so each version
	// or error gets one screenshot and one line.
	if (Announcement.empty())
		return;
	video::IVideoDriver* driver = Player->getDevice()->getVideoDriver();
	std::string failure;
	if (!Options.Screenshot.empty() && !CWindowCapture::write(driver, Options.Screenshot, failure))
		Err << "tandril run: " << failure << std::endl;
	// A report is written only for a loaded version, not for an error screen; the screenshot is
	// taken in both cases.
	if (!AnnounceOnError && !Options.Report.empty()
		&& !CRunReport::write(*Player, FramesDrawn, Player->getClock()->getVirtualTime(), Options.Report, failure))
		Err << "tandril run: " << failure << std::endl;
	(AnnounceOnError ? Err : Out) << Announcement << std::endl;
	Announcement.clear();
}

} // namespace tandril::tools
