#pragma once

#include "audrel/IAudioStreamLoader.h"

namespace audrel
{

//! MOD, XM, S3M and IT modules.
class CModuleStreamLoader : public IAudioStreamLoader
{
public:
	bool isSupportedFileName(const char* lowerCaseName) const override;
	IAudioStream* createAudioStream(IFileReader* file) override;
};

} // namespace audrel
