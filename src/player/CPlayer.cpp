#include "player/CPlayer.h"

#include "nodes/CVornFontManager.h"
#include "document/CVornDocument.h"
#include "platform/CDeviceClock.h"
#include "platform/CExecutablePath.h"
#include "platform/CIrrlichtDeviceFactory.h"
#include "player/CDeviceCreator.h"
#include "document/CVorn3DScene.h"
#include "player/CPlayerScriptNatives.h"
#include "scene/CVornSceneManagerExtension.h"
#include "scene/IVornCollisionWorldUser.h"
#include "scene/IVornMouseLookController.h"
#include "script/CSquirrelScriptEngine.h"
#include "services/CCarveServices.h"

#include <audrel/audrel.h>
#include <irrlicht.h>


using namespace irr;

namespace tandril
{

namespace
{

const wchar_t LoadingCaption[] = L"Tandril Engine, Loading...";
const wchar_t TestingCaption[] = L" - Testing. Press ESCAPE to close";
const wchar_t LoadingText[] = L"Tandril Engine Loading...";
const wchar_t ConsoleTitle[] = L"Tandril Debug Console";
const u32 MaxConsoleItemsBeforeTrim = 30;
const c8 DocumentFileName[] = "archive";
const u32 InactiveSleepMilliseconds = 100;

// What the player asks of the sound service: the default options with the
// update thread, and the interface version it was written against.
const int SoundEngineOptions = 61;
const char SoundEngineVersion[] = "1.1.3";

// The first-person camera added to a scene that brings no start camera.
const f32 AddedCameraRotateSpeed = 300.f;
const f32 AddedCameraMoveSpeed = 0.5f;
const f32 AddedPanoramaCameraMoveSpeed = 0.f;

bool isCollisionWorldUser(s32 type)
{
	return type == IVornCollisionWorldUser::CollisionResponseType || type == IVornCollisionWorldUser::OnClickType
		|| type == IVornCollisionWorldUser::GameAIType;
}

bool isMouseLookController(s32 type)
{
	return type == IVornMouseLookController::CameraFPSType || type == IVornMouseLookController::CameraModelViewerType;
}

bool containsNode(const scene::ISceneNode* tree, const scene::ISceneNode* node)
{
	if (tree == node)
		return true;
	const core::list<scene::ISceneNode*>& children = tree->getChildren();
	for (core::list<scene::ISceneNode*>::ConstIterator it = children.begin(); it != children.end(); ++it)
		if (containsNode(*it, node))
			return true;
	return false;
}

audrel::SVector3 toSoundVector(const core::vector3df& v)
{
	return audrel::SVector3{v.X, v.Y, v.Z};
}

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
	readTrailer(environment.ExecutablePath);
	createDevice(environment.DeviceFactory);
	if (!Device)
		return;

	Clock = environment.Clock;
	if (Clock)
		Clock->grab();
	else
		Clock = new CDeviceClock(Device);
	Clock->attachTimer(Device->getTimer());

	showLoadingFrame();
	updateWindowCaption(true);

	createSoundEngine(environment.SoundEngine);
	Services = new carve::CCarveServices(Device, SoundEngine);
	// One font manager for the whole presentation: a face that is not
	// installed is reported once, however many overlays ask for it.
	CVornFontManager* fonts =
		new CVornFontManager(Device->getVideoDriver(), Device->getGUIEnvironment(), Device->getLogger());
	Document = new CVornDocument(Device, SoundEngine, Clock, fonts);
	fonts->drop();
	loadDocument();
	Services->setControlInterface(this);
	Services->setDocument(Document);

	if (DebugMode)
		createDebugConsole();

	CloseOnEscape = true;
	updateWindowCaption(false);

	ScriptEngine = new CSquirrelScriptEngine(Device, SoundEngine, true, true);
	CPlayerScriptNatives::registerOn(*ScriptEngine, *this);

	activateScene(Document->getStartScene());

	applyScriptFile(scriptPath);
	if (ScriptEngine && !Document->getGlobalScript().empty())
		ScriptEngine->executeScript(Document->getGlobalScript().c_str());
}

CPlayer::~CPlayer()
{
	for (u32 i = 0; i < InitializedScenes.size(); ++i)
		if (InitializedScenes[i].CollisionWorld)
			InitializedScenes[i].CollisionWorld->drop();
	InitializedScenes.clear();
	CurrentCollisionWorld = nullptr;
	if (SoundEngine)
		SoundEngine->drop();
	if (CurrentSceneManager)
		CurrentSceneManager->drop();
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
	if (SelfFile)
		SelfFile->drop();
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

void CPlayer::loadDocument()
{
	if (Trailer.Magic != SExecutableTrailer::MagicValue || !SelfFile)
		return;
	if (!SelfFile->seek(long(Trailer.DocumentOffset)))
		return;
	io::IReadFile* window = Device->getFileSystem()->createLimitReadFile(
		DocumentFileName, SelfFile, long(Trailer.DocumentOffset), long(Trailer.DocumentSize));
	if (!window)
		return;
	// A document that cannot be read leaves the document empty, as without one.
	Document->load(window);
	window->drop();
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
	if (Document)
		caption = widen(Document->getSettings().Title);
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

void CPlayer::setScriptHandler(EScriptHandler handler, const c8* name)
{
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
	default: return FrameHandler;
	}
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
		Document->setGlobalScript(text.const_pointer());
	}
	file->drop();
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
	CVornSceneManagerExtension* extension = CVornSceneManagerExtension::get(CurrentSceneManager);
	video::SColor clearColor(0xFF000000);
	if (CurrentSceneManager)
		clearColor = extension ? extension->getBackgroundColor() : video::SColor(0);

	video::IVideoDriver* driver = Device->getVideoDriver();
	driver->beginScene(true, true, clearColor);
	if (extension)
		extension->drawAll();
	else if (CurrentSceneManager)
		CurrentSceneManager->drawAll();
	if (ScriptEngine && !FrameHandler.empty())
	{
		InFrameCallback = true;
		ScriptEngine->callFunction(FrameHandler.c_str());
		InFrameCallback = false;
	}
	Device->getGUIEnvironment()->drawAll();
	driver->endScene();

	placeSoundListener();

	if (PendingActiveCamera && CurrentSceneManager && isInCurrentTree(PendingActiveCamera))
	{
		CurrentSceneManager->setActiveCamera(PendingActiveCamera);
		PendingActiveCamera = nullptr;
	}
}

void CPlayer::placeSoundListener()
{
	scene::ICameraSceneNode* camera = CurrentSceneManager ? CurrentSceneManager->getActiveCamera() : nullptr;
	if (!camera || !SoundEngine)
		return;
	const core::vector3df position = camera->getAbsolutePosition();
	SoundEngine->setListener(toSoundVector(position), toSoundVector(camera->getTarget() - position),
		audrel::SVector3(), audrel::SVector3{0.f, 1.f, 0.f});
}

bool CPlayer::isInCurrentTree(const scene::ISceneNode* node) const
{
	// Walked from the root by address: the pending camera holds no
	// reference and may be gone, so it is never dereferenced here.
	return containsNode(CurrentSceneManager->getRootSceneNode(), node);
}

void CPlayer::activateScene(CVornScene* scene)
{
	if (!scene)
		return;
	scene::ISceneManager* manager = scene->getSceneManager();
	if (manager)
		manager->grab();
	if (CurrentSceneManager)
		CurrentSceneManager->drop();
	CurrentSceneManager = manager;
	if (!manager)
		return;
	if (ScriptEngine)
		ScriptEngine->setSceneManager(manager);

	for (u32 i = 0; i < InitializedScenes.size(); ++i)
		if (InitializedScenes[i].Scene == scene)
		{
			CurrentCollisionWorld = InitializedScenes[i].CollisionWorld;
			applyCursorRule(manager->getActiveCamera());
			return;
		}

	scene::ITriangleSelector* world = scene->buildCollisionWorld(true);
	CurrentCollisionWorld = world;
	distributeCollisionWorld(manager->getRootSceneNode());

	if (scene::ICameraSceneNode* camera = scene->findStartCamera())
	{
		camera->bindTargetAndRotation(true);
		manager->setActiveCamera(camera);
		applyCursorRule(camera);
	}
	else
	{
		const bool panorama = scene->getSceneType() == 1;
		scene::ICameraSceneNode* added = manager->addCameraSceneNodeFPS(nullptr, AddedCameraRotateSpeed,
			panorama ? AddedPanoramaCameraMoveSpeed : AddedCameraMoveSpeed, -1, nullptr, 0, false, 0.f);
		if (CVorn3DScene* scene3D = dynamic_cast<CVorn3DScene*>(scene); scene3D && added)
		{
			added->setTarget(scene3D->getDefaultCameraTarget());
			added->setPosition(scene3D->getDefaultCameraPosition());
		}
		if (added)
			manager->setActiveCamera(added);
		if (Device->getCursorControl())
			Device->getCursorControl()->setVisible(false);
	}
	InitializedScenes.push_back(SInitializedSceneData{scene, world});
}

void CPlayer::applyCursorRule(scene::ICameraSceneNode* camera)
{
	gui::ICursorControl* cursor = Device ? Device->getCursorControl() : nullptr;
	if (!cursor)
		return;
	bool hidden = false;
	if (camera)
	{
		const core::list<scene::ISceneNodeAnimator*>& animators = camera->getAnimators();
		for (core::list<scene::ISceneNodeAnimator*>::ConstIterator it = animators.begin(); it != animators.end(); ++it)
		{
			const s32 type = s32((*it)->getType());
			if (type == scene::ESNAT_CAMERA_FPS)
				hidden = true;
			else if (isMouseLookController(type))
			{
				const IVornMouseLookController* controller = dynamic_cast<const IVornMouseLookController*>(*it);
				if (controller && !controller->getLookOnlyWhenMouseDown())
					hidden = true;
			}
		}
	}
	cursor->setVisible(!hidden);
}

void CPlayer::distributeCollisionWorld(scene::ISceneNode* node)
{
	if (!node)
		return;
	const core::list<scene::ISceneNodeAnimator*>& animators = node->getAnimators();
	for (core::list<scene::ISceneNodeAnimator*>::ConstIterator it = animators.begin(); it != animators.end(); ++it)
	{
		if (!isCollisionWorldUser(s32((*it)->getType())))
			continue;
		if (IVornCollisionWorldUser* user = dynamic_cast<IVornCollisionWorldUser*>(*it))
			user->setCollisionWorld(CurrentCollisionWorld);
	}
	const core::list<scene::ISceneNode*>& children = node->getChildren();
	for (core::list<scene::ISceneNode*>::ConstIterator it = children.begin(); it != children.end(); ++it)
		distributeCollisionWorld(*it);
}

void CPlayer::switchToScene(const c8* name)
{
	if (!Document || !name)
		return;
	for (s32 i = 0; i < Document->getSceneCount(); ++i)
		if (Document->getScene(i)->getName() == name)
		{
			activateScene(Document->getScene(i));
			return;
		}
	core::stringw line(L"The scene does not exist: ");
	line += widen(name);
	printToConsole(line.c_str());
}

void CPlayer::setActiveCamera(scene::ICameraSceneNode* camera)
{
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

	if (CVornSceneManagerExtension* extension = CVornSceneManagerExtension::get(CurrentSceneManager))
		return extension->postEventFromUser(event);
	if (CurrentSceneManager)
		return CurrentSceneManager->postEventFromUser(event);
	return false;
}

} // namespace tandril
