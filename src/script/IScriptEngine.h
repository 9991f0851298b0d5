#ifndef TANDRIL_SCRIPT_ISCRIPTENGINE_H
#define TANDRIL_SCRIPT_ISCRIPTENGINE_H

#include <IReferenceCounted.h>
#include <irrTypes.h>

struct SQVM;

namespace irr
{
class IrrlichtDevice;
namespace io
{
class IAttributes;
class IReadFile;
}
namespace scene
{
class ISceneManager;
}
} // namespace irr

namespace tandril
{

//! A native script function: returns 1 when it pushed a result, 0 otherwise.
typedef int (*ScriptNativeFunction)(SQVM* vm);

//! Runs the document's scripts and calls script functions by name.
class IScriptEngine : public irr::IReferenceCounted
{
public:
	virtual void setSceneManager(irr::scene::ISceneManager* sceneManager) = 0;
	//! The stored scene manager, or the device's own when none is stored.
	virtual irr::scene::ISceneManager* getSceneManager() = 0;
	virtual irr::IrrlichtDevice* getDevice() = 0;

	virtual bool compileScript(const irr::c8* code, const irr::c8* sourceName) = 0;
	virtual bool executeScript(const irr::c8* code) = 0;
	virtual bool executeFile(irr::io::IReadFile* file) = 0;
	virtual bool executeFile(const irr::c8* fileName) = 0;

	virtual bool callFunction(const irr::c8* name) = 0;
	virtual void registerFunction(ScriptNativeFunction function, const irr::c8* name) = 0;

	//! The arguments of the native call in progress; the caller drops the result.
	virtual irr::io::IAttributes* getParameters(SQVM* vm) = 0;

	virtual int pushVector3d(irr::f32 x, irr::f32 y, irr::f32 z) = 0;
	virtual void pushInt(irr::s32 value) = 0;
	virtual void pushBool(bool value) = 0;
	virtual void pushString(const irr::c8* text) = 0;
	virtual void pushFloat(irr::f32 value) = 0;
	virtual void pushUserPointer(void* pointer) = 0;

	virtual bool callFunctionWithInt(const irr::c8* name, irr::s32 value) = 0;
	virtual void registerFunctionWithParamCheck(ScriptNativeFunction function, const irr::c8* name,
		const irr::c8* typeMask, irr::s32 parameterCount) = 0;

	//! The application behind the natives it registered (no reference);
	//! those natives find it here instead of through a global.
	virtual void setHost(void* host) = 0;
	virtual void* getHost() const = 0;
};

} // namespace tandril

#endif
