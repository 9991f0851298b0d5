#include "run/CHeadlessRun.h"

#include "document/CVornDocument.h"
#include "format/CMemoryReadFile.h"
#include "json/CJsonText.h"
#include "nodes/CVorn2DOverlayNode.h"
#include "platform/CIrrlichtDeviceFactory.h"
#include "platform/CManualClock.h"
#include "player/CPlayer.h"
#include "run/CVirtualDisplay.h"
#include "run/CWindowCapture.h"
#include "document/CVornScene.h"
#include "scene/CReferenceHolder.h"
#include "script/ITDVariable.h"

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

//! The engine's device creation, with its messages kept to warnings and
//! errors (they reach the player's debug console). Once the device exists,
//! information is logged too: scripts print at that level.
class CQuietDeviceFactory : public IDeviceFactory
{
public:
	IrrlichtDevice* createDevice(const SIrrlichtCreationParameters& params) override
	{
		SIrrlichtCreationParameters quiet = params;
		quiet.LoggingLevel = ELL_WARNING;
		IrrlichtDevice* device = Engine.createDevice(quiet);
		if (device && device->getLogger())
			device->getLogger()->setLogLevel(ELL_INFORMATION);
		return device;
	}

private:
	CIrrlichtDeviceFactory Engine;
};

//! The run's presentation: the document, and settings asking for the run's
//! window.
//! The document's bytes move into it.
SPresentation makePresentation(CHeadlessRun::SOptions& options)
{
	SPresentation presentation;
	SExecutableTrailer& settings = presentation.Settings;
	settings.WindowWidth = options.Width;
	settings.WindowHeight = options.Height;
	settings.DriverType = options.Driver;
	settings.Bits = 32;
	settings.ZBufferBits = 24;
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
		char folder[] = "/tmp/tandril-sound-XXXXXX";
		if (!mkdtemp(folder))
		{
			error = "cannot create a temporary folder";
			return false;
		}
		Folder = folder;
		Recording = recording;
		std::ofstream config(Folder + "/alsoft.conf");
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
		unsetenv("ALSOFT_DRIVERS");
		Engine = audrel::createSoundDevice(audrel::ESOD_AUTO_DETECT,
			audrel::ESEO_MULTI_THREADED | audrel::ESEO_LOAD_PLUGINS | audrel::ESEO_USE_3D_BUFFERS, nullptr,
			audrel::AUDREL_SDK_VERSION);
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

std::string narrow(const wchar_t* text)
{
	std::string result;
	for (; text && *text; ++text)
	{
		const u32 c = u32(*text);
		if (c < 0x80)
			result += char(c);
		else if (c < 0x800)
		{
			result += char(0xC0 | (c >> 6));
			result += char(0x80 | (c & 0x3F));
		}
		else
		{
			result += char(0xE0 | ((c >> 12) & 0x0F));
			result += char(0x80 | ((c >> 6) & 0x3F));
			result += char(0x80 | (c & 0x3F));
		}
	}
	return result;
}

bool writeScreenshot(video::IVideoDriver* driver, const std::string& path, std::string& error)
{
	video::IImage* image = CWindowCapture::capture(driver);
	if (!image)
	{
		error = "the renderer gives no screenshot";
		return false;
	}
	// The engine picks its image writer by extension, so the temporary file
	// keeps ".png"; it replaces the target once complete.
	const std::string temporary = path + ".part.png";
	const std::filesystem::path folder = std::filesystem::path(path).parent_path();
	std::error_code ignored;
	if (!folder.empty())
		std::filesystem::create_directories(folder, ignored);
	const bool written = driver->writeImageToFile(image, temporary.c_str());
	image->drop();
	std::error_code code;
	if (!written || (std::filesystem::rename(temporary, path, code), code))
	{
		std::filesystem::remove(temporary, code);
		error = "cannot write " + path;
		return false;
	}
	return true;
}

std::string currentSceneName(const CPlayer& player)
{
	const CVornDocument* document = player.getDocument();
	for (s32 i = 0; document && i < document->getSceneCount(); ++i)
		if (document->getScene(i)->getSceneManager() == player.getCurrentSceneManager())
			return document->getScene(i)->getName().c_str();
	return "";
}

// Engine and document node types alike are four characters, the first in the
// lowest byte.
std::string typeName(u32 type)
{
	std::string name;
	for (u32 i = 0; i < 4; ++i)
	{
		const char c = char((type >> (8 * i)) & 0xFF);
		name += (c >= 32 && c < 127) ? c : '?';
	}
	return name;
}

// The nodes under node, depth-first in child order.
void listNodes(const scene::ISceneNode* node, json& nodes)
{
	for (const scene::ISceneNode* child : node->getChildren())
	{
		const core::vector3df position = child->getAbsolutePosition();
		json entry = json::object();
		entry["name"] = child->getName();
		entry["type"] = typeName(u32(child->getType()));
		entry["position"] = json::array({position.X, position.Y, position.Z});
		entry["visible"] = child->isVisible();
		// What an overlay shows is what actions and scripts wrote into it.
		if (const CVorn2DOverlayNode* overlay = dynamic_cast<const CVorn2DOverlayNode*>(child))
			entry["text"] = overlay->getText().c_str();
		nodes.push_back(entry);
		listNodes(child, nodes);
	}
}

bool writeReport(const CPlayer& player, const CHeadlessRun::SOptions& options, u32 framesDrawn, std::string& error)
{
	json report = json::object();
	const std::string scene = currentSceneName(player);
	report["scene"] = scene.empty() ? json() : json(scene);
	scene::ISceneManager* manager = player.getCurrentSceneManager();
	scene::ICameraSceneNode* camera = manager ? manager->getActiveCamera() : nullptr;
	report["camera"] = camera ? json(camera->getName()) : json();
	json nodes = json::array();
	if (manager)
		listNodes(manager->getRootSceneNode(), nodes);
	report["nodes"] = nodes;
	report["frames"] = framesDrawn;
	// The virtual time of the last frame drawn.
	report["time"] = framesDrawn > 0 ? CHeadlessRun::frameTime(framesDrawn - 1) : 0;
	json lines = json::array();
	if (gui::IGUIListBox* console = player.getDebugConsole())
		for (u32 i = 1; i < console->getItemCount(); ++i)
			lines.push_back(narrow(console->getListItem(i)));
	report["console"] = lines;
	json variables = json::array();
	for (u32 i = 0; i < player.getVariableCount(); ++i)
	{
		ITDVariable* variable = player.getVariableByIndex(i);
		json entry = json::object();
		entry["name"] = variable->getName();
		if (variable->isInt())
		{
			entry["type"] = "integer";
			entry["value"] = variable->getValueAsInt();
		}
		else if (variable->isFloat())
		{
			entry["type"] = "float";
			entry["value"] = variable->getValueAsFloat();
		}
		else
		{
			entry["type"] = "string";
			entry["value"] = variable->getValueAsString();
		}
		variables.push_back(entry);
	}
	report["variables"] = variables;
	const std::string temporary = options.Report + ".part";
	std::ofstream(temporary) << CJsonText::format(report);
	std::error_code code;
	std::filesystem::rename(temporary, options.Report, code);
	if (code)
	{
		std::filesystem::remove(temporary, code);
		error = "cannot write " + options.Report;
		return false;
	}
	return true;
}

} // namespace

u32 CHeadlessRun::frameTime(u32 frame)
{
	return u32(u64(frame) * 1000 / 60);
}

std::string CHeadlessRun::screenshotPath(const std::string& stem, u32 every, u32 frame)
{
	if (every == 0)
		return stem;
	const size_t dot = stem.rfind('.');
	const size_t slash = stem.rfind('/');
	const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
	char number[16];
	std::snprintf(number, sizeof number, "-%05u", frame);
	return hasExtension ? stem.substr(0, dot) + number + stem.substr(dot) : stem + number + ".png";
}

bool CHeadlessRun::run(SOptions options, std::ostream& log, std::string& error)
{
	CVirtualDisplay display;
	const char* existing = std::getenv("DISPLAY");
	if (!existing || !*existing)
	{
		if (!display.start(options.Width, options.Height, error))
			return false;
		setenv("DISPLAY", display.display().c_str(), 1);
	}

	CRunSound sound;
	if (!sound.start(options.Audio, error))
		return false;

	CManualClock* clock = new CManualClock();
	CQuietDeviceFactory factory;
	SPresentation presentation = makePresentation(options);
	CReferenceHolder<io::IReadFile> document(presentation.Document);
	SPlayerEnvironment environment;
	environment.DeviceFactory = &factory;
	environment.Clock = clock;
	environment.SoundEngine = sound.engine();
	const auto started = std::chrono::steady_clock::now();
	bool ok = true;
	{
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
			for (s32 i = 0; document && i < document->getSceneCount(); ++i)
				found = found || options.Scene == document->getScene(i)->getName().c_str();
			if (!found)
			{
				error = "the document has no scene named \"" + options.Scene + "\"";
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
			clock->advance(frameTime(frame) - (frame > 0 ? frameTime(frame - 1) : 0));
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
			const bool wanted = options.ScreenshotEvery ? (frame + 1) % options.ScreenshotEvery == 0 : last;
			if (!options.Screenshot.empty() && wanted)
			{
				const std::string path = screenshotPath(options.Screenshot, options.ScreenshotEvery, frame);
				ok = writeScreenshot(device->getVideoDriver(), path, error);
				if (ok)
					log << "screenshot " << path << "\n";
			}
		}
		if (ok && drawn < options.Frames)
			log << "the presentation closed its window after " << drawn << " frames\n";
		if (ok && next < options.Events.size())
			log << "warning: " << options.Events.size() - next << " input events come after the last frame\n";
		if (ok && !options.Report.empty())
			ok = writeReport(player, options, drawn, error);
	}
	clock->drop();
	std::string soundError;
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
