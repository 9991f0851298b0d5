#ifndef TANDRIL_SERVICES_CARVESERVICES_H
#define TANDRIL_SERVICES_CARVESERVICES_H

#include <IReferenceCounted.h>
#include <irrTypes.h>

namespace audrel
{
class ISoundEngine;
}

namespace tandril
{
class CVornDocument;
class IScriptEngine;
class IPhysicsSimulation;
class ITDControlInterface;
} // namespace tandril

namespace irr
{
class IrrlichtDevice;
}

namespace tandril::carve
{

//! What code without a pointer to the application (actions above all) may
//! reach of it: the document, the player, the device and the sound engine.
class CarveServices : public irr::IReferenceCounted
{
public:
	virtual void setDocument(CVornDocument* document) = 0;
	virtual CVornDocument* getDocument() = 0;
	virtual ITDControlInterface* getControlInterface() = 0;
	virtual void setControlInterface(ITDControlInterface* control) = 0;
	virtual irr::IrrlichtDevice* getDevice() = 0;
	virtual audrel::ISoundEngine* getSoundEngine() = 0;

	//! A new simulation owned by the caller, or null.
	virtual IPhysicsSimulation* createPhysicsSimulation(bool noSimulation) = 0;

	//! A new script engine owned by the caller, or null.
	virtual IScriptEngine* createScriptEngine(bool standardLibraries, bool scriptApi) = 0;

	//! Kept for the authoring tool's layout; always null.
	virtual void* reservedA(irr::u32, irr::u32, irr::u32, irr::u32, irr::u32, irr::u32) = 0;
	virtual void* reservedB(irr::u32, irr::u32, irr::u32, irr::u32, irr::u32, irr::u32) = 0;

	//! Per-user settings under a key path and a value name. Reads leave the
	//! output untouched when they fail.
	virtual bool readRegistryInt(const irr::c8* keyPath, const irr::c8* valueName, irr::s32* value) = 0;
	virtual bool readRegistryValue(const irr::c8* keyPath, const irr::c8* valueName, void* buffer, irr::u32 bufferSize) = 0;
	virtual bool writeRegistryInt(const irr::c8* keyPath, const irr::c8* valueName, irr::s32 value) = 0;
	virtual bool writeRegistryString(const irr::c8* keyPath, const irr::c8* valueName, const irr::c8* text) = 0;
};

//! The live services object of the process, or null.
CarveServices* getServices();

} // namespace carve

#endif
