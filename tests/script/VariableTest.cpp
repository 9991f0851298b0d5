/*
 * Tests how CVornVariable converts between its string, integer and float readings, plus its name
 * and copy rules. A table of cases runs through one parameterised test. Each case sets a fresh
 * variable one way, then the test checks all three readings and confirms that reading leaves the
 * type flags alone. Separate tests cover setValueFrom, the name's default and null handling, and
 * NaN. Each variable is made with new and released with drop.
 */
#include "script/CVornVariable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

using tandril::CVornVariable;

namespace
{

// One row of the table: Set puts a value into a fresh variable, and Text, Int and Float are the
// readings expected from it.
struct SConversionCase
{
	const char* Name;
	std::function<void(CVornVariable&)> Set;
	const char* Text;
	int Int;
	float Float;
};

class VariableConversionTest : public ::testing::TestWithParam<SConversionCase>
{
};

TEST_P(VariableConversionTest, ReadsAsEveryType)
{
	const SConversionCase& c = GetParam();
	CVornVariable* v = new CVornVariable();
	c.Set(*v);
	// The flags are taken before any getter runs, so the checks below compare against the state
	// Set left.
	const bool wasString = v->isString(), wasInt = v->isInt(), wasFloat = v->isFloat();
	EXPECT_STREQ(v->getValueAsString(), c.Text) << c.Name;
	EXPECT_EQ(v->getValueAsInt(), c.Int) << c.Name;
	EXPECT_FLOAT_EQ(v->getValueAsFloat(), c.Float) << c.Name;
	// Reading never changes the type.
	EXPECT_EQ(v->isString(), wasString) << c.Name;
	EXPECT_EQ(v->isInt(), wasInt) << c.Name;
	EXPECT_EQ(v->isFloat(), wasFloat) << c.Name;
	v->drop();
}

// From the rows: a fresh variable reads as "0". A float with no fraction prints with no decimals,
// even 1.0000001f, and any other float prints with six. The integer reading truncates toward zero,
// so -7.9 gives -7, and saturates, so 1e10 gives 2147483647. -1e-8 prints as "0" but keeps its
// float value.
INSTANTIATE_TEST_SUITE_P(Table, VariableConversionTest,
	::testing::Values(
		SConversionCase{"new variable", [](CVornVariable&) {}, "0", 0, 0.f},
		SConversionCase{"integer", [](CVornVariable& v) { v.setValueAsInt(-42); }, "-42", -42, -42.f},
		SConversionCase{"smallest integer", [](CVornVariable& v) { v.setValueAsInt(-2147483647 - 1); }, "-2147483648", -2147483647 - 1, -2147483648.f},
		SConversionCase{"whole float", [](CVornVariable& v) { v.setValueAsFloat(3.0f); }, "3", 3, 3.f},
		SConversionCase{"fraction", [](CVornVariable& v) { v.setValueAsFloat(2.5f); }, "2.500000", 2, 2.5f},
		SConversionCase{"negative fraction", [](CVornVariable& v) { v.setValueAsFloat(-0.25f); }, "-0.250000", 0, -0.25f},
		SConversionCase{"float sum", [](CVornVariable& v) { v.setValueAsFloat(0.1f + 0.2f); }, "0.300000", 0, 0.3f},
		SConversionCase{"almost whole", [](CVornVariable& v) { v.setValueAsFloat(1.0000001f); }, "1", 1, 1.0000001f},
		SConversionCase{"negative truncates toward zero", [](CVornVariable& v) { v.setValueAsFloat(-7.9f); }, "-7.900000", -7, -7.9f},
		SConversionCase{"tiny negative is zero", [](CVornVariable& v) { v.setValueAsFloat(-1e-8f); }, "0", 0, -1e-8f},
		SConversionCase{"huge float saturates as integer", [](CVornVariable& v) { v.setValueAsFloat(1e10f); }, "10000000000", 2147483647, 1e10f},
		// The integer reading skips leading white space; the float reading does not.
		SConversionCase{"numeric string", [](CVornVariable& v) { v.setValueAsString("  12.75abc"); }, "  12.75abc", 12, 0.f},
		SConversionCase{"decimal string", [](CVornVariable& v) { v.setValueAsString("12.75abc"); }, "12.75abc", 12, 12.75f},
		SConversionCase{"string with exponent", [](CVornVariable& v) { v.setValueAsString("-1.5e2"); }, "-1.5e2", -1, -150.f},
		SConversionCase{"word", [](CVornVariable& v) { v.setValueAsString("hello"); }, "hello", 0, 0.f},
		SConversionCase{"null string", [](CVornVariable& v) { v.setValueAsString(nullptr); }, "", 0, 0.f}));

TEST(VariableTest, SetValueFromCopiesEverythingButTheName)
{
	CVornVariable* a = new CVornVariable();
	CVornVariable* b = new CVornVariable();
	a->setName("A");
	b->setName("B");
	b->setValueAsString("text");
	a->setValueFrom(b);
	EXPECT_TRUE(a->isString());
	EXPECT_STREQ(a->getValueAsString(), "text");
	EXPECT_STREQ(a->getName(), "A");
	// A null source is ignored, so the value copied before stays.
	a->setValueFrom(nullptr);
	EXPECT_STREQ(a->getValueAsString(), "text");
	a->drop();
	b->drop();
}

TEST(VariableTest, NameDefaultsAndNull)
{
	CVornVariable* v = new CVornVariable();
	EXPECT_STREQ(v->getName(), "");
	v->setName("Score");
	EXPECT_EQ(v->getNameString(), irr::core::stringc("Score"));
	// A null name resets the name to empty rather than keeping "Score".
	v->setName(nullptr);
	EXPECT_STREQ(v->getName(), "");
	v->drop();
}

TEST(VariableTest, NanIsNotANumberAnywhere)
{
	CVornVariable* v = new CVornVariable();
	v->setValueAsFloat(std::numeric_limits<float>::quiet_NaN());
	// NaN reads as 0 through the integer reading but stays NaN through the float reading.
	EXPECT_EQ(v->getValueAsInt(), 0);
	EXPECT_TRUE(std::isnan(v->getValueAsFloat()));
	v->drop();
}

} // namespace
