#include "player/CPlayer.h"

#include "platform/CExecutablePath.h"
#include "platform/CIrrlichtDeviceFactory.h"
#include "player/CDeviceCreator.h"
#include "script/IScriptEngine.h"

#include <irrlicht.h>

using namespace irr;

namespace tandril
{

namespace
{

CPlayer* Instance = nullptr;

const wchar_t LoadingCaption[] = L"Tandril Engine, Loading...";
const wchar_t TestingCaption[] = L" - Testing. Press ESCAPE to close";
const wchar_t LoadingText[] = L"Tandril Engine Loading...";
const wchar_t ConsoleTitle[] = L"Tandril Debug Console";
const u32 MaxConsoleItemsBeforeTrim = 30;

core::stringw widen(const core::stringc& text)
{
	core::stringw result;
	result.reserve(text.size());
	for (u32 i = 0; i < text.size(); ++i)
		result.append(wchar_t(u8(text[i])));
	return result;
}

} // namespace

CPlayer::CPlayer(bool debugMode, bool windowed, const char* scriptPath, const SPlayerEnvironment& environment)
	: DebugMode(debugMode)
	, Windowed(windowed)
{
	Instance = this;

	readTrailer(environment.ExecutablePath);
	createDevice(environment.DeviceFactory);
	if (!Device)
		return;

	showLoadingFrame();
	updateWindowCaption(true);

	if (DebugMode)
		createDebugConsole();

	CloseOnEscape = true;
	updateWindowCaption(false);

	applyScriptFile(scriptPath);
	if (ScriptEngine && !GlobalScript.empty())
		ScriptEngine->executeScript(GlobalScript.c_str());
}

CPlayer::~CPlayer()
{
	if (CurrentSceneManager)
		CurrentSceneManager->drop();
	if (ScriptEngine)
		ScriptEngine->drop();
	if (Device)
		Device->drop();
	if (SelfFile)
		SelfFile->drop();
	if (Instance == this)
		Instance = nullptr;
}

CPlayer* CPlayer::getInstance()
{
	return Instance;
}

void CPlayer::readTrailer(const char* executablePath)
{
	Trailer = SExecutableTrailer();

	core::stringc path;
	if (executablePath)
		path = executablePath;
	else if (!CExecutablePath::get(path))
		return;

	SelfFile = io::createReadFile(path);
	if (!SelfFile)
		return;

	const long size = SelfFile->getSize();
	u8 bytes[SExecutableTrailer::Size] = {};
	if (size >= long(SExecutableTrailer::Size) && SelfFile->seek(size - long(SExecutableTrailer::Size))
		&& SelfFile->read(bytes, SExecutableTrailer::Size) == s32(SExecutableTrailer::Size))
		Trailer.decode(bytes);

	// A trailer whose document would overlap the trailer or wrap around 32 bits
	// is not ours: use the defaults and load nothing.
	if (!Trailer.locatesDocument(u64(size > 0 ? size : 0)))
	{
		Trailer.resetToDefaults();
		if (Trailer.Magic == SExecutableTrailer::MagicValue)
			Trailer.Magic = 0;
	}
}

SIrrlichtCreationParameters CPlayer::makeCreationParameters() const
{
	SIrrlichtCreationParameters params;
	params.DriverType = video::E_DRIVER_TYPE(Trailer.DriverType);
	params.WindowSize = core::dimension2d<u32>(u32(Trailer.WindowWidth), u32(Trailer.WindowHeight));
	params.Bits = Trailer.Bits;
	params.ZBufferBits = Trailer.ZBufferBits;
	params.Fullscreen = Trailer.Fullscreen != 0 && !Windowed;
	params.Stencilbuffer = Trailer.Stencilbuffer != 0;
	params.Vsync = Trailer.Vsync != 0;
	params.AntiAlias = Trailer.AntiAlias != 0 ? 1 : 0;
	params.WithAlphaChannel = false;
	params.IgnoreInput = false;
	params.HighPrecisionFPU = false;
	params.EventReceiver = const_cast<CPlayer*>(this);
	params.WindowId = nullptr;
	return params;
}

void CPlayer::createDevice(IDeviceFactory* factory)
{
	CIrrlichtDeviceFactory engineFactory;
	CDeviceCreator creator(factory ? *factory : engineFactory);
	Device = creator.create(makeCreationParameters());
}

void CPlayer::showLoadingFrame()
{
	video::IVideoDriver* driver = Device->getVideoDriver();
	gui::IGUIEnvironment* gui = Device->getGUIEnvironment();
	if (!driver)
		return;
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
	if (loading)
		caption += LoadingCaption;
	else if (CloseOnEscape)
		caption += TestingCaption;
	Device->setWindowCaption(caption.c_str());
}

void CPlayer::setCloseOnEscape(bool close)
{
	CloseOnEscape = close;
	updateWindowCaption(false);
}

void CPlayer::createDebugConsole()
{
	gui::IGUIEnvironment* gui = Device->getGUIEnvironment();
	if (!gui)
		return;
	const s32 width = Trailer.WindowWidth;
	const s32 height = Trailer.WindowHeight;
	const core::rect<s32> area(width - core::min_(width, 400), 0, width, core::min_(height, 100));
	DebugConsole = gui->addListBox(area, nullptr, -1, true);
	if (!DebugConsole)
		return;
	DebugConsole->addItem(ConsoleTitle);
	DebugConsole->setVisible(false);
	DebugConsole->setAutoScrollEnabled(true);
}

void CPlayer::printToConsole(const wchar_t* text)
{
	if (!DebugConsole || !text)
		return;
	if (DebugConsole->getItemCount() > MaxConsoleItemsBeforeTrim)
		DebugConsole->removeItem(0);
	DebugConsole->addItem(text);
	DebugConsole->setSelected(s32(DebugConsole->getItemCount()) - 1);
	DebugConsole->setVisible(true);
}

void CPlayer::applyScriptFile(const char* scriptPath)
{
	if (!scriptPath || !*scriptPath)
		return;
	io::IReadFile* file = io::createReadFile(scriptPath);
	if (!file)
	{
		core::stringw line(L"Warning: could not open script file ");
		line += widen(scriptPath);
		printToConsole(line.c_str());
		return;
	}
	const long length = file->getSize();
	if (length > 0)
	{
		core::array<c8> text(u32(length) + 1);
		text.set_used(u32(length) + 1);
		const s32 read = file->read(text.pointer(), u32(length));
		text[u32(read > 0 ? read : 0)] = 0;
		GlobalScript = text.const_pointer();
	}
	file->drop();
}

void CPlayer::run()
{
	if (!Device)
		return;
	while (Device->run())
	{
		if (!Device->isWindowActive())
		{
			Device->sleep(100, false);
			continue;
		}
		video::IVideoDriver* driver = Device->getVideoDriver();
		driver->beginScene(true, true, video::SColor(0xFF000000));
		if (CurrentSceneManager)
			CurrentSceneManager->drawAll();
		if (ScriptEngine && !FrameHandler.empty())
		{
			InFrameCallback = true;
			ScriptEngine->callFunction(FrameHandler.c_str());
			InFrameCallback = false;
		}
		Device->getGUIEnvironment()->drawAll();
		driver->endScene();
	}
}

bool CPlayer::OnEvent(const SEvent& event)
{
	if (event.EventType == EET_LOG_TEXT_EVENT)
	{
		printToConsole(widen(event.LogEvent.Text).c_str());
		return true;
	}

	if (CloseOnEscape && event.EventType == EET_KEY_INPUT_EVENT && event.KeyInput.Key == KEY_ESCAPE)
	{
		if (Device)
			Device->closeDevice();
		return true;
	}

	if (ScriptEngine && event.EventType == EET_KEY_INPUT_EVENT)
	{
		const core::stringc& handler = event.KeyInput.PressedDown ? KeyDownHandler : KeyUpHandler;
		if (!handler.empty())
			ScriptEngine->callFunctionWithInt(handler.c_str(), s32(event.KeyInput.Key));
	}
	else if (ScriptEngine && event.EventType == EET_MOUSE_INPUT_EVENT)
	{
		s32 button = -1;
		bool pressed = false;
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

	if (CurrentSceneManager)
		return CurrentSceneManager->postEventFromUser(event);
	return false;
}

} // namespace tandril
