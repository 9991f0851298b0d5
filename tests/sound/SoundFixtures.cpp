/*
 * Builds audio test inputs in memory (sine tones, WAV files assembled field by field, Ogg Vorbis
 * through libvorbis, a one-pattern module and silent MP3 frames) and moves them to and from disk.
 * tempDirectory creates one directory per process, and writeTempFile and recordingPath both place
 * their files in it. readRecording walks the RIFF chunks of a written wave file and fills an
 * SRecording with separate left and right 16-bit samples. peak, activeSeconds and lastActiveTime
 * then measure loudness and timing on those samples. Every multi-byte field is written and read
 * little-endian.
 */
#include "SoundFixtures.h"

#include <vorbis/vorbisenc.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace soundtest
{

// Each frame holds round(amplitude * 32767 * sin(2π·frequency·i/rate)), copied to every channel of
// that frame. Frame 0 is always 0, and amplitude 0.5 gives peaks of at most about 16384.
std::vector<int16_t> makeTone(int frames, int channels, int rate, double frequency, double amplitude)
{
	// The count is widened to size_t before multiplying, so frames * channels is not formed in
	// int.
	std::vector<int16_t> samples(static_cast<size_t>(frames) * channels);
	for (int i = 0; i < frames; ++i)
	{
		const double v = amplitude * 32767. * std::sin(2. * M_PI * frequency * i / rate);
		for (int c = 0; c < channels; ++c)
			samples[static_cast<size_t>(i) * channels + c] = static_cast<int16_t>(std::lround(v));
	}
	return samples;
}

// Writes the low byte first, so 0x1234 becomes 0x34, 0x12. The caller must make sure offset + 1
// lies inside bytes.
void putU16(Bytes& bytes, size_t offset, uint16_t value)
{
	bytes[offset] = static_cast<unsigned char>(value & 0xff);
	bytes[offset + 1] = static_cast<unsigned char>(value >> 8);
}

void putU32(Bytes& bytes, size_t offset, uint32_t value)
{
	for (int i = 0; i < 4; ++i)
		bytes[offset + i] = static_cast<unsigned char>((value >> (8 * i)) & 0xff);
}

// Produces a 44-byte header (WAV_DATA) followed by the sample bytes. The fields are written with
// the given values and no validity checks, which lets tests patch them afterwards to build broken
// files.
Bytes makeWav(int channels, int rate, int bits, const Bytes& sampleBytes)
{
	Bytes b(WAV_DATA, 0);
	std::memcpy(&b[0], "RIFF", 4);
	// The RIFF size counts from offset 8: "WAVE" (4 bytes) + the fmt chunk (24) + the data chunk
	// header (8) = 36, plus the data itself.
	putU32(b, 4, static_cast<uint32_t>(36 + sampleBytes.size()));
	std::memcpy(&b[8], "WAVE", 4);
	std::memcpy(&b[12], "fmt ", 4);
	putU32(b, 16, 16);
	putU16(b, 20, 1); // PCM
	putU16(b, WAV_CHANNELS, static_cast<uint16_t>(channels));
	putU32(b, WAV_RATE, static_cast<uint32_t>(rate));
	// Byte rate is rate × block size. For example, 22050 Hz stereo 16-bit gives 22050 × 2 × 16 / 8
	// = 88200.
	putU32(b, 28, static_cast<uint32_t>(rate * channels * bits / 8));
	putU16(b, WAV_BLOCK_ALIGN, static_cast<uint16_t>(channels * bits / 8));
	putU16(b, WAV_BITS, static_cast<uint16_t>(bits));
	std::memcpy(&b[36], "data", 4);
	putU32(b, WAV_DATA_SIZE, static_cast<uint32_t>(sampleBytes.size()));
	// The buffer grows before the copy, so &b[WAV_DATA] is only taken once that index exists, and
	// only when there is data to copy.
	b.resize(WAV_DATA + sampleBytes.size());
	if (!sampleBytes.empty())
		std::memcpy(&b[WAV_DATA], sampleBytes.data(), sampleBytes.size());
	return b;
}

// Copies the samples' in-memory bytes straight into the data chunk, two bytes per sample.
Bytes makeWav16(const std::vector<int16_t>& samples, int channels, int rate)
{
	Bytes data(samples.size() * 2);
	std::memcpy(data.data(), samples.data(), data.size());
	return makeWav(channels, rate, 16, data);
}

// Encodes at VBR quality 0.4 and appends every finished Ogg page (header bytes, then body) to out.
// The three header packets are flushed first so they sit on pages of their own before any audio.
// The libvorbis objects are cleared in the reverse order of their creation.
Bytes encodeOgg(const std::vector<int16_t>& samples, int channels, int rate)
{
	Bytes out;
	vorbis_info info;
	vorbis_info_init(&info);
	vorbis_encode_init_vbr(&info, channels, rate, 0.4f);
	vorbis_comment comment;
	vorbis_comment_init(&comment);
	vorbis_dsp_state dsp;
	vorbis_analysis_init(&dsp, &info);
	vorbis_block block;
	vorbis_block_init(&dsp, &block);
	ogg_stream_state stream;
	// Serial number 1 identifies this single logical stream.
	ogg_stream_init(&stream, 1);
	ogg_packet header, commentHeader, codeHeader;
	vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
	ogg_stream_packetin(&stream, &header);
	ogg_stream_packetin(&stream, &commentHeader);
	ogg_stream_packetin(&stream, &codeHeader);
	ogg_page page;
	auto append = [&out](const ogg_page& p) {
		out.insert(out.end(), p.header, p.header + p.header_len);
		out.insert(out.end(), p.body, p.body + p.body_len);
	};
	// Flushing here forces the header pages out before any audio packet enters the stream.
	while (ogg_stream_flush(&stream, &page))
		append(page);

	const size_t frames = samples.size() / channels;
	// Takes every block the analyser has ready, turns it into packets through the bitrate manager,
	// and writes out each page that fills up. Partial pages stay buffered until the final flush.
	auto drain = [&] {
		ogg_packet packet;
		while (vorbis_analysis_blockout(&dsp, &block) == 1)
		{
			vorbis_analysis(&block, nullptr);
			vorbis_bitrate_addblock(&block);
			while (vorbis_bitrate_flushpacket(&dsp, &packet))
			{
				ogg_stream_packetin(&stream, &packet);
				while (ogg_stream_pageout(&stream, &page))
					append(page);
			}
		}
	};
	// Feeds at most 1024 frames per call. For example, 2500 frames go in as 1024, 1024 and 452.
	for (size_t start = 0; start < frames; start += 1024)
	{
		const size_t count = std::min<size_t>(1024, frames - start);
		float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
		for (size_t i = 0; i < count; ++i)
			for (int c = 0; c < channels; ++c)
				buffer[c][i] = samples[(start + i) * channels + c] / 32768.f;
		vorbis_analysis_wrote(&dsp, static_cast<int>(count));
		drain();
	}
	// Writing zero frames marks the end of input, so the following drain emits the last blocks and
	// the end-of-stream packet.
	vorbis_analysis_wrote(&dsp, 0);
	drain();
	while (ogg_stream_flush(&stream, &page))
		append(page);

	ogg_stream_clear(&stream);
	vorbis_block_clear(&block);
	vorbis_dsp_clear(&dsp);
	vorbis_comment_clear(&comment);
	vorbis_info_clear(&info);
	return out;
}

// Lays out a 1084-byte header (title at 0, a 30-byte header for sample 1 at 20, the order count at
// 950, the order list from 952 and the "M.K." tag at 1080). One 1024-byte pattern follows, then
// 2000 sample bytes.
Bytes makeModule()
{
	constexpr int SAMPLE_BYTES = 2000;
	Bytes b(1084, 0);
	std::memcpy(&b[0], "test", 4);
	// Sample 1 header at offset 20: name, length in words, finetune, volume, loop start, loop length.
	const size_t s = 20;
	std::memcpy(&b[s], "square", 6);
	// Lengths are big-endian counts of 16-bit words: 2000 / 2 = 1000 = 0x03E8, stored as 0x03,
	// 0xE8.
	b[s + 22] = static_cast<unsigned char>((SAMPLE_BYTES / 2) >> 8);
	b[s + 23] = static_cast<unsigned char>((SAMPLE_BYTES / 2) & 0xff);
	// Sets the sample volume to 64.
	b[s + 25] = 64;
	b[s + 28] = static_cast<unsigned char>((SAMPLE_BYTES / 2) >> 8); // loop over the whole sample
	b[s + 29] = static_cast<unsigned char>((SAMPLE_BYTES / 2) & 0xff);
	b[950] = 1; // song length: one order
	b[951] = 127;
	b[952] = 0; // order 0 plays pattern 0
	std::memcpy(&b[1080], "M.K.", 4);

	Bytes pattern(1024, 0);
	// Each row has 4 channels of 4 bytes, so a cell starts at row * 16 + channel * 4. For example,
	// row 3, channel 1 starts at 52.
	auto cell = [&pattern](int row, int channel) { return &pattern[static_cast<size_t>(row * 16 + channel * 4)]; };
	unsigned char* note = cell(0, 0);
	note[0] = 0x01; // sample 1 high nibble 0, period 428 (0x1AC)
	note[1] = 0xAC;
	note[2] = 0x10; // sample 1 low nibble, no effect
	unsigned char* stop = cell(3, 1);
	stop[2] = 0x0D; // pattern break after row 3 ends the one-order song
	b.insert(b.end(), pattern.begin(), pattern.end());

	for (int i = 0; i < SAMPLE_BYTES; ++i)
		b.push_back(static_cast<unsigned char>((i / 16) % 2 ? 0x60 : 0xA0));
	return b;
}

// Each frame is the same 4-byte header followed by 413 zero bytes, 417 bytes in all. A frameCount
// of 0 or less gives an empty buffer.
Bytes makeSilentMp3(int frameCount)
{
	// 128 kbit/s, 44100 Hz, no CRC, joint-free stereo: 144 * 128000 / 44100 = 417 bytes.
	const unsigned char header[4] = {0xFF, 0xFB, 0x90, 0x00};
	Bytes b;
	for (int i = 0; i < frameCount; ++i)
	{
		b.insert(b.end(), header, header + 4);
		b.insert(b.end(), 417 - 4, 0);
	}
	return b;
}

// The function-local static is initialised once, so every call in the process returns the same
// directory. mkdtemp replaces the XXXXXX in place, which is why the template is a writable array
// rather than a literal.
std::string tempDirectory()
{
	static const std::string dir = [] {
		char path[] = "/tmp/audrel-test-XXXXXX";
		return std::string(mkdtemp(path));
	}();
	return dir;
}

// The unnamed ofstream is flushed and closed at the end of its full expression, so the file is
// complete when the path is returned. An existing file with the same name is overwritten.
std::string writeTempFile(const std::string& name, const Bytes& bytes)
{
	const std::string path = tempDirectory() + "/" + name;
	std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
		static_cast<std::streamsize>(bytes.size()));
	return path;
}

// istreambuf_iterator copies every byte unformatted. A file that cannot be opened yields an empty
// vector.
Bytes readFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace
{

// The top byte is cast to uint32_t before the 24-bit shift because a plain unsigned char promotes
// to int, and 0x80 << 24 would not fit in int.
uint32_t getU32(const Bytes& b, size_t o)
{
	return b[o] | (b[o + 1] << 8) | (b[o + 2] << 16) | (static_cast<uint32_t>(b[o + 3]) << 24);
}

} // namespace

// Returns Valid == false when the file is shorter than 12 bytes, is not RIFF, has no data chunk,
// or reaches data without a 16-bit stereo fmt before it. Rate is still filled in if fmt was read.
// Other chunks are skipped by their size.
SRecording readRecording(const std::string& path)
{
	SRecording r;
	const Bytes b = readFile(path);
	if (b.size() < 12 || std::memcmp(&b[0], "RIFF", 4) != 0)
		return r;
	size_t pos = 12;
	int channels = 0, bits = 0;
	while (pos + 8 <= b.size())
	{
		const uint32_t size = getU32(b, pos + 4);
		const size_t body = pos + 8;
		// fmt is only read when its first 16 body bytes are present. A shorter chunk leaves
		// channels and bits at 0, so the data chunk is later refused.
		if (std::memcmp(&b[pos], "fmt ", 4) == 0 && body + 16 <= b.size())
		{
			channels = b[body + 2] | (b[body + 3] << 8);
			r.Rate = static_cast<int>(getU32(b, body + 4));
			bits = b[body + 14] | (b[body + 15] << 8);
		}
		else if (std::memcmp(&b[pos], "data", 4) == 0)
		{
			if (channels != 2 || bits != 16)
				return r;
			// Clamps the declared size to the file, so a data chunk whose size field exceeds the
			// bytes written is read up to the end of the file.
			const size_t end = std::min<size_t>(b.size(), body + size);
			// Each stereo frame is 4 bytes. A trailing partial frame is dropped.
			for (size_t i = body; i + 4 <= end; i += 4)
			{
				r.Left.push_back(static_cast<int16_t>(b[i] | (b[i + 1] << 8)));
				r.Right.push_back(static_cast<int16_t>(b[i + 2] | (b[i + 3] << 8)));
			}
			r.Valid = true;
			return r;
		}
		// Odd-sized chunks carry one pad byte. For example, size 3 places the next chunk at body +
		// 4.
		pos = body + size + (size & 1);
	}
	return r;
}

// Casting to int before abs makes -32768 give 32768 rather than overflowing int16_t. An empty
// channel gives 0.
int SRecording::peak(const std::vector<int16_t>& channel) const
{
	int p = 0;
	for (int16_t v : channel)
		p = std::max(p, std::abs(static_cast<int>(v)));
	return p;
}

double SRecording::activeSeconds(int threshold) const
{
	// Rate / 100 samples is 10 ms, for example 441 samples at 44100 Hz. With Rate under 100 (such
	// as 0 from an invalid recording) the window is 0, the loop never runs, and the result is 0.
	const size_t window = static_cast<size_t>(Rate / 100);
	int active = 0;
	// Only whole windows count; samples after the last full window are ignored.
	for (size_t start = 0; window && start + window <= Left.size(); start += window)
	{
		for (size_t i = start; i < start + window; ++i)
		{
			// A window counts once, as soon as either channel has one sample above threshold.
			if (std::abs(Left[i]) > threshold || std::abs(Right[i]) > threshold)
			{
				++active;
				break;
			}
		}
	}
	return active * 0.01;
}

// Scans backwards for the last sample above threshold in either channel and returns the end of
// that sample. For example, index 44099 at 44100 Hz gives 1.0 s.
double SRecording::lastActiveTime(int threshold) const
{
	for (size_t i = Left.size(); i-- > 0;)
	{
		if (std::abs(Left[i]) > threshold || std::abs(Right[i]) > threshold)
			return static_cast<double>(i + 1) / Rate;
	}
	return 0.;
}

// Computed once, inside the shared temporary directory, so main and the tests agree on the same
// file.
const std::string& recordingPath()
{
	static const std::string path = tempDirectory() + "/recording.wav";
	return path;
}

} // namespace soundtest
