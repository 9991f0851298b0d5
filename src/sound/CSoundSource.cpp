/*
 * Holds one named sound's origin and defaults and turns it into playable data on demand. prepare
 * opens the bytes from memory or disk, lets chooseStream pick a decoder, then decides from the
 * decoded size and the mode whether to stream; an unstreamed source is decoded whole into one
 * shared buffer. Streamed sounds later get fresh streams from openStream through the decoder kept
 * in Loader. The setters and getters lock the core's mutex alone, since they touch only fields and
 * need no OpenAL context.
 */
#include "CSoundSource.h"

#include "CDiskFileReader.h"
#include "CMemoryFileReader.h"
#include "CPcmStream.h"
#include "SFormatLimits.h"

#include <climits>
#include <vector>

namespace audrel
{
namespace
{

// Frames read per call while decoding a whole sound.
constexpr int DECODE_CHUNK_FRAMES = 16384;

} // namespace

CSoundSource::CSoundSource(std::shared_ptr<CSoundCore> core, const std::string& name, SSourceOrigin origin,
	EStreamMode mode)
	: Core(std::move(core)), Name(name), Origin(std::move(origin)), Mode(mode)
{
}

CSoundSource::~CSoundSource()
{
	if (Loader)
		Loader->drop();
}

CSoundSource* CSoundSource::createAlias(const std::string& alias) const
{
	CSoundSource* copy = new CSoundSource(Core, alias, Origin, Mode);
	copy->DefaultVolume = DefaultVolume;
	copy->DefaultMinDistance = DefaultMinDistance;
	copy->DefaultMaxDistance = DefaultMaxDistance;
	copy->ForcedStreamingThreshold = ForcedStreamingThreshold;
	// The alias copies the prepared state and shares the decoded buffer, so it plays without
	// decoding again.
	copy->Prepared = Prepared;
	copy->Streamed = Streamed;
	copy->Loader = Loader;
	if (Loader)
		Loader->grab();
	copy->Format = Format;
	copy->Decoded = Decoded;
	return copy;
}

void CSoundSource::releaseEngineResources()
{
	if (Loader)
		Loader->drop();
	Loader = nullptr;
	Decoded.reset();
	// The next prepare chooses a decoder and decodes once more.
	Prepared = false;
}

void CSoundSource::setStreamMode(EStreamMode mode)
{
	std::lock_guard<std::recursive_mutex> lock(Core->Mutex);
	Mode = mode;
}

EStreamMode CSoundSource::getStreamMode() const
{
	std::lock_guard<std::recursive_mutex> lock(Core->Mutex);
	return Mode;
}

void CSoundSource::setDefaultVolume(float volume)
{
	std::lock_guard<std::recursive_mutex> lock(Core->Mutex);
	// The volume is held to 0..1: -0.2 becomes 0.
	DefaultVolume = volume < 0.f ? 0.f : (volume > 1.f ? 1.f : volume);
}

float CSoundSource::getDefaultVolume() const
{
	std::lock_guard<std::recursive_mutex> lock(Core->Mutex);
	return DefaultVolume;
}

void CSoundSource::setDefaultMinDistance(float distance)
{
	std::lock_guard<std::recursive_mutex> lock(Core->Mutex);
	DefaultMinDistance = distance;
}

float CSoundSource::getDefaultMinDistance() const
{
	std::lock_guard<std::recursive_mutex> lock(Core->Mutex);
	return DefaultMinDistance;
}

void CSoundSource::setDefaultMaxDistance(float distance)
{
	std::lock_guard<std::recursive_mutex> lock(Core->Mutex);
	DefaultMaxDistance = distance;
}

float CSoundSource::getDefaultMaxDistance() const
{
	std::lock_guard<std::recursive_mutex> lock(Core->Mutex);
	return DefaultMaxDistance;
}

void CSoundSource::setForcedStreamingThreshold(int bytes)
{
	std::lock_guard<std::recursive_mutex> lock(Core->Mutex);
	ForcedStreamingThreshold = bytes;
}

int CSoundSource::getForcedStreamingThreshold() const
{
	std::lock_guard<std::recursive_mutex> lock(Core->Mutex);
	return ForcedStreamingThreshold;
}

SAudioStreamFormat CSoundSource::getAudioFormat() const
{
	std::lock_guard<std::recursive_mutex> lock(Core->Mutex);
	return Format;
}

IFileReader* CSoundSource::openFile() const
{
	if (Origin.Memory)
		return new CMemoryFileReader(Origin.Memory, Origin.MemorySize, Name);
	return CDiskFileReader::open(Origin.FileName);
}

IAudioStream* CSoundSource::chooseStream(IFileReader* file, const CStreamLoaderChain& loaders, const CMessageLog& log)
{
	// Raw samples skip the decoder chain, so Loader stays null for them.
	if (Origin.RawPcm)
		return new CPcmStream(file, 0, Origin.PcmFormat);
	IAudioStreamLoader* winner = nullptr;
	IAudioStream* stream = loaders.createStream(file, Name, &winner);
	// A stream whose format cannot be played counts as no stream.
	if (stream && !isPlayableFormat(stream->getFormat()))
	{
		// A plugin may hand out layouts the output cannot take.
		stream->drop();
		stream = nullptr;
	}
	if (!stream)
	{
		if (toLowerCase(Name).find(".mp3") != std::string::npos)
			log.print("Could not open audio stream for sound file (maybe the Audrel mp3 plugin is missing?)", Name);
		else
			log.print("Could not open audio stream for sound file", Name);
		return nullptr;
	}
	// The winning decoder replaces any one chosen earlier and is kept for openStream.
	winner->grab();
	if (Loader)
		Loader->drop();
	Loader = winner;
	return stream;
}

bool CSoundSource::prepare(const CStreamLoaderChain& loaders, const CMessageLog& log)
{
	if (Prepared)
		return true;
	IFileReader* file = openFile();
	if (!file)
	{
		log.print("Could not open sound file", Name);
		return false;
	}
	IAudioStream* stream = chooseStream(file, loaders, log);
	file->drop();
	if (!stream)
		return false;

	Format = stream->getFormat();
	const long long size = Format.getSampleDataSize();
	const bool unknownLength = Format.FrameCount < 0;
	bool streamed = true;
	if (Mode == ESM_AUTO_DETECT)
	{
		// Automatic mode streams above 512000 bytes: a 600000-byte sound is streamed, while a
		// 300000-byte one is decoded and the mode becomes ESM_NO_STREAMING.
		streamed = unknownLength || size > AUTO_STREAMING_SIZE;
		if (!streamed)
			Mode = ESM_NO_STREAMING;
	}
	else if (Mode == ESM_NO_STREAMING)
	{
		// One OpenAL buffer cannot hold more than INT_MAX bytes either.
		streamed = unknownLength || (ForcedStreamingThreshold > 0 && ForcedStreamingThreshold < size) || size > INT_MAX;
		if (streamed)
			log.print("No streaming was specified, but forcing to play sound streamed "
					  "(See ISoundSource::setForcedStreamingThreshold)",
				Name);
	}

	bool ok = true;
	if (!streamed)
		ok = decodeWhole(stream, log);
	stream->drop();
	if (!ok)
		return false;
	Streamed = streamed;
	Prepared = true;
	return true;
}

bool CSoundSource::decodeWhole(IAudioStream* stream, const CMessageLog& log)
{
	const int frameSize = Format.getFrameSize();
	std::vector<unsigned char> data;
	data.reserve(static_cast<size_t>(Format.getSampleDataSize()));
	std::vector<unsigned char> chunk(static_cast<size_t>(DECODE_CHUNK_FRAMES) * frameSize);
	for (;;)
	{
		const int frames = stream->readFrames(chunk.data(), DECODE_CHUNK_FRAMES);
		if (frames <= 0)
			break;
		// Decoding stops rather than fails once the data would pass INT_MAX bytes; what was read
		// so far is kept.
		if (data.size() + static_cast<size_t>(frames) * frameSize > static_cast<size_t>(INT_MAX))
			break;
		data.insert(data.end(), chunk.begin(), chunk.begin() + static_cast<long>(frames) * frameSize);
	}
	if (data.empty())
	{
		log.print("Could not open audio stream for sound file", Name);
		return false;
	}
	// The frame count comes from the data actually read, not from what the stream announced.
	Format.FrameCount = static_cast<long long>(data.size()) / frameSize;
	Decoded = CDecodedSound::create(Core, Format, data.data(), static_cast<int>(data.size()));
	if (!Decoded)
	{
		log.print("Could not create sound buffer for sound file", Name);
		return false;
	}
	return true;
}

IAudioStream* CSoundSource::openStream(const CMessageLog& log) const
{
	IFileReader* file = openFile();
	if (!file)
	{
		log.print("Could not open sound file", Name);
		return nullptr;
	}
	IAudioStream* stream = nullptr;
	if (Origin.RawPcm)
		stream = new CPcmStream(file, 0, Origin.PcmFormat);
	else if (Loader && file->seek(0))
		stream = Loader->createAudioStream(file);
	file->drop();
	if (!stream)
		log.print("Could not open audio stream for sound file", Name);
	return stream;
}

} // namespace audrel
