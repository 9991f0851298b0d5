/*
 * Plays a presentation. The constructor makes the device, shows a loading frame, then builds the
 * sound engine, services, document, debug console and script engine, activates the start scene and
 * runs the global script. run calls runFrame until the device stops. Each frame draws the current
 * scene, calls the script's frame handler, draws the GUI, places the sound listener and applies
 * any camera change asked for meanwhile. OnEvent, which the device calls as its receiver, sends
 * log text to the console, Escape to closing, keys and mouse buttons to named script handlers, and
 * events on to the current scene.
 */
#include "player/CPlayer.h"

#include "nodes/CVornFontManager.h"
#include "document/CVornDocument.h"
#include "platform/CDeviceClock.h"
#include "platform/CIrrlichtDeviceFactory.h"
#include "platform/CMultisampleQuery.h"
#include "platform/CRegularFile.h"
#include "platform/CWindowCaption.h"
#include "player/CDeviceCreator.h"
#include "document/CVornScene.h"
#include "player/CPlayerScriptNatives.h"
#include "player/ISceneDecoration.h"
#include "scene/CVornSceneManagerExtension.h"
#include "scene/CVornSceneTree.h"
#include "script/CSquirrelScriptEngine.h"
#include "services/CCarveServices.h"

#include <audrel/audrel.h>
#include <irrlicht.h>

#include <string>
#include <vector>

using namespace irr;

namespace tandril
{

namespace
{

const wchar_t LoadingCaption[] = L"Tandril Engine, Loading...";
const wchar_t TestingCaption[] = L" - Testing. Press ESCAPE to close";
const wchar_t LoadingText[] = L"Tandril Engine Loading...";
const wchar_t ConsoleTitle[] = L"Tandril Debug Console";
// Once the console holds more than this many items, each new line removes the oldest, so it
// settles at 31 items. Lines logged before the console exists are capped at 31 as well.
const u32 MaxConsoleItemsBeforeTrim = 30;
// Sleeping while the window is inactive keeps the loop from spinning without drawing.
const u32 InactiveSleepMilliseconds = 100;

// What the player asks of the sound service: the default options with the
// update thread, and the interface version it was written against.
const int SoundEngineOptions = 61;
const char SoundEngineVersion[] = "1.1.3";

audrel::SVector3 toSoundVector(const core::vector3df& v)
{
	return audrel::SVector3{v.X, v.Y, v.Z};
}

// The engine takes AntiAlias as the samples per pixel and counts 1 as none:
// a trailer's "on" (1) asks for four; 2 to 16 are taken as counts.
const u8 DefaultAntiAliasSamples = 4;
const u8 MaxAntiAliasSamples = 16;

// For example, 0 gives 0 (none), 1 gives 4, 8 gives 8, and 32 is capped to 16.
u8 antiAliasSamples(u8 trailerValue)
{
	if (trailerValue == 0)
		return 0;
	if (trailerValue == 1)
		return DefaultAntiAliasSamples;
	return core::min_(trailerValue, MaxAntiAliasSamples);
}

// Widens byte by byte, each byte becoming the code point of the same value. This matches Latin-1
// text; a multibyte character becomes several wide characters.
core::stringw widen(const core::stringc& text)
{
	core::stringw result;
	result.reserve(text.size());
	for (u32 i = 0; i < text.size(); ++i)
		result.append(wchar_t(u8(text[i])));
	return result;
}

} // namespace

CPlayer::CPlayer(const SPresentation& presentation, bool debugMode, bool windowed, const char* scriptPath,
	const SPlayerEnvironment& environment)
	: Settings(presentation.Settings)
	, DebugMode(debugMode)
	, Windowed(windowed)
{
	// Without a device nothing else is built, and run returns at once because it checks Device
	// first.
	createDevice(environment.DeviceFactory);
	if (!Device)
		return;

	// A given clock is shared, so it is grabbed to balance the drop in the destructor. A clock
	// made here starts with the reference from new.
	Clock = environment.Clock;
	if (Clock)
		Clock->grab();
	else
		Clock = new CDeviceClock(Device);
	Clock->attachTimer(Device->getTimer());
	Decoration = environment.Decoration;

	// Drawn before the slower steps below, such as opening sound and loading the document, so the
	// window shows something meanwhile.
	showLoadingFrame();
	updateWindowCaption(true);

	createSoundEngine(environment.SoundEngine);
	Services = new carve::CCarveServices(Device, SoundEngine);
	// One font manager for the whole presentation: a face that is not
	// installed is reported once, however many overlays ask for it.
	CVornFontManager* fonts =
		new CVornFontManager(Device->getVideoDriver(), Device->getGUIEnvironment(), Device->getLogger());
	Document = new CVornDocument(Device, SoundEngine, Clock, fonts);
	// Releases the reference from new; from here the font manager lives through the references
	// others hold.
	fonts->drop();
	loadDocument(presentation.Document);
	Services->setControlInterface(this);
	Services->setDocument(Document);

	if (DebugMode)
		createDebugConsole();

	// From here on Escape closes the player, and the caption swaps the loading suffix for the
	// testing one.
	CloseOnEscape = true;
	updateWindowCaption(false);

	CSquirrelScriptEngine* scriptEngine = new CSquirrelScriptEngine(Device, SoundEngine, true, true);
	// Only a clock made here is dropped after the call; a given one stays the environment's.
	IClock* scriptClock = environment.ScriptClock ? environment.ScriptClock : new CDeviceClock(Device);
	scriptEngine->setCallTimeLimit(scriptClock, environment.ScriptTimeLimit);
	if (!environment.ScriptClock)
		scriptClock->drop();
	ScriptEngine = scriptEngine;
	// The natives are registered before any script runs, since the global script below may call
	// them.
	CPlayerScriptNatives::registerOn(*ScriptEngine, *this);

	// The start scene is activated before any script runs, so scripts see its scene manager
	// through setSceneManager.
	activateScene(Document->getStartScene());

	// The script file is read before the global script runs, so a readable, non-empty script file
	// replaces the document's own global script.
	applyScriptFile(scriptPath);
	if (ScriptEngine && !Document->getGlobalScript().empty())
		ScriptEngine->executeScript(Document->getGlobalScript().c_str());
}

CPlayer::~CPlayer()
{
	Scenes.clear();
	if (SoundEngine)
		SoundEngine->drop();
	// The script engine holds the current scene manager; released first, it
	// lets the scenes go with the document.
	if (ScriptEngine)
		ScriptEngine->drop();
	// The document's scenes go with it; their scene managers hold the
	// behaviours, which must not outlive the engine they use.
	if (Document)
		Document->drop();
	if (Clock)
		Clock->drop();
	if (Device)
		Device->drop();
	if (Services)
		Services->drop();
}

// Fullscreen is used only when the settings ask for it and the player was not told to run
// windowed. The player is its own event receiver, so OnEvent also sees log text.
SIrrlichtCreationParameters CPlayer::makeCreationParameters() const
{
	SIrrlichtCreationParameters params;
	params.DriverType = video::E_DRIVER_TYPE(Settings.DriverType);
	params.WindowSize = core::dimension2d<u32>(u32(Settings.WindowWidth), u32(Settings.WindowHeight));
	params.Bits = Settings.Bits;
	params.ZBufferBits = Settings.ZBufferBits;
	params.Fullscreen = Settings.Fullscreen != 0 && !Windowed;
	params.Stencilbuffer = Settings.Stencilbuffer != 0;
	params.Vsync = Settings.Vsync != 0;
	params.AntiAlias = antiAliasSamples(Settings.AntiAlias);
	params.WithAlphaChannel = false;
	params.IgnoreInput = false;
	params.HighPrecisionFPU = false;
	// The cast is needed because this method is const while the receiver field is not.
	params.EventReceiver = const_cast<CPlayer*>(this);
	params.WindowId = nullptr;
	return params;
}

void CPlayer::createDevice(IDeviceFactory* factory)
{
	CIrrlichtDeviceFactory engineFactory;
	CDeviceCreator creator(factory ? *factory : engineFactory);
	const SIrrlichtCreationParameters params = makeCreationParameters();
	Device = creator.create(params);
	// Reported only when anti-aliasing was asked for; with 0 there is nothing to compare.
	if (Device && params.AntiAlias > 0)
		reportAntiAliasing(params.AntiAlias);
}

void CPlayer::reportAntiAliasing(u32 asked)
{
	// The engine settles for fewer samples, or none, when the display has
	// no visual with as many, and says little about it.
	const u32 got = CMultisampleQuery::getSamples(Device->getVideoDriver());
	ILogger* logger = Device->getLogger();
	if (!logger)
		return;
	core::stringc line("Anti-aliasing: ");
	// For example, asking for 8 and getting 8 logs information. Getting 4 logs a warning naming 4,
	// and getting 0 warns that drawing goes without multisampling.
	if (got >= asked)
	{
		line += core::stringc(got) + " samples per pixel";
		logger->log(line.c_str(), ELL_INFORMATION);
		return;
	}
	line += core::stringc(asked) + " samples per pixel asked for; ";
	if (got > 0)
		line += core::stringc("the display offers ") + core::stringc(got);
	else
		line += "the renderer or display offers no multisampling, drawing without";
	logger->log(line.c_str(), ELL_WARNING);
}

void CPlayer::createSoundEngine(audrel::ISoundEngine* given)
{
	if (given)
	{
		given->grab();
		SoundEngine = given;
		return;
	}
	// Null when no output can be opened; sound is then skipped throughout.
	SoundEngine = audrel::createSoundDevice(audrel::ESOD_AUTO_DETECT, SoundEngineOptions, nullptr, SoundEngineVersion);
}

void CPlayer::loadDocument(io::IReadFile* file)
{
	// A document that cannot be read leaves the document empty, as without one.
	if (file)
		Document->load(file);
}

void CPlayer::showLoadingFrame()
{
	video::IVideoDriver* driver = Device->getVideoDriver();
	gui::IGUIEnvironment* gui = Device->getGUIEnvironment();
	if (!driver)
		return;
	// The loading frame clears to opaque black and centres the built-in font's text on the whole
	// screen.
	driver->beginScene(true, true, video::SColor(0xFF000000));
	if (gui && gui->getBuiltInFont())
	{
		const core::dimension2d<u32> screen = driver->getScreenSize();
		gui->getBuiltInFont()->draw(LoadingText,
			core::rect<s32>(0, 0, s32(screen.Width), s32(screen.Height)),
			video::SColor(0xFFFFFFFF), true, true);
	}
	driver->endScene();
}

void CPlayer::updateWindowCaption(bool loading)
{
	if (!Device)
		return;
	core::stringw caption;
	// Before the document exists the caption is only the suffix; the title is widened byte by
	// byte.
	if (Document)
		caption = widen(Document->getSettings().Title);
	// For example, a title "Demo" after loading with CloseOnEscape gives "Demo - Testing. Press
	// ESCAPE to close"; without CloseOnEscape it gives just "Demo".
	if (loading)
		caption += LoadingCaption;
	else if (CloseOnEscape)
		caption += TestingCaption;
	CWindowCaption::set(*Device, caption.c_str());
}

void CPlayer::setCloseOnEscape(bool close)
{
	CloseOnEscape = close;
	updateWindowCaption(false);
}

void CPlayer::setScriptHandler(EScriptHandler handler, const c8* name)
{
	// A null name clears the handler, since an empty handler is never called.
	const core::stringc text(name ? name : "");
	switch (handler)
	{
	case ESH_KEY_DOWN: KeyDownHandler = text; break;
	case ESH_KEY_UP: KeyUpHandler = text; break;
	case ESH_MOUSE_DOWN: MouseDownHandler = text; break;
	case ESH_MOUSE_UP: MouseUpHandler = text; break;
	case ESH_FRAME: FrameHandler = text; break;
	}
}

const core::stringc& CPlayer::getScriptHandler(EScriptHandler handler) const
{
	switch (handler)
	{
	case ESH_KEY_DOWN: return KeyDownHandler;
	case ESH_KEY_UP: return KeyUpHandler;
	case ESH_MOUSE_DOWN: return MouseDownHandler;
	case ESH_MOUSE_UP: return MouseUpHandler;
	// The default case covers ESH_FRAME and any other value.
	default: return FrameHandler;
	}
}

void CPlayer::createDebugConsole()
{
	gui::IGUIEnvironment* gui = Device->getGUIEnvironment();
	if (!gui)
		return;
	const s32 width = Settings.WindowWidth;
	const s32 height = Settings.WindowHeight;
	// The console sits in the top-right corner, at most 400 by 100, and is clamped to the window.
	// For example, a 320-wide window gives a console from x 0 to 320.
	const core::rect<s32> area(width - core::min_(width, 400), 0, width, core::min_(height, 100));
	DebugConsole = gui->addListBox(area, nullptr, -1, true);
	if (!DebugConsole)
		return;
	DebugConsole->addItem(ConsoleTitle);
	// It stays hidden until printToConsole shows it with the first line.
	DebugConsole->setVisible(false);
	DebugConsole->setAutoScrollEnabled(true);
	// Lines logged before the console existed are replayed in their order, then dropped.
	for (u32 i = 0; i < EarlyConsoleLines.size(); ++i)
		printToConsole(EarlyConsoleLines[i].c_str());
	EarlyConsoleLines.clear();
}

void CPlayer::printToConsole(const wchar_t* text)
{
	if (!DebugConsole || !text)
		return;
	if (DebugConsole->getItemCount() > MaxConsoleItemsBeforeTrim)
		DebugConsole->removeItem(0);
	DebugConsole->addItem(text);
	// Selecting the newest item, together with auto-scroll, keeps the latest line in view.
	DebugConsole->setSelected(s32(DebugConsole->getItemCount()) - 1);
	DebugConsole->setVisible(true);
}

void CPlayer::applyScriptFile(const char* scriptPath)
{
	if (!scriptPath || !*scriptPath)
		return;
	// Only a regular file: a FIFO named here would hold the player at its start.
	std::vector<c8> text;
	std::string reason;
	if (CRegularFile::read(scriptPath, text, reason) != CRegularFile::ERF_READ)
	{
		core::stringw line(L"Warning: could not open script file ");
		line += widen(scriptPath);
		if (!reason.empty())
			line += widen((": " + reason).c_str());
		printToConsole(line.c_str());
		return;
	}
	if (text.empty())
		return;
	// A terminating zero is added because setGlobalScript takes a C string. An empty file leaves
	// the document's script as it was.
	text.push_back(0);
	Document->setGlobalScript(text.data());
}

void CPlayer::run()
{
	if (!Device)
		return;
	while (runFrame())
	{
	}
}

bool CPlayer::runFrame()
{
	// Device->run turns false once the window closes or closeDevice is called, which ends the loop
	// in run.
	if (!Device || !Device->run())
		return false;
	if (!Device->isWindowActive())
		Clock->sleep(InactiveSleepMilliseconds);
	else
		drawFrame();
	return true;
}

void CPlayer::drawFrame()
{
	scene::ISceneManager* manager = Scenes.getSceneManager();
	CVornSceneManagerExtension* extension = CVornSceneManagerExtension::get(manager);
	video::SColor clearColor(0xFF000000);
	// With no scene the clear colour is opaque black, with a manager that has no extension it is
	// SColor(0), and otherwise it is the extension's background colour.
	if (manager)
		clearColor = extension ? extension->getBackgroundColor() : video::SColor(0);

	video::IVideoDriver* driver = Device->getVideoDriver();
	driver->beginScene(true, true, clearColor);
	if (extension)
		extension->drawAll();
	else if (manager)
		manager->drawAll();
	if (Decoration && manager)
		Decoration->decorate(manager, driver);
	// InFrameCallback is true only while the frame handler runs.
	if (ScriptEngine && !FrameHandler.empty())
	{
		InFrameCallback = true;
		ScriptEngine->callFunction(FrameHandler.c_str());
		InFrameCallback = false;
	}
	Device->getGUIEnvironment()->drawAll();
	driver->endScene();

	// Placed after endScene, so the listener follows the camera as it was drawn this frame.
	placeSoundListener();

	// A camera change waits until the frame is drawn, so a script cannot switch cameras mid-draw.
	// A camera not in the current scene's tree stays pending until it is.
	if (PendingActiveCamera && manager && isInCurrentTree(PendingActiveCamera))
	{
		manager->setActiveCamera(PendingActiveCamera);
		PendingActiveCamera = nullptr;
	}
}

void CPlayer::placeSoundListener()
{
	scene::ISceneManager* manager = Scenes.getSceneManager();
	scene::ICameraSceneNode* camera = manager ? manager->getActiveCamera() : nullptr;
	if (!camera || !SoundEngine)
		return;
	const core::vector3df position = camera->getAbsolutePosition();
	// The facing is the target minus the position, the velocity is zero and up is +Y.
	SoundEngine->setListener(toSoundVector(position), toSoundVector(camera->getTarget() - position),
		audrel::SVector3(), audrel::SVector3{0.f, 1.f, 0.f});
}

bool CPlayer::isInCurrentTree(const scene::ISceneNode* node) const
{
	// Walked from the root by address: the pending camera holds no
	// reference and may be gone, so it is never dereferenced here.
	return CVornSceneTree::contains(Scenes.getSceneManager()->getRootSceneNode(), node);
}

void CPlayer::activateScene(CVornScene* scene)
{
	if (!scene)
		return;
	// The cursor control is passed only when there is a device, and null otherwise.
	Scenes.activate(scene, Device ? Device->getCursorControl() : nullptr);
	if (ScriptEngine && Scenes.getSceneManager())
		ScriptEngine->setSceneManager(Scenes.getSceneManager());
}

void CPlayer::distributeCollisionWorld(scene::ISceneNode* node)
{
	Scenes.distributeCollisionWorld(node);
}

void CPlayer::switchToScene(const c8* name)
{
	if (!Document || !name)
		return;
	// The first scene whose name matches wins.
	for (s32 i = 0; i < Document->getSceneCount(); ++i)
		if (Document->getScene(i)->getName() == name)
		{
			activateScene(Document->getScene(i));
			return;
		}
	// An unknown name is reported only when a debug console exists; otherwise printToConsole does
	// nothing.
	core::stringw line(L"The scene does not exist: ");
	line += widen(name);
	printToConsole(line.c_str());
}

core::array<core::stringc> CPlayer::getSceneNames() const
{
	core::array<core::stringc> names;
	if (Document)
		for (s32 i = 0; i < Document->getSceneCount(); ++i)
			names.push_back(Document->getScene(i)->getName());
	return names;
}

void CPlayer::setActiveCamera(scene::ICameraSceneNode* camera)
{
	// Null is ignored, so this call cannot clear a pending camera.
	if (camera)
		PendingActiveCamera = camera;
}

ITDVariable* CPlayer::getVariable(const c8* name, bool create)
{
	return Variables.get(name, create);
}

bool CPlayer::OnEvent(const SEvent& event)
{
	if (event.EventType == EET_LOG_TEXT_EVENT)
	{
		// Warnings from after the device exists (the document's fonts and
		// textures, the anti-aliasing obtained) wait for the console.
		if (DebugMode && !DebugConsole && Device && event.LogEvent.Level >= ELL_WARNING
			&& EarlyConsoleLines.size() <= MaxConsoleItemsBeforeTrim)
			EarlyConsoleLines.push_back(widen(event.LogEvent.Text));
		// Without a console this prints nothing. The event is consumed either way, so log text
		// never reaches the scene.
		printToConsole(widen(event.LogEvent.Text).c_str());
		return true;
	}

	// Escape is consumed here, so neither the key handlers nor the scene see it while
	// CloseOnEscape is set.
	if (CloseOnEscape && event.EventType == EET_KEY_INPUT_EVENT && event.KeyInput.Key == KEY_ESCAPE)
	{
		if (Device)
			Device->closeDevice();
		return true;
	}

	if (ScriptEngine && event.EventType == EET_KEY_INPUT_EVENT)
	{
		// The handler receives the key code as an integer.
		const core::stringc& handler = event.KeyInput.PressedDown ? KeyDownHandler : KeyUpHandler;
		if (!handler.empty())
			ScriptEngine->callFunctionWithInt(handler.c_str(), s32(event.KeyInput.Key));
	}
	else if (ScriptEngine && event.EventType == EET_MOUSE_INPUT_EVENT)
	{
		s32 button = -1;
		bool pressed = false;
		// Left, right and middle buttons map to 0, 1 and 2. Wheel and move events leave button at
		// -1 and call no handler.
		switch (event.MouseInput.Event)
		{
		case EMIE_LMOUSE_PRESSED_DOWN: button = 0; pressed = true; break;
		case EMIE_RMOUSE_PRESSED_DOWN: button = 1; pressed = true; break;
		case EMIE_MMOUSE_PRESSED_DOWN: button = 2; pressed = true; break;
		case EMIE_LMOUSE_LEFT_UP: button = 0; break;
		case EMIE_RMOUSE_LEFT_UP: button = 1; break;
		case EMIE_MMOUSE_LEFT_UP: button = 2; break;
		default: break;
		}
		const core::stringc& handler = pressed ? MouseDownHandler : MouseUpHandler;
		if (button >= 0 && !handler.empty())
			ScriptEngine->callFunctionWithInt(handler.c_str(), button);
	}

	// Key and mouse events still reach the scene after any handler ran, and the scene's result is
	// returned.
	scene::ISceneManager* manager = Scenes.getSceneManager();
	if (CVornSceneManagerExtension* extension = CVornSceneManagerExtension::get(manager))
		return extension->postEventFromUser(event);
	if (manager)
		return manager->postEventFromUser(event);
	return false;
}

} // namespace tandril
