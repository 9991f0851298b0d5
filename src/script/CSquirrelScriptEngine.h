#ifndef TANDRIL_SCRIPT_CSQUIRRELSCRIPTENGINE_H
#define TANDRIL_SCRIPT_CSQUIRRELSCRIPTENGINE_H

#include "script/IScriptEngine.h"

namespace audrel
{
class ISoundEngine;
}

namespace irr
{

//! One Squirrel virtual machine with the standard libraries and, when asked,
//! the vector3d class and the engine's own tdb functions.
class CSquirrelScriptEngine : public IScriptEngine
{
public:
	//! Borrows the device; takes a reference to the sound engine (may be null).
	CSquirrelScriptEngine(IrrlichtDevice* device, audrel::ISoundEngine* soundEngine, bool standardLibraries,
		bool scriptApi);
	~CSquirrelScriptEngine() override;

	CSquirrelScriptEngine(const CSquirrelScriptEngine&) = delete;
	CSquirrelScriptEngine& operator=(const CSquirrelScriptEngine&) = delete;

	//! The engine whose VM this is, or null for a VM no engine made.
	static CSquirrelScriptEngine* fromVM(SQVM* vm);

	void setSceneManager(scene::ISceneManager* sceneManager) override;
	scene::ISceneManager* getSceneManager() override;
	IrrlichtDevice* getDevice() override;

	//! Leaves the compiled closure on no stack: true when the text compiles.
	bool compileScript(const c8* code, const c8* sourceName) override;
	bool executeScript(const c8* code) override;
	bool executeFile(io::IReadFile* file) override;
	bool executeFile(const c8* fileName) override;

	bool callFunction(const c8* name) override;
	void registerFunction(ScriptNativeFunction function, const c8* name) override;
	io::IAttributes* getParameters(SQVM* vm) override;

	int pushVector3d(f32 x, f32 y, f32 z) override;
	void pushInt(s32 value) override;
	void pushBool(bool value) override;
	void pushString(const c8* text) override;
	void pushFloat(f32 value) override;
	void pushUserPointer(void* pointer) override;

	bool callFunctionWithInt(const c8* name, s32 value) override;
	void registerFunctionWithParamCheck(ScriptNativeFunction function, const c8* name, const c8* typeMask,
		s32 parameterCount) override;

	void setHost(void* host) override { Host = host; }
	void* getHost() const override { return Host; }

	audrel::ISoundEngine* getSoundEngine() const { return SoundEngine; }
	SQVM* getVM() const { return VM; }

	//! Size of the print function's buffer, the terminating zero included.
	static constexpr u32 PrintBufferSize = 2048;

private:
	bool runText(const c8* code, u32 length, const c8* sourceName);
	bool callGlobal(const c8* name, const s32* argument);
	bool isVector3dInstance(s32 index);
	void logInformation(const c8* text);

	IrrlichtDevice* Device;
	audrel::ISoundEngine* SoundEngine;
	scene::ISceneManager* SceneManager = nullptr;
	SQVM* VM = nullptr;
	void* Host = nullptr;
	bool Quiet = false;
};

} // namespace irr

#endif
