#include "CRegexpCompiler.h"

#include <cctype>

namespace sqstd
{

namespace
{
//! Deeper nesting is refused so that parsing and emitting cannot exhaust the native stack.
const int MaxNesting = 200;
//! Upper bound on the program: counted repetitions multiply the code size.
const size_t MaxInstructions = 20000;
const int MaxRepeatCount = 65535;
}

struct SRegexpNode
{
	enum EKind { EK_EMPTY, EK_LEAF, EK_CONCAT, EK_ALTERNATION, EK_GROUP, EK_REPEAT };

	explicit SRegexpNode(EKind kind) : Kind(kind) {}

	bool isNullable() const
	{
		switch (Kind)
		{
		case EK_EMPTY:
			return true;
		case EK_LEAF:
			return LeafOp != ERO_CHAR && LeafOp != ERO_ANY && LeafOp != ERO_CLASS;
		case EK_CONCAT:
			for (const auto& c : Children)
				if (!c->isNullable())
					return false;
			return true;
		case EK_ALTERNATION:
			for (const auto& c : Children)
				if (c->isNullable())
					return true;
			return false;
		case EK_GROUP:
			return Children[0]->isNullable();
		case EK_REPEAT:
			return Min == 0 || Children[0]->isNullable();
		}
		return true;
	}

	EKind Kind;
	ERegexpOp LeafOp = ERO_MATCH;
	int A = 0;
	int Group = 0;
	int Min = 0;
	int Max = 0; //!< -1: unbounded
	std::vector<std::unique_ptr<SRegexpNode>> Children;
};

namespace
{
std::unique_ptr<SRegexpNode> makeLeaf(ERegexpOp op, int a = 0)
{
	auto n = std::make_unique<SRegexpNode>(SRegexpNode::EK_LEAF);
	n->LeafOp = op;
	n->A = a;
	return n;
}

char escapedChar(char e)
{
	switch (e)
	{
	case 't': return '\t';
	case 'n': return '\n';
	case 'r': return '\r';
	case 'f': return '\f';
	default: return e;
	}
}
}

bool CRegexpCompiler::compile(const char* pattern, size_t length, SRegexpProgram& out)
{
	Pattern = pattern;
	Length = length;
	Pos = 0;
	Error.clear();
	out = SRegexpProgram();
	Program = &out;

	std::unique_ptr<SRegexpNode> root = parseAlternation(0);
	if (!root)
		return false;
	if (Pos < Length)
		return fail("unmatched ')'");

	// Whole-match bounds live in slots 0 and 1.
	append(ERO_SAVE, 0);
	if (!emit(*root))
		return false;
	append(ERO_SAVE, 1);
	append(ERO_MATCH);
	return Error.empty();
}

bool CRegexpCompiler::fail(const char* message)
{
	if (Error.empty())
		Error = message;
	return false;
}

std::unique_ptr<SRegexpNode> CRegexpCompiler::parseAlternation(int depth)
{
	if (depth > MaxNesting)
	{
		fail("too many nested groups");
		return nullptr;
	}
	std::unique_ptr<SRegexpNode> first = parseSequence(depth);
	if (!first || Pos >= Length || Pattern[Pos] != '|')
		return first;

	auto alt = std::make_unique<SRegexpNode>(SRegexpNode::EK_ALTERNATION);
	alt->Children.push_back(std::move(first));
	while (Pos < Length && Pattern[Pos] == '|')
	{
		++Pos;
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
	if (seq->Children.size() == 1)
		return std::move(seq->Children[0]);
	if (seq->Children.empty())
		return std::make_unique<SRegexpNode>(SRegexpNode::EK_EMPTY);
	return seq;
}

std::unique_ptr<SRegexpNode> CRegexpCompiler::parseAtom(int depth)
{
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
	case '*': min = 0; max = -1; ++Pos; break;
	case '+': min = 1; max = -1; ++Pos; break;
	case '?': min = 0; max = 1; ++Pos; break;
	case '{':
		++Pos;
		if (!parseNumber(min))
			return nullptr;
		max = min;
		if (Pos < Length && Pattern[Pos] == ',')
		{
			++Pos;
			max = -1;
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

	if (atom->Kind == SRegexpNode::EK_LEAF && atom->isNullable())
	{
		fail("nothing to repeat");
		return nullptr;
	}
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
	case 'a': test = isalpha; break;
	case 'A': test = isalpha; invert = true; break;
	case 'w': test = isalnum; break;
	case 'W': test = isalnum; invert = true; break;
	case 's': test = isspace; break;
	case 'S': test = isspace; invert = true; break;
	case 'd': test = isdigit; break;
	case 'D': test = isdigit; invert = true; break;
	case 'x': test = isxdigit; break;
	case 'X': test = isxdigit; invert = true; break;
	case 'c': test = iscntrl; break;
	case 'C': test = iscntrl; invert = true; break;
	case 'p': test = ispunct; break;
	case 'P': test = ispunct; invert = true; break;
	case 'l': test = islower; break;
	case 'u': test = isupper; break;
	default: return false;
	}
	const bool word = (c == 'w' || c == 'W');
	for (int i = 0; i < 256; ++i)
	{
		// Only ASCII counts: the classes must not depend on the process locale.
		bool in = i < 128 && (test(i) != 0 || (word && i == '_'));
		if (in != invert)
			set.set(i);
	}
	return true;
}

int CRegexpCompiler::addClass(const std::bitset<256>& set)
{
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
			if (addPredefinedClass(e, set))
				continue;
			c = escapedChar(e);
		}
		unsigned char lo = static_cast<unsigned char>(c);
		unsigned char hi = lo;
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
	if (negate)
		set.flip();
	return makeLeaf(ERO_CLASS, addClass(set));
}

int CRegexpCompiler::append(ERegexpOp op, int a, int b)
{
	if (Program->Code.size() >= MaxInstructions)
	{
		fail("pattern too large");
		return -1;
	}
	Program->Code.push_back({op, a, b});
	return static_cast<int>(Program->Code.size() - 1);
}

bool CRegexpCompiler::emit(const SRegexpNode& node)
{
	if (!Error.empty())
		return false;
	switch (node.Kind)
	{
	case SRegexpNode::EK_EMPTY:
		return true;
	case SRegexpNode::EK_LEAF:
		return append(node.LeafOp, node.A) >= 0;
	case SRegexpNode::EK_CONCAT:
		for (const auto& c : node.Children)
			if (!emit(*c))
				return false;
		return true;
	case SRegexpNode::EK_ALTERNATION:
	{
		std::vector<int> jumps;
		for (size_t i = 0; i < node.Children.size(); ++i)
		{
			int split = -1;
			if (i + 1 < node.Children.size())
			{
				split = append(ERO_SPLIT);
				if (split < 0)
					return false;
				Program->Code[split].A = split + 1;
			}
			if (!emit(*node.Children[i]))
				return false;
			if (split >= 0)
			{
				const int jump = append(ERO_JUMP);
				if (jump < 0)
					return false;
				jumps.push_back(jump);
				Program->Code[split].B = static_cast<int>(Program->Code.size());
			}
		}
		for (int j : jumps)
			Program->Code[j].A = static_cast<int>(Program->Code.size());
		return true;
	}
	case SRegexpNode::EK_GROUP:
		if (node.Group < 0)
			return emit(*node.Children[0]);
		return append(ERO_SAVE, 2 * node.Group) >= 0 && emit(*node.Children[0]) &&
			append(ERO_SAVE, 2 * node.Group + 1) >= 0;
	case SRegexpNode::EK_REPEAT:
		return emitRepeat(node);
	}
	return false;
}

bool CRegexpCompiler::emitRepeat(const SRegexpNode& node)
{
	const SRegexpNode& body = *node.Children[0];
	for (int i = 0; i < node.Min; ++i)
		if (!emit(body))
			return false;

	if (node.Max < 0)
	{
		const int loop = append(ERO_SPLIT);
		if (loop < 0)
			return false;
		Program->Code[loop].A = loop + 1;
		if (body.isNullable())
		{
			// An iteration that consumes nothing must not loop again.
			const int slot = 2 * (Program->GroupCount + 1) + Program->MarkCount++;
			if (append(ERO_SAVE, slot) < 0 || !emit(body) || append(ERO_CHECK_PROGRESS, slot) < 0)
				return false;
		}
		else if (!emit(body))
			return false;
		if (append(ERO_JUMP, loop) < 0)
			return false;
		Program->Code[loop].B = static_cast<int>(Program->Code.size());
		return true;
	}

	std::vector<int> splits;
	for (int i = node.Min; i < node.Max; ++i)
	{
		const int split = append(ERO_SPLIT);
		if (split < 0)
			return false;
		Program->Code[split].A = split + 1;
		splits.push_back(split);
		if (!emit(body))
			return false;
	}
	for (int s : splits)
		Program->Code[s].B = static_cast<int>(Program->Code.size());
	return true;
}

} // end namespace sqstd
