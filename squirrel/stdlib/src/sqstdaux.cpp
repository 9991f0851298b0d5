// Default compile-error and run-time error handlers and the call-stack dump.
#include "sqstdaux.h"

namespace
{

//! Levels whose locals are listed; deeper frames only appear in the call stack.
const SQInteger MaxLocalLevels = 10;
//! Longer strings are cut in reports: an error must not print megabytes.
const int MaxShownChars = 200;

//! Prints a string value shortened to MaxShownChars, saying how much was left out.
void printShortened(
	HSQUIRRELVM v, SQPRINTFUNCTION pf, const char* before, const SQChar* s, SQInteger length, const char* after)
{
	// A longer string prints its first MaxShownChars characters, then "..." and the full count; a
	// 500-character message shows 200 characters and "(500 characters)".
	if (length <= MaxShownChars)
		pf(v, "%s%s%s", before, s, after);
	else
		pf(v, "%s%.*s...%s (%d characters)", before, MaxShownChars, s, after, static_cast<int>(length));
}

// Falls back to the print function when no error function is set; both may be null, and callers
// check for that.
SQPRINTFUNCTION errorOutput(HSQUIRRELVM v)
{
	SQPRINTFUNCTION f = sq_geterrorfunc(v);
	return f ? f : sq_getprintfunc(v);
}

// Prints the value on top of the stack without popping it; the caller pops it.
void printLocal(HSQUIRRELVM v, SQPRINTFUNCTION pf, const SQChar* name)
{
	switch (sq_gettype(v, -1))
	{
	case OT_NULL:
		pf(v, "[%s] NULL\n", name);
		break;
	case OT_INTEGER:
	{
		SQInteger i = 0;
		sq_getinteger(v, -1, &i);
		pf(v, "[%s] %d\n", name, i);
		break;
	}
	case OT_FLOAT:
	{
		SQFloat f = 0;
		sq_getfloat(v, -1, &f);
		pf(v, "[%s] %.14g\n", name, static_cast<double>(f));
		break;
	}
	case OT_BOOL:
	{
		SQBool b = SQFalse;
		sq_getbool(v, -1, &b);
		pf(v, "[%s] %s\n", name, b ? "true" : "false");
		break;
	}
	case OT_STRING:
	{
		const SQChar* s = nullptr;
		SQInteger length = 0;
		sq_getstringandsize(v, -1, &s, &length);
		pf(v, "[%s] ", name);
		printShortened(v, pf, "\"", s, length, "\"");
		pf(v, "\n");
		break;
	}
	case OT_USERPOINTER:
		pf(v, "[%s] USERPOINTER\n", name);
		break;
	case OT_TABLE:
		pf(v, "[%s] TABLE\n", name);
		break;
	case OT_ARRAY:
		pf(v, "[%s] ARRAY\n", name);
		break;
	case OT_CLOSURE:
		pf(v, "[%s] CLOSURE\n", name);
		break;
	case OT_NATIVECLOSURE:
		pf(v, "[%s] NATIVECLOSURE\n", name);
		break;
	case OT_GENERATOR:
		pf(v, "[%s] GENERATOR\n", name);
		break;
	case OT_USERDATA:
		pf(v, "[%s] USERDATA\n", name);
		break;
	case OT_THREAD:
		pf(v, "[%s] THREAD\n", name);
		break;
	case OT_CLASS:
		pf(v, "[%s] CLASS\n", name);
		break;
	case OT_INSTANCE:
		pf(v, "[%s] INSTANCE\n", name);
		break;
	case OT_WEAKREF:
		pf(v, "[%s] WEAKREF\n", name);
		break;
	default:
		pf(v, "[%s] UNKNOWN\n", name);
		break;
	}
}

SQInteger runtimeErrorHandler(HSQUIRRELVM v)
{
	SQPRINTFUNCTION pf = errorOutput(v);
	if (!pf)
		return 0;
	const SQChar* message = nullptr;
	SQInteger length = 0;
	// The error value is argument 2; a non-string error, such as a thrown table, prints "unknown".
	if (sq_gettop(v) >= 2 && SQ_SUCCEEDED(sq_getstringandsize(v, 2, &message, &length)))
	{
		printShortened(v, pf, "\nAN ERROR HAS OCCURED [", message, length, "]");
		pf(v, "\n");
	}
	else
		pf(v, "\nAN ERROR HAS OCCURED [unknown]\n");
	// The call stack and locals are dumped after the message.
	sqstd_printcallstack(v);
	return 0;
}

void compileErrorHandler(
	HSQUIRRELVM v, const SQChar* description, const SQChar* source, SQInteger line, SQInteger column)
{
	SQPRINTFUNCTION pf = errorOutput(v);
	// A null source or description is replaced, so the format never receives a null string.
	if (pf)
		pf(v, "%s line = (%d) column = (%d) : error %s\n", source ? source : "unknown", line, column,
			description ? description : "");
}

} // namespace

void sqstd_printcallstack(HSQUIRRELVM v)
{
	SQPRINTFUNCTION pf = errorOutput(v);
	if (!pf)
		return;
	SQStackInfos si;
	pf(v, "\nCALLSTACK\n");
	// Level 0 is the native that asked for the dump.
	for (SQInteger level = 1; SQ_SUCCEEDED(sq_stackinfos(v, level, &si)); ++level)
	{
		pf(v, "*FUNCTION [%s()] %s line [%d]\n", si.funcname ? si.funcname : "unknown",
			si.source ? si.source : "unknown", si.line);
	}
	pf(v, "\nLOCALS\n");
	// Unlike the call stack, the locals dump starts at level 0, and it stops after MaxLocalLevels
	// levels or at the first level without a frame.
	for (SQInteger level = 0; level < MaxLocalLevels; ++level)
	{
		if (SQ_FAILED(sq_stackinfos(v, level, &si)))
			break;
		for (SQUnsignedInteger seq = 0;; ++seq)
		{
			// sq_getlocal pushes the local's value and returns its name; null ends this frame's
			// locals, and each printed value is popped afterwards.
			const SQChar* name = sq_getlocal(v, static_cast<SQUnsignedInteger>(level), seq);
			if (!name)
				break;
			printLocal(v, pf, name);
			sq_pop(v, 1);
		}
	}
}

void sqstd_seterrorhandlers(HSQUIRRELVM v)
{
	sq_setcompilererrorhandler(v, compileErrorHandler);
	// The closure is pushed first because sq_seterrorhandler takes the handler from the top of the
	// stack.
	sq_newclosure(v, runtimeErrorHandler, 0);
	sq_seterrorhandler(v);
}
