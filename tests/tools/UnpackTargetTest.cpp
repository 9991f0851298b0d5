// `tandril unpack --force` replaces only an earlier unpack's output: never
// the current folder, a folder above it, the folder holding the input or a
// folder holding anything else; a failed or interrupted unpack leaves the
// old output whole and no staging folder behind.
#include "document/CVornDocument.h"
#include "support/CChildProcess.h"
#include "support/CTemporaryDirectory.h"
#include "support/CVornFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <thread>

using namespace tandril;
using namespace tandril::test;
using F = CVornFixtures;

namespace
{

namespace fs = std::filesystem;

// The built tool, run through sh by unpackIn and directly by the interrupt test.
const std::string Tandril = std::string(TANDRIL_BINARY_DIR) + "/bin/tandril";

//! Every file below folder with its content, and every folder (as "NAME/").
std::map<std::string, std::string> listing(const std::string& folder)
{
	// Keys are paths relative to folder with '/' separators, and a folder appears as "NAME/" with
	// empty content. Comparing two listings therefore catches any added, removed or changed file,
	// and any added or removed folder, empty ones included.
	std::map<std::string, std::string> files;
	for (const auto& entry : fs::recursive_directory_iterator(folder))
	{
		const std::string name = entry.path().lexically_relative(folder).generic_string();
		if (entry.is_directory())
			files[name + "/"] = "";
		else
		{
			const std::vector<unsigned char> bytes = CTemporaryDirectory::read(entry.path().string());
			files[name] = std::string(bytes.begin(), bytes.end());
		}
	}
	return files;
}

// Wraps text in single quotes for sh; each ' inside becomes '\'' (close, escaped quote, reopen),
// so it's becomes 'it'\''s'.
std::string quoted(const std::string& text)
{
	std::string out = "'";
	for (char c : text)
		out += c == '\'' ? std::string("'\\''") : std::string(1, c);
	return out + "'";
}

// A document with the given title, no scenes and the given embedded files.
std::vector<unsigned char> documentTitled(const std::string& title, const std::vector<F::Bytes>& files = {})
{
	const F::Bytes bytes = F::document(0, F::settings(title), {}, "", files);
	return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

class UnpackTargetTest : public ::testing::Test
{
protected:
	//! Runs tandril unpack ARGUMENTS in the folder; the exit code, its error output in Err.
	int unpackIn(const std::string& folder, const std::vector<std::string>& arguments)
	{
		// exec replaces the shell with tandril, so the status waited for is tandril's own exit
		// code.
		std::string command = "cd " + quoted(folder) + " && exec " + quoted(Tandril) + " unpack";
		for (const std::string& argument : arguments)
			command += " " + quoted(argument);
		// Error output goes to Log, a separate temporary folder, so err.txt never shows up in
		// listings of Folder.
		CChildProcess process({"/bin/sh", "-c", command + " 2>" + quoted(Log.file("err.txt"))});
		const int status = process.wait(60000);
		const std::vector<unsigned char> err = CTemporaryDirectory::read(Log.file("err.txt"));
		Err.assign(err.begin(), err.end());
		return status;
	}

	CTemporaryDirectory Folder;
	CTemporaryDirectory Log;
	std::string Err;
};

// Each refusal must exit 1 with the exact message and leave every file and folder under Folder as
// it was.
TEST_F(UnpackTargetTest, NeverWritesTheCurrentFolderAnAncestorOrTheInputsFolder)
{
	Folder.write("show.vorn", documentTitled("Show"));
	Folder.write("notes.txt", std::string("mine"));
	fs::create_directories(Folder.file("sub/deeper"));
	Folder.write("sub/deeper/show.vorn", documentTitled("Deep"));
	const auto before = listing(Folder.path());
	// Where is the working folder relative to Folder, empty for Folder itself, and the input is
	// resolved from it. "sub/.." and, from sub/deeper, "../.." both resolve to Folder, and "/"
	// holds it.
	const struct
	{
		const char* Where;
		std::vector<std::string> Arguments;
		const char* Error;
	} cases[] = {
		{"", {"show.vorn", ".", "--force"},
			"tandril unpack: will not write .: it is the current folder or holds it; name a new folder\n"},
		{"", {"show.vorn", "sub/..", "--force"},
			"tandril unpack: will not write sub/..: it is the current folder or holds it; name a new folder\n"},
		{"sub/deeper", {"show.vorn", "../..", "--force"},
			"tandril unpack: will not write ../..: it is the current folder or holds it; name a new folder\n"},
		{"sub/deeper", {"show.vorn", "/", "--force"},
			"tandril unpack: will not write /: it is the current folder or holds it; name a new folder\n"},
		{"", {"sub/deeper/show.vorn", "sub", "--force"},
			"tandril unpack: will not write sub: it holds the input sub/deeper/show.vorn; name another folder\n"},
		{"", {"sub/deeper/show.vorn", "sub/deeper/", "--force"},
			"tandril unpack: will not write sub/deeper/: it holds the input sub/deeper/show.vorn; name another folder\n"},
		{"", {"show.vorn", "notes.txt", "--force"}, "tandril unpack: notes.txt exists and is not a folder\n"},
	};
	for (const auto& c : cases)
	{
		// The second argument is the target, which labels a failure.
		EXPECT_EQ(unpackIn(Folder.file(c.Where), c.Arguments), 1) << c.Arguments[1];
		EXPECT_EQ(Err, c.Error);
		EXPECT_EQ(listing(Folder.path()), before) << c.Arguments[1];
	}
}

TEST_F(UnpackTargetTest, ForceReplacesOnlyAnEarlierOutputAndNothingElse)
{
	// The texture in first.vorn unpacks as textures/wall.tga; second.vorn has none, so its absence
	// later shows that out was replaced, not merged.
	Folder.write("first.vorn",
		documentTitled("First", {F::embedded(CVornDocument::TextureKind, "wall.tga", F::tga(2, 2, 0x102030))}));
	Folder.write("second.vorn", documentTitled("Second"));
	// Named with a separator at its end, a new folder is still the output itself.
	ASSERT_EQ(unpackIn(Folder.path(), {"first.vorn", "out/"}), 0) << Err;
	const auto first = listing(Folder.file("out"));
	ASSERT_EQ(first.count("textures/wall.tga"), 1u);

	// Anything the description does not name makes the folder someone's.
	const struct
	{
		const char* Name;
		std::function<void()> Change;
		std::function<void()> Undo;
		const char* Error;
	} foreign[] = {
		{"a file it does not name", [&] { Folder.write("out/notes.txt", std::string("mine")); },
			[&] { fs::remove(Folder.file("out/notes.txt")); },
			"tandril unpack: --force replaces only what unpack wrote, and out holds \"notes.txt\", which its "
			"document.json does not name\n"},
		{"a link", [&] { fs::create_symlink("/etc", Folder.file("out/textures/link")); },
			[&] { fs::remove(Folder.file("out/textures/link")); },
			"tandril unpack: --force replaces only what unpack wrote, and out holds \"textures/link\", which is not a "
			"regular file\n"},
		{"no description", [&] { fs::rename(Folder.file("out/document.json"), Folder.file("document.json")); },
			[&] { fs::rename(Folder.file("document.json"), Folder.file("out/document.json")); },
			"tandril unpack: --force replaces only what unpack wrote, and out has no document.json\n"},
	};
	// Each change must make --force refuse with exit 1 and the named reason, writing nothing; Undo
	// then restores out for the next change.
	for (const auto& f : foreign)
	{
		f.Change();
		// Taken after Change, so the check is that the refused run wrote nothing.
		const auto changed = listing(Folder.path());
		EXPECT_EQ(unpackIn(Folder.path(), {"second.vorn", "out", "--force"}), 1) << f.Name;
		EXPECT_EQ(Err, f.Error);
		EXPECT_EQ(listing(Folder.path()), changed) << f.Name;
		f.Undo();
	}
	// The undos left out exactly as the first unpack wrote it.
	EXPECT_EQ(listing(Folder.file("out")), first);

	// Without --force even an earlier output stays.
	EXPECT_EQ(unpackIn(Folder.path(), {"second.vorn", "out"}), 1);
	EXPECT_EQ(Err, "tandril unpack: out exists and is not empty (--force replaces it)\n");

	// out now holds only what unpack wrote, so --force replaces it.
	ASSERT_EQ(unpackIn(Folder.path(), {"second.vorn", "out", "--force"}), 0) << Err;
	const auto second = listing(Folder.file("out"));
	EXPECT_EQ(second.count("textures/wall.tga"), 0u);
	EXPECT_NE(second.at("document.json").find("Second"), std::string::npos);
	// Nothing is left beside the output.
	std::vector<std::string> names;
	// Checks that no staging folder or other leftover stands beside the output.
	for (const auto& entry : fs::directory_iterator(Folder.path()))
		names.push_back(entry.path().filename().string());
	std::sort(names.begin(), names.end());
	EXPECT_EQ(names, (std::vector<std::string>{"first.vorn", "out", "second.vorn"}));
}

TEST_F(UnpackTargetTest, AFailedReplacementLeavesTheOldOutputWhole)
{
	Folder.write("good.vorn", documentTitled("Good"));
	ASSERT_EQ(unpackIn(Folder.path(), {"good.vorn", "out"}), 0) << Err;
	const auto old = listing(Folder.file("out"));

	// A document that goes wrong after its first node, when the new output is under way.
	const F::Bytes nodes = F::join({F::node("fdyt", 1, "first", {}, {}, {1, 1, 1}, true, 0, {}),
		F::node("fdyt", 2, "second", {}, {}, {1, 1, 1}, true, 0, {})});
	F::Bytes damaged = F::document(0, F::settings("x"), {F::scene3D("s", 0, {}, {0, 0, 1}, F::root(nodes))});
	const size_t second = std::string(damaged.begin(), damaged.end()).find("second");
	ASSERT_NE(second, std::string::npos);
	for (size_t i = second - 4; i < second; ++i)
		damaged[i] = 0x7f;
	Folder.write("damaged.vorn", std::vector<unsigned char>(damaged.begin(), damaged.end()));
	EXPECT_EQ(unpackIn(Folder.path(), {"damaged.vorn", "out", "--force"}), 1);
	EXPECT_EQ(listing(Folder.file("out")), old);
	// Only good.vorn, damaged.vorn and out remain: the failed run left no staging folder.
	EXPECT_EQ(std::distance(fs::directory_iterator(Folder.path()), fs::directory_iterator()), 3);
}

struct SSignal
{
	const char* Name;
	int Number;
};

class InterruptedUnpackTest : public ::testing::TestWithParam<SSignal>
{
};

// Runs unpack up to ten times, signalling each run once its staging folder appears, until two runs
// have been interrupted.
TEST_P(InterruptedUnpackTest, LeavesNoStagingFolder)
{
	CTemporaryDirectory folder;
	CTemporaryDirectory output;
	// A large file, so that writing takes long enough to be interrupted.
	const std::string document = folder.write("large.vorn",
		documentTitled("Large", {F::embedded(CVornDocument::SoundKind, "noise.wav", F::Bytes(size_t(96) << 20, 'x'))}));
	// out lives in its own folder, so only out and the staging folder can appear there; the
	// embedded sound is 96 << 20 = 100,663,296 bytes.
	const std::string target = output.file("out");
	int interrupted = 0;
	// An attempt whose staging folder is never seen sends no signal and does not count as
	// interrupted.
	for (int attempt = 0; attempt < 10 && interrupted < 2; ++attempt)
	{
		CChildProcess unpack({Tandril, "unpack", document, target}, {}, folder.file("log.txt"));
		ASSERT_TRUE(unpack.isStarted());
		const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
		bool staged = false;
		while (!staged && std::chrono::steady_clock::now() < end)
		{
			// The staging folder is recognised by its ".out.unpack-" prefix; the folder is polled
			// every 200 microseconds for up to 20 seconds.
			for (const auto& entry : fs::directory_iterator(output.path()))
				staged = staged || entry.path().filename().string().rfind(".out.unpack-", 0) == 0;
			if (!staged)
				std::this_thread::sleep_for(std::chrono::microseconds(200));
		}
		if (staged)
		{
			unpack.signal(GetParam().Number);
			++interrupted;
		}
		const int status = unpack.wait(60000);
		// The signal may land after unpack has finished its work, so exit 0 is allowed as well as
		// 128 plus the signal number.
		EXPECT_TRUE(status == 0 || status == 128 + GetParam().Number) << status;
		// Either the output folder is empty, or the run succeeded and out exists.
		EXPECT_TRUE(fs::is_empty(output.path()) || (status == 0 && fs::exists(target))) << "attempt " << attempt;
		// Whatever remains must be out alone, never the staging folder.
		for (const auto& entry : fs::directory_iterator(output.path()))
			EXPECT_EQ(entry.path().filename().string(), "out") << "attempt " << attempt;
		// Clears out so that the next attempt unpacks into a new folder without --force.
		fs::remove_all(target);
	}
	EXPECT_GT(interrupted, 0);
}

// Names each instance after its signal.
INSTANTIATE_TEST_SUITE_P(Signals, InterruptedUnpackTest,
	::testing::Values(SSignal{"SIGTERM", SIGTERM}, SSignal{"SIGINT", SIGINT}, SSignal{"SIGHUP", SIGHUP}),
	[](const ::testing::TestParamInfo<SSignal>& info) { return std::string(info.param.Name); });

} // namespace
