#ifndef TANDRIL_PLAYER_CPLAYER_H
#define TANDRIL_PLAYER_CPLAYER_H

#include "player/CSceneActivator.h"
#include "player/SPresentation.h"
#include "script/CVornVariableStore.h"
#include "script/ITDControlInterface.h"

#include <IEventReceiver.h>
#include <SIrrCreationParameters.h>
#include <irrArray.h>
#include <irrString.h>

namespace irr
{
class IrrlichtDevice;
namespace io
{
class IReadFile;
}
namespace gui
{
class IGUIListBox;
}
namespace scene
{
class ISceneManager;
class ISceneNode;
class ICameraSceneNode;
class ITriangleSelector;
} // namespace scene
} // namespace irr

namespace tandril
{
class IScriptEngine;
}
namespace tandril::carve
{
class CCarveServices;
}

namespace audrel
{
class ISoundEngine;
}

namespace tandril
{

class CVornDocument;
class CVornScene;
class IClock;
class IDeviceFactory;
class ISceneDecoration;
class ITDVariable;

//! How the player meets the machine; tests replace parts of it.
struct SPlayerEnvironment
{
	//! Null: the engine's own device creation.
	IDeviceFactory* DeviceFactory = nullptr;
	//! Null: the device timer and the system clock. A clock given here
	//! drives every time the player and its scenes read.
	IClock* Clock = nullptr;
	//! Null: the sound service's factory is asked for an engine. An engine
	//! given here is used instead (the player takes a reference).
	audrel::ISoundEngine* SoundEngine = nullptr;
	//! How long one call into the script (the global script, a handler) may
	//! run, in milliseconds; 0: no bound.
	irr::u32 ScriptTimeLimit = DefaultScriptTimeLimit;
	//! Null: the system's clock. The real time of this clock measures script
	//! calls; the clock above cannot, as a manual one stands still meanwhile.
	IClock* ScriptClock = nullptr;

	static constexpr irr::u32 DefaultScriptTimeLimit = 5000;
	//! Null: nothing is drawn over the scene. Not owned; it must outlive
	//! the player.
	ISceneDecoration* Decoration = nullptr;
};

//! The application: opens the window the presentation's settings ask for,
//! loads its document and runs it.
class CPlayer : public irr::IEventReceiver, public ITDControlInterface
{
public:
	CPlayer(const SPresentation& presentation, bool debugMode, bool windowed, const char* scriptPath,
		const SPlayerEnvironment& environment = SPlayerEnvironment());
	~CPlayer() override;

	CPlayer(const CPlayer&) = delete;
	CPlayer& operator=(const CPlayer&) = delete;

	//! The main loop; returns when the device stops running.
	void run();

	//! One pass of the loop: dispatches window messages, then draws a frame,
	//! or sleeps 100 ms while the window is inactive. False once the device
	//! has stopped running.
	bool runFrame();

	//! The drawing part of a frame, for an active window: clear, scene,
	//! frame handler, user interface, pending camera.
	void drawFrame();

	//! Makes the scene the active one, preparing it the first time it is shown.
	void activateScene(CVornScene* scene);

	//! Hands the current collision world to the behaviours of the node's tree.
	void distributeCollisionWorld(irr::scene::ISceneNode* node);

	//! Activates the first scene of the document with exactly this name.
	void switchToScene(const irr::c8* name) override;

	//! Asks for the camera to become active after the current frame, once
	//! it belongs to the current scene. Null is ignored.
	void setActiveCamera(irr::scene::ICameraSceneNode* camera) override;

	//! Finds a variable by name ignoring ASCII case; with create a missing
	//! one is added to the store. The store keeps the only reference.
	ITDVariable* getVariable(const irr::c8* name, bool create) override;

	irr::core::array<irr::core::stringc> getSceneNames() const override;

	//! Log text, Escape, the script handlers, then the current scene.
	bool OnEvent(const irr::SEvent& event) override;

	void updateWindowCaption(bool loading);
	void printToConsole(const wchar_t* text);

	irr::IrrlichtDevice* getDevice() const { return Device; }
	const SExecutableTrailer& getSettings() const { return Settings; }
	irr::gui::IGUIListBox* getDebugConsole() const { return DebugConsole; }
	CVornDocument* getDocument() const { return Document; }
	audrel::ISoundEngine* getSoundEngine() const { return SoundEngine; }
	tandril::carve::CCarveServices* getServices() const { return Services; }
	irr::u32 getVariableCount() const { return Variables.getCount(); }
	//! The variable at index in the store's order, or null.
	ITDVariable* getVariableByIndex(irr::u32 index) const { return Variables.getByIndex(index); }
	IClock* getClock() const { return Clock; }
	irr::scene::ISceneManager* getCurrentSceneManager() const { return Scenes.getSceneManager(); }
	irr::scene::ITriangleSelector* getCurrentCollisionWorld() const { return Scenes.getCollisionWorld(); }
	irr::scene::ICameraSceneNode* getPendingActiveCamera() const { return PendingActiveCamera; }
	irr::u32 getInitializedSceneCount() const { return Scenes.getInitializedSceneCount(); }
	bool getCloseOnEscape() const { return CloseOnEscape; }
	void setCloseOnEscape(bool close);

	//! The script functions the player calls by name; empty means none.
	enum EScriptHandler
	{
		ESH_KEY_DOWN,
		ESH_KEY_UP,
		ESH_MOUSE_DOWN,
		ESH_MOUSE_UP,
		ESH_FRAME
	};
	void setScriptHandler(EScriptHandler handler, const irr::c8* name);
	const irr::core::stringc& getScriptHandler(EScriptHandler handler) const;
	tandril::IScriptEngine* getScriptEngine() const { return ScriptEngine; }
	//! True only while the frame handler runs: script drawing works only then.
	bool isInFrameCallback() const { return InFrameCallback; }

	//! The engine parameters the settings and the command line ask for.
	irr::SIrrlichtCreationParameters makeCreationParameters() const;

private:
	void createDevice(IDeviceFactory* factory);
	//! Logs the samples per pixel obtained, a warning when fewer than asked.
	void reportAntiAliasing(irr::u32 asked);
	void createSoundEngine(audrel::ISoundEngine* given);
	void placeSoundListener();
	void showLoadingFrame();
	void createDebugConsole();
	void loadDocument(irr::io::IReadFile* file);
	void applyScriptFile(const char* scriptPath);
	bool isInCurrentTree(const irr::scene::ISceneNode* node) const;

	irr::IrrlichtDevice* Device = nullptr;
	SExecutableTrailer Settings;
	CVornDocument* Document = nullptr;
	tandril::IScriptEngine* ScriptEngine = nullptr;
	audrel::ISoundEngine* SoundEngine = nullptr;
	tandril::carve::CCarveServices* Services = nullptr;
	IClock* Clock = nullptr;
	ISceneDecoration* Decoration = nullptr;
	irr::gui::IGUIListBox* DebugConsole = nullptr;
	//! Warnings logged before the console exists, shown when it does.
	irr::core::array<irr::core::stringw> EarlyConsoleLines;
	bool CloseOnEscape = false;
	bool DebugMode = false;
	bool Windowed = false;
	bool InFrameCallback = false;
	CSceneActivator Scenes;
	//! No reference: applied only while the camera is in the current tree.
	irr::scene::ICameraSceneNode* PendingActiveCamera = nullptr;
	//! One reference each; never shrinks while the player runs.
	CVornVariableStore Variables;
	irr::core::stringc KeyDownHandler;
	irr::core::stringc KeyUpHandler;
	irr::core::stringc MouseDownHandler;
	irr::core::stringc MouseUpHandler;
	irr::core::stringc FrameHandler;
};

} // namespace tandril

#endif
