/*
 * Holds grabbed stream loaders, newest first, and returns the first stream any of them can decode.
 * Loaders whose file-name test accepts the lower-cased name are tried before the rest.
 */
#include "CStreamLoaderChain.h"

namespace audrel
{

std::string toLowerCase(const std::string& text)
{
	std::string lower = text;
	for (char& c : lower)
	{
		// Only ASCII capitals change; every other byte passes through as it is.
		if (c >= 'A' && c <= 'Z')
			c = static_cast<char>(c - 'A' + 'a');
	}
	return lower;
}

CStreamLoaderChain::~CStreamLoaderChain()
{
	clear();
}

void CStreamLoaderChain::add(IAudioStreamLoader* loader)
{
	if (!loader)
		return;
	loader->grab();
	Loaders.insert(Loaders.begin(), loader);
}

void CStreamLoaderChain::clear()
{
	for (IAudioStreamLoader* loader : Loaders)
		loader->drop();
	Loaders.clear();
}

IAudioStream* CStreamLoaderChain::createStream(IFileReader* file, const std::string& name,
	IAudioStreamLoader** winner) const
{
	const std::string lower = toLowerCase(name);
	for (int pass = 0; pass < 2; ++pass)
	{
		for (IAudioStreamLoader* loader : Loaders)
		{
			// The second pass tries every loader, so one whose name test passed is tried a second
			// time.
			if (pass == 0 && !loader->isSupportedFileName(lower.c_str()))
				continue;
			// If the file cannot be rewound, the whole search ends with null.
			if (!file->seek(0))
				return nullptr;
			if (IAudioStream* stream = loader->createAudioStream(file))
			{
				if (winner)
					*winner = loader;
				return stream;
			}
		}
	}
	return nullptr;
}

} // namespace audrel
