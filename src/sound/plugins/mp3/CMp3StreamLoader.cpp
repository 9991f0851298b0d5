/*
 * Claims any name containing ".mp3" anywhere and opens the file as an MP3 stream, which may be
 * null.
 */
#include "CMp3StreamLoader.h"

#include "CMp3Stream.h"

#include <cstring>

namespace audrel
{

bool CMp3StreamLoader::isSupportedFileName(const char* lowerCaseName) const
{
	return std::strstr(lowerCaseName, ".mp3") != nullptr;
}

IAudioStream* CMp3StreamLoader::createAudioStream(IFileReader* file)
{
	return CMp3Stream::open(file);
}

} // namespace audrel
