/*
 * Lets scripts change the working directory through the device's file system and play a 2D sound
 * through the sound engine. Both natives take exactly one argument and push no value.
 */
#include "script/CScriptApplicationNatives.h"

#include "script/CScriptNativeCall.h"

#include <audrel/ISoundEngine.h>
#include <irrlicht.h>

using namespace irr;

namespace tandril
{

namespace
{

int setWorkingDirectory(SQVM* vm)
{
	CScriptNativeCall call(vm);
	if (!call.engine())
		return 0;
	if (call.count() != 1)
	{
		call.log("Could not set working directory, wrong amount of parameters.");
		return 0;
	}
	const core::stringc directory = call.arguments().getText(0);
	// Success and failure are both logged with the directory as hint, so the log shows the outcome
	// either way.
	if (call.engine()->getDevice()->getFileSystem()->changeWorkingDirectoryTo(directory))
		call.log("Set working directory to", directory.c_str());
	else
		call.log("Could not set working directory to", directory.c_str());
	return 0;
}

int playSound(SQVM* vm)
{
	CScriptNativeCall call(vm);
	if (!call.engine())
		return 0;
	// The one argument is the file name; past this check, a missing sound engine turns the call
	// into a silent no-op.
	if (call.count() != 1)
	{
		call.log("Could not play sound, wrong amount of parameters");
		return 0;
	}
	// Untracked: the engine alone owns the sound until it ends.
	if (audrel::ISoundEngine* sound = call.engine()->getSoundEngine())
		sound->playSound2D(call.arguments().getText(0), false, false, false, audrel::ESM_AUTO_DETECT, false);
	return 0;
}

} // namespace

void CScriptApplicationNatives::registerOn(IScriptEngine& engine)
{
	engine.registerFunction(setWorkingDirectory, "tdbSetWorkingDirectory");
	engine.registerFunction(playSound, "tdbPlaySound");
}

} // namespace tandril
