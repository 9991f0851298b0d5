// Commands that read a file the user names refuse a folder, a device or a
// FIFO at once, with the message every command gives, instead of aborting,
// reading without end or waiting for a writer that never comes.
#include "common/CCommandGuard.h"
#include "support/CChildProcess.h"
#include "support/CTemporaryDirectory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <ios>
#include <new>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

using namespace tandril::test;
using namespace tandril::tools;

namespace
{

// Each of the three commands is run against each of the three paths, nine runs in all, and every
// run must end with status 1 and exactly the one-line refusal.
TEST(NonRegularInputTest, DumpInspectAndSoundRefuseWhatIsNoFile)
{
	CTemporaryDirectory folder;
	CTemporaryDirectory logs;
	// A FIFO with no writer would block a command that opened it for reading, so this path checks
	// that the refusal comes before any read.
	ASSERT_EQ(mkfifo(folder.file("pipe").c_str(), 0600), 0);
	// A directory, the FIFO and a character device that never reaches end of file: three ways a
	// path can exist without being a regular file.
	const std::string kinds[] = {folder.path(), folder.file("pipe"), "/dev/zero"};
	// The role in the message depends on the command: dump and inspect share one wording and sound
	// has its own.
	const struct
	{
		const char* Command;
		const char* Role;
	} commands[] = {{"dump", "document or presentation program"}, {"inspect", "document or presentation program"},
		{"sound", "sound"}};
	for (const auto& command : commands)
		for (const std::string& path : kinds)
		{
			// All nine runs share one log path, so the exact comparison below holds only if each
			// run's log holds nothing but that run's output.
			const std::string log = logs.file("log.txt");
			CChildProcess process({std::string(TANDRIL_BINARY_DIR) + "/bin/tandril", command.Command, path}, {}, log);
			// The 30-second limit keeps a command that blocks on the FIFO or reads /dev/zero
			// without end from stalling the test.
			EXPECT_EQ(process.wait(30000), 1) << command.Command << " " << path;
			const std::vector<unsigned char> output = CTemporaryDirectory::read(log);
			// For example, sound on /dev/zero must print exactly: tandril sound: "/dev/zero" is
			// not a regular file (a sound must be a file), followed by one newline.
			EXPECT_EQ(std::string(output.begin(), output.end()),
				std::string("tandril ") + command.Command + ": \"" + path + "\" is not a regular file (a " + command.Role
					+ " must be a file)\n");
		}
}

// One case for each kind of failure the guard tells apart, plus a command that returns normally
// and whose status must pass through unchanged.
TEST(CommandGuardTest, AnExceptionEndsTheCommandWithAMessage)
{
	const struct
	{
		const char* Name;
		std::function<int()> Command;
		const char* Message;
	} cases[] = {
		{"stream", []() -> int { throw std::ios_base::failure("basic_filebuf::underflow error reading the file"); },
			"tandril dump: stopped by an unexpected error: basic_filebuf::underflow error reading the file: "},
		{"json",
			[]() -> int {
				// The byte 0xE9 on its own is not valid UTF-8, so dump() throws nlohmann's
				// type_error 316; this checks a library exception thrown by a real call, not one
				// built by hand.
				nlohmann::json text = std::string("caf\xe9");
				return int(text.dump().size());
			},
			"tandril dump: stopped by an unexpected error: [json.exception.type_error.316] "},
		{"memory", []() -> int { throw std::bad_alloc(); }, "tandril dump: out of memory; stopped\n"},
		{"other", []() -> int { throw 7; }, "tandril dump: stopped by an unexpected error\n"},
		{"none", []() { return 3; }, ""},
	};
	for (const auto& c : cases)
	{
		std::ostringstream err;
		const int status = CCommandGuard::run("tandril dump", c.Command, err);
		// Only the "none" case keeps its own status of 3; every exception, whatever its type,
		// becomes status 1.
		EXPECT_EQ(status, std::string(c.Name) == "none" ? 3 : 1) << c.Name;
		// Only a prefix is compared, because the stream and JSON messages carry library text after
		// the ": ". For "none" the expected prefix is empty and always matches, so the next check
		// covers that case.
		EXPECT_EQ(err.str().substr(0, std::string(c.Message).size()), c.Message) << c.Name;
		// Each failing case must write something, and the normal return must write nothing at all.
		EXPECT_EQ(err.str().empty(), std::string(c.Name) == "none") << c.Name;
	}
}

} // namespace
