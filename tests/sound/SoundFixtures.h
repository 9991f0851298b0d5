#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundtest
{

using Bytes = std::vector<unsigned char>;

//! A sine tone as interleaved 16-bit samples, the same on every channel.
std::vector<int16_t> makeTone(int frames, int channels, int rate, double frequency, double amplitude);

//! A RIFF WAVE file assembled field by field: "fmt " with the given values,
//! then "data" with the sample bytes.
Bytes makeWav(int channels, int rate, int bits, const Bytes& sampleBytes);
Bytes makeWav16(const std::vector<int16_t>& samples, int channels, int rate);

//! Offsets of header fields in makeWav output, for building broken files.
constexpr size_t WAV_CHANNELS = 22, WAV_RATE = 24, WAV_BLOCK_ALIGN = 32, WAV_BITS = 34, WAV_DATA_SIZE = 40,
				 WAV_DATA = 44;
void putU16(Bytes& bytes, size_t offset, uint16_t value);
void putU32(Bytes& bytes, size_t offset, uint32_t value);

//! Ogg Vorbis encoded with libvorbisenc.
Bytes encodeOgg(const std::vector<int16_t>& samples, int channels, int rate);

//! A four-channel ProTracker module with one looped square-wave sample
//! playing a note for four rows before a pattern break ends the song.
Bytes makeModule();

//! MPEG-1 Layer III frames whose side information is all zero: valid
//! frames that decode to silence, 1152 frames of samples each.
Bytes makeSilentMp3(int frameCount);

std::string writeTempFile(const std::string& name, const Bytes& bytes);
Bytes readFile(const std::string& path);
std::string tempDirectory();

//! A 16-bit stereo recording read from the wave-file writer's output.
struct SRecording
{
	std::vector<int16_t> Left;
	std::vector<int16_t> Right;
	int Rate = 0;
	bool Valid = false;

	int peak(const std::vector<int16_t>& channel) const;
	//! Seconds covered by 10 ms windows whose peak exceeds threshold.
	double activeSeconds(int threshold = 300) const;
	//! Time of the last such window's end, 0 when there is none.
	double lastActiveTime(int threshold = 300) const;
};
SRecording readRecording(const std::string& path);

//! The file OpenAL Soft's wave writer records to in this test process.
const std::string& recordingPath();

} // namespace soundtest
