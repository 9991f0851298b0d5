// Interrupted writers leave nothing behind: a temporary file being written
// is removed when SIGTERM, SIGINT or SIGHUP ends the process, and the file
// it was to replace keeps its old content.
#include "common/CAtomicFile.h"
#include "support/CChildProcess.h"
#include "support/CTemporaryDirectory.h"
#include "support/CVornFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

using namespace tandril::test;
using namespace tandril::tools;

namespace
{

// Sorted names of the folder's entries, so comparisons with expected lists do not depend on
// directory order.
std::vector<std::string> entries(const std::string& folder)
{
	std::vector<std::string> names;
	for (const auto& entry : std::filesystem::directory_iterator(folder))
		names.push_back(entry.path().filename().string());
	std::sort(names.begin(), names.end());
	return names;
}

// Any name containing .tmp- counts as a temporary file being written.
bool hasTemporary(const std::string& folder)
{
	for (const std::string& name : entries(folder))
		if (name.find(".tmp-") != std::string::npos)
			return true;
	return false;
}

//! Waits until a temporary file shows in the folder; false when the time runs out.
bool waitForTemporary(const std::string& folder, int milliseconds)
{
	// A steady clock keeps the deadline unaffected by changes to the system time; the folder is
	// polled every 200 microseconds.
	const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
	while (std::chrono::steady_clock::now() < end)
	{
		if (hasTemporary(folder))
			return true;
		std::this_thread::sleep_for(std::chrono::microseconds(200));
	}
	return false;
}

struct SSignal
{
	const char* Name;
	int Number;
};

// Each test of InterruptionTest runs once per signal and is named after it.
const SSignal Signals[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};

class InterruptionTest : public ::testing::TestWithParam<SSignal>
{
protected:
	CTemporaryDirectory Folder;
};

TEST_P(InterruptionTest, AtomicFileIsRemovedWhenTheWriterIsKilledMidWrite)
{
	const std::string target = Folder.write("out.vorn", std::string("old content"));
	// The child opens an atomic file over the target, writes 64 KiB (1 << 16 bytes) and then waits
	// in pause forever, so it is still mid-write when the parent's signal arrives. pause sits in a
	// loop because it returns after a handled signal.
	const pid_t child = fork();
	ASSERT_GE(child, 0);
	if (child == 0)
	{
		CAtomicFile file(target);
		const std::string block(1 << 16, 'x');
		file.write(block.data(), block.size());
		for (;;)
			pause();
	}
	// The signal is sent only once the temporary file exists. The child must then have died from
	// that same signal, the folder must hold only the target, and the target must keep its old
	// content.
	ASSERT_TRUE(waitForTemporary(Folder.path(), 10000));
	kill(child, GetParam().Number);
	int status = 0;
	ASSERT_EQ(waitpid(child, &status, 0), child);
	EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().Number) << status;
	EXPECT_EQ(entries(Folder.path()), std::vector<std::string>{"out.vorn"});
	const std::vector<unsigned char> kept = CTemporaryDirectory::read(target);
	EXPECT_EQ(std::string(kept.begin(), kept.end()), "old content");
}

TEST_P(InterruptionTest, PublishKilledWhileCopyingLeavesNoTemporaryFile)
{
	const CVornFixtures::Bytes document = CVornFixtures::document(0, CVornFixtures::settings("Kill"), {});
	const std::string documentPath = Folder.write("doc.vorn", std::vector<unsigned char>(document.begin(), document.end()));
	const std::string output = Folder.file("program");
	// A player program as large as the copy needs to take long enough to be interrupted.
	CVornFixtures::Bytes player = CVornFixtures::playerProgram(size_t(200) << 20);
	CTemporaryDirectory playerFolder;
	const std::string largePlayer = playerFolder.write("large-player", std::vector<unsigned char>(player.begin(), player.end()));
	player.clear();
	int interrupted = 0;
	// Up to ten runs, stopping after two are interrupted. A run may finish before its temporary
	// appears, so after every run no temporary may remain, and the output is removed before the
	// next run.
	for (int attempt = 0; attempt < 10 && interrupted < 2; ++attempt)
	{
		CChildProcess publish({std::string(TANDRIL_BINARY_DIR) + "/bin/tandril", "publish", "--player", largePlayer,
			documentPath, "-o", output});
		ASSERT_TRUE(publish.isStarted());
		if (waitForTemporary(Folder.path(), 5000))
		{
			publish.signal(GetParam().Number);
			++interrupted;
		}
		publish.wait(30000);
		EXPECT_FALSE(hasTemporary(Folder.path())) << "attempt " << attempt;
		std::filesystem::remove(output);
	}
	// At least one run has to have been caught mid-copy.
	EXPECT_GT(interrupted, 0);
}

TEST_P(InterruptionTest, SoundRecordingKilledKeepsTheOldRecording)
{
	const CVornFixtures::Bytes tone = CVornFixtures::wav(22050, 22050);
	const std::string sound = Folder.write("tone.wav", std::vector<unsigned char>(tone.begin(), tone.end()));
	const std::string recording = Folder.write("take.wav", std::string("old recording"));
	CChildProcess record({std::string(TANDRIL_BINARY_DIR) + "/bin/tandril", "sound", sound, "--loop", "--seconds", "30",
		"--record", recording});
	ASSERT_TRUE(record.isStarted());
	// The signal comes 300 ms after the temporary appears, while the looped recording is still
	// being written. wait must then report 128 plus the signal number, the shell convention for a
	// process ended by a signal.
	ASSERT_TRUE(waitForTemporary(Folder.path(), 20000));
	std::this_thread::sleep_for(std::chrono::milliseconds(300));
	record.signal(GetParam().Number);
	EXPECT_EQ(record.wait(20000), 128 + GetParam().Number);
	EXPECT_EQ(entries(Folder.path()), (std::vector<std::string>{"take.wav", "tone.wav"}));
	const std::vector<unsigned char> kept = CTemporaryDirectory::read(recording);
	EXPECT_EQ(std::string(kept.begin(), kept.end()), "old recording");
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptionTest, ::testing::ValuesIn(Signals),
	[](const ::testing::TestParamInfo<SSignal>& info) { return std::string(info.param.Name); });

// A run that fails, here on a missing sound file, exits with 1 and leaves the old recording and no
// other file. A good run then replaces it with a WAV file that is larger than the 44-byte
// canonical header and starts with RIFF.
TEST(SoundRecordingTest, FailedRunKeepsTheOldRecording)
{
	CTemporaryDirectory folder;
	const CVornFixtures::Bytes tone = CVornFixtures::wav(22050, 2205);
	const std::string sound = folder.write("tone.wav", std::vector<unsigned char>(tone.begin(), tone.end()));
	const std::string recording = folder.write("take.wav", std::string("old recording"));
	CChildProcess record({std::string(TANDRIL_BINARY_DIR) + "/bin/tandril", "sound", sound, folder.file("absent.ogg"),
		"--record", recording});
	EXPECT_EQ(record.wait(30000), 1);
	EXPECT_EQ(entries(folder.path()), (std::vector<std::string>{"take.wav", "tone.wav"}));
	const std::vector<unsigned char> kept = CTemporaryDirectory::read(recording);
	EXPECT_EQ(std::string(kept.begin(), kept.end()), "old recording");

	CChildProcess good({std::string(TANDRIL_BINARY_DIR) + "/bin/tandril", "sound", sound, "--record", recording});
	EXPECT_EQ(good.wait(30000), 0);
	const std::vector<unsigned char> fresh = CTemporaryDirectory::read(recording);
	ASSERT_GT(fresh.size(), 44u);
	EXPECT_EQ(std::string(fresh.begin(), fresh.begin() + 4), "RIFF");
	EXPECT_EQ(entries(folder.path()), (std::vector<std::string>{"take.wav", "tone.wav"}));
}

} // namespace
