/*
 * Checks SCommandLine::parse against a table. Each case lists the arguments after the program name
 * and the debug, windowed and script path values expected from them. One further test checks that
 * argument zero is never read as an option.
 */
#include "player/SCommandLine.h"

#include <gtest/gtest.h>

#include <vector>

using tandril::SCommandLine;

namespace
{

struct SCommandLineCase
{
	std::vector<const char*> Arguments;
	bool DebugMode;
	bool Windowed;
	const char* ScriptPath;
};

class CommandLineTest : public ::testing::TestWithParam<SCommandLineCase>
{
};

TEST_P(CommandLineTest, ParsesArguments)
{
	const SCommandLineCase& c = GetParam();
	// The program name goes first because parse skips argv[0].
	std::vector<const char*> argv = {"player"};
	argv.insert(argv.end(), c.Arguments.begin(), c.Arguments.end());
	const SCommandLine result = SCommandLine::parse(int(argv.size()), argv.data());
	EXPECT_EQ(result.DebugMode, c.DebugMode);
	EXPECT_EQ(result.Windowed, c.Windowed);
	// With no script the path is empty, so it is compared with "".
	EXPECT_STREQ(result.ScriptPath.c_str(), c.ScriptPath);
}

INSTANTIATE_TEST_SUITE_P(Table, CommandLineTest,
	::testing::Values(
		SCommandLineCase{{}, false, false, ""},
		SCommandLineCase{{"-debug", "-windowed"}, true, true, ""},
		// Tests are case-sensitive and exact.
		SCommandLineCase{{"-Debug", "-windowed2", "--debug"}, false, false, ""},
		SCommandLineCase{{"-script:a.nut"}, false, false, "a.nut"},
		// A later script replaces an earlier one; an empty path means none.
		SCommandLineCase{{"-script:a.nut", "-script:b.nut"}, false, false, "b.nut"},
		SCommandLineCase{{"-script:a.nut", "-script:"}, false, false, ""},
		// The prefix only counts at the start and spelled exactly.
		SCommandLineCase{{"x-script:a.nut", "-SCRIPT:b.nut", "-script"}, false, false, ""},
		SCommandLineCase{{"-script:dir/with:colon.nut", "-debug"}, true, false, "dir/with:colon.nut"}));

TEST(CommandLineTest, ArgumentZeroIsSkipped)
{
	const char* argv[] = {"-debug"};
	// With argc 1 only argv[0] exists, so "-debug" there is never read as an option.
	EXPECT_FALSE(SCommandLine::parse(1, argv).DebugMode);
}

} // namespace
