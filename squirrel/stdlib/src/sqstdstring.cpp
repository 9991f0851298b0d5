// String library: format/printf, whitespace stripping, split, escape and prefix tests.
#include "sqstdstring.h"

#include "CFormatter.h"
#include "SFormatArgument.h"
#include "SqstdRegistration.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace sqstd
{
//! Registers the regexp class into the table on top of the stack.
SQRESULT registerRegexpClass(HSQUIRRELVM v);
} // namespace sqstd

namespace
{

// Casts to unsigned char first, because passing a negative char value to isspace is undefined.
bool isSpace(char c)
{
	return isspace(static_cast<unsigned char>(c)) != 0;
}

// The result lives in the VM scratchpad, so it is copied into a new string before anything else
// can reuse that buffer.
SQInteger stringFormat(HSQUIRRELVM v)
{
	SQChar* out = nullptr;
	SQInteger length = 0;
	if (SQ_FAILED(sqstd_format(v, 2, &length, &out)))
		return SQ_ERROR;
	sq_pushstring(v, out, length);
	return 1;
}

SQInteger stringPrintf(HSQUIRRELVM v)
{
	SQChar* out = nullptr;
	SQInteger length = 0;
	if (SQ_FAILED(sqstd_format(v, 2, &length, &out)))
		return SQ_ERROR;
	SQPRINTFUNCTION pf = sq_getprintfunc(v);
	// With no print function set, printf formats the text and discards it. Passing it through "%s"
	// keeps any % in it from being read as a directive again.
	if (pf)
		pf(v, "%s", out);
	return 0;
}

//! Pushes the part of the string argument left after stripping the chosen ends.
SQInteger stripEnds(HSQUIRRELVM v, bool left, bool right)
{
	const SQChar* s = nullptr;
	SQInteger length = 0;
	sq_getstringandsize(v, 2, &s, &length);
	SQInteger begin = 0;
	SQInteger end = length;
	// The left end is stripped first and the right loop stops at begin, so an all-space string
	// gives "" without the two ends crossing.
	if (left)
		while (begin < end && isSpace(s[begin]))
			++begin;
	if (right)
		while (end > begin && isSpace(s[end - 1]))
			--end;
	sq_pushstring(v, s + begin, end - begin);
	return 1;
}

SQInteger stringStrip(HSQUIRRELVM v)
{
	return stripEnds(v, true, true);
}

SQInteger stringLstrip(HSQUIRRELVM v)
{
	return stripEnds(v, true, false);
}

SQInteger stringRstrip(HSQUIRRELVM v)
{
	return stripEnds(v, false, true);
}

SQInteger stringSplit(HSQUIRRELVM v)
{
	const SQChar* s = nullptr;
	const SQChar* separators = nullptr;
	SQInteger length = 0;
	SQInteger separatorCount = 0;
	sq_getstringandsize(v, 2, &s, &length);
	sq_getstringandsize(v, 3, &separators, &separatorCount);
	if (separatorCount == 0)
		return sq_throwerror(v, "empty separators string");
	sq_newarray(v, 0);
	SQInteger start = 0;
	// i runs up to length inclusive, so the last field is emitted at the end of the string without
	// a trailing separator.
	for (SQInteger i = 0; i <= length; ++i)
	{
		// A character counts as a separator when it occurs anywhere in the separators string.
		const bool atSeparator = i < length && std::memchr(separators, s[i], static_cast<size_t>(separatorCount));
		if (i < length && !atSeparator)
			continue;
		// like the reference library (strtok): empty fields are dropped
		if (i == start)
		{
			start = i + 1;
			continue;
		}
		// Example: "a,,b" split on "," gives ["a","b"]. i=1 emits "a", i=2 is an empty field and
		// is skipped, and i=4 emits "b".
		sq_pushstring(v, s + start, i - start);
		sq_arrayappend(v, -2);
		start = i + 1;
	}
	return 1;
}

SQInteger stringEscape(HSQUIRRELVM v)
{
	const SQChar* s = nullptr;
	SQInteger length = 0;
	sq_getstringandsize(v, 2, &s, &length);
	try
	{
		std::string out;
		// Reserves the input length, the smallest possible result, since every byte yields at
		// least one character.
		out.reserve(static_cast<size_t>(length));
		for (SQInteger i = 0; i < length; ++i)
		{
			const unsigned char c = static_cast<unsigned char>(s[i]);
			// printable ASCII stays (quotes and backslash escaped); everything
			// else, tab and new line included, becomes \x and two hex digits
			switch (c)
			{
			case '\\':
				out += "\\\\";
				break;
			case '"':
				out += "\\\"";
				break;
			case '\'':
				out += "\\'";
				break;
			default:
				if (c < 32 || c > 126)
				{
					char hex[8];
					// A tab (9) becomes \x09 and byte 200 becomes \xc8.
					std::snprintf(hex, sizeof(hex), "\\x%02x", c);
					out += hex;
				}
				else
					out.push_back(static_cast<char>(c));
			}
		}
		sq_pushstring(v, out.data(), static_cast<SQInteger>(out.size()));
		return 1;
	}
	catch (const std::bad_alloc&)
	{
		return sq_throwerror(v, "out of memory");
	}
}

//! Compares the second string argument with the start or the end of the first.
SQInteger affixTest(HSQUIRRELVM v, bool atEnd)
{
	const SQChar* s = nullptr;
	const SQChar* affix = nullptr;
	SQInteger length = 0;
	SQInteger affixLength = 0;
	sq_getstringandsize(v, 2, &s, &length);
	sq_getstringandsize(v, 3, &affix, &affixLength);
	bool result = false;
	// An affix longer than the string never matches, and an empty affix always matches.
	if (affixLength <= length)
	{
		// For endswith the last affixLength bytes are compared: "file.txt" with ".txt" is compared
		// from offset 4.
		const SQChar* part = atEnd ? s + (length - affixLength) : s;
		result = std::memcmp(part, affix, static_cast<size_t>(affixLength)) == 0;
	}
	sq_pushbool(v, result ? SQTrue : SQFalse);
	return 1;
}

SQInteger stringStartswith(HSQUIRRELVM v)
{
	return affixTest(v, false);
}

SQInteger stringEndswith(HSQUIRRELVM v)
{
	return affixTest(v, true);
}

const SQRegFunction StringFunctions[] = {{"format", stringFormat, -2, ".s"}, {"printf", stringPrintf, -2, ".s"},
	{"strip", stringStrip, 2, ".s"}, {"lstrip", stringLstrip, 2, ".s"}, {"rstrip", stringRstrip, 2, ".s"},
	{"split", stringSplit, 3, ".ss"}, {"escape", stringEscape, 2, ".s"}, {"startswith", stringStartswith, 3, ".ss"},
	{"endswith", stringEndswith, 3, ".ss"}, {nullptr, nullptr, 0, nullptr}};

} // namespace

// Turns each argument after the format string into an SFormatArgument and hands the list to
// CFormatter. On success *output points into the VM scratchpad and is valid only until the
// scratchpad is used again.
SQRESULT sqstd_format(HSQUIRRELVM v, SQInteger nformatstringidx, SQInteger* outlen, SQChar** output)
{
	const SQChar* format = nullptr;
	SQInteger formatLength = 0;
	if (SQ_FAILED(sq_getstringandsize(v, nformatstringidx, &format, &formatLength)))
		return sq_throwerror(v, "format string expected");
	try
	{
		std::vector<sqstd::SFormatArgument> args;
		const SQInteger top = sq_gettop(v);
		for (SQInteger i = nformatstringidx + 1; i <= top; ++i)
		{
			sqstd::SFormatArgument a;
			switch (sq_gettype(v, i))
			{
			case OT_INTEGER:
				a.Kind = sqstd::EFAK_INTEGER;
				sq_getinteger(v, i, &a.Integer);
				break;
			case OT_FLOAT:
				a.Kind = sqstd::EFAK_FLOAT;
				sq_getfloat(v, i, &a.Float);
				break;
			case OT_STRING:
				a.Kind = sqstd::EFAK_STRING;
				sq_getstringandsize(v, i, &a.Text, &a.Length);
				break;
			// For other types the argument is added with Kind left at its default value.
			default:
				break;
			}
			args.push_back(a);
		}
		sqstd::CFormatter formatter;
		if (!formatter.format(format, static_cast<size_t>(formatLength), args.data(), static_cast<int>(args.size())))
			return sq_throwerror(v, formatter.getError().c_str());
		const std::string& result = formatter.getResult();
		// One extra byte holds the terminating zero, so the result also works as a C string.
		SQChar* dest = sq_getscratchpad(v, static_cast<SQInteger>(result.size() + 1));
		if (!dest)
			return sq_throwerror(v, "out of memory");
		std::memcpy(dest, result.data(), result.size());
		dest[result.size()] = 0;
		*outlen = static_cast<SQInteger>(result.size());
		*output = dest;
		return SQ_OK;
	}
	catch (const std::bad_alloc&)
	{
		return sq_throwerror(v, "out of memory");
	}
}

SQRESULT sqstd_register_stringlib(HSQUIRRELVM v)
{
	sqstd::registerFunctions(v, StringFunctions);
	// The library's result is the result of registering the regexp class.
	return sqstd::registerRegexpClass(v);
}
