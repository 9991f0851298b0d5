#ifndef TANDRIL_SERVICES_CCARVESERVICES_H
#define TANDRIL_SERVICES_CCARVESERVICES_H

#include "services/CarveServices.h"

namespace tandril::carve
{

//! The process's services object; the newest one is what getServices returns.
class CCarveServices : public CarveServices
{
public:
	//! Takes a reference to each non-null argument.
	CCarveServices(irr::IrrlichtDevice* device, audrel::ISoundEngine* soundEngine);
	~CCarveServices() override;

	CCarveServices(const CCarveServices&) = delete;
	CCarveServices& operator=(const CCarveServices&) = delete;

	void setDocument(CVornDocument* document) override;
	CVornDocument* getDocument() override;
	ITDControlInterface* getControlInterface() override;
	void setControlInterface(ITDControlInterface* control) override;
	irr::IrrlichtDevice* getDevice() override;
	audrel::ISoundEngine* getSoundEngine() override;

	//! Null when noSimulation is true, otherwise a new simulation stepped on
	//! the device's timer.
	IPhysicsSimulation* createPhysicsSimulation(bool noSimulation) override;

	//! A new engine for the device, without sound; the caller drops it.
	IScriptEngine* createScriptEngine(bool standardLibraries, bool scriptApi) override;

	void* reservedA(irr::u32, irr::u32, irr::u32, irr::u32, irr::u32, irr::u32) override;
	void* reservedB(irr::u32, irr::u32, irr::u32, irr::u32, irr::u32, irr::u32) override;

	//! The values live in the per-user store file of CUserSettingsStore.
	bool readRegistryInt(const irr::c8* keyPath, const irr::c8* valueName, irr::s32* value) override;
	bool readRegistryValue(const irr::c8* keyPath, const irr::c8* valueName, void* buffer, irr::u32 bufferSize) override;
	bool writeRegistryInt(const irr::c8* keyPath, const irr::c8* valueName, irr::s32 value) override;
	bool writeRegistryString(const irr::c8* keyPath, const irr::c8* valueName, const irr::c8* text) override;

private:
	irr::IrrlichtDevice* Device;
	audrel::ISoundEngine* SoundEngine;
	CVornDocument* Document = nullptr;
	ITDControlInterface* ControlInterface = nullptr;
};

} // namespace carve

#endif
