/*
 * Wraps one Squirrel VM. The constructor opens it, registers the standard libraries and can run
 * the vector3d class source and register natives; the VM's foreign pointer lets static callbacks
 * find the engine again. Script text and files are compiled and run through runText, and named
 * globals are called through callGlobal. Every call into the script goes through timedCall, which
 * tracks nesting depth so that the watchdog callback stopOverdueCall bounds only the outermost
 * call. Natives read their arguments with getParameters and answer with the push methods, and most
 * failure paths restore the stack top they started from.
 */
#include "script/CSquirrelScriptEngine.h"

#include "platform/CRegularFile.h"
#include "platform/IClock.h"
#include "script/CScriptEngineNatives.h"
#include "script/CScriptVector3dClass.h"

#include <audrel/ISoundEngine.h>
#include <irrlicht.h>
#include <sqstdaux.h>
#include <sqstdblob.h>
#include <sqstdio.h>
#include <sqstdmath.h>
#include <sqstdstring.h>
#include <sqstdsystem.h>
#include <squirrel.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace irr;

namespace tandril
{

namespace
{

// Initial stack size passed to sq_open.
const SQInteger InitialStackSize = 1024;
const c8 CompileFailed[] = "Script compilation failed";
const c8 ExecutionFailed[] = "Script execution failed";
const c8 ScriptSourceName[] = "script";

// Print callback for the VM: formats into a fixed buffer and drops one trailing newline, so
// print("x\n") logs as x.
void printFunction(HSQUIRRELVM vm, const SQChar* format, ...)
{
	c8 buffer[CSquirrelScriptEngine::PrintBufferSize];
	va_list arguments;
	va_start(arguments, format);
	// Longer output is cut at the buffer's end.
	const int written = std::vsnprintf(buffer, sizeof buffer, format, arguments);
	va_end(arguments);
	// On a formatting error nothing is logged.
	if (written < 0)
		return;
	const size_t length = std::strlen(buffer);
	if (length > 0 && buffer[length - 1] == '\n')
		buffer[length - 1] = 0;
	// The engine comes from the foreign pointer set in the constructor; a VM without one logs
	// nothing.
	CSquirrelScriptEngine* engine = CSquirrelScriptEngine::fromVM(vm);
	if (engine && engine->getDevice() && engine->getDevice()->getLogger())
		engine->getDevice()->getLogger()->log(buffer, ELL_INFORMATION);
}

} // namespace

CSquirrelScriptEngine::CSquirrelScriptEngine(IrrlichtDevice* device, audrel::ISoundEngine* soundEngine,
	bool standardLibraries, bool scriptApi)
	: Device(device)
	, SoundEngine(soundEngine)
{
	if (SoundEngine)
		SoundEngine->grab();
	VM = sq_open(InitialStackSize);
	sq_setprintfunc(VM, printFunction);
	// Set before anything runs, because printFunction and natives reach the engine through fromVM.
	sq_setforeignptr(VM, this);
	// Handlers called before any script ran still report their failures.
	sqstd_seterrorhandlers(VM);
	// The script API alone also needs the libraries, since the vector3d source calls sqrt from the
	// math library. The root table is pushed as the registration target and popped afterwards.
	if (standardLibraries || scriptApi)
	{
		sq_pushroottable(VM);
		sqstd_register_mathlib(VM);
		sqstd_register_bloblib(VM);
		sqstd_register_systemlib(VM);
		sqstd_register_stringlib(VM);
		sqstd_register_iolib(VM);
		sq_pop(VM, 1);
	}
	if (scriptApi)
	{
		// Silences the compile and execution failure messages for the built-in class source only.
		Quiet = true;
		executeScript(tandril::CScriptVector3dClass::source());
		Quiet = false;
		tandril::CScriptEngineNatives::registerOn(*this);
	}
}

CSquirrelScriptEngine::~CSquirrelScriptEngine()
{
	// The VM first: closing it may release script objects that natives made.
	sq_close(VM);
	if (SceneManager)
		SceneManager->drop();
	if (SoundEngine)
		SoundEngine->drop();
	if (CallClock)
		CallClock->drop();
}

CSquirrelScriptEngine* CSquirrelScriptEngine::fromVM(SQVM* vm)
{
	return vm ? static_cast<CSquirrelScriptEngine*>(sq_getforeignptr(vm)) : nullptr;
}

// Grab before drop, so setting the same manager again never lets its count reach zero between the
// two calls.
void CSquirrelScriptEngine::setSceneManager(scene::ISceneManager* sceneManager)
{
	if (sceneManager)
		sceneManager->grab();
	if (SceneManager)
		SceneManager->drop();
	SceneManager = sceneManager;
}

scene::ISceneManager* CSquirrelScriptEngine::getSceneManager()
{
	if (SceneManager)
		return SceneManager;
	// With neither a stored manager nor a device, the result is null.
	return Device ? Device->getSceneManager() : nullptr;
}

IrrlichtDevice* CSquirrelScriptEngine::getDevice()
{
	return Device;
}

void CSquirrelScriptEngine::logInformation(const c8* text)
{
	if (Device && Device->getLogger())
		Device->getLogger()->log(text, ELL_INFORMATION);
}

bool CSquirrelScriptEngine::compileScript(const c8* code, const c8* sourceName)
{
	if (!code)
		return false;
	sqstd_seterrorhandlers(VM);
	// Compile errors are raised to the handlers; a null sourceName falls back to "script".
	if (SQ_FAILED(sq_compilebuffer(VM, code, SQInteger(std::strlen(code)), sourceName ? sourceName : ScriptSourceName,
			SQTrue)))
	{
		if (!Quiet)
			logInformation(CompileFailed);
		return false;
	}
	// Nothing runs: the closure is only proof that the text compiles.
	sq_pop(VM, 1);
	return true;
}

bool CSquirrelScriptEngine::runText(const c8* code, u32 length, const c8* sourceName)
{
	sqstd_seterrorhandlers(VM);
	// Saved so that either failure leaves the stack as it was found.
	const SQInteger top = sq_gettop(VM);
	if (SQ_FAILED(sq_compilebuffer(VM, code, SQInteger(length), sourceName, SQTrue)))
	{
		if (!Quiet)
			logInformation(CompileFailed);
		sq_settop(VM, top);
		return false;
	}
	// The root table is the this of the compiled top-level function, which gives a parameter count
	// of 1.
	sq_pushroottable(VM);
	if (!timedCall(1, false))
	{
		if (!Quiet)
			logInformation(ExecutionFailed);
		sq_settop(VM, top);
		return false;
	}
	// Pops the closure; with returnValue false, sq_call pushes no result.
	sq_pop(VM, 1);
	return true;
}

bool CSquirrelScriptEngine::executeScript(const c8* code)
{
	if (!code)
		return false;
	return runText(code, u32(std::strlen(code)), ScriptSourceName);
}

bool CSquirrelScriptEngine::executeFile(io::IReadFile* file)
{
	if (!file)
		return false;
	const long size = file->getSize();
	if (size < 0)
		return false;
	// One extra zero byte keeps the text terminated even when the read fills all size bytes.
	std::vector<c8> text(size_t(size) + 1, 0);
	// On a short read nothing runs.
	if (file->read(text.data(), u32(size)) < s32(size))
		return false;
	// A zero byte inside the file ends the text, as for any C string.
	return runText(text.data(), u32(std::strlen(text.data())), file->getFileName().c_str());
}

bool CSquirrelScriptEngine::executeFile(const c8* fileName)
{
	if (!Device || !fileName)
		return false;
	// A file on disk is read only when it is a regular file; a name that is
	// not on disk may still be in one of the file system's archives.
	std::vector<c8> bytes;
	std::string reason;
	io::IReadFile* file = nullptr;
	switch (CRegularFile::read(fileName, bytes, reason))
	{
	case CRegularFile::ERF_READ:
		bytes.push_back(0);
		// The name as given becomes the source name in error messages.
		return runText(bytes.data(), u32(std::strlen(bytes.data())), fileName);
	case CRegularFile::ERF_REFUSED:
		logInformation((std::string("Could not run the script file ") + fileName + ": " + reason).c_str());
		return false;
	case CRegularFile::ERF_MISSING:
		file = Device->getFileSystem()->createAndOpenFile(fileName);
		break;
	}
	// The file system did not find the name either.
	if (!file)
		return false;
	const bool result = executeFile(file);
	// Releases the reference that createAndOpenFile returned.
	file->drop();
	return result;
}

void CSquirrelScriptEngine::setCallTimeLimit(IClock* clock, u32 milliseconds)
{
	if (clock)
		clock->grab();
	if (CallClock)
		CallClock->drop();
	CallClock = clock;
	// Forced to 0 with a null clock; the watchdog is installed only for a nonzero limit, so
	// stopOverdueCall always has a clock.
	CallTimeLimit = clock ? milliseconds : 0;
	sq_setwatchdog(VM, CallTimeLimit ? stopOverdueCall : nullptr, this, CallTimeLimit ? ChecksPerClockReading : 0);
}

const c8* CSquirrelScriptEngine::stopOverdueCall(SQVM*, void* engine)
{
	const CSquirrelScriptEngine* self = static_cast<const CSquirrelScriptEngine*>(engine);
	// Returning null lets the script go on. Example with a limit of 500: a start of 1000 and a
	// reading of 1400 give 400, so the call continues; a reading of 1600 gives 600 and stops it.
	if (self->CallDepth == 0 || self->CallClock->getRealTime() - self->CallStart < self->CallTimeLimit)
		return nullptr;
	return RanTooLong;
}

bool CSquirrelScriptEngine::timedCall(s32 parameters, bool returnValue)
{
	// Only the outermost call starts the clock: a native that calls back
	// into the script runs within the time of the call that called it.
	if (CallDepth++ == 0 && CallClock)
		CallStart = CallClock->getRealTime();
	// The parameter count includes this; errors are raised to the handlers.
	const bool result = SQ_SUCCEEDED(sq_call(VM, parameters, returnValue ? SQTrue : SQFalse, SQTrue));
	// Decremented on failure too, so the depth stays balanced.
	--CallDepth;
	return result;
}

bool CSquirrelScriptEngine::isFirstReport(const std::string& key)
{
	// The set's insert succeeds only for a key not yet present.
	return Reported.insert(key).second;
}

bool CSquirrelScriptEngine::callGlobal(const c8* name, const s32* argument)
{
	if (!name)
		return false;
	const SQInteger top = sq_gettop(VM);
	// Counts the root table passed as this, plus the integer argument if there is one.
	const SQInteger given = argument ? 2 : 1;
	sq_pushroottable(VM);
	sq_pushstring(VM, name, -1);
	// sq_get replaces the name with the global's value, which leaves the root table and the
	// function on the stack.
	if (SQ_FAILED(sq_get(VM, -2)))
	{
		sq_settop(VM, top);
		return callThroughScript(name, argument);
	}
	SQInteger parameters = given;
	SQInteger freeVariables = 0;
	// Natives and other callables keep parameters equal to given and are called directly. A
	// closure's count includes this, so function f(n) has 2, and callFunction("f") takes the
	// script route.
	if (sq_gettype(VM, -1) == OT_CLOSURE)
		sq_getclosureinfo(VM, -1, &parameters, &freeVariables);
	if (parameters != given)
	{
		// Default or missing parameters: a count the function cannot take
		// fails before it starts, which the handler would not see.
		sq_settop(VM, top);
		return callThroughScript(name, argument);
	}
	// The stack is now root, function, root as this, then the optional argument.
	sq_pushroottable(VM);
	if (argument)
		sq_pushinteger(VM, *argument);
	const bool result = timedCall(s32(given), true);
	// Drops the function, the root table and the return value in one step.
	sq_settop(VM, top);
	return result;
}

bool CSquirrelScriptEngine::callThroughScript(const c8* name, const s32* argument)
{
	// The call is made inside a small script named after the function, so
	// that the run-time handler reports what fails (no such global, a wrong
	// number of parameters) as it reports any failed call, naming it.
	static const c8 Call[] =
		"local f = ::getroottable().rawget(vargv[0]); return vargv.len() > 1 ? f(vargv[1]) : f();";
	const SQInteger top = sq_gettop(VM);
	bool result = false;
	// The fixed text is compiled without raising errors; using name as the source name makes
	// handler messages name the function.
	if (SQ_SUCCEEDED(sq_compilebuffer(VM, Call, SQInteger(sizeof Call - 1), name, SQFalse)))
	{
		sq_pushroottable(VM);
		sq_pushstring(VM, name, -1);
		if (argument)
			sq_pushinteger(VM, *argument);
		// this, then vargv[0] as the name, then vargv[1] as the argument if there is one.
		result = timedCall(argument ? 3 : 2, false);
	}
	sq_settop(VM, top);
	return result;
}

bool CSquirrelScriptEngine::callFunction(const c8* name)
{
	return callGlobal(name, nullptr);
}

bool CSquirrelScriptEngine::callFunctionWithInt(const c8* name, s32 value)
{
	return callGlobal(name, &value);
}

void CSquirrelScriptEngine::registerFunction(ScriptNativeFunction function, const c8* name)
{
	registerFunctionWithParamCheck(function, name, nullptr, 0);
}

void CSquirrelScriptEngine::registerFunctionWithParamCheck(ScriptNativeFunction function, const c8* name,
	const c8* typeMask, s32 parameterCount)
{
	if (!function || !name)
		return;
	sq_pushroottable(VM);
	sq_pushstring(VM, name, -1);
	// The closure has no free variables.
	sq_newclosure(VM, function, 0);
	// Without a mask, the VM checks neither argument types nor argument count.
	if (typeMask)
		sq_setparamscheck(VM, parameterCount, typeMask);
	// With root, name and closure on the stack, createslot stores the closure in the root table
	// and pops name and closure; the pop then removes the root table.
	sq_createslot(VM, -3);
	sq_pop(VM, 1);
}

// index must be absolute, because the pushes below would shift a negative index.
bool CSquirrelScriptEngine::isVector3dInstance(s32 index)
{
	sq_push(VM, index);
	sq_pushroottable(VM);
	sq_pushstring(VM, tandril::CScriptVector3dClass::Name, -1);
	bool result = false;
	if (SQ_SUCCEEDED(sq_get(VM, -2)))
	{
		// Leaves the value copy under the class; sq_instanceof tests the instance at -2 against
		// the class at -1.
		sq_remove(VM, -2);
		result = sq_instanceof(VM) != SQFalse;
		sq_pop(VM, 2);
	}
	else
	{
		// With no vector3d global, drops the root table and the value copy.
		sq_pop(VM, 2);
	}
	return result;
}

io::IAttributes* CSquirrelScriptEngine::getParameters(SQVM* vm)
{
	// Only this engine's own VM is read; any other gives null.
	if (vm != VM || !Device)
		return nullptr;
	const SQInteger top = sq_gettop(VM);
	if (top < 1)
		return nullptr;
	io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes();
	// One unnamed attribute per stack slot, so positions follow the arguments in order.
	for (SQInteger i = 1; i <= top; ++i)
	{
		switch (sq_gettype(VM, i))
		{
		case OT_INTEGER:
		{
			SQInteger value = 0;
			sq_getinteger(VM, i, &value);
			attributes->addInt("", value);
			break;
		}
		case OT_FLOAT:
		{
			SQFloat value = 0;
			sq_getfloat(VM, i, &value);
			attributes->addFloat("", value);
			break;
		}
		case OT_BOOL:
		{
			SQBool value = SQFalse;
			sq_getbool(VM, i, &value);
			attributes->addBool("", value != SQFalse);
			break;
		}
		case OT_STRING:
		{
			const SQChar* text = nullptr;
			sq_getstring(VM, i, &text);
			attributes->addString("", text ? text : "");
			break;
		}
		case OT_USERPOINTER:
		{
			SQUserPointer pointer = nullptr;
			sq_getuserpointer(VM, i, &pointer);
			attributes->addUserPointer("", pointer);
			break;
		}
		case OT_INSTANCE:
			if (isVector3dInstance(s32(i)))
			{
				f32 components[3] = {};
				const c8* names[3] = {"x", "y", "z"};
				for (int c = 0; c < 3; ++c)
				{
					sq_pushstring(VM, names[c], -1);
					// Reads the component from the instance at absolute slot i. sq_getfloat also
					// accepts integers, so the class's default 0 comes out as 0.0; a component
					// that cannot be read stays 0.
					if (SQ_SUCCEEDED(sq_get(VM, i)))
					{
						SQFloat value = 0;
						if (SQ_SUCCEEDED(sq_getfloat(VM, -1, &value)))
							components[c] = value;
						sq_pop(VM, 1);
					}
				}
				attributes->addVector3d("", core::vector3df(components[0], components[1], components[2]));
			}
			else
			{
				// Other instances and unsupported types add 0, which keeps later arguments at
				// their positions.
				attributes->addInt("", 0);
			}
			break;
		case OT_TABLE:
			// The call's environment object.
			if (i == 1)
				break;
			attributes->addInt("", 0);
			break;
		default:
			attributes->addInt("", 0);
			break;
		}
	}
	return attributes;
}

int CSquirrelScriptEngine::pushVector3d(f32 x, f32 y, f32 z)
{
	const SQInteger top = sq_gettop(VM);
	sq_pushroottable(VM);
	sq_pushstring(VM, tandril::CScriptVector3dClass::Name, -1);
	if (SQ_FAILED(sq_get(VM, -2)))
	{
		sq_settop(VM, top);
		return 0;
	}
	// Calls the class as a constructor with root as this and three floats, which makes 4
	// parameters.
	sq_pushroottable(VM);
	sq_pushfloat(VM, x);
	sq_pushfloat(VM, y);
	sq_pushfloat(VM, z);
	if (!timedCall(4, true))
	{
		sq_settop(VM, top);
		return 0;
	}
	// Keep only the new instance: drop the class and the root table below it.
	sq_remove(VM, -2);
	sq_remove(VM, -2);
	// 1 means one value was pushed, the count a native returns.
	return 1;
}

void CSquirrelScriptEngine::pushInt(s32 value)
{
	sq_pushinteger(VM, value);
}

void CSquirrelScriptEngine::pushBool(bool value)
{
	sq_pushbool(VM, value ? SQTrue : SQFalse);
}

void CSquirrelScriptEngine::pushString(const c8* text)
{
	// Null is pushed as the empty string.
	if (!text)
		text = "";
	sq_pushstring(VM, text, SQInteger(std::strlen(text)));
}

void CSquirrelScriptEngine::pushFloat(f32 value)
{
	sq_pushfloat(VM, value);
}

void CSquirrelScriptEngine::pushUserPointer(void* pointer)
{
	sq_pushuserpointer(VM, pointer);
}

} // namespace tandril
