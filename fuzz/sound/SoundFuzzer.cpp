// Arbitrary bytes under arbitrary names through decoder selection and decoding.
#include "CMemoryFileReader.h"
#include "CModuleStreamLoader.h"
#include "COggStreamLoader.h"
#include "CStreamLoaderChain.h"
#include "CWavStreamLoader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{

const audrel::CStreamLoaderChain& loaders()
{
	// Built on the first call and never freed, so every input reuses the same chain of the WAV,
	// Ogg and module loaders.
	static audrel::CStreamLoaderChain* chain = [] {
		auto* c = new audrel::CStreamLoaderChain;
		for (audrel::IAudioStreamLoader* loader : {static_cast<audrel::IAudioStreamLoader*>(new audrel::CWavStreamLoader),
				 static_cast<audrel::IAudioStreamLoader*>(new audrel::COggStreamLoader),
				 static_cast<audrel::IAudioStreamLoader*>(new audrel::CModuleStreamLoader)})
		{
			c->add(loader);
			loader->drop();
		}
		return c;
	}();
	return *chain;
}

void drain(audrel::IAudioStream* stream)
{
	const audrel::SAudioStreamFormat format = stream->getFormat();
	// Frame sizes outside 1 to 64 bytes trap.
	if (format.getFrameSize() <= 0 || format.getFrameSize() > 64)
		__builtin_trap(); // loaders must only hand out playable layouts' sizes
	// Room for 1024 frames of the reported size; a 4-byte frame gives a 4096-byte buffer.
	std::vector<unsigned char> buffer(1024 * static_cast<size_t>(format.getFrameSize()));
	// Bounded: a looping module would render for ever.
	for (int i = 0; i < 64 && stream->readFrames(buffer.data(), 1024) > 0; ++i)
	{
	}
	// After draining, a rewind to frame 0 and one more read exercise seeking on a stream that has
	// reached its end.
	if (stream->setPosition(0))
		stream->readFrames(buffer.data(), 1024);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 1)
		return 0;
	static const char* const names[] = {"a.wav", "B.OGG", "c.mod", "d.xm", "e.s3m", "f.it", "noname", "g.mp3"};
	const char* name = names[data[0] % (sizeof(names) / sizeof(names[0]))];
	// The no-op deleter leaves the fuzzer's bytes unowned.
	std::shared_ptr<const unsigned char> bytes(data + 1, [](const unsigned char*) {});
	audrel::IFileReader* file = new audrel::CMemoryFileReader(bytes, static_cast<long long>(size - 1), name);

	// The WAV loader is tried directly first. The file is then rewound so that the chain reads
	// from the start.
	audrel::CWavStreamLoader wav;
	if (audrel::IAudioStream* stream = wav.createAudioStream(file))
	{
		drain(stream);
		stream->drop();
	}
	file->seek(0);
	// The chain chooses by name: upper case, no extension and an extension none of these loaders
	// is named for are all covered.
	if (audrel::IAudioStream* stream = loaders().createStream(file, name, nullptr))
	{
		drain(stream);
		stream->drop();
	}
	file->drop();
	return 0;
}
