/*
 * Runs a pattern that CRegexpCompiler turned into a tree of nodes, matching by recursive descent
 * from a start position and returning the end position or -1. Each element receives an SFollow
 * chain of the elements after it, which repetitions use to decide when to stop. Captures go into
 * Slots, two per group, and are reset before each attempt. Steps and Depth bound the work, and
 * crossing either sets Aborted, which unwinds every level and is reported as ERR_TOO_COMPLEX.
 * search tries each start offset in turn, while match must consume the whole text.
 */
#include "CRegexp.h"

#include "CRegexpCompiler.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace sqstd
{

namespace
{
//! Nested element matches (groups in groups, look-ahead at following
//! repetitions); deeper patterns count as too complex.
const int MaxDepth = 2000;

bool isWordChar(unsigned char c)
{
	// Only ASCII letters, digits and the underscore count; bytes of 128 and above are never word
	// characters.
	return c < 128 && (isalnum(c) || c == '_');
}
} // namespace

bool CRegexp::compile(const char* pattern, size_t length)
{
	CRegexpCompiler compiler;
	Compiled = compiler.compile(pattern, length, Program);
	Error = compiler.getError();
	// One pair of slots is allocated per group plus one, all unset, even when compiling failed.
	Slots.assign(2 * (Program.GroupCount + 1), -1);
	return Compiled;
}

SRegexpMatch CRegexp::getSubExp(int n) const
{
	// A group outside the range or not captured in the last run reads as {-1, -1}.
	if (n < 0 || n > Program.GroupCount || Slots.empty())
		return {-1, -1};
	const int begin = Slots[2 * n];
	const int end = Slots[2 * n + 1];
	if (begin < 0 || end < 0)
		return {-1, -1};
	return {begin, end};
}

ERegexpResult CRegexp::search(const char* text, size_t length, size_t start)
{
	// Positions are held in int, so longer texts are refused.
	if (!Compiled || length > INT_MAX || start > length)
		return ERR_NO_MATCH;
	Text = reinterpret_cast<const unsigned char*>(text);
	TextLength = static_cast<int>(length);
	// Steps is reset once per search, so StepLimit covers all of its start offsets together.
	Steps = 0;
	// s reaches length itself so that a pattern matching empty text can match at the very end.
	for (size_t s = start; s <= length; ++s)
	{
		const ERegexpResult r = run(s, false);
		if (r != ERR_NO_MATCH)
			return r;
	}
	return ERR_NO_MATCH;
}

ERegexpResult CRegexp::match(const char* text, size_t length)
{
	if (!Compiled || length > INT_MAX)
		return ERR_NO_MATCH;
	Text = reinterpret_cast<const unsigned char*>(text);
	TextLength = static_cast<int>(length);
	Steps = 0;
	return run(0, true);
}

ERegexpResult CRegexp::run(size_t start, bool wholeText)
{
	// Captures from an earlier failed start must not survive into this attempt.
	std::fill(Slots.begin(), Slots.end(), -1);
	Aborted = false;
	Depth = 0;
	const int end = matchNode(*Program.Root, static_cast<int>(start), nullptr);
	if (Aborted)
		return ERR_TOO_COMPLEX;
	if (end < 0 || (wholeText && end != TextLength))
		return ERR_NO_MATCH;
	return ERR_MATCH;
}

int CRegexp::matchNode(const SRegexpNode& node, int pos, const SFollow* follow)
{
	if (Aborted)
		return -1;
	if (++Steps > StepLimit || Depth >= MaxDepth)
	{
		Aborted = true;
		return -1;
	}
	++Depth;
	int end = -1;
	switch (node.Kind)
	{
	case SRegexpNode::EK_EMPTY:
		end = pos;
		break;
	case SRegexpNode::EK_LEAF:
		end = matchLeaf(node, pos);
		break;
	case SRegexpNode::EK_CONCAT:
		end = matchSequence(node, pos, follow);
		break;
	case SRegexpNode::EK_ALTERNATION:
		// the first alternative that matches is taken; its elements see no
		// following element beyond the alternative
		for (const auto& c : node.Children)
		{
			// An alternative is given no follow chain, so repetitions inside it never look beyond
			// it.
			end = matchNode(*c, pos, nullptr);
			if (end >= 0 || Aborted)
				break;
		}
		break;
	case SRegexpNode::EK_GROUP:
		end = matchNode(*node.Children[0], pos, follow);
		if (node.Group >= 0)
		{
			// Both slots read -1 when the group's body failed; a later run through the group
			// overwrites them.
			Slots[2 * node.Group] = end >= 0 ? pos : -1;
			Slots[2 * node.Group + 1] = end;
		}
		break;
	case SRegexpNode::EK_REPEAT:
		end = matchRepeat(node, pos, follow);
		break;
	}
	--Depth;
	return Aborted ? -1 : end;
}

int CRegexp::matchLeaf(const SRegexpNode& node, int pos) const
{
	switch (node.LeafOp)
	{
	case ERO_CHAR:
		return pos < TextLength && Text[pos] == node.A ? pos + 1 : -1;
	case ERO_ANY:
		return pos < TextLength ? pos + 1 : -1;
	case ERO_CLASS:
		return pos < TextLength && Program.Classes[node.A].test(Text[pos]) ? pos + 1 : -1;
	case ERO_BEGIN:
		return pos == 0 ? pos : -1;
	case ERO_END:
		return pos == TextLength ? pos : -1;
	case ERO_WORD_BOUNDARY:
	case ERO_NOT_WORD_BOUNDARY:
	{
		const bool before = pos > 0 && isWordChar(Text[pos - 1]);
		const bool after = pos < TextLength && isWordChar(Text[pos]);
		// A boundary has a word character on exactly one side. For example, in "a b" at position
		// 1, 'a' is before and a space after, so it is a boundary.
		return (before != after) == (node.LeafOp == ERO_WORD_BOUNDARY) ? pos : -1;
	}
	case ERO_BALANCED:
	{
		// Counts nested openers until the matching closer. With '(' and ')' on "(a(b))c" at 0, the
		// depth goes 1, 2, 1, 0, and the match ends at 6.
		if (pos >= TextLength || Text[pos] != node.A)
			return -1;
		int open = 1;
		for (int i = pos + 1; i < TextLength; ++i)
		{
			if (Text[i] == node.B)
			{
				if (--open == 0)
					return i + 1;
			}
			else if (Text[i] == node.A)
				++open;
		}
		return -1;
	}
	}
	return -1;
}

int CRegexp::matchSequence(const SRegexpNode& node, int pos, const SFollow* follow)
{
	const size_t n = node.Children.size();
	// follows[k]: what comes after child k
	std::vector<SFollow> links(n);
	std::vector<const SFollow*> follows(n);
	const SFollow* after = follow;
	// The chain is built back to front so that links[k] points at links[k+1]. The last child
	// receives the caller's follow. links is sized up front so these addresses stay fixed.
	for (size_t k = n; k-- > 0;)
	{
		follows[k] = after;
		links[k] = {node.Children[k].get(), after};
		after = &links[k];
	}
	for (size_t k = 0; k < n && pos >= 0; ++k)
		pos = matchNode(*node.Children[k], pos, follows[k]);
	return pos;
}

int CRegexp::matchRepeat(const SRegexpNode& node, int pos, const SFollow* follow)
{
	const SRegexpNode& body = *node.Children[0];
	// A following repetition that may match nothing is no reason to stop.
	const bool checkStop = follow && !(follow->Node->Kind == SRegexpNode::EK_REPEAT && follow->Node->Min == 0);
	int count = 0;
	while (node.Max < 0 || count < node.Max)
	{
		const int end = matchNode(body, pos, follow);
		if (end < 0)
			break;
		++count;
		const bool progressed = end != pos;
		pos = end;
		// Once Min is reached, the loop stops as soon as what follows can match here. For example,
		// a* before 'a' on "aaa" stops after one 'a', at position 1.
		if (checkStop && count >= node.Min && matchNode(*follow->Node, pos, follow->Next) >= 0)
			break;
		if (pos >= TextLength)
			break;
		// A body that matched empty text is treated as having met the minimum, which avoids
		// looping forever.
		if (!progressed)
		{
			// every further round would match the same empty text
			count = std::max(count, node.Min);
			break;
		}
	}
	if (Aborted || count < node.Min)
		return -1;
	return pos;
}

} // end namespace sqstd
