// What the engine plays, as recorded by OpenAL Soft's wave-file writer
// (selected for this test process in main.cpp).
#include "SoundFixtures.h"
#include "audrel/audrel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace audrel;
using namespace soundtest;

namespace
{

// Takes fractional seconds, because the recording windows below are 0.35 s, 0.4 s or 0.6 s.
void sleepSeconds(double seconds)
{
	std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

//! Opens an engine on the wave writer, lets play() start sounds, keeps the
//! device open for the given time and returns the finished recording.
SRecording record(int options, double seconds, const std::function<void(ISoundEngine*)>& play)
{
	// ESOD_AUTO_DETECT finds the wave-file writer configured for this process, so whatever plays
	// ends up in the recording.
	ISoundEngine* engine = createSoundDevice(ESOD_AUTO_DETECT, options);
	if (!engine)
		return {};
	// play() runs before the wait, so the window is counted from when the sounds start.
	play(engine);
	sleepSeconds(seconds);
	// The engine is dropped before readRecording, so the device is closed and the file is complete
	// when it is read.
	engine->drop();
	return readRecording(recordingPath());
}

std::string toneFile(const char* name, double seconds, int channels = 1, int rate = 44100)
{
	// The frame count is truncated: 0.3 s at 44100 Hz is 13230 frames.
	const int frames = static_cast<int>(seconds * rate);
	return writeTempFile(name, makeWav16(makeTone(frames, channels, rate, 440., 0.5), channels, rate));
}

} // namespace

TEST(Recording, aPlayedSoundAppearsForItsLength)
{
	const std::string path = toneFile("appears.wav", 0.3);
	// Without the tracking argument the engine keeps the sound itself and returns null.
	const SRecording r = record(ESEO_MULTI_THREADED, 0.6, [&](ISoundEngine* e) {
		EXPECT_EQ(e->playSound2D(path.c_str()), nullptr); // untracked, still plays to its end
	});
	ASSERT_TRUE(r.Valid);
	EXPECT_EQ(r.Rate, 44100);
	// A 0.3 s tone inside a 0.6 s window should be audible for 0.3 s, within 50 ms.
	EXPECT_NEAR(r.activeSeconds(), 0.3, 0.05);
	EXPECT_GT(r.peak(r.Left), 8000);
	// A 2D sound is not panned, so the two channel peaks must lie within 200 of each other.
	EXPECT_NEAR(r.peak(r.Left), r.peak(r.Right), 200); // 2D: centred
}

TEST(Recording, volumeScalesTheAmplitude)
{
	const std::string path = toneFile("volume.wav", 0.2);
	auto peakAt = [&](float soundVolume, float masterVolume) {
		const SRecording r = record(ESEO_MULTI_THREADED, 0.35, [&](ISoundEngine* e) {
			e->setMasterVolume(masterVolume);
			// The sound starts paused so its volume is set before any sample is heard; it is
			// unpaused after that.
			IPlayingSound* s = e->playSound2D(path.c_str(), false, true, true);
			ASSERT_NE(s, nullptr);
			s->setVolume(soundVolume);
			s->setIsPaused(false);
			s->drop();
		});
		return static_cast<double>(r.peak(r.Left));
	};
	const double full = peakAt(1.f, 1.f);
	ASSERT_GT(full, 8000.);
	struct
	{
		float Sound, Master;
	} cases[] = {{0.5f, 1.f}, {0.25f, 1.f}, {1.f, 0.5f}, {0.5f, 0.5f}};
	// Amplitude should scale by the product of both volumes: sound 0.5 with master 0.5 gives 0.25
	// of the full peak, within 0.03.
	for (const auto& c : cases)
		EXPECT_NEAR(peakAt(c.Sound, c.Master) / full, c.Sound * c.Master, 0.03) << c.Sound << " " << c.Master;
}

TEST(Recording, aSoundToTheListenersRightIsLouderOnTheRight)
{
	const std::string path = toneFile("placed.wav", 0.2);
	// The listener is placed twice looking Before (as a player does each
	// frame), then once looking Look; the sound must follow the last pose.
	struct
	{
		int Options;
		SVector3 Before;
		SVector3 Look;
		SVector3 Position;
		bool Right;
	} cases[] = {
		{ESEO_USE_3D_BUFFERS, {0, 0, 1}, {0, 0, 1}, {5, 0, 0}, true},
		{ESEO_USE_3D_BUFFERS, {0, 0, 1}, {0, 0, 1}, {-5, 0, 0}, false},
		{ESEO_USE_3D_BUFFERS, {0, 0, -1}, {0, 0, -1}, {5, 0, 0}, false},
		{ESEO_USE_3D_BUFFERS, {1, 0, 0}, {1, 0, 0}, {0, 0, -5}, true},
		{ESEO_USE_3D_BUFFERS, {0, 0, 1}, {0, 0, -1}, {5, 0, 0}, false},
		{0, {0, 0, 1}, {0, 0, 1}, {5, 0, 0}, true},
		{0, {0, 0, 1}, {0, 0, 1}, {-5, 0, 0}, false},
		{0, {0, 0, -1}, {0, 0, -1}, {5, 0, 0}, false},
		{0, {0, 0, -1}, {0, 0, 1}, {5, 0, 0}, true},
		{ESEO_LINEAR_ROLLOFF, {1, 0, 0}, {1, 0, 0}, {0, 0, -5}, true},
	};
	// The listener stands at the origin. Facing +z puts +x on the right, facing -z puts it on the
	// left, and facing +x puts -z on the right. In the fifth and ninth cases Before and Look
	// differ, so the expected side follows the last call.
	for (const auto& c : cases)
	{
		const SRecording r = record(ESEO_MULTI_THREADED | c.Options, 0.35, [&](ISoundEngine* e) {
			for (const SVector3& look : {c.Before, c.Before, c.Look})
				e->setListener(SVector3{}, look);
			e->playSound3D(path.c_str(), c.Position);
		});
		ASSERT_TRUE(r.Valid);
		const int louder = c.Right ? r.peak(r.Right) : r.peak(r.Left);
		const int quieter = c.Right ? r.peak(r.Left) : r.peak(r.Right);
		EXPECT_GT(louder, 500) << c.Options;
		// The louder channel must exceed 500 and be more than twice the other.
		EXPECT_GT(louder, 2 * quieter) << c.Options << " right " << c.Right;
	}
}

TEST(Recording, distanceAttenuatesIn3D)
{
	const std::string path = toneFile("distance.wav", 0.2);
	// With minimum distance 10 and maximum 110, a sound inside 10 plays at full gain. At 20,
	// inverse rolloff gives 10/20 = 0.5. With linear rolloff, 85 gives (110 - 85) / (110 - 10) =
	// 0.25.
	auto peakAt = [&](int options, float distance) {
		const SRecording r = record(ESEO_MULTI_THREADED | options, 0.35, [&](ISoundEngine* e) {
			e->setListener(SVector3{}, SVector3{0, 0, 1});
			IPlayingSound* s = e->playSound3D(path.c_str(), SVector3{0, 0, distance}, false, true);
			ASSERT_NE(s, nullptr);
			s->setMinDistance(10.f);
			s->setMaxDistance(110.f);
			s->setIsPaused(false);
			s->drop();
		});
		// The source lies straight ahead, so the louder of the two channels gives its level.
		return static_cast<double>(std::max(r.peak(r.Left), r.peak(r.Right)));
	};
	// The cast gives the initializer list a single element type, since the flag is an enumerator
	// and 0 is an int.
	for (int options : {static_cast<int>(ESEO_USE_3D_BUFFERS), 0})
		EXPECT_NEAR(peakAt(options, 20.f) / peakAt(options, 5.f), 0.5, 0.05) << options;
	EXPECT_NEAR(peakAt(ESEO_LINEAR_ROLLOFF, 85.f) / peakAt(ESEO_LINEAR_ROLLOFF, 5.f), 0.25, 0.05);
}

TEST(Recording, aLoopedSoundKeepsPlayingUntilStopped)
{
	const std::string path = toneFile("loop.wav", 0.1);
	// 4410 frames at 44100 Hz make the Ogg as long as the 0.1 s WAV.
	const std::string streamed = writeTempFile("loop.ogg", encodeOgg(makeTone(4410, 1, 44100, 440., 0.5), 1, 44100));
	for (const std::string& file : {path, streamed})
	{
		const SRecording r = record(ESEO_MULTI_THREADED, 0.4, [&](ISoundEngine* e) {
			// The sound is looped and asked to stream. The callback itself waits 0.6 s and then
			// stops it, after which record() keeps the device open for another 0.4 s.
			IPlayingSound* s = e->playSound2D(file.c_str(), true, false, true, ESM_STREAMING);
			ASSERT_NE(s, nullptr);
			sleepSeconds(0.6);
			EXPECT_FALSE(s->isFinished());
			s->stop();
			EXPECT_TRUE(s->isFinished());
			s->drop();
		});
		ASSERT_TRUE(r.Valid);
		EXPECT_GT(r.activeSeconds(), 0.5) << file;
		// About 0.6 s of sound is expected, so the active time must fall between 0.5 s and 0.75 s.
		EXPECT_LT(r.activeSeconds(), 0.75) << file;
		const double total = static_cast<double>(r.Left.size()) / r.Rate;
		// The last sound must end at least 0.3 s before the end of the recording, inside the 0.4 s
		// that follows the stop.
		EXPECT_LT(r.lastActiveTime(), total - 0.3) << file; // silent after the stop
	}
}

TEST(Recording, wholeAndStreamedSoundsPlayCompletely)
{
	// 16-bit stereo at 192 kHz: 300000 bytes last 0.39 s, 600000 bytes 0.78 s.
	const std::string whole = toneFile("whole.wav", 75000 / 192000., 2, 192000);
	const std::string streamed = toneFile("streamed.wav", 150000 / 192000., 2, 192000);
	// The 300000-byte file is loaded whole and its mode becomes ESM_NO_STREAMING. The 600000-byte
	// file keeps ESM_AUTO_DETECT and streams, once with the engine's update thread and once
	// without it.
	struct
	{
		const std::string& Path;
		double Seconds;
		EStreamMode ModeAfter;
		int Options;
	} cases[] = {{whole, 0.39, ESM_NO_STREAMING, ESEO_MULTI_THREADED}, {streamed, 0.78, ESM_AUTO_DETECT, ESEO_MULTI_THREADED},
		{streamed, 0.78, ESM_AUTO_DETECT, 0}};
	for (const auto& c : cases)
	{
		// With a zero window, the callback returns only when the sound finishes or after 3 s, and
		// that wait makes up the whole recording.
		const SRecording r = record(c.Options, 0.0, [&](ISoundEngine* e) {
			IPlayingSound* s = e->playSound2D(c.Path.c_str(), false, false, true);
			ASSERT_NE(s, nullptr);
			const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
			// Without the update thread the caller's update() keeps the stream fed.
			while (!s->isFinished() && std::chrono::steady_clock::now() < deadline)
			{
				e->update();
				sleepSeconds(0.02);
			}
			EXPECT_EQ(s->getSoundSource()->getStreamMode(), c.ModeAfter);
			s->drop();
		});
		ASSERT_TRUE(r.Valid);
		EXPECT_NEAR(r.activeSeconds(), c.Seconds, 0.05) << c.Path << " " << c.Options;
	}
}

TEST(Recording, everyDecoderPlaysFromFilesAndFromMemory)
{
	const Bytes wav8 = makeWav(1, 22050, 8, [] {
		Bytes b;
		// The high byte plus 128 gives unsigned 8-bit samples with silence at 128: -32768 maps to
		// 0 and 0 maps to 128.
		for (int16_t v : makeTone(6615, 1, 22050, 440., 0.5))
			b.push_back(static_cast<unsigned char>((v >> 8) + 128));
		return b;
	}());
	struct
	{
		const char* Name;
		Bytes Data;
		double Seconds;
	} cases[] = {
		{"eight.WAV", wav8, 0.3},
		{"tone.ogg", encodeOgg(makeTone(13230, 2, 44100, 440., 0.5), 2, 44100), 0.3},
		{"song.mod", makeModule(), 0.53}, // four rows of 0.12 s and a short ring-out
	};
	// 6615 frames at 22050 Hz and 13230 frames at 44100 Hz both last 0.3 s.
	for (const auto& c : cases)
	{
		const std::string path = writeTempFile(c.Name, c.Data);
		// Each file is played once by its path, and once by its bare name after its bytes are
		// registered as a memory source under that name.
		for (bool embedded : {false, true})
		{
			const SRecording r = record(ESEO_MULTI_THREADED, 0.7, [&](ISoundEngine* e) {
				if (embedded)
				{
					ASSERT_NE(e->addMemorySource(c.Data.data(), static_cast<int>(c.Data.size()), c.Name), nullptr);
				}
				e->playSound2D(embedded ? c.Name : path.c_str());
			});
			ASSERT_TRUE(r.Valid);
			EXPECT_NEAR(r.activeSeconds(), c.Seconds, 0.08) << c.Name << " embedded " << embedded;
		}
	}
}
