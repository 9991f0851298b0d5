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
class IPhysicsSimulation;
class ITDControlInterface;
} // namespace tandril

namespace irr
{
class IrrlichtDevice;
class IScriptEngine;

namespace carve
{

//! What code without a pointer to the application (actions above all) may
//! reach of it: the document, the player, the device and the sound engine.
class CarveServices : public IReferenceCounted
{
public:
	virtual void setDocument(tandril::CVornDocument* document) = 0;
	virtual tandril::CVornDocument* getDocument() = 0;
	virtual tandril::ITDControlInterface* getControlInterface() = 0;
	virtual void setControlInterface(tandril::ITDControlInterface* control) = 0;
	virtual IrrlichtDevice* getDevice() = 0;
	virtual audrel::ISoundEngine* getSoundEngine() = 0;

	//! A new simulation owned by the caller, or null.
	virtual tandril::IPhysicsSimulation* createPhysicsSimulation(bool noSimulation) = 0;

	//! A new script engine owned by the caller, or null.
	virtual IScriptEngine* createScriptEngine(bool standardLibraries, bool scriptApi) = 0;

	//! Kept for the authoring tool's layout; always null.
	virtual void* reservedA(u32, u32, u32, u32, u32, u32) = 0;
	virtual void* reservedB(u32, u32, u32, u32, u32, u32) = 0;

	//! Per-user settings under a key path and a value name. Reads leave the
	//! output untouched when they fail.
	virtual bool readRegistryInt(const c8* keyPath, const c8* valueName, s32* value) = 0;
	virtual bool readRegistryValue(const c8* keyPath, const c8* valueName, void* buffer, u32 bufferSize) = 0;
	virtual bool writeRegistryInt(const c8* keyPath, const c8* valueName, s32 value) = 0;
	virtual bool writeRegistryString(const c8* keyPath, const c8* valueName, const c8* text) = 0;
};

//! The live services object of the process, or null.
CarveServices* getServices();

} // namespace carve
} // namespace irr

#endif
