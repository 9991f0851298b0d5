#pragma once

#include "audrel/IAudioStreamLoader.h"

#include <string>
#include <vector>

namespace audrel
{

//! The engine's decoders, newest first, and the choice among them.
class CStreamLoaderChain
{
public:
	CStreamLoaderChain() = default;
	CStreamLoaderChain(const CStreamLoaderChain&) = delete;
	CStreamLoaderChain& operator=(const CStreamLoaderChain&) = delete;
	~CStreamLoaderChain();

	//! Grabs the loader and puts it before the ones added earlier.
	void add(IAudioStreamLoader* loader);
	void clear();
	int getCount() const { return static_cast<int>(Loaders.size()); }

	//! First the loaders whose name test accepts the lower-cased name, then
	//! every loader; the file is rewound before each try. Returns the stream
	//! (one reference for the caller) and the loader that made it, or null.
	IAudioStream* createStream(IFileReader* file, const std::string& name, IAudioStreamLoader** winner) const;

private:
	std::vector<IAudioStreamLoader*> Loaders;
};

std::string toLowerCase(const std::string& text);

} // namespace audrel
