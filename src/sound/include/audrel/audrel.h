#pragma once

#include "EAudrelTypes.h"
#include "IAudioStream.h"
#include "IAudioStreamLoader.h"
#include "IFileReader.h"
#include "IPlayingSound.h"
#include "ISoundEngine.h"
#include "ISoundSource.h"

namespace audrel
{

//! Creates a sound engine, or returns null when no output could be started.
//! deviceId names an output device of the driver; null opens the default.
ISoundEngine* createSoundDevice(ESoundOutputDriver driver = ESOD_AUTO_DETECT, int options = ESEO_DEFAULT_OPTIONS,
	const char* deviceId = nullptr, const char* versionText = AUDREL_SDK_VERSION);

} // namespace audrel

//! Entry point a plugin exports under the name AudrelPluginInit; it adds
//! stream loaders to the engine it is given.
extern "C" typedef void (*AudrelPluginInitFunction)(audrel::ISoundEngine* engine, const char* versionText);
