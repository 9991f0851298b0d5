#pragma once

#include "audrel/IAudioStreamLoader.h"

namespace audrel
{

//! RIFF WAVE files with 8 or 16 bit PCM, mono or stereo.
class CWavStreamLoader : public IAudioStreamLoader
{
public:
	bool isSupportedFileName(const char* lowerCaseName) const override;
	IAudioStream* createAudioStream(IFileReader* file) override;
};

} // namespace audrel
