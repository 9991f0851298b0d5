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

//! A native script function: returns 1 when it pushed a result, 0 otherwise.
typedef int (*ScriptNativeFunction)(SQVM* vm);

//! Runs the document's scripts and calls script functions by name.
class IScriptEngine : public IReferenceCounted
{
public:
	virtual void setSceneManager(scene::ISceneManager* sceneManager) = 0;
	//! The stored scene manager, or the device's own when none is stored.
	virtual scene::ISceneManager* getSceneManager() = 0;
	virtual IrrlichtDevice* getDevice() = 0;

	virtual bool compileScript(const c8* code, const c8* sourceName) = 0;
	virtual bool executeScript(const c8* code) = 0;
	virtual bool executeFile(io::IReadFile* file) = 0;
	virtual bool executeFile(const c8* fileName) = 0;

	virtual bool callFunction(const c8* name) = 0;
	virtual void registerFunction(ScriptNativeFunction function, const c8* name) = 0;

	//! The arguments of the native call in progress; the caller drops the result.
	virtual io::IAttributes* getParameters(SQVM* vm) = 0;

	virtual int pushVector3d(f32 x, f32 y, f32 z) = 0;
	virtual void pushInt(s32 value) = 0;
	virtual void pushBool(bool value) = 0;
	virtual void pushString(const c8* text) = 0;
	virtual void pushFloat(f32 value) = 0;
	virtual void pushUserPointer(void* pointer) = 0;

	virtual bool callFunctionWithInt(const c8* name, s32 value) = 0;
	virtual void registerFunctionWithParamCheck(ScriptNativeFunction function, const c8* name,
		const c8* typeMask, s32 parameterCount) = 0;

	//! The application behind the natives it registered (no reference);
	//! those natives find it here instead of through a global.
	virtual void setHost(void* host) = 0;
	virtual void* getHost() const = 0;
};

} // namespace irr

#endif
