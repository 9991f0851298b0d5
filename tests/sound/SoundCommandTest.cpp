// The sound command runs as its own process: OpenAL Soft reads its
// configuration once per process, and --record chooses the wave writer.
#include "CPluginLoader.h"
#include "SoundFixtures.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>

using namespace soundtest;

namespace
{

// Status stays -1 when the pipe cannot be opened or the process does not exit normally.
struct SRun
{
	int Status = -1;
	std::string Output;
};

// Runs tandril-sound from the test executable's directory with stderr merged into stdout, and
// reads the pipe until fread returns 0.
SRun runCommand(const std::string& arguments)
{
	const std::string command = audrel::CPluginLoader::getExecutableDirectory() + "/tandril-sound " + arguments + " 2>&1";
	SRun run;
	FILE* pipe = popen(command.c_str(), "r");
	if (!pipe)
		return run;
	char buffer[512];
	while (size_t got = fread(buffer, 1, sizeof(buffer), pipe))
		run.Output.append(buffer, got);
	const int status = pclose(pipe);
	// pclose returns a wait status, which WEXITSTATUS turns into the exit code.
	run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	return run;
}

} // namespace

// Help exits with 0; every argument error exits with 2 and names its problem in the output.
TEST(SoundCommand, usageAndBadArguments)
{
	struct
	{
		const char* Arguments;
		int Status;
		const char* Output;
	} cases[] = {
		{"--help", 0, "Usage: tandril sound FILE..."},
		{"", 2, "no sound file given"},
		{"a.wav --3d 1,2", 2, "bad value for --3d"},
		{"a.wav --volume 2", 2, "bad value for --volume"},
		{"a.wav --driver oss", 2, "bad value for --driver"},
		{"a.wav --seconds", 2, "--seconds needs a value"},
		{"a.wav --frobnicate", 2, "unknown option --frobnicate"},
		{"a.wav --driver null --record x.wav", 2, "leave out --driver"},
	};
	for (const auto& c : cases)
	{
		const SRun run = runCommand(c.Arguments);
		EXPECT_EQ(run.Status, c.Status) << c.Arguments;
		EXPECT_NE(run.Output.find(c.Output), std::string::npos) << c.Arguments << ": " << run.Output;
	}
}

TEST(SoundCommand, playsAndRecordsAndFailsOnUnplayableFiles)
{
	// 8820 frames at 44100 Hz make a 0.2 s tone.
	const std::string tone =
		writeTempFile("command.wav", makeWav16(makeTone(8820, 1, 44100, 440., 0.5), 1, 44100));
	const std::string out = tempDirectory() + "/command-out.wav";

	SRun run = runCommand(tone + " --record " + out);
	EXPECT_EQ(run.Status, 0) << run.Output;
	// --record without --driver makes the command pick the wave-file writer.
	EXPECT_NE(run.Output.find("Using device Wave File Writer"), std::string::npos) << run.Output;
	SRecording r = readRecording(out);
	ASSERT_TRUE(r.Valid);
	EXPECT_NEAR(r.activeSeconds(), 0.2, 0.05);
	const int fullPeak = r.peak(r.Left);

	// At half volume and +x from a listener at the origin, the right channel is clearly louder and
	// still quieter than the full-volume peak.
	run = runCommand(tone + " --volume 0.5 --3d 5,0,0 --listener 0,0,0 --record " + out);
	EXPECT_EQ(run.Status, 0) << run.Output;
	r = readRecording(out);
	EXPECT_GT(r.peak(r.Right), 2 * r.peak(r.Left));
	EXPECT_LT(r.peak(r.Right), fullPeak);

	// --seconds cuts off the loop, so about 0.5 s is heard.
	run = runCommand(tone + " --loop --seconds 0.5 --record " + out);
	EXPECT_EQ(run.Status, 0) << run.Output;
	r = readRecording(out);
	EXPECT_NEAR(r.activeSeconds(), 0.5, 0.08);

	// One playable file and one absent file: the run exits with 1 and names the absent one.
	run = runCommand(tone + " " + tempDirectory() + "/absent.ogg --driver null");
	EXPECT_EQ(run.Status, 1);
	EXPECT_NE(run.Output.find("Could not open sound file " + tempDirectory() + "/absent.ogg"), std::string::npos)
		<< run.Output;
}
