/*
 * Declares the loader that recognises MP3 file names and creates MP3 streams from readers.
 */
#pragma once

#include "audrel/IAudioStreamLoader.h"

namespace audrel
{

class CMp3StreamLoader : public IAudioStreamLoader
{
public:
	bool isSupportedFileName(const char* lowerCaseName) const override;
	IAudioStream* createAudioStream(IFileReader* file) override;
};

} // namespace audrel
