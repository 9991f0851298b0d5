/*
 * Declares the loader that pairs names containing .ogg with COggStream.
 */
#pragma once

#include "audrel/IAudioStreamLoader.h"

namespace audrel
{

class COggStreamLoader : public IAudioStreamLoader
{
public:
	bool isSupportedFileName(const char* lowerCaseName) const override;
	IAudioStream* createAudioStream(IFileReader* file) override;
};

} // namespace audrel
