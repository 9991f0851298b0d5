/*
 * Claims any name containing .ogg; COggStream::open returns null for data that is not playable
 * Vorbis.
 */
#include "COggStreamLoader.h"

#include "COggStream.h"

#include <cstring>

namespace audrel
{

bool COggStreamLoader::isSupportedFileName(const char* lowerCaseName) const
{
	return std::strstr(lowerCaseName, ".ogg") != nullptr;
}

IAudioStream* COggStreamLoader::createAudioStream(IFileReader* file)
{
	return COggStream::open(file);
}

} // namespace audrel
