/*
 * Checks how plugins are found and loaded: the file-name rule alone, a CPluginLoader pointed at a
 * prepared directory, and an engine that loads plugins itself when asked to. Loader messages go
 * through a CMessageLog to stdout, which gtest captures so each test can compare the exact text. A
 * loaded plugin is shown to work by decoding a generated MP3 through the engine it was loaded
 * into.
 */
#include "CPluginLoader.h"
#include "SoundFixtures.h"
#include "audrel/audrel.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>

using namespace audrel;
using namespace soundtest;

// The cases require a "zvp" prefix (any case) at the very start, at least two more characters, and
// ".so" (any case) as the final extension.
TEST(PluginLoader, fileNameRule)
{
	struct
	{
		const char* Name;
		bool Plugin;
	} cases[] = {{"zvpmp3.so", true}, {"ZVPMP3.SO", true}, {"zvpab.so", true}, {"zvpa.so", false}, {"zvp.so", false},
		{"mp3zvp.so", false}, {"zvpmp3.so.1", false}, {"zvpmp3.dll", false}, {"libzvpmp3.so", false},
		{"zvpmp3.SO", true}};
	for (const auto& c : cases)
		EXPECT_EQ(CPluginLoader::isPluginFileName(c.Name), c.Plugin) << c.Name;
}

// The directory holds one working plugin under an upper-case name, a library without the entry
// function, junk named to match, junk named "zvp.so" that fails the name rule, a non-matching name
// and a directory; only the first three produce messages.
TEST(PluginLoader, loadsMatchingFilesOnceAndReportsFailures)
{
	namespace fs = std::filesystem;
	const fs::path dir = fs::path(tempDirectory()) / "plugins";
	fs::create_directories(dir);
	fs::copy_file(fs::path(CPluginLoader::getExecutableDirectory()) / "zvpmp3.so", dir / "ZVPMP3COPY.SO",
		fs::copy_options::overwrite_existing);
	fs::copy_file(AUDREL_TEST_NO_ENTRY_PLUGIN, dir / "zvpNoEntry.so", fs::copy_options::overwrite_existing);
	writeTempFile("plugins/zvpbroken.so", Bytes(100, 'x'));
	writeTempFile("plugins/zvp.so", Bytes(100, 'x'));
	writeTempFile("plugins/other.so", Bytes(100, 'x'));
	fs::create_directories(dir / "zvpdirectory.so");

	// With options 0 the engine loads no plugins of its own, so MP3 support can only come from
	// this loader.
	ISoundEngine* engine = createSoundDevice(ESOD_NULL, 0);
	ASSERT_NE(engine, nullptr);
	{
		CPluginLoader loader;
		const CMessageLog log(ESEO_PRINT_DEBUG_INFO_TO_STDOUT);
		testing::internal::CaptureStdout();
		loader.loadFrom(dir.string(), engine, log);
		EXPECT_EQ(testing::internal::GetCapturedStdout(),
			"Loaded plugin ZVPMP3COPY.SO\n"
			"Could not find function 'AudrelPluginInit' in plugin zvpNoEntry.so\n"
			"Could not load plugin zvpbroken.so\n");
		// A second pass prints nothing for the plugin already loaded, but tries both failures
		// again and reports them again.
		testing::internal::CaptureStdout();
		loader.loadFrom(dir.string(), engine, log);
		EXPECT_EQ(testing::internal::GetCapturedStdout(),
			"Could not find function 'AudrelPluginInit' in plugin zvpNoEntry.so\n"
			"Could not load plugin zvpbroken.so\n");

		// The plugin's loader now decodes MP3 for this engine.
		const Bytes mp3 = makeSilentMp3(20);
		ISoundSource* source = engine->addMemorySource(mp3.data(), static_cast<int>(mp3.size()), "silence.mp3");
		IPlayingSound* sound = engine->playSound2D(source, false, true);
		ASSERT_NE(sound, nullptr);
		EXPECT_EQ(source->getAudioFormat().ChannelCount, 2);
		EXPECT_EQ(source->getAudioFormat().SampleRate, 44100);
		// Each of the 20 generated MP3 frames carries 1152 samples, giving 23040 frames.
		EXPECT_EQ(source->getAudioFormat().FrameCount, 20 * 1152);
		sound->drop();
		// Everything from the plugin goes before it is unloaded.
		engine->drop();
	}
}

TEST(PluginLoader, engineLoadsOnlyFromTheExecutablesDirectory)
{
	namespace fs = std::filesystem;
	const fs::path dir = fs::path(tempDirectory()) / "workdir";
	fs::create_directories(dir);
	writeTempFile("workdir/zvpplanted.so", Bytes(100, 'x'));
	fs::copy_file(fs::path(CPluginLoader::getExecutableDirectory()) / "zvpmp3.so", dir / "zvpmp3planted.so",
		fs::copy_options::overwrite_existing);
	const fs::path previous = fs::current_path();
	fs::current_path(dir);
	testing::internal::CaptureStdout();
	ISoundEngine* engine = createSoundDevice(ESOD_NULL, ESEO_LOAD_PLUGINS | ESEO_PRINT_DEBUG_INFO_TO_STDOUT);
	const std::string output = testing::internal::GetCapturedStdout();
	// The working directory is restored before any ASSERT can return early, so a failure does not
	// leave later tests in the planted directory.
	fs::current_path(previous);
	ASSERT_NE(engine, nullptr);
	EXPECT_NE(output.find("Loaded plugin zvpmp3.so\n"), std::string::npos) << output;
	EXPECT_EQ(output.find("planted"), std::string::npos) << output;

	// The upper-case extension still reaches the MP3 plugin.
	const std::string mp3 = writeTempFile("Silence.MP3", makeSilentMp3(10));
	IPlayingSound* sound = engine->playSound2D(mp3.c_str(), false, true, true);
	ASSERT_NE(sound, nullptr);
	EXPECT_EQ(sound->getSoundSource()->getAudioFormat().FrameCount, 10 * 1152);
	sound->drop();
	engine->drop();

	testing::internal::CaptureStdout();
	ISoundEngine* without = createSoundDevice(ESOD_NULL, ESEO_PRINT_DEBUG_INFO_TO_STDOUT);
	testing::internal::GetCapturedStdout();
	testing::internal::CaptureStdout();
	// Without ESEO_LOAD_PLUGINS there is no MP3 decoder, so playing fails with the plugin hint.
	EXPECT_EQ(without->playSound2D(mp3.c_str(), false, true, true), nullptr);
	EXPECT_EQ(testing::internal::GetCapturedStdout(),
		"Could not open audio stream for sound file (maybe the Audrel mp3 plugin is missing?) " + mp3 + "\n");
	without->drop();
}
