/*
 * Exercises the engine's public interface without real audio output. It checks creation for each
 * driver and the messages printed, then source registration, memory and PCM sources, failure
 * reporting, the choice of streaming, reference counts and lifetimes on a null-driver engine. Most
 * checks capture stdout and compare the exact text the engine prints, so messages and their order
 * are part of what is tested. SilentEngineTest provides a multi-threaded null engine that prints
 * its messages; a test that drops the engine itself sets Engine to null so TearDown skips it.
 * Tests that need other drivers or options build their own engines.
 */
#include "SoundFixtures.h"
#include "audrel/audrel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sys/stat.h>
#include <thread>

using namespace audrel;
using namespace soundtest;

namespace
{

// Short name for the option that makes the engine print its messages to stdout.
constexpr int PRINTING = ESEO_PRINT_DEBUG_INFO_TO_STDOUT;

struct SCreated
{
	ISoundEngine* Engine;
	std::string Output;
};

// Captures everything printed during creation. The version defaults to the SDK's own, so no
// mismatch warning appears unless a test passes a different one.
SCreated create(int driver, int options, const char* version = AUDREL_SDK_VERSION)
{
	testing::internal::CaptureStdout();
	// The int is cast so tests can pass driver numbers outside the enum, such as 7 and -1.
	ISoundEngine* engine = createSoundDevice(static_cast<ESoundOutputDriver>(driver), options, nullptr, version);
	return {engine, testing::internal::GetCapturedStdout()};
}

//! A silent engine whose messages the test reads.
class SilentEngineTest : public testing::Test
{
protected:
	void SetUp() override
	{
		capture();
		Engine = createSoundDevice(ESOD_NULL, PRINTING | ESEO_MULTI_THREADED);
		// Creation must print exactly the version line and the driver line.
		EXPECT_EQ(captured(), "Audrel 3D Sound Engine version 1.1.3\nUsing NULL driver\n");
		ASSERT_NE(Engine, nullptr);
	}
	// Engine is null when a test has already dropped it.
	void TearDown() override
	{
		if (Engine)
			Engine->drop();
	}

	void capture() { testing::internal::CaptureStdout(); }
	std::string captured() { return testing::internal::GetCapturedStdout(); }

	ISoundEngine* Engine = nullptr;
};

} // namespace

// Only auto-detect, which finds the wave writer here, and the null driver create an engine; each
// other driver fails with its own message.
TEST(SoundEngineCreation, driversAndTheirMessages)
{
	struct
	{
		int Driver;
		bool Created;
		const char* Message;
		const char* Name;
	} cases[] = {
		{ESOD_AUTO_DETECT, true, "Using device Wave File Writer\n", "OpenAL Soft"},
		{ESOD_NULL, true, "Using NULL driver\n", "NULL"},
		{ESOD_DIRECT_SOUND_8, false, "Could not create DirectSound8 object\n", nullptr},
		{ESOD_DIRECT_SOUND, false, "Could not create DirectSound object\n", nullptr},
		{ESOD_WIN_MM, false, "Could not start up winMM device\n", nullptr},
		// This process's OpenAL Soft is configured for its wave writer, not ALSA.
		{ESOD_ALSA, false, "Could not open ALSA device\n", nullptr},
		{ESOD_CORE_AUDIO, false, "CoreAudio is not supported on this system.\n", nullptr},
		{7, false, "Invalid sound driver specified.\n", nullptr},
		{-1, false, "Invalid sound driver specified.\n", nullptr},
	};
	for (const auto& c : cases)
	{
		const SCreated created = create(c.Driver, PRINTING);
		EXPECT_EQ(created.Engine != nullptr, c.Created) << c.Driver;
		EXPECT_NE(created.Output.find(c.Message), std::string::npos) << c.Driver << ": " << created.Output;
		if (created.Engine)
		{
			EXPECT_STREQ(created.Engine->driverName(), c.Name);
			EXPECT_TRUE(created.Engine->isDriverRunning());
			// The version line must be the very first thing printed.
			EXPECT_EQ(created.Output.find("Audrel 3D Sound Engine version 1.1.3\n"), 0u) << created.Output;
			created.Engine->drop();
		}
	}
}

// A different application version only warns, at the start of the output, and the engine is still
// created.
TEST(SoundEngineCreation, versionCheckWarnsAndContinues)
{
	const SCreated mismatch = create(ESOD_NULL, PRINTING, "1.0");
	ASSERT_NE(mismatch.Engine, nullptr);
	mismatch.Engine->drop();
	EXPECT_EQ(mismatch.Output.find("Warning: The library version of Audrel (1.1.3) does not match the version the "
								   "application was compiled with (1.0). This may cause problems.\n"),
		0u)
		<< mismatch.Output;
	const SCreated match = create(ESOD_NULL, PRINTING);
	match.Engine->drop();
	EXPECT_EQ(match.Output.find("Warning"), std::string::npos);
}

TEST(SoundEngineCreation, optionsDecideWhatIsPrintedAndLinearFalloffDisables3DBuffers)
{
	// Without the printing option nothing is printed, not even the version mismatch warning.
	const SCreated quiet = create(ESOD_NULL, 0, "0.9");
	ASSERT_NE(quiet.Engine, nullptr);
	quiet.Engine->drop();
	EXPECT_EQ(quiet.Output, "");

	// Linear rolloff together with 3D buffers prints a warning; 3D buffers alone print no such
	// warning.
	const SCreated linear = create(ESOD_NULL, PRINTING | ESEO_USE_3D_BUFFERS | ESEO_LINEAR_ROLLOFF);
	ASSERT_NE(linear.Engine, nullptr);
	linear.Engine->drop();
	EXPECT_NE(linear.Output.find("Warning: linear falloff not supported together with USE_3D_BUFFERS, disabling "
								 "USE_3D_BUFFERS\n"),
		std::string::npos);
	const SCreated buffers = create(ESOD_NULL, PRINTING | ESEO_USE_3D_BUFFERS);
	buffers.Engine->drop();
	EXPECT_EQ(buffers.Output.find("linear falloff"), std::string::npos);
}

TEST_F(SilentEngineTest, sourcesByNameIndexAndDuplicates)
{
	const std::string path = writeTempFile("beep.wav", makeWav16(makeTone(800, 1, 8000, 440., 0.5), 1, 8000));
	// Looking up a name never adds it; passing true as the second argument registers the name with
	// ESM_AUTO_DETECT.
	EXPECT_EQ(Engine->findSource(path.c_str()), nullptr);
	ISoundSource* added = Engine->findSource(path.c_str(), true);
	ASSERT_NE(added, nullptr);
	EXPECT_EQ(Engine->findSource(path.c_str()), added);
	EXPECT_EQ(added->getStreamMode(), ESM_AUTO_DETECT);

	// Playing by the same name reuses the source.
	IPlayingSound* sound = Engine->playSound2D(path.c_str(), false, false, true);
	ASSERT_NE(sound, nullptr);
	EXPECT_EQ(sound->getSoundSource(), added);
	sound->drop();
	EXPECT_EQ(Engine->getSourceCount(), 1);

	capture();
	// Registering the same name a second time fails, prints a message and returns null.
	EXPECT_EQ(Engine->addFileSource(path.c_str()), nullptr);
	EXPECT_EQ(captured(), "Cannot add sound source, it exists already " + path + "\n");

	// These names point to no file, yet registering them succeeds, so nothing is opened at this
	// point; the preload case further down does open its file.
	ASSERT_NE(Engine->addFileSource("zeta.wav"), nullptr);
	ASSERT_NE(Engine->addFileSource("Alpha.wav"), nullptr);
	EXPECT_EQ(Engine->getSourceCount(), 3);
	// Sources are ordered by byte value: '/' (0x2F) sorts before 'A' (0x41), which sorts before
	// 'z'.
	EXPECT_STREQ(Engine->getSourceByIndex(0)->getName(), path.c_str()); // "/tmp..." sorts before letters
	EXPECT_STREQ(Engine->getSourceByIndex(1)->getName(), "Alpha.wav");
	EXPECT_STREQ(Engine->getSourceByIndex(2)->getName(), "zeta.wav");
	// An index out of range on either side returns null.
	EXPECT_EQ(Engine->getSourceByIndex(3), nullptr);
	EXPECT_EQ(Engine->getSourceByIndex(-1), nullptr);

	// An alias is a new source under its own name, and that name must also be unused, as the
	// zeta.wav attempt shows.
	ISoundSource* alias = Engine->addSourceAlias(added, "alias");
	ASSERT_NE(alias, nullptr);
	EXPECT_STREQ(alias->getName(), "alias");
	capture();
	EXPECT_EQ(Engine->addSourceAlias(added, "zeta.wav"), nullptr);
	EXPECT_EQ(captured(), "Cannot add sound source, it exists already zeta.wav\n");
	IPlayingSound* aliased = Engine->playSound2D(alias, false, true);
	ASSERT_NE(aliased, nullptr);
	EXPECT_EQ(aliased->getSoundSource(), alias);
	aliased->drop();

	Engine->removeSource("zeta.wav");
	Engine->removeSource(alias);
	// zeta.wav and the alias are gone, which leaves the beep file and Alpha.wav.
	EXPECT_EQ(Engine->getSourceCount(), 2);
	capture();
	Engine->removeSource("zeta.wav");
	Engine->removeSource(static_cast<ISoundSource*>(nullptr));
	// Removing an unknown name or a null pointer prints the same message each time.
	EXPECT_EQ(captured(), "Cannot find sound source to remove\nCannot find sound source to remove\n");
	Engine->removeAllSources();
	EXPECT_EQ(Engine->getSourceCount(), 0);
}

TEST_F(SilentEngineTest, memoryAndPcmSources)
{
	const Bytes wav = makeWav16(makeTone(800, 1, 8000, 440., 0.5), 1, 8000);
	capture();
	// A zero size, a null pointer and a negative size are all refused with the same message.
	EXPECT_EQ(Engine->addMemorySource(wav.data(), 0, "empty.wav"), nullptr);
	EXPECT_EQ(Engine->addMemorySource(nullptr, 100, "null.wav"), nullptr);
	EXPECT_EQ(Engine->addPCMSource(wav.data(), -5, "pcm", SAudioStreamFormat{1, -1, 8000, ESF_S16}), nullptr);
	EXPECT_EQ(captured(), "Cannot add sound source from empty memory\n"
						  "Cannot add sound source from empty memory\nCannot add sound source from empty memory\n");

	ISoundSource* memory = Engine->addMemorySource(wav.data(), static_cast<int>(wav.size()), "embedded.wav", true);
	ASSERT_NE(memory, nullptr);
	EXPECT_EQ(memory->getStreamMode(), ESM_NO_STREAMING);
	capture();
	EXPECT_EQ(Engine->addMemorySource(wav.data(), static_cast<int>(wav.size()), "embedded.wav"), nullptr);
	EXPECT_EQ(captured(), "Cannot add sound source, it exists already embedded.wav\n");

	// The copy is the engine's own: the caller's bytes may go away.
	{
		// The vector is freed at the closing brace; playing copied.wav afterwards shows the engine
		// kept its own copy.
		Bytes temporary = wav;
		ASSERT_NE(Engine->addMemorySource(temporary.data(), static_cast<int>(temporary.size()), "copied.wav"), nullptr);
	}
	IPlayingSound* sound = Engine->playSound2D("copied.wav", false, true, true);
	ASSERT_NE(sound, nullptr);
	// 800 frames is the 0.1 s tone at 8000 Hz.
	EXPECT_EQ(Engine->findSource("copied.wav")->getAudioFormat().FrameCount, 800);
	sound->drop();

	const std::vector<int16_t> pcm = makeTone(1000, 2, 16000, 300., 0.3);
	// 1000 stereo frames are 2000 int16 values, so the byte size is pcm.size() * 2 = 4000.
	ISoundSource* raw = Engine->addPCMSource(pcm.data(), static_cast<int>(pcm.size() * 2), "raw",
		SAudioStreamFormat{2, -1, 16000, ESF_S16});
	ASSERT_NE(raw, nullptr);
	IPlayingSound* rawSound = Engine->playSound2D(raw, false, true);
	ASSERT_NE(rawSound, nullptr);
	// 4000 bytes over 2 channels of 2 bytes each gives 1000 frames.
	EXPECT_EQ(raw->getAudioFormat().FrameCount, 1000);
	EXPECT_EQ(raw->getAudioFormat().ChannelCount, 2);
	rawSound->drop();
	capture();
	// Six channels are refused at registration with a format message.
	EXPECT_EQ(Engine->addPCMSource(pcm.data(), 100, "six", SAudioStreamFormat{6, -1, 16000, ESF_S16}), nullptr);
	EXPECT_EQ(captured(), "Cannot add sound source, unsupported sample format six\n");
}

TEST_F(SilentEngineTest, playFailuresPrintTheirMessages)
{
	// 3000 bytes of one repeated value can be read, but none of the cases below decodes them.
	Bytes garbage(3000, 0x55);
	writeTempFile("noise.wav", garbage);
	writeTempFile("noise.mp3", garbage);
	// A FIFO would hold the opening thread until a writer came.
	const std::string fifo = tempDirectory() + "/pipe.wav";
	// mkfifo fails if the path already exists, so a FIFO left from an earlier run is removed
	// first.
	std::remove(fifo.c_str());
	ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
	// The cases are a missing file, a directory, a FIFO, a device, and two files that open but do
	// not decode; the .mp3 case adds the plugin hint.
	struct
	{
		std::string Name;
		std::string Message;
	} cases[] = {
		{tempDirectory() + "/missing.ogg", "Could not open sound file " + tempDirectory() + "/missing.ogg\n"},
		{tempDirectory(), "Could not open sound file " + tempDirectory() + "\n"},
		{fifo, "Could not open sound file " + fifo + "\n"},
		{"/dev/zero", "Could not open sound file /dev/zero\n"},
		{tempDirectory() + "/noise.wav", "Could not open audio stream for sound file " + tempDirectory() + "/noise.wav\n"},
		{tempDirectory() + "/noise.mp3",
			"Could not open audio stream for sound file (maybe the Audrel mp3 plugin is missing?) " + tempDirectory() +
				"/noise.mp3\n"},
	};
	for (const auto& c : cases)
	{
		capture();
		EXPECT_EQ(Engine->playSound2D(c.Name.c_str(), false, false, true), nullptr);
		EXPECT_EQ(Engine->playSound3D(c.Name.c_str(), SVector3{1, 2, 3}, true, true, true), nullptr);
		// Each failure prints once for the 2D call and once for the 3D call.
		EXPECT_EQ(captured(), c.Message + c.Message);
	}
	// Null arguments return null; the output is not checked.
	EXPECT_EQ(Engine->playSound2D(static_cast<ISoundSource*>(nullptr)), nullptr);
	EXPECT_EQ(Engine->playSound2D(static_cast<const char*>(nullptr)), nullptr);
	capture();
	EXPECT_FALSE(Engine->playMusic("song.mod"));
	EXPECT_EQ(captured(), "playMusic() is not implemented in this version, yet. Sorry\n");
	capture();
	const std::string preloaded = writeTempFile("preloaded.wav", garbage);
	// With preloading the file is decoded at registration; when that fails, nothing is registered.
	EXPECT_EQ(Engine->addFileSource(preloaded.c_str(), ESM_AUTO_DETECT, true), nullptr);
	EXPECT_EQ(captured(), "Could not open audio stream for sound file " + preloaded + "\n");
	EXPECT_EQ(Engine->findSource(preloaded.c_str()), nullptr);
}

TEST_F(SilentEngineTest, streamingFollowsTheSizeThresholds)
{
	struct
	{
		const char* Name;
		int DataBytes;
		int Mode;
		int Threshold;
		int ModeAfter;
		bool Forced;
	} cases[] = {
		{"whole300000.wav", 300000, ESM_AUTO_DETECT, 2000000, ESM_NO_STREAMING, false},
		{"edge512000.wav", 512000, ESM_AUTO_DETECT, 2000000, ESM_NO_STREAMING, false},
		{"stream600000.wav", 600000, ESM_AUTO_DETECT, 2000000, ESM_AUTO_DETECT, false},
		{"forced2000004.wav", 2000004, ESM_NO_STREAMING, 2000000, ESM_NO_STREAMING, true},
		{"kept2000000.wav", 2000000, ESM_NO_STREAMING, 2000000, ESM_NO_STREAMING, false},
		{"disabled2000004.wav", 2000004, ESM_NO_STREAMING, 0, ESM_NO_STREAMING, false},
		{"asked.wav", 1000, ESM_STREAMING, 2000000, ESM_STREAMING, false},
	};
	// The default threshold is 2000000 bytes. In auto-detect mode, 300000 and 512000 bytes load
	// whole while 600000 bytes stream. With no streaming asked for, 2000004 bytes exceed the
	// threshold and stream with a notice while 2000000 bytes do not. A threshold of 0 turns
	// forcing off, and forced streaming still leaves the mode at ESM_NO_STREAMING.
	for (const auto& c : cases)
	{
		// Silent 16-bit stereo at 44100 Hz; only the size of the data changes between cases.
		const std::string path = writeTempFile(c.Name, makeWav(2, 44100, 16, Bytes(static_cast<size_t>(c.DataBytes), 0)));
		ISoundSource* source = Engine->addFileSource(path.c_str(), static_cast<EStreamMode>(c.Mode));
		ASSERT_NE(source, nullptr);
		EXPECT_EQ(source->getForcedStreamingThreshold(), 2000000);
		source->setForcedStreamingThreshold(c.Threshold);
		capture();
		IPlayingSound* sound = Engine->playSound2D(source, false, true);
		const std::string output = captured();
		ASSERT_NE(sound, nullptr) << c.Name;
		sound->drop();
		EXPECT_EQ(source->getStreamMode(), c.ModeAfter) << c.Name;
		EXPECT_EQ(output,
			c.Forced ? "No streaming was specified, but forcing to play sound streamed (See "
					   "ISoundSource::setForcedStreamingThreshold) " + path + "\n"
					 : "")
			<< c.Name;
		// The reported sample-data size matches the bytes written, whether or not the sound
		// streamed.
		EXPECT_EQ(source->getAudioFormat().getSampleDataSize(), c.DataBytes);
	}
}

TEST_F(SilentEngineTest, soundOwnershipAndControls)
{
	// 2205 frames at 44100 Hz make a 50 ms sound.
	const std::string path = writeTempFile("short.wav", makeWav16(makeTone(2205, 1, 44100, 440., 0.5), 1, 44100));
	// Untracked and unpaused, so the engine plays the sound and returns null.
	EXPECT_EQ(Engine->playSound2D(path.c_str()), nullptr); // engine alone owns it

	IPlayingSound* tracked = Engine->playSound3D(path.c_str(), SVector3{1, 2, 3}, false, false, true);
	ASSERT_NE(tracked, nullptr);
	EXPECT_EQ(tracked->getReferenceCount(), 2); // the caller's and the engine's
	EXPECT_TRUE(tracked->is3D());
	EXPECT_FALSE(tracked->isLooped());
	EXPECT_FLOAT_EQ(tracked->getPosition().Y, 2.f);
	EXPECT_FLOAT_EQ(tracked->getMinDistance(), Engine->getDefaultMinDistance());
	EXPECT_FLOAT_EQ(tracked->getMaxDistance(), Engine->getDefaultMaxDistance());
	tracked->setVolume(2.f);
	// Volume is clamped to 1.
	EXPECT_FLOAT_EQ(tracked->getVolume(), 1.f);
	tracked->setVolume(0.25f);
	EXPECT_FLOAT_EQ(tracked->getVolume(), 0.25f);

	// The null driver plays in real time: a 50 ms sound ends soon.
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
	while (!tracked->isFinished() && std::chrono::steady_clock::now() < deadline)
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	EXPECT_TRUE(tracked->isFinished());
	// The extra 50 ms lets the engine release its reference after the sound ends.
	std::this_thread::sleep_for(std::chrono::milliseconds(50));
	EXPECT_EQ(tracked->getReferenceCount(), 1); // the update thread retired it
	tracked->drop();

	// Paused, effects or tracked: each hands out a reference.
	for (int flags = 1; flags < 8; ++flags)
	{
		// flags starts at 1, since a sound started with none of the three options returns null, as
		// shown above.
		IPlayingSound* sound = Engine->playSound2D(path.c_str(), true, flags & 1, flags & 2, ESM_AUTO_DETECT, flags & 4);
		ASSERT_NE(sound, nullptr) << flags;
		EXPECT_EQ(sound->getIsPaused(), (flags & 1) != 0);
		sound->drop();
	}

	ISoundSource* source = Engine->findSource(path.c_str());
	// Defaults set on the source are copied into each sound started from it.
	source->setDefaultVolume(0.5f);
	source->setDefaultMinDistance(7.f);
	source->setDefaultMaxDistance(70.f);
	IPlayingSound* looped = Engine->playSound3D(source, SVector3{}, true, true);
	ASSERT_NE(looped, nullptr);
	EXPECT_FLOAT_EQ(looped->getVolume(), 0.5f);
	EXPECT_FLOAT_EQ(looped->getMinDistance(), 7.f);
	EXPECT_FLOAT_EQ(looped->getMaxDistance(), 70.f);
	looped->setIsPaused(false);
	// setEverySoundPaused reaches this sound in both directions.
	Engine->setEverySoundPaused(true);
	EXPECT_TRUE(looped->getIsPaused());
	Engine->setEverySoundPaused(false);
	EXPECT_FALSE(looped->getIsPaused());
	// 150 ms is three times the sound's length, so only looping keeps it playing.
	std::this_thread::sleep_for(std::chrono::milliseconds(150));
	EXPECT_FALSE(looped->isFinished()); // longer than the sound: the loop goes on
	Engine->stopEverySound();
	EXPECT_TRUE(looped->isFinished());
	looped->setIsPaused(false); // a stopped sound stays stopped
	EXPECT_TRUE(looped->isFinished());
	looped->drop();

	// Master volume is clamped to 1, like a sound's volume.
	Engine->setMasterVolume(0.3f);
	EXPECT_FLOAT_EQ(Engine->getMasterVolume(), 0.3f);
	Engine->setMasterVolume(3.f);
	EXPECT_FLOAT_EQ(Engine->getMasterVolume(), 1.f);
	Engine->setDefaultMinDistance(3.f);
	Engine->setDefaultMaxDistance(30.f);
	EXPECT_FLOAT_EQ(Engine->getDefaultMinDistance(), 3.f);
	EXPECT_FLOAT_EQ(Engine->getDefaultMaxDistance(), 30.f);
}

TEST_F(SilentEngineTest, soundsOutliveTheirEngineSafely)
{
	// A one-second looped tone, so it cannot finish on its own before the engine is dropped.
	const std::string path = writeTempFile("late.wav", makeWav16(makeTone(44100, 1, 44100, 440., 0.5), 1, 44100));
	IPlayingSound* sound = Engine->playSound2D(path.c_str(), true, false, true);
	ASSERT_NE(sound, nullptr);
	ISoundSource* source = sound->getSoundSource();
	// The extra reference keeps the source alive after the engine is gone.
	source->grab();
	Engine->drop();
	Engine = nullptr;
	// After the engine is dropped the sound reports finished, and its setters can still be called.
	EXPECT_TRUE(sound->isFinished());
	sound->setVolume(0.5f);
	sound->setIsPaused(false);
	sound->stop();
	sound->drop();
	source->drop();
}

TEST_F(SilentEngineTest, removingASourceStopsItsSounds)
{
	const std::string path = writeTempFile("removed.wav", makeWav16(makeTone(8000, 1, 8000, 440., 0.5), 1, 8000));
	IPlayingSound* sound = Engine->playSound2D(path.c_str(), true, false, true);
	ASSERT_NE(sound, nullptr);
	// Removing the source stops its looped sound and unregisters the name.
	Engine->removeSource(path.c_str());
	EXPECT_TRUE(sound->isFinished());
	EXPECT_EQ(Engine->findSource(path.c_str()), nullptr);
	sound->drop();
}

// One engine with an update thread and one without it, both playing the same file.
TEST(SoundEngineCreation, enginesSideBySideKeepTheirOwnState)
{
	const std::string path = writeTempFile("pair.wav", makeWav16(makeTone(2205, 1, 44100, 440., 0.5), 1, 44100));
	ISoundEngine* first = createSoundDevice(ESOD_NULL, ESEO_MULTI_THREADED);
	ISoundEngine* second = createSoundDevice(ESOD_NULL, 0);
	ASSERT_NE(first, nullptr);
	ASSERT_NE(second, nullptr);
	first->setMasterVolume(0.2f);
	IPlayingSound* a = first->playSound2D(path.c_str(), false, false, true);
	IPlayingSound* b = second->playSound2D(path.c_str(), true, false, true);
	ASSERT_NE(a, nullptr);
	ASSERT_NE(b, nullptr);
	// Each engine keeps its own source registry and its own master volume.
	EXPECT_EQ(second->getSourceCount(), 1);
	EXPECT_FLOAT_EQ(second->getMasterVolume(), 1.f);
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
	while (!a->isFinished() && std::chrono::steady_clock::now() < deadline)
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	EXPECT_TRUE(a->isFinished());
	EXPECT_FALSE(b->isFinished()); // looped on the other engine
	// b plays on the second engine, so dropping the first engine leaves it running.
	first->drop();
	EXPECT_FALSE(b->isFinished());
	a->drop();
	b->drop();
	second->drop();
}
