// The regexp script class and the C interface of the regular expression engine.
#include "sqstdstring.h"

#include "CRegexp.h"
#include "SqstdRegistration.h"

#include <cstring>
#include <new>
#include <string>

// Pairs a compiled pattern with the text last given to the C match or search calls. Match results
// are offsets, so sqstd_rex_getsubexp needs this base to turn them back into pointers.
struct SQRex
{
	sqstd::CRegexp Regexp;
	const SQChar* Text = nullptr; //!< base of the last searched text
};

namespace
{

// Only the address of RegexpTag is used, as the type tag that marks regexp instances.
int RegexpTag;

SQRex* getRex(HSQUIRRELVM v)
{
	SQUserPointer p = nullptr;
	// Always reads stack slot 1, the instance. A failed tag check gives null.
	if (SQ_FAILED(sq_getinstanceup(v, 1, &p, &RegexpTag)))
		return nullptr;
	return static_cast<SQRex*>(p);
}

SQInteger throwNotRegexp(HSQUIRRELVM v)
{
	return sq_throwerror(v, "invalid type tag: not a regexp");
}

SQInteger throwTooComplex(HSQUIRRELVM v)
{
	return sq_throwerror(v, "regexp: step limit reached (pattern too complex for this text)");
}

// Release hook for regexp instances; the size argument is not used.
SQInteger releaseRex(SQUserPointer p, SQInteger)
{
	delete static_cast<SQRex*>(p);
	return 1;
}

SQInteger regexpConstructor(HSQUIRRELVM v)
{
	const SQChar* pattern = nullptr;
	SQInteger length = 0;
	sq_getstringandsize(v, 2, &pattern, &length);
	// nothrow, so a failed allocation becomes a script error instead of an exception.
	SQRex* rex = new (std::nothrow) SQRex;
	if (!rex)
		return sq_throwerror(v, "out of memory");
	if (!rex->Regexp.compile(pattern, static_cast<size_t>(length)))
	{
		// The message is built before the delete because the error text belongs to rex.
		const std::string message = "invalid regexp: " + rex->Regexp.getError();
		delete rex;
		return sq_throwerror(v, message.c_str());
	}
	// Any previous pattern is freed only after the new one compiled, so a failed compile leaves
	// the instance unchanged.
	delete getRex(v);
	sq_setinstanceup(v, 1, rex);
	sq_setreleasehook(v, 1, releaseRex);
	return 0;
}

// Pushes a table holding begin and end, the offsets of a match in the searched string.
void pushBounds(HSQUIRRELVM v, const sqstd::SRegexpMatch& m)
{
	sq_newtable(v);
	sq_pushstring(v, "begin", -1);
	sq_pushinteger(v, m.Begin);
	sq_rawset(v, -3);
	sq_pushstring(v, "end", -1);
	sq_pushinteger(v, m.End);
	sq_rawset(v, -3);
}

//! Runs a search for search() and capture(); returns 1 on a match, 0 on none, SQ_ERROR on failure.
SQInteger runSearch(HSQUIRRELVM v, SQRex*& rex)
{
	rex = getRex(v);
	if (!rex)
		return throwNotRegexp(v);
	const SQChar* text = nullptr;
	SQInteger length = 0;
	sq_getstringandsize(v, 2, &text, &length);
	SQInteger start = 0;
	if (sq_gettop(v) > 2)
		sq_getinteger(v, 3, &start);
	// start may equal the length, so a pattern that matches the empty string can still match at
	// the end; for "abc" starts 0 to 3 are valid.
	if (start < 0 || start > length)
		return sq_throwerror(v, "invalid starting position");
	// Any result other than match or no match is reported as the step limit error.
	switch (rex->Regexp.search(text, static_cast<size_t>(length), static_cast<size_t>(start)))
	{
	case sqstd::ERR_MATCH:
		return 1;
	case sqstd::ERR_NO_MATCH:
		return 0;
	default:
		return throwTooComplex(v);
	}
}

SQInteger regexpSearch(HSQUIRRELVM v)
{
	SQRex* rex = nullptr;
	const SQInteger r = runSearch(v, rex);
	// SQ_ERROR is passed on, and a result of 0 makes the script call return null when nothing
	// matched.
	if (r <= 0)
		return r;
	pushBounds(v, rex->Regexp.getSubExp(0));
	return 1;
}

SQInteger regexpCapture(HSQUIRRELVM v)
{
	SQRex* rex = nullptr;
	const SQInteger r = runSearch(v, rex);
	if (r <= 0)
		return r;
	// Entry 0 of the array holds the same bounds that search returns.
	const int count = rex->Regexp.getSubExpCount();
	sq_newarray(v, 0);
	for (int i = 0; i < count; ++i)
	{
		pushBounds(v, rex->Regexp.getSubExp(i));
		sq_arrayappend(v, -2);
	}
	return 1;
}

SQInteger regexpMatch(HSQUIRRELVM v)
{
	SQRex* rex = getRex(v);
	if (!rex)
		return throwNotRegexp(v);
	const SQChar* text = nullptr;
	SQInteger length = 0;
	sq_getstringandsize(v, 2, &text, &length);
	switch (rex->Regexp.match(text, static_cast<size_t>(length)))
	{
	case sqstd::ERR_MATCH:
		sq_pushbool(v, SQTrue);
		return 1;
	case sqstd::ERR_NO_MATCH:
		sq_pushbool(v, SQFalse);
		return 1;
	default:
		return throwTooComplex(v);
	}
}

SQInteger regexpSubexpcount(HSQUIRRELVM v)
{
	SQRex* rex = getRex(v);
	if (!rex)
		return throwNotRegexp(v);
	sq_pushinteger(v, rex->Regexp.getSubExpCount());
	return 1;
}

SQInteger regexpTypeof(HSQUIRRELVM v)
{
	sq_pushstring(v, "regexp", -1);
	return 1;
}

// search and capture take an optional start position (-2, "xsn"), while match takes only the text.
const SQRegFunction RegexpMethods[] = {{"constructor", regexpConstructor, 2, ".s"}, {"search", regexpSearch, -2, "xsn"},
	{"match", regexpMatch, 2, "xs"}, {"capture", regexpCapture, -2, "xsn"}, {"subexpcount", regexpSubexpcount, 1, "x"},
	{"_typeof", regexpTypeof, 1, "x"}, {nullptr, nullptr, 0, nullptr}};

// Kept per thread, so the pointer handed out by sqstd_rex_compile stays valid until the next
// failed compile on the same thread.
thread_local std::string CompileError;

} // namespace

namespace sqstd
{
SQRESULT registerRegexpClass(HSQUIRRELVM v)
{
	// Registered with no stream methods and no registry key, so no C function in this file creates
	// regexp instances.
	return registerClass(v, "regexp", &RegexpTag, RegexpMethods, nullptr, nullptr);
}
} // namespace sqstd

// C interface. On failure *error, when requested, points into CompileError.
SQRex* sqstd_rex_compile(const SQChar* pattern, const SQChar** error)
{
	SQRex* rex = new (std::nothrow) SQRex;
	if (!rex)
	{
		CompileError = "out of memory";
		if (error)
			*error = CompileError.c_str();
		return nullptr;
	}
	if (!rex->Regexp.compile(pattern, std::strlen(pattern)))
	{
		CompileError = rex->Regexp.getError();
		if (error)
			*error = CompileError.c_str();
		delete rex;
		return nullptr;
	}
	return rex;
}

void sqstd_rex_free(SQRex* exp)
{
	delete exp;
}

SQBool sqstd_rex_match(SQRex* exp, const SQChar* text)
{
	// Remembers text so later getsubexp calls can turn offsets into pointers; the text must stay
	// alive until then.
	exp->Text = text;
	return exp->Regexp.match(text, std::strlen(text)) == sqstd::ERR_MATCH ? SQTrue : SQFalse;
}

SQBool sqstd_rex_searchrange(
	SQRex* exp, const SQChar* text_begin, const SQChar* text_end, const SQChar** out_begin, const SQChar** out_end)
{
	exp->Text = text_begin;
	// A reversed range is rejected without searching. Otherwise the search starts at offset 0 of
	// the range.
	if (text_end < text_begin ||
		exp->Regexp.search(text_begin, static_cast<size_t>(text_end - text_begin), 0) != sqstd::ERR_MATCH)
		return SQFalse;
	const sqstd::SRegexpMatch m = exp->Regexp.getSubExp(0);
	// Either output pointer may be null when the caller needs only the other one.
	if (out_begin)
		*out_begin = text_begin + m.Begin;
	if (out_end)
		*out_end = text_begin + m.End;
	return SQTrue;
}

SQBool sqstd_rex_search(SQRex* exp, const SQChar* text, const SQChar** out_begin, const SQChar** out_end)
{
	return sqstd_rex_searchrange(exp, text, text + std::strlen(text), out_begin, out_end);
}

SQInteger sqstd_rex_getsubexpcount(SQRex* exp)
{
	return exp->Regexp.getSubExpCount();
}

SQBool sqstd_rex_getsubexp(SQRex* exp, SQInteger n, SQRexMatch* subexp)
{
	if (n < 0 || n >= exp->Regexp.getSubExpCount())
		return SQFalse;
	const sqstd::SRegexpMatch m = exp->Regexp.getSubExp(n);
	// A group that did not take part in the match (negative Begin), or no text searched yet, gives
	// a null begin and a length of 0.
	if (m.Begin < 0 || !exp->Text)
	{
		subexp->begin = nullptr;
		subexp->len = 0;
	}
	else
	{
		subexp->begin = exp->Text + m.Begin;
		subexp->len = m.End - m.Begin;
	}
	return SQTrue;
}
