// The regular expression engine on its own, against the documented pattern syntax.
#include "CRegexp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using sqstd::CRegexp;

namespace
{

struct SSearchCase
{
	const char* Pattern;
	const char* Text;
	int Begin; //!< -1: no match expected
	int End;
};

class RegexpSearch : public ::testing::TestWithParam<SSearchCase>
{
};

TEST_P(RegexpSearch, findsLeftmostMatch)
{
	const SSearchCase& c = GetParam();
	CRegexp re;
	// The length is passed explicitly. The zero-byte test further down relies on compile not
	// stopping at a NUL.
	ASSERT_TRUE(re.compile(c.Pattern, std::string(c.Pattern).size())) << re.getError();
	const std::string text = c.Text;
	// Searching from offset 0, subexpression 0 gives the match as half-open offsets: "abc" in
	// "xxabcxx" is 2 to 5.
	const sqstd::ERegexpResult r = re.search(text.data(), text.size(), 0);
	// Cases marked with Begin -1 must find nothing, and their End is ignored.
	if (c.Begin < 0)
	{
		EXPECT_EQ(r, sqstd::ERR_NO_MATCH);
		return;
	}
	ASSERT_EQ(r, sqstd::ERR_MATCH);
	EXPECT_EQ(re.getSubExp(0).Begin, c.Begin);
	EXPECT_EQ(re.getSubExp(0).End, c.End);
}

// "a|ab" on "ab" ends at 1 because the first matching alternative wins. "a*" on "bbb" is an empty
// match at 0. "a.c" shows that "." also matches a newline. "\\m()" spans from the first "(" to its
// balancing ")". An empty pattern matches empty at 0.
INSTANTIATE_TEST_SUITE_P(Syntax, RegexpSearch, ::testing::Values(
	SSearchCase{"abc", "xxabcxx", 2, 5},
	SSearchCase{"abd", "abcabd", 3, 6},
	SSearchCase{"a.c", "a\nc", 0, 3},
	SSearchCase{"^ab", "ab ab", 0, 2},
	SSearchCase{"^b", "ab", -1, 0},
	SSearchCase{"b$", "abab", 3, 4},
	SSearchCase{"a$", "ab", -1, 0},
	SSearchCase{"cat|dog", "hotdog", 3, 6},
	SSearchCase{"a|ab", "ab", 0, 1},
	SSearchCase{"a*", "bbb", 0, 0},
	SSearchCase{"a*", "aab", 0, 2},
	SSearchCase{"ba+", "baaa", 0, 4},
	SSearchCase{"ba+", "b", -1, 0},
	SSearchCase{"colou?r", "my color", 3, 8},
	SSearchCase{"a{3}", "aaaa", 0, 3},
	SSearchCase{"a{2,}", "aaaaa", 0, 5},
	SSearchCase{"a{2,3}", "aaaaa", 0, 3},
	SSearchCase{"xa{2,3}", "xa", -1, 0},
	// a repetition stops once the element after it matches
	SSearchCase{"a.*b", "a1b2b3", 0, 3},
	SSearchCase{"a+ab", "aaab", 1, 4},
	SSearchCase{"a{2,}b", "aaab", 0, 4},
	SSearchCase{"x.*", "xyz", 0, 3},
	SSearchCase{"\\m()", "f(a(b)c)d", 1, 8},
	SSearchCase{"\\m()", "f(a(b c", -1, 0},
	SSearchCase{"\\m<>x", "<<>>x", 0, 5},
	SSearchCase{"(ab)+", "ababab!", 0, 6},
	SSearchCase{"(?:ab)+c", "ababc", 0, 5},
	SSearchCase{"[abc]+", "xxbcay", 2, 5},
	SSearchCase{"[^abc]+", "abxyc", 2, 4},
	SSearchCase{"[a-z]+", "12hello3", 2, 7},
	SSearchCase{"[]a]+", "x]a]", 1, 4},
	SSearchCase{"[a-]+", "b-a-", 1, 4},
	SSearchCase{"[\\d.]+", "v1.25x", 1, 5},
	SSearchCase{"\\.", "a.b", 1, 2},
	SSearchCase{"\\(\\)", "f()", 1, 3},
	SSearchCase{"\\\\", "a\\b", 1, 2},
	SSearchCase{"\\t\\n", "a\t\nb", 1, 3},
	SSearchCase{"\\d+", "abc123d", 3, 6},
	SSearchCase{"\\D+", "12ab3", 2, 4},
	SSearchCase{"\\w+", "  foo_1 ", 2, 7},
	SSearchCase{"\\W+", "ab, cd", 2, 4},
	SSearchCase{"\\s+", "a \t b", 1, 4},
	SSearchCase{"\\S+", "  ab ", 2, 4},
	SSearchCase{"\\a+", "12abC3", 2, 5},
	SSearchCase{"\\A+", "ab12c", 2, 4},
	SSearchCase{"\\x+", "zz0fFg", 2, 5},
	SSearchCase{"\\X+", "0fzq1", 2, 4},
	SSearchCase{"\\c", "ab\x01", 2, 3},
	SSearchCase{"\\C+", "\x01" "ab\x02", 1, 3},
	SSearchCase{"\\p+", "ab;,c", 2, 4},
	SSearchCase{"\\P+", ";ab,", 1, 3},
	SSearchCase{"\\l+", "ABcdE", 2, 4},
	SSearchCase{"\\u+", "abCDe", 2, 4},
	SSearchCase{"\\bfoo\\b", "afoo foo", 5, 8},
	SSearchCase{"\\Boo", "oo foo", 4, 6},
	SSearchCase{"(a|b)*c", "xababc", 1, 6},
	SSearchCase{"(a*)*b", "aaab", 0, 4},
	SSearchCase{"(a|)+b", "aab", 0, 3},
	SSearchCase{"", "abc", 0, 0}));

TEST(RegexpEngine, matchRequiresTheWholeText)
{
	// Unlike search, match succeeds only when the match starts at 0 and ends at the text's length.
	// "a+ab" on "aaab" fails because a+ stops after one "a" once the next "a" matches, leaving "b"
	// where "a" is needed.
	struct { const char* Pattern; const char* Text; bool Matches; } cases[] = {
		{"a*", "aaa", true},
		{"a*", "aab", false},
		// the first alternative that matches is kept: no backtracking into it
		{"a|ab", "ab", false},
		{"ab|a", "ab", true},
		{"a+ab", "aaab", false},
		{"[0-9]+", "123", true},
		{"[0-9]+", "123x", false},
		{"x(ab)*", "xabab", true},
		{"", "", true},
		{"", "a", false},
	};
	for (const auto& c : cases)
	{
		CRegexp re;
		ASSERT_TRUE(re.compile(c.Pattern, std::string(c.Pattern).size()));
		const std::string text = c.Text;
		// Only ERR_MATCH counts as matching, so any other result is treated as a non-match here.
		EXPECT_EQ(re.match(text.data(), text.size()) == sqstd::ERR_MATCH, c.Matches)
			<< c.Pattern << " on " << c.Text;
	}
}

TEST(RegexpEngine, capturesTheDocumentedExample)
{
	CRegexp re;
	const std::string pattern = "(\\d+) ([a-zA-Z]+)(\\p)";
	ASSERT_TRUE(re.compile(pattern.data(), pattern.size()));
	// Four subexpressions: the whole match plus the three groups.
	ASSERT_EQ(re.getSubExpCount(), 4);
	const std::string text = "stuff 123 Test;";
	ASSERT_EQ(re.search(text.data(), text.size(), 0), sqstd::ERR_MATCH);
	const std::vector<std::string> expected = {"123 Test;", "123", "Test", ";"};
	for (int i = 0; i < 4; ++i)
	{
		const sqstd::SRegexpMatch m = re.getSubExp(i);
		// Each group's offsets index the original text, so slicing the text recovers the captured
		// substring.
		EXPECT_EQ(text.substr(m.Begin, m.End - m.Begin), expected[i]);
	}
}

TEST(RegexpEngine, groupOutsideTheMatchReportsMinusOne)
{
	CRegexp re;
	const std::string pattern = "(a)|(b)";
	ASSERT_TRUE(re.compile(pattern.data(), pattern.size()));
	const std::string text = "b";
	ASSERT_EQ(re.search(text.data(), text.size(), 0), sqstd::ERR_MATCH);
	// Group 1 belongs to the alternative that did not match, so it keeps Begin -1. Index 3 lies
	// past both groups and also reports -1.
	EXPECT_EQ(re.getSubExp(1).Begin, -1);
	EXPECT_EQ(re.getSubExp(2).Begin, 0);
	EXPECT_EQ(re.getSubExp(2).End, 1);
	EXPECT_EQ(re.getSubExp(3).Begin, -1);
}

TEST(RegexpEngine, searchHonoursTheStartPosition)
{
	CRegexp re;
	ASSERT_TRUE(re.compile("ab", 2));
	const std::string text = "ab ab";
	// Starting at 1 skips the "ab" at 0, so the one at 3 is found. Starting at 4 leaves only "b".
	ASSERT_EQ(re.search(text.data(), text.size(), 1), sqstd::ERR_MATCH);
	EXPECT_EQ(re.getSubExp(0).Begin, 3);
	EXPECT_EQ(re.search(text.data(), text.size(), 4), sqstd::ERR_NO_MATCH);
}

TEST(RegexpEngine, zeroBytesInTextAndPatternAreOrdinary)
{
	CRegexp re;
	// The middle byte of the pattern is zero, and compile must treat it as an ordinary literal.
	const std::string pattern("a\0b", 3);
	ASSERT_TRUE(re.compile(pattern.data(), pattern.size()));
	const std::string text("xa\0b", 4);
	ASSERT_EQ(re.search(text.data(), text.size(), 0), sqstd::ERR_MATCH);
	EXPECT_EQ(re.getSubExp(0).Begin, 1);
}

TEST(RegexpEngine, malformedPatternsAreRejectedWithAMessage)
{
	const char* patterns[] = {
		"(ab", "ab)", "[abc", "[z-a]", "*a", "a|+", "a**", "a{", "a{2", "a{x}", "a{3,2}",
		"a{70000}", "abc\\", "[a\\", "^*", "(?:", "((((((((((((((((((((((((((((((((((((((((",
	};
	for (const char* p : patterns)
	{
		CRegexp re;
		EXPECT_FALSE(re.compile(p, std::string(p).size())) << p;
		EXPECT_FALSE(re.getError().empty()) << p;
	}
}

TEST(RegexpEngine, deepNestingIsRefusedNotRecursedInto)
{
	// 5000 nested levels must be refused with this exact message rather than handled by recursion.
	const std::string pattern = std::string(5000, '(') + "a" + std::string(5000, ')');
	CRegexp re;
	EXPECT_FALSE(re.compile(pattern.data(), pattern.size()));
	EXPECT_EQ(re.getError(), "too many nested groups");
}

TEST(RegexpEngine, capturesStopWhereTheNextElementMatches)
{
	CRegexp re;
	const std::string pattern = "(.*),(.*)";
	ASSERT_TRUE(re.compile(pattern.data(), pattern.size()));
	const std::string text = "a,b,c";
	ASSERT_EQ(re.search(text.data(), text.size(), 0), sqstd::ERR_MATCH);
	// The first (.*) stops at the first comma, where the element after it matches. The second
	// group takes the rest, so the captures are "a" and "b,c".
	EXPECT_EQ(re.getSubExp(1).Begin, 0);
	EXPECT_EQ(re.getSubExp(1).End, 1);
	EXPECT_EQ(re.getSubExp(2).Begin, 2);
	EXPECT_EQ(re.getSubExp(2).End, 5);
}

TEST(RegexpEngine, balancedMatchNeedsTwoDelimiters)
{
	CRegexp re;
	// \m needs two delimiter characters. With only "(" given, compile must fail with a message.
	EXPECT_FALSE(re.compile("\\m(", 3));
	EXPECT_FALSE(re.getError().empty());
}

TEST(RegexpEngine, stepBudgetStopsCostlySearches)
{
	struct { const char* Pattern; size_t Repeat; } cases[] = {
		{"(a*)*b", 20000}, {"(a|a)*b", 20000}, {"(a+)+b", 20000}, {"a*a*a*b", 20000},
	};
	for (const auto& c : cases)
	{
		CRegexp re;
		ASSERT_TRUE(re.compile(c.Pattern, std::string(c.Pattern).size()));
		// The budget is set before searching. Each pattern run over 20000 "a"s with no "b" exceeds
		// it and returns ERR_TOO_COMPLEX instead of running on.
		re.setStepLimit(100000);
		const std::string text(c.Repeat, 'a');
		EXPECT_EQ(re.search(text.data(), text.size(), 0), sqstd::ERR_TOO_COMPLEX) << c.Pattern;
		// short texts finish within the budget: the matcher never backtracks
		const std::string small(40, 'a');
		EXPECT_EQ(re.search(small.data(), small.size(), 0), sqstd::ERR_NO_MATCH) << c.Pattern;
	}
}

TEST(RegexpEngine, emptyRepeatedBodyEndsTheLoop)
{
	CRegexp re;
	// Both a? and \b can match empty, so each loop must end once its body consumes nothing. The
	// match at 0 comes from the first alternative: three empty a? followed by "b".
	const std::string pattern = "(a?){3}b|(\\b)*x";
	ASSERT_TRUE(re.compile(pattern.data(), pattern.size()));
	const std::string text = "b x";
	EXPECT_EQ(re.search(text.data(), text.size(), 0), sqstd::ERR_MATCH);
	EXPECT_EQ(re.getSubExp(0).Begin, 0);
}

TEST(RegexpEngine, longLinearInputStaysWithinTheBudget)
{
	CRegexp re;
	ASSERT_TRUE(re.compile("a*b", 3));
	const std::string text = std::string(100000, 'a') + "b";
	// Linear work lets these 100001 bytes finish within the default budget, unlike the costly
	// patterns above.
	EXPECT_EQ(re.match(text.data(), text.size()), sqstd::ERR_MATCH);
}

} // namespace
