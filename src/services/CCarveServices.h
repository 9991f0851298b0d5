#ifndef TANDRIL_SERVICES_CCARVESERVICES_H
#define TANDRIL_SERVICES_CCARVESERVICES_H

#include "services/CarveServices.h"

namespace irr
{
namespace carve
{

//! The process's services object; the newest one is what getServices returns.
class CCarveServices : public CarveServices
{
public:
	//! Takes a reference to each non-null argument.
	CCarveServices(IrrlichtDevice* device, audrel::ISoundEngine* soundEngine);
	~CCarveServices() override;

	CCarveServices(const CCarveServices&) = delete;
	CCarveServices& operator=(const CCarveServices&) = delete;

	void setDocument(tandril::CVornDocument* document) override;
	tandril::CVornDocument* getDocument() override;
	tandril::ITDControlInterface* getControlInterface() override;
	void setControlInterface(tandril::ITDControlInterface* control) override;
	IrrlichtDevice* getDevice() override;
	audrel::ISoundEngine* getSoundEngine() override;

	//! Null when noSimulation is true, otherwise a new simulation stepped on
	//! the device's timer.
	tandril::IPhysicsSimulation* createPhysicsSimulation(bool noSimulation) override;

	//! A new engine for the device, without sound; the caller drops it.
	IScriptEngine* createScriptEngine(bool standardLibraries, bool scriptApi) override;

	void* reservedA(u32, u32, u32, u32, u32, u32) override;
	void* reservedB(u32, u32, u32, u32, u32, u32) override;

	//! The values live in the per-user store file of CUserSettingsStore.
	bool readRegistryInt(const c8* keyPath, const c8* valueName, s32* value) override;
	bool readRegistryValue(const c8* keyPath, const c8* valueName, void* buffer, u32 bufferSize) override;
	bool writeRegistryInt(const c8* keyPath, const c8* valueName, s32 value) override;
	bool writeRegistryString(const c8* keyPath, const c8* valueName, const c8* text) override;

private:
	IrrlichtDevice* Device;
	audrel::ISoundEngine* SoundEngine;
	tandril::CVornDocument* Document = nullptr;
	tandril::ITDControlInterface* ControlInterface = nullptr;
};

} // namespace carve
} // namespace irr

#endif
