#ifndef TANDRIL_PLAYER_CPLAYER_H
#define TANDRIL_PLAYER_CPLAYER_H

#include "player/SExecutableTrailer.h"

#include <IEventReceiver.h>
#include <SIrrCreationParameters.h>
#include <irrArray.h>
#include <irrString.h>

namespace irr
{
class IrrlichtDevice;
class IScriptEngine;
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
class ICameraSceneNode;
}
} // namespace irr

namespace tandril
{

class IDeviceFactory;

//! How the player meets the machine; tests replace parts of it.
struct SPlayerEnvironment
{
	//! Null: the running program's own file.
	const char* ExecutablePath = nullptr;
	//! Null: the engine's own device creation.
	IDeviceFactory* DeviceFactory = nullptr;
};

//! The application: reads its executable's trailer and document, opens the
//! window and runs the presentation.
class CPlayer : public irr::IEventReceiver
{
public:
	CPlayer(bool debugMode, bool windowed, const char* scriptPath,
		const SPlayerEnvironment& environment = SPlayerEnvironment());
	~CPlayer() override;

	CPlayer(const CPlayer&) = delete;
	CPlayer& operator=(const CPlayer&) = delete;

	//! The one player of the process, or null.
	static CPlayer* getInstance();

	//! The main loop; returns when the device stops running.
	void run();

	bool OnEvent(const irr::SEvent& event) override;

	void updateWindowCaption(bool loading);
	void printToConsole(const wchar_t* text);

	irr::IrrlichtDevice* getDevice() const { return Device; }
	const SExecutableTrailer& getTrailer() const { return Trailer; }
	irr::gui::IGUIListBox* getDebugConsole() const { return DebugConsole; }
	bool getCloseOnEscape() const { return CloseOnEscape; }
	void setCloseOnEscape(bool close);

	//! The engine parameters the trailer and the command line ask for.
	irr::SIrrlichtCreationParameters makeCreationParameters() const;

private:
	void readTrailer(const char* executablePath);
	void createDevice(IDeviceFactory* factory);
	void showLoadingFrame();
	void createDebugConsole();
	void applyScriptFile(const char* scriptPath);

	irr::IrrlichtDevice* Device = nullptr;
	SExecutableTrailer Trailer;
	irr::io::IReadFile* SelfFile = nullptr;
	irr::IScriptEngine* ScriptEngine = nullptr;
	irr::gui::IGUIListBox* DebugConsole = nullptr;
	bool CloseOnEscape = false;
	bool DebugMode = false;
	bool Windowed = false;
	bool InFrameCallback = false;
	irr::scene::ISceneManager* CurrentSceneManager = nullptr;
	irr::core::stringc GlobalScript;
	irr::core::stringc KeyDownHandler;
	irr::core::stringc KeyUpHandler;
	irr::core::stringc MouseDownHandler;
	irr::core::stringc MouseUpHandler;
	irr::core::stringc FrameHandler;
};

} // namespace tandril

#endif
