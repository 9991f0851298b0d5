// Helpers shared by the base library's native functions.
#pragma once
#include "sqvm.h"

namespace sqbase
{

// Argument n of the running native call (0 is 'this').
inline SQObjectPtr& arg(HSQUIRRELVM v, SQInteger n)
{
	return v->Stack[v->StackBase + n];
}
inline SQInteger nargs(HSQUIRRELVM v)
{
	return v->Top - v->StackBase;
}
inline SQInteger ret(HSQUIRRELVM v, const SQObject& o)
{
	v->push(o);
	return 1;
}
// A numeric argument as an integer: floats are truncated, as the language's
// own integer conversion does.
inline SQInteger argInt(HSQUIRRELVM v, SQInteger n)
{
	const SQObjectPtr& o = arg(v, n);
	return o._type == OT_FLOAT ? (SQInteger)o._unVal.fFloat : o._unVal.nInteger;
}
inline SQString* mkstr(HSQUIRRELVM v, const char* s, SQInteger len = -1)
{
	return v->ss()->str(s, len);
}

struct SReg
{
	const char* Name;
	SQFUNCTION F;
	SQInteger NParams;
	const char* Mask;
};

// Default delegate tables, one per type, each ending with a null entry.
extern const SReg NumberFuncs[], StringFuncs[], TableFuncs[], ArrayFuncs[], ClosureFuncs[], GeneratorFuncs[],
	ThreadFuncs[], ClassFuncs[], InstanceFuncs[], WeakRefFuncs[];

} // namespace sqbase
