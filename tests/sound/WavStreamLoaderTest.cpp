/*
 * Runs in-memory WAV files through CWavStreamLoader by way of CMemoryFileReader. A parameterised
 * table checks which headers are accepted, and with what format, and which are refused. Two
 * further tests check decoded samples and rewinding, and a WAVE_FORMAT_EXTENSIBLE header with a
 * PCM sub-format. SOpened drops the stream when it goes out of scope, so early ASSERT returns
 * release it too.
 */
#include "CMemoryFileReader.h"
#include "CWavStreamLoader.h"
#include "SoundFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

using namespace audrel;
using namespace soundtest;

namespace
{

struct SOpened
{
	IAudioStream* Stream = nullptr;
	~SOpened()
	{
		if (Stream)
			Stream->drop();
	}
};

// Copies the bytes into an array owned by a shared_ptr with an array deleter. The copy is one byte
// larger than the reported length. The test drops its own reader reference right after creating
// the stream.
IAudioStream* openWav(const Bytes& bytes)
{
	auto* copy = new unsigned char[bytes.size() + 1];
	std::memcpy(copy, bytes.data(), bytes.size());
	IFileReader* file = new CMemoryFileReader(std::shared_ptr<const unsigned char>(copy, std::default_delete<unsigned char[]>()),
		static_cast<long long>(bytes.size()), "test.wav");
	CWavStreamLoader loader;
	IAudioStream* stream = loader.createAudioStream(file);
	file->drop();
	return stream;
}

// Stereo 16-bit at 22050 Hz, 4 data bytes per frame, so frames = 10 gives 40 data bytes.
Bytes stereo16(int frames)
{
	return makeWav16(makeTone(frames, 2, 22050, 440., 0.5), 2, 22050);
}

struct SWavCase
{
	const char* Name;
	std::function<Bytes()> Build;
	// Rate, Format and Frames are only checked when Channels is non-zero.
	int Channels; // 0: must be rejected
	int Rate;
	ESampleFormat Format;
	long long Frames;
};

} // namespace

class WavCaseTest : public testing::TestWithParam<SWavCase>
{
};

// For accepted cases, every format field must match. FrameCount is the data size divided by the
// block size, rounded down.
TEST_P(WavCaseTest, acceptsPlayablePcmAndRejectsTheRest)
{
	const SWavCase& c = GetParam();
	SOpened opened{openWav(c.Build())};
	if (c.Channels == 0)
	{
		EXPECT_EQ(opened.Stream, nullptr);
		return;
	}
	ASSERT_NE(opened.Stream, nullptr);
	const SAudioStreamFormat format = opened.Stream->getFormat();
	EXPECT_EQ(format.ChannelCount, c.Channels);
	EXPECT_EQ(format.SampleRate, c.Rate);
	EXPECT_EQ(format.SampleFormat, c.Format);
	EXPECT_EQ(format.FrameCount, c.Frames);
}

// Worked counts: mono8 has 1000 bytes at 1 byte per frame, giving 1000 frames. oddRateMono16 has
// 200 bytes / 2, giving 100. trailingHalfFrameIgnored has 10 bytes / 4, giving 2 frames with 2
// bytes left over. The broken cases patch one header field of a valid file; sixChannels and
// twentyFourBit also fix block align, so only the channel count or bit depth is wrong.
INSTANTIATE_TEST_SUITE_P(Headers, WavCaseTest,
	testing::Values(SWavCase{"mono8", [] { return makeWav(1, 8000, 8, Bytes(1000, 0x80)); }, 1, 8000, ESF_U8, 1000},
		SWavCase{"stereo16", [] { return stereo16(500); }, 2, 22050, ESF_S16, 500},
		SWavCase{"oddRateMono16", [] { return makeWav(1, 11111, 16, Bytes(200, 0)); }, 1, 11111, ESF_S16, 100},
		SWavCase{"unknownChunkWithPadding",
			[] {
				Bytes b = stereo16(10);
				// "LIST" chunk of odd size 3 plus its pad byte, between fmt and data.
				const unsigned char list[] = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
				// Offset 36 is the end of the fmt chunk (12 + 8 + 16), so the LIST chunk lands
				// just before "data". The RIFF size is left as it was.
				b.insert(b.begin() + 36, list, list + sizeof(list));
				return b;
			},
			2, 22050, ESF_S16, 10},
		SWavCase{"trailingHalfFrameIgnored", [] { return makeWav(2, 8000, 16, Bytes(10, 0)); }, 2, 8000, ESF_S16, 2},
		SWavCase{"notRiff", [] { Bytes b = stereo16(10); b[0] = 'X'; return b; }, 0, 0, ESF_S16, 0},
		SWavCase{"truncatedHeader", [] { Bytes b = stereo16(10); b.resize(30); return b; }, 0, 0, ESF_S16, 0},
		SWavCase{"dataLongerThanFile", [] { Bytes b = stereo16(100); b.resize(b.size() - 8); return b; }, 0, 0, ESF_S16, 0},
		SWavCase{"zeroChannels", [] { Bytes b = stereo16(10); putU16(b, WAV_CHANNELS, 0); return b; }, 0, 0, ESF_S16, 0},
		SWavCase{"sixChannels", [] { Bytes b = stereo16(10); putU16(b, WAV_CHANNELS, 6); putU16(b, WAV_BLOCK_ALIGN, 12); return b; }, 0, 0, ESF_S16, 0},
		SWavCase{"rateZero", [] { Bytes b = stereo16(10); putU32(b, WAV_RATE, 0); return b; }, 0, 0, ESF_S16, 0},
		SWavCase{"absurdRate", [] { Bytes b = stereo16(10); putU32(b, WAV_RATE, 0xFFFFFFFFu); return b; }, 0, 0, ESF_S16, 0},
		SWavCase{"twentyFourBit", [] { Bytes b = stereo16(10); putU16(b, WAV_BITS, 24); putU16(b, WAV_BLOCK_ALIGN, 6); return b; }, 0, 0, ESF_S16, 0},
		SWavCase{"blockAlignMismatch", [] { Bytes b = stereo16(10); putU16(b, WAV_BLOCK_ALIGN, 3); return b; }, 0, 0, ESF_S16, 0},
		SWavCase{"floatFormat", [] { Bytes b = stereo16(10); putU16(b, 20, 3); return b; }, 0, 0, ESF_S16, 0},
		SWavCase{"emptyData", [] { return makeWav(1, 8000, 8, Bytes()); }, 0, 0, ESF_S16, 0},
		SWavCase{"dataBeforeFormat",
			[] {
				Bytes b = stereo16(4);
				// Bytes 12..36 are the whole fmt chunk (24 bytes). It is moved to the end so the
				// data chunk comes first.
				Bytes fmt(b.begin() + 12, b.begin() + 36);
				b.erase(b.begin() + 12, b.begin() + 36);
				b.insert(b.end(), fmt.begin(), fmt.end());
				return b;
			},
			0, 0, ESF_S16, 0},
		SWavCase{"chunkSizeOverflow", [] { Bytes b = stereo16(4); std::memcpy(&b[36], "junk", 4); putU32(b, WAV_DATA_SIZE, 0xFFFFFFF0u); return b; }, 0, 0, ESF_S16, 0}),
	[](const testing::TestParamInfo<SWavCase>& info) { return std::string(info.param.Name); });

// Reads 300 frames in steps of 200, expecting a short read of 100 and then 0 at the end. It then
// rewinds with setPosition(0) and expects a full second read to equal the original tone.
TEST(WavStreamLoader, decodesTheSamplesAndRewinds)
{
	const std::vector<int16_t> tone = makeTone(300, 2, 22050, 440., 0.5);
	SOpened opened{openWav(makeWav16(tone, 2, 22050))};
	ASSERT_NE(opened.Stream, nullptr);
	std::vector<int16_t> decoded(tone.size() + 20);
	EXPECT_EQ(opened.Stream->readFrames(decoded.data(), 200), 200);
	// The second read lands at sample 400, that is frame 200, so decoded holds the frames in
	// order.
	EXPECT_EQ(opened.Stream->readFrames(decoded.data() + 400, 200), 100);
	EXPECT_EQ(opened.Stream->readFrames(decoded.data(), 200), 0);
	decoded.resize(tone.size());
	ASSERT_TRUE(opened.Stream->setPosition(0));
	std::vector<int16_t> again(tone.size());
	EXPECT_EQ(opened.Stream->readFrames(again.data(), 300), 300);
	EXPECT_EQ(again, tone);
}

// The fmt chunk is 48 bytes: an 8-byte header plus a 40-byte body. Its fields are tag 0xFFFE, 1
// channel, 16000 Hz, 32000 bytes/s, block align 2, 16 bits and an extension size of 22, with the
// sub-format GUID starting at body offset 24 (chunk offset 32).
TEST(WavStreamLoader, extensibleHeaderWithPcmSubFormat)
{
	// WAVE_FORMAT_EXTENSIBLE: 40-byte fmt chunk whose GUID starts with 1 (PCM).
	Bytes b(12, 0);
	std::memcpy(&b[0], "RIFF", 4);
	std::memcpy(&b[8], "WAVE", 4);
	Bytes fmt(48, 0);
	std::memcpy(&fmt[0], "fmt ", 4);
	putU32(fmt, 4, 40);
	putU16(fmt, 8, 0xFFFE);
	putU16(fmt, 10, 1);
	putU32(fmt, 12, 16000);
	putU32(fmt, 16, 32000);
	putU16(fmt, 20, 2);
	putU16(fmt, 22, 16);
	putU16(fmt, 24, 22);
	putU16(fmt, 32, 1);
	b.insert(b.end(), fmt.begin(), fmt.end());
	// 8 data bytes are four mono 16-bit frames with the values 1, 2, 3 and 4.
	const unsigned char data[] = {'d', 'a', 't', 'a', 8, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0};
	b.insert(b.end(), data, data + sizeof(data));
	SOpened opened{openWav(b)};
	ASSERT_NE(opened.Stream, nullptr);
	EXPECT_EQ(opened.Stream->getFormat().SampleRate, 16000);
	EXPECT_EQ(opened.Stream->getFormat().FrameCount, 4);
	int16_t samples[4] = {};
	EXPECT_EQ(opened.Stream->readFrames(samples, 4), 4);
	EXPECT_EQ(samples[3], 4);
}
