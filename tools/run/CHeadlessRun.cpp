/*
 * Plays a presentation repeatably, on a display of its own when none exists. It sets up a sound
 * engine that records or stays silent, builds the player around a manual clock, then steps a fixed
 * number of frames. Before each frame it feeds that frame's scripted input, and it writes
 * screenshots and a final report. The clock follows the 60 fps schedule rather than wall time, so
 * frames repeat between runs; only a sound recording also paces the loop to real time. The player
 * lives in an inner scope so it is gone before the clock reference is dropped and the sound output
 * is closed.
 */
#include "run/CHeadlessRun.h"

#include "run/CBehaviourPathDrawing.h"

#include "document/CVornDocument.h"
#include "document/CVornScene.h"
#include "format/CLatin1Text.h"
#include "format/CMemoryReadFile.h"
#include "platform/CManualClock.h"
#include "player/CPlayer.h"
#include "run/CQuietDeviceFactory.h"
#include "run/CRunReport.h"
#include "run/CRunWindow.h"
#include "run/CVirtualDisplay.h"
#include "run/CWindowCapture.h"
#include "scene/CReferenceHolder.h"

#include <audrel/audrel.h>

#include <irrlicht.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>
#include <unistd.h>

using namespace irr;

namespace tandril::tools
{

namespace
{

//! The run's presentation: the document, and settings asking for the run's
//! window.
//! The document's bytes move into it.
SPresentation makePresentation(CHeadlessRun::SOptions& options)
{
	SPresentation presentation;
	presentation.Settings = CRunWindow::settings(options.Width, options.Height, options.Driver);
	presentation.Document = new CMemoryReadFile(std::move(options.Document), "archive");
	return presentation;
}

//! The sound engine of the run: OpenAL Soft's wave-file writer when the
//! run records, its silent output otherwise; the engine's own messages stay
//! off standard output.
class CRunSound
{
public:
	bool start(const std::string& recording, std::string& error)
	{
		// mkdtemp replaces the XXXXXX in the array itself, so it must be a writable array, and
		// each run gets a folder of its own.
		char folder[] = "/tmp/tandril-sound-XXXXXX";
		if (!mkdtemp(folder))
		{
			error = "cannot create a temporary folder";
			return false;
		}
		Folder = folder;
		Recording = recording;
		std::ofstream config(Folder + "/alsoft.conf");
		// With no recording the null driver plays nothing; with one, the wave driver writes 16-bit
		// stereo at 44100 Hz to a file inside the temporary folder.
		if (recording.empty())
			config << "drivers = null\n";
		else
			config << "drivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n\n[wave]\nfile = "
				   << Folder << "/recording.wav\n";
		if (!config)
		{
			error = "cannot write the sound configuration";
			return false;
		}
		config.close();
		// The sound library reads its configuration once, when the first
		// output opens.
		setenv("ALSOFT_CONF", (Folder + "/alsoft.conf").c_str(), 1);
		// Without this, an inherited ALSOFT_DRIVERS setting would override the driver chosen in
		// the configuration just written.
		unsetenv("ALSOFT_DRIVERS");
		Engine = audrel::createSoundDevice(audrel::ESOD_AUTO_DETECT,
			audrel::ESEO_MULTI_THREADED | audrel::ESEO_LOAD_PLUGINS | audrel::ESEO_USE_3D_BUFFERS, nullptr,
			audrel::AUDREL_SDK_VERSION);
		// A missing engine is tolerated for a silent run, which then plays without sound; only a
		// recording needs one.
		if (!Engine && !recording.empty())
		{
			error = "no sound output could be opened for the recording";
			return false;
		}
		return true;
	}

	audrel::ISoundEngine* engine() const { return Engine; }

	//! Closes the output, which completes the recording, and moves it into
	//! place.
	bool finish(std::string& error)
	{
		if (Engine)
			Engine->drop();
		Engine = nullptr;
		if (Recording.empty())
			return true;
		std::error_code code;
		// rename fails across file systems, so a copy is tried next; the temporary copy goes away
		// with the folder in the destructor.
		std::filesystem::rename(Folder + "/recording.wav", Recording, code);
		if (code)
			std::filesystem::copy_file(Folder + "/recording.wav", Recording,
				std::filesystem::copy_options::overwrite_existing, code);
		if (code)
		{
			error = "cannot write " + Recording;
			return false;
		}
		return true;
	}

	// Also runs after a failed start or finish, removing the temporary folder and any recording
	// left in it.
	~CRunSound()
	{
		if (Engine)
			Engine->drop();
		std::error_code code;
		if (!Folder.empty())
			std::filesystem::remove_all(Folder, code);
	}

private:
	std::string Folder;
	std::string Recording;
	audrel::ISoundEngine* Engine = nullptr;
};

} // namespace

u32 CHeadlessRun::frameTime(u32 frame)
{
	// Worked out in 64 bits so large frame numbers do not overflow, and floored: frames 1, 2, 3
	// fall at 16, 33, 50 ms, so steps of 16 or 17 ms add up to exactly 1000 ms every 60 frames.
	return u32(u64(frame) * 1000 / 60);
}

std::string CHeadlessRun::screenshotPath(const std::string& stem, u32 every, u32 frame)
{
	if (every == 0)
		return stem;
	const size_t dot = stem.rfind('.');
	const size_t slash = stem.rfind('/');
	// A dot counts as an extension only after the last slash, so the stem "out.d/shot" at frame 29
	// gives "out.d/shot-00029.png".
	const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
	char number[16];
	// Zero-padded to five digits; frame numbers above 99999 simply print wider.
	std::snprintf(number, sizeof number, "-%05u", frame);
	return hasExtension ? stem.substr(0, dot) + number + stem.substr(dot) : stem + number + ".png";
}

bool CHeadlessRun::run(SOptions options, std::ostream& log, std::string& error)
{
	CVirtualDisplay display;
	if (!display.startUnlessDisplayed(options.Width, options.Height, error))
		return false;

	CRunSound sound;
	if (!sound.start(options.Audio, error))
		return false;

	// Created with new and released with drop after the player that uses it has been destroyed.
	CManualClock* clock = new CManualClock();
	CQuietDeviceFactory factory;
	SPresentation presentation = makePresentation(options);
	// Keeps the file's reference while the player reads it; it is let go right after construction
	// so large document bytes are freed early.
	CReferenceHolder<io::IReadFile> document(presentation.Document);
	SPlayerEnvironment environment;
	environment.DeviceFactory = &factory;
	environment.Clock = clock;
	environment.SoundEngine = sound.engine();
	environment.ScriptTimeLimit = options.ScriptTimeLimit;
	CBehaviourPathDrawing paths;
	if (options.DrawBehaviours)
		environment.Decoration = &paths;
	const auto started = std::chrono::steady_clock::now();
	bool ok = true;
	{
		// Scoped so the player, which uses the clock and the sound engine, is destroyed before
		// either is released.
		CPlayer player(presentation, options.DebugConsole, true, nullptr, environment);
		// The player has read the document; a large one's bytes need not stay.
		presentation.Document = nullptr;
		document.reset();
		IrrlichtDevice* device = player.getDevice();
		if (!device)
		{
			error = "no window could be opened";
			ok = false;
		}
		if (ok && player.getDocument() && player.getDocument()->getDamageCount() > 0)
			log << "warning: damaged document, loaded as far as it goes: " << player.getDocument()->getFirstDamage()
				<< " (" << player.getDocument()->getDamageCount() << " place(s) in all)\n";
		if (ok && !options.Scene.empty())
		{
			CVornDocument* document = player.getDocument();
			bool found = false;
			// Looks for the name among all scenes first, so an unknown name ends the run with an
			// error instead of reaching the switch.
			for (s32 i = 0; document && i < document->getSceneCount(); ++i)
				found = found || options.Scene == document->getScene(i)->getName().c_str();
			if (!found)
			{
				error = "the document has no scene named \"" + CLatin1Text::toUtf8(options.Scene) + "\"";
				ok = false;
			}
			else
			{
				player.switchToScene(options.Scene.c_str());
			}
		}
		size_t next = 0;
		u32 drawn = 0;
		for (u32 frame = 0; ok && frame < options.Frames; ++frame)
		{
			// Advances by the difference between scheduled times rather than a fixed step, so
			// rounding never adds up; frame 0 advances by 0.
			clock->advance(frameTime(frame) - (frame > 0 ? frameTime(frame - 1) : 0));
			// The input script sorts events by frame, so one forward index hands out each frame's
			// events in file order; events for frames after the last stay undelivered and are
			// counted after the loop.
			for (; next < options.Events.size() && options.Events[next].Frame == frame; ++next)
			{
				const SEvent& event = options.Events[next].Event;
				// Camera controllers read the pointer from the cursor control,
				// so the pointer moves with the event.
				if (event.EventType == EET_MOUSE_INPUT_EVENT && device->getCursorControl())
					device->getCursorControl()->setPosition(event.MouseInput.X, event.MouseInput.Y);
				device->postEventFromUser(event);
			}
			// Window messages, then the frame; the window's focus plays no
			// part, so a run never waits and never skips a frame.
			if (!device->run())
				break;
			player.drawFrame();
			++drawn;
			if (!options.Audio.empty())
				std::this_thread::sleep_until(started + std::chrono::milliseconds(frameTime(frame + 1)));
			const bool last = frame + 1 == options.Frames;
			// Every Nth frame counting from 1: with N = 30, frames 29, 59, ... are captured;
			// without N, only the last frame.
			const bool wanted = options.ScreenshotEvery ? (frame + 1) % options.ScreenshotEvery == 0 : last;
			if (!options.Screenshot.empty() && wanted)
			{
				const std::string path = screenshotPath(options.Screenshot, options.ScreenshotEvery, frame);
				// A failed capture sets ok false, which also ends the frame loop.
				ok = CWindowCapture::write(device->getVideoDriver(), path, error);
				if (ok)
					log << "screenshot " << path << "\n";
			}
		}
		// Fewer frames than asked means device->run returned false during the loop.
		if (ok && drawn < options.Frames)
			log << "the presentation closed its window after " << drawn << " frames\n";
		if (ok && next < options.Events.size())
			log << "warning: " << options.Events.size() - next << " input events come after the last frame\n";
		if (ok && !options.Report.empty())
			ok = CRunReport::write(player, drawn, drawn > 0 ? frameTime(drawn - 1) : 0, options.Report, error);
	}
	clock->drop();
	std::string soundError;
	// Sound is always finished, even after a failure, but its error replaces the run's result only
	// when the run had succeeded.
	if (!sound.finish(soundError) && ok)
	{
		error = soundError;
		ok = false;
	}
	if (ok && !options.Audio.empty())
		log << "sound " << options.Audio << "\n";
	return ok;
}

} // namespace tandril::tools
