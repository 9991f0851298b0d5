// System library through scripts.
#include "CScriptHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

namespace
{

// Script cases for the system library, compared by printed output in the same way as the string
// cases.
class SystemLib : public ::testing::TestWithParam<SScriptCase>
{
};

TEST_P(SystemLib, printsTheExpectedValue)
{
	// Each case sets one variable, overwriting any existing value, and removes the other, so
	// getenv sees a known value and a known absence whatever the host environment holds.
	setenv("SQSTD_TEST_VARIABLE", "hello world", 1);
	unsetenv("SQSTD_TEST_MISSING");
	CScriptHarness h;
	ASSERT_TRUE(h.run(GetParam().Code)) << h.LastError;
	EXPECT_EQ(h.Output, GetParam().Expected);
}

// The date cases show that months and days of the year count from 0: the epoch prints month 0,
// weekday 4 and yday 0. Adding 3661 seconds gives the time 1:1:1.
INSTANTIATE_TEST_SUITE_P(Functions, SystemLib, ::testing::Values(
	SScriptCase{"print(getenv(\"SQSTD_TEST_VARIABLE\"))", "hello world"},
	SScriptCase{"print(getenv(\"SQSTD_TEST_MISSING\") == null)", "true"},
	SScriptCase{"print((system(\"exit 0\") == 0) + \" \" + (system(\"exit 3\") != 0))", "true true"},
	SScriptCase{"local c = clock(); print(typeof c + \" \" + (c >= 0))", "float true"},
	SScriptCase{"print(typeof time())", "integer"},
	SScriptCase{"local d = date(0, 'u'); print(d.year + \"-\" + d.month + \"-\" + d.day + \" \" + d.hour + \":\" + d.min + \":\" + d.sec"
		" + \" \" + d.wday + \" \" + d.yday)", "1970-0-1 0:0:0 4 0"},
	SScriptCase{"local d = date(951782400 + 3661, 'u'); print(d.year + \"-\" + d.month + \"-\" + d.day + \" \" + d.hour + \":\" + d.min"
		" + \":\" + d.sec + \" \" + d.wday + \" \" + d.yday)", "2000-1-29 1:1:1 2 59"},
	SScriptCase{"local d = date(); print(d.year >= 2024 && d.month >= 0 && d.month <= 11)", "true"},
	SScriptCase{"local t = time(); local d = date(t); print(typeof d.hour + \" \" + typeof d.wday)", "integer integer"}));

// The script's time() is bracketed by two host reads, so the printed value must lie between them
// even if a second ticks over during the run.
TEST(SystemLibTime, agreesWithTheHostClock)
{
	CScriptHarness h;
	const long before = static_cast<long>(::time(nullptr));
	ASSERT_TRUE(h.run("print(time())")) << h.LastError;
	const long after = static_cast<long>(::time(nullptr));
	const long value = std::stol(h.Output);
	EXPECT_GE(value, before);
	EXPECT_LE(value, after);
}

// After the first remove, b no longer exists and a has already been moved. A second remove and a
// second rename must therefore fail, with exactly these messages.
TEST(SystemLibFiles, renameAndRemoveActOnTheFileSystem)
{
	CTempDir dir;
	const std::string a = dir.path("a.txt");
	const std::string b = dir.path("b.txt");
	writeFileBytes(a, "x");
	CScriptHarness h;
	ASSERT_TRUE(h.run("rename(\"" + a + "\", \"" + b + "\")")) << h.LastError;
	EXPECT_FALSE(std::filesystem::exists(a));
	EXPECT_TRUE(std::filesystem::exists(b));
	ASSERT_TRUE(h.run("remove(\"" + b + "\")")) << h.LastError;
	EXPECT_FALSE(std::filesystem::exists(b));

	EXPECT_FALSE(h.run("remove(\"" + b + "\")"));
	EXPECT_EQ(h.LastError, "remove() failed");
	EXPECT_FALSE(h.run("rename(\"" + a + "\", \"" + b + "\")"));
	EXPECT_EQ(h.LastError, "rename() failed");
}

TEST(SystemLibErrors, dateRejectsAnUnknownFormat)
{
	CScriptHarness h;
	EXPECT_FALSE(h.run("date(0, 'x')"));
	EXPECT_NE(h.LastError.find("invalid date format"), std::string::npos);
	// Only the failure is checked for a non-string getenv argument, not its message.
	EXPECT_FALSE(h.run("getenv(1)"));
}

} // namespace
