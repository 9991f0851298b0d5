/*
 * Claims module files by name and leaves the real format check to CModuleStream::open.
 */
#include "CModuleStreamLoader.h"

#include "CModuleStream.h"

#include <cstring>
#include <initializer_list>

namespace audrel
{

bool CModuleStreamLoader::isSupportedFileName(const char* lowerCaseName) const
{
	for (const char* extension : {".mod", ".xm", ".s3m", ".it"})
	{
		// A match anywhere in the name counts, not only at its end.
		if (std::strstr(lowerCaseName, extension))
			return true;
	}
	return false;
}

IAudioStream* CModuleStreamLoader::createAudioStream(IFileReader* file)
{
	return CModuleStream::open(file);
}

} // namespace audrel
