#ifndef TANDRIL_SCRIPT_CSQUIRRELSCRIPTENGINE_H
#define TANDRIL_SCRIPT_CSQUIRRELSCRIPTENGINE_H

#include "script/IScriptEngine.h"

#include <set>
#include <string>

namespace audrel
{
class ISoundEngine;
}

namespace tandril
{

class IClock;

//! One Squirrel virtual machine with the standard libraries and, when asked,
//! the vector3d class and the engine's own tdb functions.
class CSquirrelScriptEngine : public IScriptEngine
{
public:
	//! Borrows the device; takes a reference to the sound engine (may be null).
	CSquirrelScriptEngine(irr::IrrlichtDevice* device, audrel::ISoundEngine* soundEngine, bool standardLibraries,
		bool scriptApi);
	~CSquirrelScriptEngine() override;

	CSquirrelScriptEngine(const CSquirrelScriptEngine&) = delete;
	CSquirrelScriptEngine& operator=(const CSquirrelScriptEngine&) = delete;

	//! The engine whose VM this is, or null for a VM no engine made.
	static CSquirrelScriptEngine* fromVM(SQVM* vm);

	void setSceneManager(irr::scene::ISceneManager* sceneManager) override;
	irr::scene::ISceneManager* getSceneManager() override;
	irr::IrrlichtDevice* getDevice() override;

	//! Leaves the compiled closure on no stack: true when the text compiles.
	bool compileScript(const irr::c8* code, const irr::c8* sourceName) override;
	bool executeScript(const irr::c8* code) override;
	bool executeFile(irr::io::IReadFile* file) override;
	bool executeFile(const irr::c8* fileName) override;

	bool callFunction(const irr::c8* name) override;
	void registerFunction(ScriptNativeFunction function, const irr::c8* name) override;
	irr::io::IAttributes* getParameters(SQVM* vm) override;

	int pushVector3d(irr::f32 x, irr::f32 y, irr::f32 z) override;
	void pushInt(irr::s32 value) override;
	void pushBool(bool value) override;
	void pushString(const irr::c8* text) override;
	void pushFloat(irr::f32 value) override;
	void pushUserPointer(void* pointer) override;

	bool callFunctionWithInt(const irr::c8* name, irr::s32 value) override;
	void registerFunctionWithParamCheck(ScriptNativeFunction function, const irr::c8* name, const irr::c8* typeMask,
		irr::s32 parameterCount) override;

	void setHost(void* host) override { Host = host; }
	void* getHost() const override { return Host; }

	//! Bounds each call into the script (a text run, a function called by
	//! name) to milliseconds of the clock's real time, from the start of the
	//! outermost call: past it the call ends with the script error
	//! RanTooLong, reported as any run-time error. 0 or a null clock: no
	//! bound. The engine takes a reference to the clock.
	void setCallTimeLimit(IClock* clock, irr::u32 milliseconds);
	irr::u32 getCallTimeLimit() const { return CallTimeLimit; }
	//! The error text of a call that ran out of time.
	static constexpr const irr::c8* RanTooLong = "script ran too long";
	//! Backward jumps and calls between two readings of the clock.
	static constexpr irr::u32 ChecksPerClockReading = 1024;

	//! True the first time it is asked for key, false ever after: a warning
	//! that a script can cause at every frame is given once per run.
	bool isFirstReport(const std::string& key);

	audrel::ISoundEngine* getSoundEngine() const { return SoundEngine; }
	SQVM* getVM() const { return VM; }

	//! Size of the print function's buffer, the terminating zero included.
	static constexpr irr::u32 PrintBufferSize = 2048;

private:
	bool runText(const irr::c8* code, irr::u32 length, const irr::c8* sourceName);
	bool callGlobal(const irr::c8* name, const irr::s32* argument);
	bool callThroughScript(const irr::c8* name, const irr::s32* argument);
	//! sq_call with the call time bound of the outermost call.
	bool timedCall(irr::s32 parameters, bool returnValue);
	static const irr::c8* stopOverdueCall(SQVM* vm, void* engine);
	bool isVector3dInstance(irr::s32 index);
	void logInformation(const irr::c8* text);

	irr::IrrlichtDevice* Device;
	audrel::ISoundEngine* SoundEngine;
	irr::scene::ISceneManager* SceneManager = nullptr;
	SQVM* VM = nullptr;
	void* Host = nullptr;
	bool Quiet = false;
	IClock* CallClock = nullptr;
	irr::u32 CallTimeLimit = 0;
	irr::u32 CallStart = 0;
	irr::u32 CallDepth = 0;
	std::set<std::string> Reported;
};

} // namespace tandril

#endif
