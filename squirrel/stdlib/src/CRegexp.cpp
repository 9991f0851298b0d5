#include "CRegexp.h"

#include "CRegexpCompiler.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace sqstd
{

namespace
{
//! Bounds the memory of the backtracking stack (8 bytes per entry).
const size_t MaxBacktrackEntries = 2000000;

bool isWordChar(unsigned char c)
{
	return c < 128 && (isalnum(c) || c == '_');
}
}

bool CRegexp::compile(const char* pattern, size_t length)
{
	CRegexpCompiler compiler;
	Compiled = compiler.compile(pattern, length, Program);
	Error = compiler.getError();
	Slots.assign(2 * (Program.GroupCount + 1) + Program.MarkCount, -1);
	return Compiled;
}

SRegexpMatch CRegexp::getSubExp(int n) const
{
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
	if (!Compiled || length > INT_MAX || start > length)
		return ERR_NO_MATCH;
	Text = reinterpret_cast<const unsigned char*>(text);
	TextLength = static_cast<int>(length);
	Steps = 0;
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
	std::fill(Slots.begin(), Slots.end(), -1);
	Stack.clear();
	Stack.push_back({0, static_cast<int>(start)});

	while (!Stack.empty())
	{
		const SBacktrack top = Stack.back();
		Stack.pop_back();
		if (top.Pc < 0)
		{
			Slots[-top.Pc - 1] = top.Value;
			continue;
		}
		int pc = top.Pc;
		int pos = top.Value;
		for (;;)
		{
			if (++Steps > StepLimit || Stack.size() > MaxBacktrackEntries)
				return ERR_TOO_COMPLEX;
			const SRegexpInstruction& in = Program.Code[pc];
			bool ok = true;
			switch (in.Op)
			{
			case ERO_CHAR:
				ok = pos < TextLength && Text[pos] == in.A;
				++pos;
				++pc;
				break;
			case ERO_ANY:
				ok = pos < TextLength;
				++pos;
				++pc;
				break;
			case ERO_CLASS:
				ok = pos < TextLength && Program.Classes[in.A].test(Text[pos]);
				++pos;
				++pc;
				break;
			case ERO_BEGIN:
				ok = pos == 0;
				++pc;
				break;
			case ERO_END:
				ok = pos == TextLength;
				++pc;
				break;
			case ERO_WORD_BOUNDARY:
			case ERO_NOT_WORD_BOUNDARY:
			{
				const bool before = pos > 0 && isWordChar(Text[pos - 1]);
				const bool after = pos < TextLength && isWordChar(Text[pos]);
				ok = (before != after) == (in.Op == ERO_WORD_BOUNDARY);
				++pc;
				break;
			}
			case ERO_SPLIT:
				Stack.push_back({in.B, pos});
				pc = in.A;
				break;
			case ERO_JUMP:
				pc = in.A;
				break;
			case ERO_SAVE:
				Stack.push_back({-in.A - 1, Slots[in.A]});
				Slots[in.A] = pos;
				++pc;
				break;
			case ERO_CHECK_PROGRESS:
				ok = Slots[in.A] != pos;
				++pc;
				break;
			case ERO_MATCH:
				if (!wholeText || pos == TextLength)
					return ERR_MATCH;
				ok = false;
				break;
			}
			if (!ok)
				break;
		}
	}
	return ERR_NO_MATCH;
}

} // end namespace sqstd
