// The format engine on its own: printf conversions over typed arguments.
#include "CFormatter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using sqstd::CFormatter;
using sqstd::SFormatArgument;

namespace
{

SFormatArgument integer(int v)
{
	SFormatArgument a;
	a.Kind = sqstd::EFAK_INTEGER;
	a.Integer = v;
	return a;
}

SFormatArgument real(float v)
{
	SFormatArgument a;
	a.Kind = sqstd::EFAK_FLOAT;
	a.Float = v;
	return a;
}

SFormatArgument text(const char* s)
{
	SFormatArgument a;
	a.Kind = sqstd::EFAK_STRING;
	a.Text = s;
	// The length is measured up to the first zero byte, so these helpers cannot carry embedded
	// zeros. The zero-byte test below builds its argument by hand.
	a.Length = static_cast<int>(std::string(s).size());
	return a;
}

SFormatArgument other()
{
	// Used where the formatter must receive an argument that is not a float. The error table
	// expects "float expected" for it.
	return SFormatArgument();
}

struct SFormatCase
{
	const char* Format;
	std::vector<SFormatArgument> Args;
	const char* Expected;
};

class FormatConversions : public ::testing::TestWithParam<SFormatCase>
{
};

TEST_P(FormatConversions, produceThePrintfText)
{
	const SFormatCase& c = GetParam();
	CFormatter f;
	const std::string fmt = c.Format;
	// The format is passed with an explicit length, not as a C string. If formatting fails, the
	// formatter's message is shown in the test output.
	ASSERT_TRUE(f.format(fmt.data(), fmt.size(), c.Args.data(), static_cast<int>(c.Args.size()))) << f.getError();
	EXPECT_EQ(f.getResult(), c.Expected);
}

// The results trace through as follows. %u of -1 prints the 32-bit unsigned wrap, 4294967295. %d
// of 3.9f truncates to 3, and %d of 1e30f saturates at 2147483647. %.1f of integer 2 converts it
// to 2.0. The last case shows that surplus arguments are ignored rather than treated as an error.
INSTANTIATE_TEST_SUITE_P(Conversions, FormatConversions, ::testing::Values(
	SFormatCase{"%s %d 0x%02X\n", {text("this is a test :"), integer(123), integer(10)}, "this is a test : 123 0x0A\n"},
	SFormatCase{"match number[%02d] %s", {integer(3), text("x")}, "match number[03] x"},
	SFormatCase{"plain text", {}, "plain text"},
	SFormatCase{"100%%", {}, "100%"},
	SFormatCase{"%i|%5d|%-5d|%+d|% d", {integer(7), integer(42), integer(42), integer(3), integer(4)}, "7|   42|42   |+3| 4"},
	SFormatCase{"%o %x %X %#x", {integer(8), integer(255), integer(255), integer(16)}, "10 ff FF 0x10"},
	SFormatCase{"%u", {integer(-1)}, "4294967295"},
	SFormatCase{"%c%c", {integer('o'), integer('k')}, "ok"},
	SFormatCase{"%f", {real(1.5f)}, "1.500000"},
	SFormatCase{"%.2f|%8.3f|%-8.1f|", {real(3.14159f), real(2.5f), real(-1.25f)}, "3.14|   2.500|-1.2    |"},
	SFormatCase{"%e %E", {real(1234.5f), real(0.5f)}, "1.234500e+03 5.000000E-01"},
	SFormatCase{"%g %G", {real(0.0001f), real(1e20f)}, "0.0001 1E+20"},
	SFormatCase{"%d", {real(3.9f)}, "3"},
	SFormatCase{"%d", {real(1e30f)}, "2147483647"},
	SFormatCase{"%.1f", {integer(2)}, "2.0"},
	SFormatCase{"[%5s][%-5s][%.2s]", {text("ab"), text("ab"), text("abcd")}, "[   ab][ab   ][ab]"},
	SFormatCase{"%s", {text("")}, ""},
	SFormatCase{"%d", {integer(1), integer(2)}, "1"}));

TEST(Formatter, keepsZeroBytesOfFormatAndStrings)
{
	CFormatter f;
	// The second byte of the format is zero, so a C-string length would stop after "a" and drop
	// the conversion.
	const std::string fmt("a\0%s", 4);
	SFormatArgument arg;
	arg.Kind = sqstd::EFAK_STRING;
	const char payload[] = {'x', '\0', 'y'};
	arg.Text = payload;
	arg.Length = 3;
	ASSERT_TRUE(f.format(fmt.data(), fmt.size(), &arg, 1));
	// The expected output is 5 bytes: "a", the format's zero byte, then all 3 payload bytes
	// including the payload's own inner zero.
	EXPECT_EQ(f.getResult(), std::string("a\0x\0y", 5));
}

struct SFormatErrorCase
{
	const char* Format;
	std::vector<SFormatArgument> Args;
	const char* Error;
};

class FormatErrors : public ::testing::TestWithParam<SFormatErrorCase>
{
};

TEST_P(FormatErrors, failWithAClearMessage)
{
	const SFormatErrorCase& c = GetParam();
	CFormatter f;
	const std::string fmt = c.Format;
	EXPECT_FALSE(f.format(fmt.data(), fmt.size(), c.Args.data(), static_cast<int>(c.Args.size())));
	EXPECT_EQ(f.getError(), c.Error);
	// A failed call must leave no partial output behind, even when an earlier conversion already
	// succeeded, as in "%d %d" with one argument.
	EXPECT_TRUE(f.getResult().empty());
}

// A trailing "%" is incomplete, and so are flags, a width and a dot with no conversion letter
// after them. A width or precision of 100 is refused, while the small values used above pass.
INSTANTIATE_TEST_SUITE_P(BadInput, FormatErrors, ::testing::Values(
	SFormatErrorCase{"%d %d", {integer(1)}, "wrong number of parameters"},
	SFormatErrorCase{"%s", {}, "wrong number of parameters"},
	SFormatErrorCase{"%q", {integer(1)}, "invalid format"},
	SFormatErrorCase{"%ld", {integer(1)}, "invalid format"},
	SFormatErrorCase{"%n", {integer(1)}, "invalid format"},
	SFormatErrorCase{"%*d", {integer(1), integer(2)}, "'*' is not supported in format"},
	SFormatErrorCase{"abc%", {}, "incomplete format specifier"},
	SFormatErrorCase{"%-08.", {}, "incomplete format specifier"},
	SFormatErrorCase{"%100d", {integer(1)}, "width format too long"},
	SFormatErrorCase{"%.100f", {real(1.f)}, "precision format too long"},
	SFormatErrorCase{"%d", {text("1")}, "integer expected for the specified format"},
	SFormatErrorCase{"%f", {other()}, "float expected for the specified format"},
	SFormatErrorCase{"%s", {integer(5)}, "string expected for the specified format"}));

} // namespace
