/*
 * Parses a pattern by recursive descent into a tree of SRegexpNode and stores the tree in the
 * caller's SRegexpProgram. compile resets the cursor and error text. parseAlternation then splits
 * on '|', parseSequence collects atoms up to '|' or ')', and parseAtom with parseQuantifier builds
 * each element and wraps it in a repeat node when one follows. Character sets from brackets and
 * class escapes become bitsets appended to the program's class table, and leaves refer to them by
 * index. Each parse function returns null after calling fail, so a failure unwinds straight back
 * to compile.
 */
#include "CRegexpCompiler.h"

#include <cctype>

namespace sqstd
{

namespace
{
//! Deeper nesting is refused so that parsing and emitting cannot exhaust the native stack.
const int MaxNesting = 200;
// Upper bound for n and m in {n,m}; parseNumber refuses larger counts while it reads the digits.
const int MaxRepeatCount = 65535;
} // namespace

namespace
{
std::unique_ptr<SRegexpNode> makeLeaf(ERegexpOp op, int a = 0)
{
	auto n = std::make_unique<SRegexpNode>(SRegexpNode::EK_LEAF);
	n->LeafOp = op;
	n->A = a;
	return n;
}

// Maps the escape letters t, n, r and f to control bytes; every other byte stands for itself, so
// "\." and "\\" are literal.
char escapedChar(char e)
{
	switch (e)
	{
	case 't':
		return '\t';
	case 'n':
		return '\n';
	case 'r':
		return '\r';
	case 'f':
		return '\f';
	default:
		return e;
	}
}
} // namespace

bool CRegexpCompiler::compile(const char* pattern, size_t length, SRegexpProgram& out)
{
	Pattern = pattern;
	Length = length;
	Pos = 0;
	Error.clear();
	// Clearing the output first means a failed compile leaves no tree or classes from an earlier
	// pattern.
	out = SRegexpProgram();
	Program = &out;

	std::unique_ptr<SRegexpNode> root = parseAlternation(0);
	if (!root)
		return false;
	// parseSequence stops at ')', and at depth 0 no group consumes it, so leftover input always
	// begins with a stray ')'.
	if (Pos < Length)
		return fail("unmatched ')'");

	// The whole match is capture 0.
	out.Root = std::make_unique<SRegexpNode>(SRegexpNode::EK_GROUP);
	out.Root->Group = 0;
	out.Root->Children.push_back(std::move(root));
	return Error.empty();
}

// Keeps only the first message, because callers further up the recursion may call fail again while
// unwinding.
bool CRegexpCompiler::fail(const char* message)
{
	if (Error.empty())
		Error = message;
	return false;
}

std::unique_ptr<SRegexpNode> CRegexpCompiler::parseAlternation(int depth)
{
	// Depth grows by one per parenthesised group, so in "((a))" the innermost alternation is
	// parsed at depth 2.
	if (depth > MaxNesting)
	{
		fail("too many nested groups");
		return nullptr;
	}
	std::unique_ptr<SRegexpNode> first = parseSequence(depth);
	// Without '|' the single sequence is returned as is, so no alternation node wraps a lone
	// branch.
	if (!first || Pos >= Length || Pattern[Pos] != '|')
		return first;

	auto alt = std::make_unique<SRegexpNode>(SRegexpNode::EK_ALTERNATION);
	alt->Children.push_back(std::move(first));
	while (Pos < Length && Pattern[Pos] == '|')
	{
		++Pos;
		// An empty branch, such as the right side of "a|", yields an EK_EMPTY node, not an error.
		std::unique_ptr<SRegexpNode> next = parseSequence(depth);
		if (!next)
			return nullptr;
		alt->Children.push_back(std::move(next));
	}
	return alt;
}

std::unique_ptr<SRegexpNode> CRegexpCompiler::parseSequence(int depth)
{
	auto seq = std::make_unique<SRegexpNode>(SRegexpNode::EK_CONCAT);
	while (Pos < Length && Pattern[Pos] != '|' && Pattern[Pos] != ')')
	{
		std::unique_ptr<SRegexpNode> atom = parseAtom(depth);
		if (!atom)
			return nullptr;
		atom = parseQuantifier(std::move(atom));
		if (!atom)
			return nullptr;
		seq->Children.push_back(std::move(atom));
	}
	// A single element is returned unwrapped and an empty sequence becomes EK_EMPTY, so the tree
	// holds no one-child or zero-child concatenations.
	if (seq->Children.size() == 1)
		return std::move(seq->Children[0]);
	if (seq->Children.empty())
		return std::make_unique<SRegexpNode>(SRegexpNode::EK_EMPTY);
	return seq;
}

std::unique_ptr<SRegexpNode> CRegexpCompiler::parseAtom(int depth)
{
	// Called only from the loop in parseSequence, which guarantees Pos < Length and a byte that is
	// neither '|' nor ')'.
	const char c = Pattern[Pos];
	switch (c)
	{
	case '(':
	{
		++Pos;
		bool capture = true;
		if (Pos + 1 < Length && Pattern[Pos] == '?' && Pattern[Pos + 1] == ':')
		{
			capture = false;
			Pos += 2;
		}
		// Numbers are taken when '(' is read, before the inner part is parsed, so in "(a(b))" the
		// outer group is 1 and the inner group is 2.
		const int group = capture ? ++Program->GroupCount : 0;
		std::unique_ptr<SRegexpNode> inner = parseAlternation(depth + 1);
		if (!inner)
			return nullptr;
		if (Pos >= Length || Pattern[Pos] != ')')
		{
			fail("missing ')'");
			return nullptr;
		}
		++Pos;
		// Non-capturing groups keep a wrapper so a following quantifier covers the whole group.
		auto g = std::make_unique<SRegexpNode>(SRegexpNode::EK_GROUP);
		g->Group = capture ? group : -1;
		g->Children.push_back(std::move(inner));
		return g;
	}
	case '*':
	case '+':
	case '?':
	case '{':
		fail("nothing to repeat");
		return nullptr;
	case '[':
		return parseClass();
	case '\\':
		return parseEscape();
	case '.':
		++Pos;
		return makeLeaf(ERO_ANY);
	case '^':
		++Pos;
		return makeLeaf(ERO_BEGIN);
	case '$':
		++Pos;
		return makeLeaf(ERO_END);
	// Any other byte, including ']' and '}', matches itself.
	default:
		++Pos;
		return makeLeaf(ERO_CHAR, static_cast<unsigned char>(c));
	}
}

std::unique_ptr<SRegexpNode> CRegexpCompiler::parseQuantifier(std::unique_ptr<SRegexpNode> atom)
{
	if (Pos >= Length)
		return atom;
	int min = 0;
	int max = 0;
	switch (Pattern[Pos])
	{
	case '*':
		min = 0;
		max = -1;
		++Pos;
		break;
	case '+':
		min = 1;
		max = -1;
		++Pos;
		break;
	case '?':
		min = 0;
		max = 1;
		++Pos;
		break;
	case '{':
		++Pos;
		if (!parseNumber(min))
			return nullptr;
		// "{3}" means exactly three: max starts equal to min, and only a comma changes it.
		max = min;
		if (Pos < Length && Pattern[Pos] == ',')
		{
			++Pos;
			max = -1;
			// "{2,}" leaves max at -1 (unbounded); "{2,5}" reads 5 into max.
			if (Pos < Length && Pattern[Pos] != '}' && !parseNumber(max))
				return nullptr;
		}
		if (Pos >= Length || Pattern[Pos] != '}')
		{
			fail("malformed repetition {n,m}");
			return nullptr;
		}
		++Pos;
		if (max != -1 && max < min)
		{
			fail("invalid repetition range {n,m}");
			return nullptr;
		}
		break;
	default:
		return atom;
	}

	// A bare anchor or word-boundary leaf such as "^*" is refused because it consumes no
	// character.
	if (atom->isZeroWidthLeaf())
	{
		fail("nothing to repeat");
		return nullptr;
	}
	// Patterns like "a**" or "a+?" fail here; a second quantifier right after the first is an
	// error.
	if (Pos < Length && (Pattern[Pos] == '*' || Pattern[Pos] == '+' || Pattern[Pos] == '?' || Pattern[Pos] == '{'))
	{
		fail("a quantifier cannot follow another quantifier");
		return nullptr;
	}
	auto rep = std::make_unique<SRegexpNode>(SRegexpNode::EK_REPEAT);
	rep->Min = min;
	rep->Max = max;
	rep->Children.push_back(std::move(atom));
	return rep;
}

bool CRegexpCompiler::parseNumber(int& value)
{
	if (Pos >= Length || !isdigit(static_cast<unsigned char>(Pattern[Pos])))
		return fail("malformed repetition {n,m}");
	value = 0;
	while (Pos < Length && isdigit(static_cast<unsigned char>(Pattern[Pos])))
	{
		value = value * 10 + (Pattern[Pos] - '0');
		// The check runs on every digit, so value stays below 65535*10+9 and cannot overflow an
		// int.
		if (value > MaxRepeatCount)
			return fail("repetition count too large");
		++Pos;
	}
	return true;
}

bool CRegexpCompiler::addPredefinedClass(char c, std::bitset<256>& set) const
{
	int (*test)(int) = nullptr;
	bool invert = false;
	switch (c)
	{
	case 'a':
		test = isalpha;
		break;
	case 'A':
		test = isalpha;
		invert = true;
		break;
	case 'w':
		test = isalnum;
		break;
	case 'W':
		test = isalnum;
		invert = true;
		break;
	case 's':
		test = isspace;
		break;
	case 'S':
		test = isspace;
		invert = true;
		break;
	case 'd':
		test = isdigit;
		break;
	case 'D':
		test = isdigit;
		invert = true;
		break;
	case 'x':
		test = isxdigit;
		break;
	case 'X':
		test = isxdigit;
		invert = true;
		break;
	case 'c':
		test = iscntrl;
		break;
	case 'C':
		test = iscntrl;
		invert = true;
		break;
	case 'p':
		test = ispunct;
		break;
	case 'P':
		test = ispunct;
		invert = true;
		break;
	case 'l':
		test = islower;
		break;
	case 'u':
		test = isupper;
		break;
	default:
		return false;
	}
	// \w and \W also count the underscore as a word character.
	const bool word = (c == 'w' || c == 'W');
	for (int i = 0; i < 256; ++i)
	{
		// Only ASCII counts: the classes must not depend on the process locale.
		bool in = i < 128 && (test(i) != 0 || (word && i == '_'));
		// Inverted classes contain every byte from 128 up, since no such byte passes the test; for
		// example \D contains byte 200 and \d does not.
		if (in != invert)
			set.set(i);
	}
	return true;
}

int CRegexpCompiler::addClass(const std::bitset<256>& set)
{
	// Each class gets a new entry even when an identical set already exists; the returned index
	// becomes the leaf's A.
	Program->Classes.push_back(set);
	return static_cast<int>(Program->Classes.size() - 1);
}

std::unique_ptr<SRegexpNode> CRegexpCompiler::parseEscape()
{
	++Pos;
	if (Pos >= Length)
	{
		fail("trailing backslash");
		return nullptr;
	}
	const char e = Pattern[Pos++];
	if (e == 'b')
		return makeLeaf(ERO_WORD_BOUNDARY);
	if (e == 'B')
		return makeLeaf(ERO_NOT_WORD_BOUNDARY);
	if (e == 'm')
	{
		// \m takes the next two pattern bytes literally as opener and closer, so "\m()" uses '('
		// as opener and ')' as closer.
		if (Pos + 2 > Length)
		{
			fail("balanced match expects two delimiter characters");
			return nullptr;
		}
		auto n = makeLeaf(ERO_BALANCED, static_cast<unsigned char>(Pattern[Pos]));
		n->B = static_cast<unsigned char>(Pattern[Pos + 1]);
		Pos += 2;
		return n;
	}
	std::bitset<256> set;
	if (addPredefinedClass(e, set))
		return makeLeaf(ERO_CLASS, addClass(set));
	return makeLeaf(ERO_CHAR, static_cast<unsigned char>(escapedChar(e)));
}

std::unique_ptr<SRegexpNode> CRegexpCompiler::parseClass()
{
	++Pos;
	bool negate = false;
	if (Pos < Length && Pattern[Pos] == '^')
	{
		negate = true;
		++Pos;
	}
	std::bitset<256> set;
	// A ']' right after '[' or '[^' is a literal member, so "[]a]" holds ']' and 'a'.
	bool first = true;
	for (;;)
	{
		if (Pos >= Length)
		{
			fail("missing ']'");
			return nullptr;
		}
		char c = Pattern[Pos];
		if (c == ']' && !first)
		{
			++Pos;
			break;
		}
		first = false;
		++Pos;
		if (c == '\\')
		{
			if (Pos >= Length)
			{
				fail("trailing backslash");
				return nullptr;
			}
			const char e = Pattern[Pos++];
			// A class escape merges its set and skips the range check, so a '-' right after it is
			// read as a literal member on the next pass.
			if (addPredefinedClass(e, set))
				continue;
			c = escapedChar(e);
		}
		unsigned char lo = static_cast<unsigned char>(c);
		unsigned char hi = lo;
		// A '-' just before ']' is literal: "[a-]" holds 'a' and '-', while "[a-c]" holds a, b and
		// c.
		if (Pos + 1 < Length && Pattern[Pos] == '-' && Pattern[Pos + 1] != ']')
		{
			++Pos;
			char h = Pattern[Pos++];
			if (h == '\\')
			{
				if (Pos >= Length)
				{
					fail("trailing backslash");
					return nullptr;
				}
				h = escapedChar(Pattern[Pos++]);
			}
			hi = static_cast<unsigned char>(h);
			if (hi < lo)
			{
				fail("invalid range in character class");
				return nullptr;
			}
		}
		for (int i = lo; i <= hi; ++i)
			set.set(i);
	}
	// Negation is applied after all members are added, so "[^a-c]" holds every byte except a, b
	// and c.
	if (negate)
		set.flip();
	return makeLeaf(ERO_CLASS, addClass(set));
}

} // end namespace sqstd
