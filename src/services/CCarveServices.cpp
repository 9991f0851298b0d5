/*
 * Implements the process's services object. The constructor grabs the device and sound engine if
 * they are non-null and makes itself the pointer that getServices returns; the destructor clears
 * that pointer only while it still points here, then drops both. The document and control
 * interface are plain stored pointers with no reference taken. The factory methods build new
 * physics simulations and script engines for the caller to own. The registry calls open a fresh
 * CUserSettingsStore on the default path for every call.
 */
#include "services/CCarveServices.h"

#include "physics/CODEPhysicsSimulation.h"
#include "platform/CDeviceClock.h"
#include "platform/CUserSettingsStore.h"
#include "script/CSquirrelScriptEngine.h"

#include <IrrlichtDevice.h>
#include <audrel/ISoundEngine.h>

using namespace irr;

namespace tandril::carve
{

namespace
{

// Each constructor sets this, so the newest object wins; getServices only reads it.
CarveServices* Current = nullptr;

// Builds a new store on each call, so every read or write opens the default path afresh and
// nothing is cached between calls.
CUserSettingsStore userStore()
{
	return CUserSettingsStore(CUserSettingsStore::getDefaultPath());
}

} // namespace

CarveServices* getServices()
{
	return Current;
}

CCarveServices::CCarveServices(IrrlichtDevice* device, audrel::ISoundEngine* soundEngine)
	: Device(device), SoundEngine(soundEngine)
{
	if (Device)
		Device->grab();
	if (SoundEngine)
		SoundEngine->grab();
	Current = this;
}

CCarveServices::~CCarveServices()
{
	// Cleared whenever this object is the current one, even while an older
	// one lives on: the pointer must never outlive its object.
	if (Current == this)
		Current = nullptr;
	if (SoundEngine)
		SoundEngine->drop();
	if (Device)
		Device->drop();
}

void CCarveServices::setDocument(CVornDocument* document)
{
	Document = document;
}

CVornDocument* CCarveServices::getDocument()
{
	return Document;
}

ITDControlInterface* CCarveServices::getControlInterface()
{
	return ControlInterface;
}

void CCarveServices::setControlInterface(ITDControlInterface* control)
{
	ControlInterface = control;
}

IrrlichtDevice* CCarveServices::getDevice()
{
	return Device;
}

audrel::ISoundEngine* CCarveServices::getSoundEngine()
{
	return SoundEngine;
}

IPhysicsSimulation* CCarveServices::createPhysicsSimulation(bool noSimulation)
{
	if (noSimulation)
		return nullptr;
	// The device's timer carries the player's virtual time; a headless run
	// sets it from its manual clock, so the steps stay reproducible.
	CDeviceClock* clock = new CDeviceClock(Device);
	IPhysicsSimulation* simulation = new CODEPhysicsSimulation(Device, clock);
	clock->drop();
	return simulation;
}

IScriptEngine* CCarveServices::createScriptEngine(bool standardLibraries, bool scriptApi)
{
	// Engines made here play no sound.
	return new CSquirrelScriptEngine(Device, nullptr, standardLibraries, scriptApi);
}

void* CCarveServices::reservedA(u32, u32, u32, u32, u32, u32)
{
	return nullptr;
}

void* CCarveServices::reservedB(u32, u32, u32, u32, u32, u32)
{
	return nullptr;
}

bool CCarveServices::readRegistryInt(const c8* keyPath, const c8* valueName, s32* value)
{
	// A null output pointer fails before the store is opened; otherwise the read asks for exactly
	// sizeof(s32) bytes.
	return value && userStore().readValue(keyPath, valueName, value, sizeof(s32));
}

bool CCarveServices::readRegistryValue(const c8* keyPath, const c8* valueName, void* buffer, u32 bufferSize)
{
	return userStore().readValue(keyPath, valueName, buffer, bufferSize);
}

bool CCarveServices::writeRegistryInt(const c8* keyPath, const c8* valueName, s32 value)
{
	return userStore().writeInt(keyPath, valueName, value);
}

bool CCarveServices::writeRegistryString(const c8* keyPath, const c8* valueName, const c8* text)
{
	return userStore().writeString(keyPath, valueName, text);
}

} // namespace tandril::carve
