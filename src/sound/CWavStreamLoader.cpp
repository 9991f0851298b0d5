/*
 * Parses a RIFF WAVE file chunk by chunk: the fmt chunk supplies the format, and the data chunk
 * yields a PCM stream starting at its body. Other chunks are skipped by seeking past their padded
 * bodies. readFormat accepts only 8-bit unsigned or 16-bit signed PCM that isPlayableFormat
 * allows.
 */
#include "CWavStreamLoader.h"

#include "CPcmStream.h"
#include "SFormatLimits.h"

#include <cstdint>
#include <cstring>

namespace audrel
{
namespace
{

constexpr uint16_t WAVE_FORMAT_PCM = 1;
constexpr uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;

uint16_t readU16(const unsigned char* p)
{
	// Little-endian: the bytes 0x34 0x12 give 0x1234.
	return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t readU32(const unsigned char* p)
{
	return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
		(static_cast<uint32_t>(p[3]) << 24);
}

bool readExactly(IFileReader* file, unsigned char* target, int size)
{
	return file->read(target, size) == size;
}

//! Reads the fmt chunk body; false when it is not PCM we can play.
bool readFormat(IFileReader* file, uint32_t chunkSize, SAudioStreamFormat& format)
{
	if (chunkSize < 16)
		return false;
	unsigned char body[40] = {};
	// Only 16 or 40 bytes are read. The rest of a longer body is skipped by the caller's seek to
	// the next chunk.
	const int toRead = chunkSize >= 40 ? 40 : 16;
	if (!readExactly(file, body, toRead))
		return false;
	uint16_t tag = readU16(body);
	// An extensible header shorter than 40 bytes keeps tag 0xFFFE and is refused below.
	if (tag == WAVE_FORMAT_EXTENSIBLE && toRead == 40)
		tag = readU16(body + 24); // first two bytes of the sub-format GUID
	const uint16_t channels = readU16(body + 2);
	const uint32_t rate = readU32(body + 4);
	const uint16_t blockAlign = readU16(body + 12);
	const uint16_t bits = readU16(body + 14);
	if (tag != WAVE_FORMAT_PCM || (bits != 8 && bits != 16))
		return false;
	if (rate > static_cast<uint32_t>(MAX_SAMPLE_RATE))
		return false;
	format.ChannelCount = channels;
	format.SampleRate = static_cast<int>(rate);
	format.SampleFormat = bits == 16 ? ESF_S16 : ESF_U8;
	// The block alignment must equal the frame size, for example 4 for 16-bit stereo.
	return isPlayableFormat(format) && blockAlign == format.getFrameSize();
}

} // namespace

bool CWavStreamLoader::isSupportedFileName(const char* lowerCaseName) const
{
	return std::strstr(lowerCaseName, ".wav") != nullptr;
}

IAudioStream* CWavStreamLoader::createAudioStream(IFileReader* file)
{
	unsigned char header[12];
	if (!readExactly(file, header, 12) || std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0)
		return nullptr;

	SAudioStreamFormat format;
	bool haveFormat = false;
	for (;;)
	{
		unsigned char chunk[8];
		if (!readExactly(file, chunk, 8))
			return nullptr; // no data chunk
		const uint32_t size = readU32(chunk + 4);
		const long long bodyStart = file->getPos();
		// Chunk bodies are padded to an even size.
		const long long next = bodyStart + size + (size & 1);
		if (std::memcmp(chunk, "fmt ", 4) == 0)
		{
			if (!readFormat(file, size, format))
				return nullptr;
			haveFormat = true;
		}
		else if (std::memcmp(chunk, "data", 4) == 0)
		{
			if (!haveFormat || bodyStart + size > file->getSize())
				return nullptr; // data before its format, or cut short
			// The frame count rounds down. A 7-byte chunk of 16-bit stereo gives 1 frame; a chunk
			// shorter than one frame gives 0 and is refused.
			format.FrameCount = size / format.getFrameSize();
			if (format.FrameCount == 0)
				return nullptr;
			return new CPcmStream(file, bodyStart, format);
		}
		// A failed seek, as past the end of the file, gives null instead of looping.
		if (!file->seek(next))
			return nullptr;
	}
}

} // namespace audrel
