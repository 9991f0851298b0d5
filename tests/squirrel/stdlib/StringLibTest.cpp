// String library through scripts: format, the helpers and the regexp class.
#include "CScriptHarness.h"

#include <sqstdstring.h>

#include <gtest/gtest.h>

#include <string>

namespace
{

// Each StringLib case runs one script in a fresh harness and compares everything it printed with
// the expected text, so a case passes only if the output matches exactly, with no extra newline.
class StringLib : public ::testing::TestWithParam<SScriptCase>
{
};

TEST_P(StringLib, printsTheExpectedValue)
{
	CScriptHarness h;
	// ASSERT stops the case when the script fails, so the output is not compared, and the script's
	// error is shown in the failure message.
	ASSERT_TRUE(h.run(GetParam().Code)) << h.LastError;
	EXPECT_EQ(h.Output, GetParam().Expected);
}

// The expected texts pin the field rules: "%5.1f" with 2.25 gives "  2.2", which is one decimal
// padded on the left to width 5; "%-4d" pads 7 on the right to "7   "; "%c" turns 65 into "A";
// "%%" prints one percent sign; and a format string with no specifiers comes back unchanged.
INSTANTIATE_TEST_SUITE_P(Format, StringLib, ::testing::Values(
	SScriptCase{"print(format(\"%s %d 0x%02X\\n\",\"this is a test :\",123,10));", "this is a test : 123 0x0A\n"},
	SScriptCase{"printf(\"%s %d 0x%02X\\n\",\"this is a test :\",123,10);", "this is a test : 123 0x0A\n"},
	SScriptCase{"print(format(\"%5.1f|%-4d|%c\", 2.25, 7, 65))", "  2.2|7   |A"},
	SScriptCase{"print(format(\"%d%%\", 50))", "50%"},
	SScriptCase{"print(format(\"plain\"))", "plain"}));

// The separators argument of split is a set of characters, and any one of them cuts the string.
// Empty pieces are dropped, so "a,,b," gives 2 items with a[1] == "b", and both "" and ",;," give
// 0. The escape cases expect quotes and backslashes to gain a backslash, control bytes and bytes
// from 0x7f up to become \xNN, and space and ~ to stay as they are. An empty suffix counts as a
// match for endswith.
INSTANTIATE_TEST_SUITE_P(Helpers, StringLib, ::testing::Values(
	SScriptCase{"print(\"[\" + strip(\" \\t ab c \\n\") + \"]\")", "[ab c]"},
	SScriptCase{"print(\"[\" + lstrip(\"  ab  \") + \"]\")", "[ab  ]"},
	SScriptCase{"print(\"[\" + rstrip(\"  ab  \") + \"]\")", "[  ab]"},
	SScriptCase{"print(\"[\" + strip(\"   \") + \"]\")", "[]"},
	SScriptCase{"local a = split(\"1.2-3;4/5\",\".-/;\"); print(a.len() + \":\"); foreach (x in a) print(x + \",\")", "5:1,2,3,4,5,"},
	SScriptCase{"local a = split(\"a,,b,\", \",\"); print(a.len() + \" [\" + a[1] + \"]\")", "2 [b]"},
	SScriptCase{"print(split(\"\", \",\").len() + \" \" + split(\",;,\", \",;\").len())", "0 0"},
	SScriptCase{"local a = split(\"abc\", \",\"); print(a.len() + \" \" + a[0])", "1 abc"},
	SScriptCase{"print(escape(\"a\\\"b\\n\\t\\\\'\"))", "a\\\"b\\x0a\\x09\\\\\\'"},
	SScriptCase{"print(escape(\"\\r\\x7f\\xe9 ~\"))", "\\x0d\\x7f\\xe9 ~"},
	SScriptCase{"print(escape(\"x\\x01y\"))", "x\\x01y"},
	SScriptCase{"print(startswith(\"hello\", \"he\") + \" \" + startswith(\"hello\", \"lo\") + \" \" + startswith(\"he\", \"hello\"))",
		"true false false"},
	SScriptCase{"print(endswith(\"hello\", \"lo\") + \" \" + endswith(\"hello\", \"he\") + \" \" + endswith(\"lo\", \"hello\")"
		" + \" \" + endswith(\"a\", \"\"))", "true false false true"}));

// The capture and search examples of the library manual, verbatim.
INSTANTIATE_TEST_SUITE_P(Regexp, StringLib, ::testing::Values(
	SScriptCase{"local ex = regexp(@\"(\\d+) ([a-zA-Z]+)(\\p)\");\n"
		"local string = \"stuff 123 Test;\";\n"
		"local res = ex.capture(string);\n"
		"foreach(i,val in res)\n"
		"{\n"
		"    print(format(\"match number[%02d] %s\\n\",\n"
		"            i,string.slice(val.begin,val.end))); //prints \"Test\"\n"
		"}\n",
		"match number[00] 123 Test;\nmatch number[01] 123\nmatch number[02] Test\nmatch number[03] ;\n"},
	SScriptCase{"local ex = regexp(\"[a-zA-Z]+\");\n"
		"local string = \"123 Test;\";\n"
		"local res = ex.search(string);\n"
		"print(string.slice(res.begin,res.end)); //prints \"Test\"\n",
		"Test"},
	SScriptCase{"local ex = regexp(\"a+\"); local r = ex.search(\"baa aaa\", 3); print(r.begin + \" \" + r.end)", "4 7"},
	SScriptCase{"print(regexp(\"x\").search(\"abc\") == null)", "true"},
	SScriptCase{"print(regexp(\"x(y)\").capture(\"abc\") == null)", "true"},
	SScriptCase{"local ex = regexp(\"\\\\d+\"); print(ex.match(\"123\") + \" \" + ex.match(\"12a\"))", "true false"},
	SScriptCase{"print(regexp(\"(a)(b(c))\").subexpcount() + \" \" + regexp(\"abc\").subexpcount())", "4 1"},
	SScriptCase{"print(typeof regexp(\"a\"))", "regexp"},
	SScriptCase{"local s = \"\"; for (local i = 0; i < 13; i++) s += s + \"a\";"
		"local ok = false; try { regexp(\"(a*)*b\").search(s); }"
		" catch (e) { ok = e.find(\"step limit\") != null; } print(ok)", "true"},
	// the library's matcher: a repetition stops where the next element matches
	SScriptCase{"local c = regexp(\"(.*),(.*)\").capture(\"a,b,c\"); print(c[1].end + \" \" + regexp(\"a+ab\").match(\"aaab\"))",
		"1 false"}));

// The error cases expect the script to fail, and they only require the expected text to appear
// somewhere inside LastError.
class StringLibErrors : public ::testing::TestWithParam<SScriptErrorCase>
{
};

TEST_P(StringLibErrors, raiseAScriptError)
{
	CScriptHarness h;
	// EXPECT rather than ASSERT, so the message check below still runs and reports what was
	// raised.
	EXPECT_FALSE(h.run(GetParam().Code));
	EXPECT_NE(h.LastError.find(GetParam().Error), std::string::npos) << h.LastError;
}

// In the step-limit case, s = s + s + "a" grows the length as 1, 3, 7, and so on up to 8191 after
// 13 rounds, with no "c" present. "(a|aa)*c" then has to give up with a "step limit" error. A
// start of 4 on a 3-character string and a start of -1 are both rejected.
INSTANTIATE_TEST_SUITE_P(BadInput, StringLibErrors, ::testing::Values(
	SScriptErrorCase{"format(\"%d %d\", 1)", "wrong number of parameters"},
	SScriptErrorCase{"format(\"%q\", 1)", "invalid format"},
	SScriptErrorCase{"format(\"%d\", \"x\")", "integer expected for the specified format"},
	SScriptErrorCase{"format(\"%s\", 1)", "string expected for the specified format"},
	SScriptErrorCase{"format(\"%f\", [])", "float expected for the specified format"},
	SScriptErrorCase{"format(\"%200d\", 1)", "width format too long"},
	SScriptErrorCase{"printf(\"%s\")", "wrong number of parameters"},
	SScriptErrorCase{"regexp(\"(ab\")", "invalid regexp: missing ')'"},
	SScriptErrorCase{"regexp(\"[z-a]\")", "invalid regexp"},
	SScriptErrorCase{"regexp(\"a**\")", "invalid regexp"},
	SScriptErrorCase{"regexp(\"a\").search(\"abc\", 4)", "invalid starting position"},
	SScriptErrorCase{"regexp(\"a\").capture(\"abc\", -1)", "invalid starting position"},
	SScriptErrorCase{"local s = \"\"; for (local i = 0; i < 13; i++) s += s + \"a\"; regexp(\"(a|aa)*c\").search(s)", "step limit"},
	SScriptErrorCase{"split(\"a\")", "parameters"},
	SScriptErrorCase{"split(\"a\", \"\")", "empty separators string"}));

// sqstd_format reads its format string from the given stack index and the arguments from the slots
// above it. It hands back a pointer and a length, so the result is read by length rather than up
// to a terminator.
TEST(StringLibApi, formatWritesIntoTheScratchPad)
{
	CScriptHarness h;
	HSQUIRRELVM v = h.getVm();
	// The format string goes in slot 1 and its two arguments in slots 2 and 3, to match the index
	// 1 passed below.
	sq_pushstring(v, "%s=%d", -1);
	sq_pushstring(v, "x", -1);
	sq_pushinteger(v, 5);
	SQChar* out = nullptr;
	SQInteger length = 0;
	ASSERT_TRUE(SQ_SUCCEEDED(sqstd_format(v, 1, &length, &out)));
	EXPECT_EQ(std::string(out, static_cast<size_t>(length)), "x=5");
	// Empties the stack so the harness's VM does not keep the three pushed values.
	sq_settop(v, 0);
}

// On "abbcd", "(b+)c" matches "bbc", so begin is text+1 and end is text+4. The count of 2 includes
// the whole match as subexpression 0. Subexpression 1 is "bb" with length 2, and index 2 is out of
// range. A range ending at text+3 cuts off the "c", so that search fails. match needs the whole
// string, so "abbcd" fails and "bbc" passes.
TEST(StringLibApi, rexFunctionsReportBoundsAsPointers)
{
	const SQChar* error = nullptr;
	EXPECT_EQ(sqstd_rex_compile("(a", &error), nullptr);
	ASSERT_NE(error, nullptr);
	EXPECT_STREQ(error, "missing ')'");

	SQRex* rex = sqstd_rex_compile("(b+)c", &error);
	ASSERT_NE(rex, nullptr);
	const SQChar* text = "abbcd";
	const SQChar* begin = nullptr;
	const SQChar* end = nullptr;
	ASSERT_TRUE(sqstd_rex_search(rex, text, &begin, &end));
	EXPECT_EQ(begin, text + 1);
	EXPECT_EQ(end, text + 4);
	EXPECT_EQ(sqstd_rex_getsubexpcount(rex), 2);
	SQRexMatch m;
	ASSERT_TRUE(sqstd_rex_getsubexp(rex, 1, &m));
	EXPECT_EQ(m.begin, text + 1);
	EXPECT_EQ(m.len, 2);
	EXPECT_FALSE(sqstd_rex_getsubexp(rex, 2, &m));
	EXPECT_FALSE(sqstd_rex_searchrange(rex, text, text + 3, &begin, &end));
	EXPECT_FALSE(sqstd_rex_match(rex, text));
	EXPECT_TRUE(sqstd_rex_match(rex, "bbc"));
	sqstd_rex_free(rex);
}

} // namespace
