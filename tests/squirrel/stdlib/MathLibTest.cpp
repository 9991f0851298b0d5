// Math library through scripts: every function and both constants.
#include "CScriptHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

class MathLib : public ::testing::TestWithParam<SScriptCase>
{
};

// Each case gets a fresh VM, so seeding with srand in one case cannot affect another.
TEST_P(MathLib, printsTheExpectedValue)
{
	CScriptHarness h;
	ASSERT_TRUE(h.run(GetParam().Code)) << h.LastError;
	// The expected strings carry no newline, because print adds none to Output.
	EXPECT_EQ(h.Output, GetParam().Expected);
}

// Floating results go through format with a fixed precision, so they compare as text without
// depending on the last digits. The typeof cases check that abs keeps integers while floor and
// sqrt return floats even for integer input. The rand cases check that reseeding repeats the
// sequence and that values stay within 0 to RAND_MAX.
INSTANTIATE_TEST_SUITE_P(Functions, MathLib, ::testing::Values(
	SScriptCase{"print(format(\"%.4f\", sqrt(2.0)))", "1.4142"},
	SScriptCase{"print(format(\"%.1f\", sqrt(16)))", "4.0"},
	SScriptCase{"print(format(\"%.2f\", fabs(-2.5)))", "2.50"},
	SScriptCase{"print(format(\"%.4f\", sin(PI / 2)))", "1.0000"},
	SScriptCase{"print(format(\"%.4f\", cos(0)))", "1.0000"},
	SScriptCase{"print(format(\"%.4f\", tan(PI / 4)))", "1.0000"},
	SScriptCase{"print(format(\"%.4f\", asin(1)))", "1.5708"},
	SScriptCase{"print(format(\"%.4f\", acos(1)))", "0.0000"},
	SScriptCase{"print(format(\"%.4f\", atan(1)))", "0.7854"},
	SScriptCase{"print(format(\"%.4f\", atan2(1, -1)))", "2.3562"},
	SScriptCase{"print(format(\"%.1f\", pow(2, 10)))", "1024.0"},
	SScriptCase{"print(format(\"%.4f\", exp(1)))", "2.7183"},
	SScriptCase{"print(format(\"%.4f\", log(exp(2.0))))", "2.0000"},
	SScriptCase{"print(format(\"%.4f\", log10(1000)))", "3.0000"},
	SScriptCase{"print(format(\"%.1f %.1f\", floor(-1.5), floor(2.7)))", "-2.0 2.0"},
	SScriptCase{"print(format(\"%.1f %.1f\", ceil(1.2), ceil(-1.2)))", "2.0 -1.0"},
	SScriptCase{"print(abs(-7) + \" \" + abs(7) + \" \" + typeof abs(-7))", "7 7 integer"},
	SScriptCase{"print(typeof floor(1.5) + \" \" + typeof sqrt(4))", "float float"},
	SScriptCase{"print(format(\"%.5f\", PI))", "3.14159"},
	SScriptCase{"srand(5); local a = rand(); srand(5); print(a == rand())", "true"},
	SScriptCase{"local ok = true; for (local i = 0; i < 100; i++) { local r = rand(); ok = ok && r >= 0 && r <= RAND_MAX; } print(ok)",
		"true"}));

TEST(MathLibConstants, randMaxIsTheCLibraryBound)
{
	CScriptHarness h;
	ASSERT_TRUE(h.run("print(RAND_MAX)")) << h.LastError;
	// Compared with the host's own RAND_MAX, so the test holds on any C library. The range case
	// above uses the same bound.
	EXPECT_EQ(h.Output, std::to_string(RAND_MAX));
}

class MathLibErrors : public ::testing::TestWithParam<SScriptErrorCase>
{
};

TEST_P(MathLibErrors, raiseAScriptError)
{
	CScriptHarness h;
	EXPECT_FALSE(h.run(GetParam().Code));
	// Only a keyword of the message is checked, so the wording around it may change without
	// breaking these cases.
	EXPECT_NE(h.LastError.find(GetParam().Error), std::string::npos) << h.LastError;
}

INSTANTIATE_TEST_SUITE_P(BadArguments, MathLibErrors, ::testing::Values(
	SScriptErrorCase{"sqrt(\"x\")", "parameter"},
	SScriptErrorCase{"pow(2)", "parameters"},
	SScriptErrorCase{"abs([])", "parameter"}));

} // namespace
