#pragma once

#include "IAudioStream.h"
#include "IFileReader.h"

namespace audrel
{

//! A decoder factory. Plugins add their own to the engine.
class IAudioStreamLoader : public IReferenceCounted
{
public:
	//! Tests a lower-cased file name; only accepted names are tried first.
	virtual bool isSupportedFileName(const char* lowerCaseName) const = 0;
	//! Creates a stream over the file (which the stream may grab), or null
	//! when the data is not in this loader's format.
	virtual IAudioStream* createAudioStream(IFileReader* file) = 0;
};

} // namespace audrel
