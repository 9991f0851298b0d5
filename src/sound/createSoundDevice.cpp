/*
 * Checks the caller's version text and the requested driver before building a CSoundEngine. Only
 * the auto-detect, ALSA and null drivers reach construction. An engine whose driver did not start
 * is dropped, and null is returned.
 */
#include "CMessageLog.h"
#include "CSoundEngine.h"
#include "audrel/audrel.h"

#include <cstring>

namespace audrel
{

ISoundEngine* createSoundDevice(ESoundOutputDriver driver, int options, const char* deviceId, const char* versionText)
{
	const CMessageLog log(options);
	// A null or mismatched version only logs a warning; creation continues.
	if (!versionText || std::strcmp(versionText, AUDREL_SDK_VERSION) != 0)
	{
		log.print(std::string("Warning: The library version of Audrel (") + AUDREL_SDK_VERSION +
			") does not match the version the application was compiled with (" + (versionText ? versionText : "") +
			"). This may cause problems.");
	}
	switch (driver)
	{
	case ESOD_AUTO_DETECT:
	case ESOD_ALSA:
	case ESOD_NULL:
		break;
	// The Windows and macOS outputs do not exist in this build.
	case ESOD_DIRECT_SOUND_8:
		log.print("Could not create DirectSound8 object");
		return nullptr;
	case ESOD_DIRECT_SOUND:
		log.print("Could not create DirectSound object");
		return nullptr;
	case ESOD_WIN_MM:
		log.print("Could not start up winMM device");
		return nullptr;
	case ESOD_CORE_AUDIO:
		log.print("CoreAudio is not supported on this system.");
		return nullptr;
	// Driver numbers outside the enum land here, since the enum's fixed type lets callers pass
	// them.
	default:
		log.print("Invalid sound driver specified.");
		return nullptr;
	}
	CSoundEngine* engine = new CSoundEngine(driver, options, deviceId);
	if (!engine->isDriverRunning())
	{
		// Releases the reference from new, so the caller never sees a failed engine.
		engine->drop();
		return nullptr;
	}
	return engine;
}

} // namespace audrel
