/*
 * Tests the WAV, Ogg and module loaders and the chain that picks among them. memoryFile wraps test
 * bytes in a reader. StreamLoaderChainTest fills a chain with the three real loaders, and its
 * choose helper decodes through the chain and names the winning loader by its type. A spy loader
 * that only records being asked shows the order in which the chain tries loaders. The last two
 * tests use one loader directly and check format, length and decoded samples.
 */
#include "CMemoryFileReader.h"
#include "CModuleStreamLoader.h"
#include "COggStreamLoader.h"
#include "CStreamLoaderChain.h"
#include "CWavStreamLoader.h"
#include "SoundFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace audrel;
using namespace soundtest;

namespace
{

IFileReader* memoryFile(const Bytes& bytes, const char* name)
{
	// Copies the bytes into an array owned by a shared_ptr with an array deleter. The reader gets
	// a length that leaves out the extra byte allocated.
	auto* copy = new unsigned char[bytes.size() + 1];
	std::memcpy(copy, bytes.data(), bytes.size());
	return new CMemoryFileReader(std::shared_ptr<const unsigned char>(copy, std::default_delete<unsigned char[]>()),
		static_cast<long long>(bytes.size()), name);
}

//! Records which loaders were asked, to observe the order of tries.
class CSpyLoader : public IAudioStreamLoader
{
public:
	CSpyLoader(const char* extension, std::string& log, char tag) : Extension(extension), Log(log), Tag(tag) {}
	bool isSupportedFileName(const char* lowerCaseName) const override
	{
		// Matches when the extension appears anywhere in the name, not only at its end. The name
		// arrives lower-cased, so ".xyz" matches "FILE.XYZ".
		return std::strstr(lowerCaseName, Extension) != nullptr;
	}
	IAudioStream* createAudioStream(IFileReader*) override
	{
		// Each attempt appends this loader's tag to the shared log and then fails, so the chain
		// goes on to the next loader.
		Log += Tag;
		return nullptr;
	}

private:
	const char* Extension;
	std::string& Log;
	char Tag;
};

class StreamLoaderChainTest : public testing::Test
{
protected:
	void SetUp() override
	{
		for (IAudioStreamLoader* loader : {static_cast<IAudioStreamLoader*>(new CWavStreamLoader),
				 static_cast<IAudioStreamLoader*>(new COggStreamLoader),
				 static_cast<IAudioStreamLoader*>(new CModuleStreamLoader)})
		{
			// The creation reference is dropped right after add, leaving the chain's hold as the
			// one that keeps the loader.
			Chain.add(loader);
			loader->drop();
		}
	}

	//! Decodes the named bytes; returns the winning loader's kind or "".
	std::string choose(const Bytes& bytes, const char* name, SAudioStreamFormat* format = nullptr)
	{
		IFileReader* file = memoryFile(bytes, name);
		IAudioStreamLoader* winner = nullptr;
		IAudioStream* stream = Chain.createStream(file, name, &winner);
		file->drop();
		if (!stream)
			return "";
		if (format)
			*format = stream->getFormat();
		stream->drop();
		// createStream sets winner to the loader that made the stream, and that loader's dynamic
		// type names the result.
		if (dynamic_cast<CWavStreamLoader*>(winner))
			return "wav";
		if (dynamic_cast<COggStreamLoader*>(winner))
			return "ogg";
		if (dynamic_cast<CModuleStreamLoader*>(winner))
			return "module";
		return "other";
	}

	CStreamLoaderChain Chain;
};

} // namespace

TEST_F(StreamLoaderChainTest, choosesByContentWhateverTheName)
{
	const Bytes wav = makeWav16(makeTone(100, 1, 8000, 440., 0.5), 1, 8000);
	const Bytes ogg = encodeOgg(makeTone(4000, 1, 8000, 440., 0.5), 1, 8000);
	const Bytes module = makeModule();
	// The names use mixed case and wrong or missing extensions, yet each case expects the loader
	// that fits the data. For example, "song.xm.wav" holds module data and the module loader wins.
	struct
	{
		const Bytes& Data;
		const char* Name;
		const char* Expected;
	} cases[] = {{wav, "a.wav", "wav"}, {ogg, "Music.OGG", "ogg"}, {module, "song.MOD", "module"},
		{module, "song.xm.wav", "module"}, {ogg, "mislabelled.wav", "ogg"}, {wav, "noextension", "wav"},
		{ogg, "sound.mp3", "ogg"}};
	for (const auto& c : cases)
		EXPECT_EQ(choose(c.Data, c.Name), c.Expected) << c.Name;
}

TEST_F(StreamLoaderChainTest, garbageAndEmptyDataGiveNoStream)
{
	// The bytes come from a fixed formula, so the data is the same on every run.
	Bytes garbage(5000);
	for (size_t i = 0; i < garbage.size(); ++i)
		garbage[i] = static_cast<unsigned char>((i * 7919u) >> 3);
	EXPECT_EQ(choose(garbage, "noise.wav"), "");
	EXPECT_EQ(choose(Bytes(1, 0), "tiny.ogg"), "");
	// Real data cut short must also give no stream: 40 bytes of Ogg, and 600 bytes of module.
	Bytes truncatedOgg = encodeOgg(makeTone(8000, 1, 8000, 440., 0.5), 1, 8000);
	truncatedOgg.resize(40);
	EXPECT_EQ(choose(truncatedOgg, "cut.ogg"), "");
	Bytes truncatedModule = makeModule();
	truncatedModule.resize(600);
	EXPECT_EQ(choose(truncatedModule, "cut.mod"), "");
}

TEST_F(StreamLoaderChainTest, triesMatchingLoadersNewestFirstThenEveryLoader)
{
	std::string log;
	auto* older = new CSpyLoader(".xyz", log, 'a');
	auto* newer = new CSpyLoader(".xyz", log, 'b');
	auto* other = new CSpyLoader(".abc", log, 'c');
	Chain.add(older);
	Chain.add(newer);
	Chain.add(other);
	older->drop();
	newer->drop();
	other->drop();
	// Every spy fails and the real loaders reject 100 zero bytes, so no stream comes back. The
	// real loaders log nothing, so only spy tags appear.
	EXPECT_EQ(choose(Bytes(100, 0), "FILE.XYZ"), "");
	// First pass: the two accepting the name, newest first; second pass: all, newest first.
	EXPECT_EQ(log, "bacba");
}

TEST(OggStream, decodesEncodedToneWithItsFormatAndLength)
{
	const std::vector<int16_t> tone = makeTone(22050, 2, 22050, 1000., 0.5);
	IFileReader* file = memoryFile(encodeOgg(tone, 2, 22050), "tone.ogg");
	COggStreamLoader loader;
	IAudioStream* stream = loader.createAudioStream(file);
	file->drop();
	ASSERT_NE(stream, nullptr);
	const SAudioStreamFormat format = stream->getFormat();
	EXPECT_EQ(format.ChannelCount, 2);
	EXPECT_EQ(format.SampleRate, 22050);
	EXPECT_EQ(format.FrameCount, 22050);
	std::vector<int16_t> decoded(22050 * 2);
	int total = 0;
	// readFrames returns how many frames it produced, and a count of zero or less ends the loop,
	// so total counts every frame decoded.
	for (int got; (got = stream->readFrames(decoded.data() + total * 2, 22050 - total)) > 0;)
		total += got;
	EXPECT_EQ(total, 22050);
	double error = 0., energy = 0.;
	// Compares interleaved samples 4000 to 39999 of the 44100. It sums the squared difference and
	// the squared original, and their ratio is the relative error.
	for (size_t i = 4000; i < 40000; ++i)
	{
		error += std::pow(decoded[i] - tone[i], 2);
		energy += std::pow(tone[i], 2);
	}
	EXPECT_LT(error / energy, 0.05); // lossy, but the same tone
	// Seeking to the start lets a full 100 frames be read again after the stream has run to its
	// end.
	EXPECT_TRUE(stream->setPosition(0));
	EXPECT_EQ(stream->readFrames(decoded.data(), 100), 100);
	stream->drop();
}

TEST(ModuleStream, rendersTheHandWrittenModule)
{
	IFileReader* file = memoryFile(makeModule(), "song.mod");
	CModuleStreamLoader loader;
	IAudioStream* stream = loader.createAudioStream(file);
	file->drop();
	ASSERT_NE(stream, nullptr);
	const SAudioStreamFormat format = stream->getFormat();
	EXPECT_EQ(format.ChannelCount, 2);
	EXPECT_EQ(format.SampleRate, 44100);
	// Four rows at speed 6 and 125 BPM: 4 * 6 * 20 ms.
	EXPECT_NEAR(static_cast<double>(format.FrameCount) / 44100., 0.48, 0.03);
	std::vector<int16_t> decoded(44100 * 2);
	// Asks for a full second, more than the song's roughly 0.48 s, so the whole render should come
	// back in this one call.
	const int frames = stream->readFrames(decoded.data(), 44100);
	// libopenmpt's length is an estimate; rendering lets the last note ring a little longer.
	EXPECT_GE(frames, format.FrameCount);
	EXPECT_LE(frames, format.FrameCount + 44100 / 5);
	int peak = 0;
	// The peak absolute sample over both channels. Above 1000 means the notes made sound rather
	// than silence.
	for (int i = 0; i < frames * 2; ++i)
		peak = std::max(peak, std::abs(static_cast<int>(decoded[static_cast<size_t>(i)])));
	EXPECT_GT(peak, 1000);
	stream->drop();
}
