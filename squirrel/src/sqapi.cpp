// The public embedding API. No C++ exception escapes from here: internal
// errors become SQ_ERROR with the message in the VM's last error.
#include "sqvm.h"
#include "sqcompiler.h"
#include <cstdlib>
#include <cstdio>
#include <algorithm>

// API_TRY and API_CATCH wrap a body that returns SQRESULT and has `v` in scope. An SQException
// becomes SQ_ERROR, with LastError as it was left. A bad_alloc goes through throwOOM, so no C++
// exception leaves the API.
#define API_TRY                                                                                                        \
	try                                                                                                                \
	{
#define API_CATCH                                                                                                      \
	}                                                                                                                  \
	catch (SQException&)                                                                                               \
	{                                                                                                                  \
		return SQ_ERROR;                                                                                               \
	}                                                                                                                  \
	catch (std::bad_alloc&)                                                                                            \
	{                                                                                                                  \
		return throwOOM(v);                                                                                            \
	}

// Interning the message can itself allocate. If that throws, LastError is nulled instead, so this
// handler never throws.
static SQRESULT throwOOM(HSQUIRRELVM v)
{
	try
	{
		v->LastError = SQObjectPtr(OT_STRING, v->ss()->str("out of memory"));
	}
	catch (...)
	{
		v->LastError.null();
	}
	return SQ_ERROR;
}

// Sets LastError to the message and returns SQ_ERROR, so callers can `return apiError(...)` in one
// step.
static SQRESULT apiError(HSQUIRRELVM v, const char* msg)
{
	v->LastError = SQObjectPtr(OT_STRING, v->ss()->str(msg));
	return SQ_ERROR;
}

// An index is valid only inside the current frame: from StackBase inclusive up to Top exclusive,
// after absIndex converts it.
static bool validIdx(HSQUIRRELVM v, SQInteger idx)
{
	SQInteger a = v->absIndex(idx);
	return a >= v->StackBase && a < v->Top;
}

// An out-of-frame index yields a shared static null object, re-nulled on each bad lookup. Callers
// can therefore read `_type` without checking the index first.
static SQObjectPtr& stk(HSQUIRRELVM v, SQInteger idx)
{
	static SQObjectPtr nullObj;
	if (!validIdx(v, idx))
	{
		nullObj.null();
		return nullObj;
	}
	return v->stackAt(idx);
}

// ------------------------------------------------------------------ vm

HSQUIRRELVM sq_open(SQInteger initialstacksize)
{
	// The shared state is initialised before the VM. The VM starts with one reference and is
	// recorded as MainVM before its own init. The base library is registered after the root table
	// exists.
	SQSharedState* ss = new SQSharedState();
	ss->init();
	SQVM* v = new SQVM(ss);
	v->RefCount = 1;
	ss->MainVM = v;
	v->init(nullptr, initialstacksize);
	v->RootTable = SQObjectPtr(OT_TABLE, SQTable::create(ss, 0));
	sqRegisterBaseLib(v);
	return v;
}

// The new thread shares the friend VM's shared state. Its handle is pushed on the friend's stack,
// which holds the thread as an OT_THREAD value.
HSQUIRRELVM sq_newthread(HSQUIRRELVM friendvm, SQInteger initialstacksize)
{
	SQVM* t = new SQVM(friendvm->ss());
	t->init(friendvm, initialstacksize);
	friendvm->push(SQObjectPtr(OT_THREAD, t));
	return t;
}

// Any VM of the shared state closes all of it through MainVM. Order: the shared and main release
// hooks run first, then the main VM is finalized. After that the global roots and every type
// delegate are nulled, finalizeAll runs, and the meta-method names and constructor name are nulled
// last.
void sq_close(HSQUIRRELVM v)
{
	SQSharedState* ss = v->ss();
	SQVM* main = ss->MainVM;
	ss->Closing = true;
	if (ss->SharedReleaseHook)
		ss->SharedReleaseHook(ss->SharedForeignPtr, 0);
	if (main->ReleaseHook)
		main->ReleaseHook(main->ForeignPtr, 0);
	main->finalize();
	ss->Registry.null();
	ss->ConstTable.null();
	ss->RefsTable.null();
	ss->ErrorHandler.null();
	ss->DebugHook.null();
	SQObjectPtr* delegates[] = {&ss->TableDelegate, &ss->ArrayDelegate, &ss->StringDelegate, &ss->NumberDelegate,
		&ss->ClosureDelegate, &ss->GeneratorDelegate, &ss->ThreadDelegate, &ss->ClassDelegate, &ss->InstanceDelegate,
		&ss->WeakRefDelegate};
	for (auto* d : delegates)
		d->null();
	ss->finalizeAll();
	for (auto& m : ss->MetaNames)
		m.null();
	ss->ConstructorName.null();
	delete ss;
}

void sq_seterrorhandler(HSQUIRRELVM v)
{
	SQObjectPtr o = stk(v, -1);
	// Only closures, native closures or null (which clears the handler) are accepted. Any other
	// value is ignored but still popped.
	if (o._type == OT_CLOSURE || o._type == OT_NATIVECLOSURE || o._type == OT_NULL)
		v->ss()->ErrorHandler = o;
	v->pop(1);
}

void sq_setforeignptr(HSQUIRRELVM v, SQUserPointer p)
{
	v->ForeignPtr = p;
}
SQUserPointer sq_getforeignptr(HSQUIRRELVM v)
{
	return v->ForeignPtr;
}
void sq_setsharedforeignptr(HSQUIRRELVM v, SQUserPointer p)
{
	v->ss()->SharedForeignPtr = p;
}
SQUserPointer sq_getsharedforeignptr(HSQUIRRELVM v)
{
	return v->ss()->SharedForeignPtr;
}
void sq_setvmreleasehook(HSQUIRRELVM v, SQRELEASEHOOK hook)
{
	v->ReleaseHook = hook;
}
SQRELEASEHOOK sq_getvmreleasehook(HSQUIRRELVM v)
{
	return v->ReleaseHook;
}
void sq_setsharedreleasehook(HSQUIRRELVM v, SQRELEASEHOOK hook)
{
	v->ss()->SharedReleaseHook = hook;
}
SQRELEASEHOOK sq_getsharedreleasehook(HSQUIRRELVM v)
{
	return v->ss()->SharedReleaseHook;
}

void sq_setprintfunc(HSQUIRRELVM v, SQPRINTFUNCTION printfunc, SQPRINTFUNCTION errfunc)
{
	v->ss()->PrintFunc = printfunc;
	// A null error function falls back to the print function.
	v->ss()->ErrorFunc = errfunc ? errfunc : printfunc;
}
SQPRINTFUNCTION sq_getprintfunc(HSQUIRRELVM v)
{
	return v->ss()->PrintFunc;
}
SQPRINTFUNCTION sq_geterrorfunc(HSQUIRRELVM v)
{
	return v->ss()->ErrorFunc;
}

SQRESULT sq_suspendvm(HSQUIRRELVM v)
{
	// Only clears SuspendValue and returns the flag; the VM state is not changed here.
	v->SuspendValue.null();
	return SQ_SUSPEND_FLAG;
}

SQRESULT sq_wakeupvm(HSQUIRRELVM v, SQBool resumedret, SQBool retval, SQBool raiseerror, SQBool throwerror)
{
	// Resuming is refused unless VMState is SQ_VMSTATE_SUSPENDED.
	if (v->VMState != SQ_VMSTATE_SUSPENDED)
		return apiError(v, "cannot resume a vm that is not running any code");
	SQObjectPtr wake;
	// With resumedret, the top value is popped and stored into the suspended call's target slot,
	// if SuspendTarget is non-negative.
	if (resumedret)
	{
		wake = stk(v, -1);
		v->pop(1);
	}
	API_TRY
	if (v->SuspendTarget >= 0)
		v->Stack[v->SuspendTarget] = wake;
	v->VMState = SQ_VMSTATE_RUNNING;
	v->ThrowOnResume = throwerror != 0;
	SQObjectPtr ret;
	// The execute result is discarded; success is reported unless an exception reaches API_CATCH.
	SQExecResult r = v->execute(0, ret, raiseerror != 0);
	(void)r;
	if (retval)
		v->push(ret);
	return SQ_OK;
	API_CATCH
}

SQInteger sq_getvmstate(HSQUIRRELVM v)
{
	return v->VMState;
}
SQInteger sq_getversion(void)
{
	return SQUIRREL_VERSION_NUMBER;
}

// ------------------------------------------------------------------ compiler

static void reportCompileError(
	HSQUIRRELVM v, const char* msg, const char* src, SQInteger line, SQInteger col, bool raise)
{
	v->LastError = SQObjectPtr(OT_STRING, v->ss()->str(msg));
	if (raise && v->ss()->CompilerErrorHandler)
		v->ss()->CompilerErrorHandler(v, msg, src, line, col);
}

SQRESULT sq_compile(HSQUIRRELVM v, SQLEXREADFUNC read, SQUserPointer p, const SQChar* sourcename, SQBool raiseerror)
{
	API_TRY
	SQObjectPtr proto;
	char err[512];
	SQInteger line = 0, col = 0;
	// A null source name becomes "unnamedbuffer". The compiler writes its message into the
	// 512-byte buffer along with the line and column.
	if (!sourcename)
		sourcename = "unnamedbuffer";
	if (!sqCompile(v, read, p, sourcename, proto, err, sizeof err, line, col))
	{
		// On failure only the message goes into LastError. The compiler error handler also gets
		// the source, line and column, but only if raiseerror is set and a handler is installed.
		reportCompileError(v, err, sourcename, line, col, raiseerror != 0);
		return SQ_ERROR;
	}
	// On success a fresh closure wrapping the compiled prototype is pushed.
	SQClosure* c = new SQClosure(v->ss());
	c->Proto = proto;
	v->push(SQObjectPtr(OT_CLOSURE, c));
	return SQ_OK;
	API_CATCH
}

namespace
{
// Read cursor over a caller-owned buffer for sq_compilebuffer.
struct SBufState
{
	const SQChar* Buf;
	SQInteger Size, Pos;
};
SQInteger bufReader(SQUserPointer up)
{
	SBufState* b = static_cast<SBufState*>(up);
	if (b->Pos >= b->Size)
		return 0;
	// Returns 0 once Pos reaches Size. The cast through unsigned char keeps bytes 0x80 and above
	// from coming out negative.
	return (SQInteger)(unsigned char)b->Buf[b->Pos++];
}
} // namespace

SQRESULT sq_compilebuffer(HSQUIRRELVM v, const SQChar* s, SQInteger size, const SQChar* sourcename, SQBool raiseerror)
{
	// A negative size is treated as an empty buffer.
	SBufState b{s, size < 0 ? 0 : size, 0};
	return sq_compile(v, bufReader, &b, sourcename, raiseerror);
}

void sq_enabledebuginfo(HSQUIRRELVM v, SQBool enable)
{
	v->ss()->DebugInfo = enable != 0;
}
void sq_notifyallexceptions(HSQUIRRELVM v, SQBool enable)
{
	v->ss()->NotifyAllExceptions = enable != 0;
}
void sq_setcompilererrorhandler(HSQUIRRELVM v, SQCOMPILERERROR f)
{
	v->ss()->CompilerErrorHandler = f;
}

// ------------------------------------------------------------------ stack

void sq_push(HSQUIRRELVM v, SQInteger idx)
{
	SQObjectPtr o = stk(v, idx);
	v->push(o);
}
void sq_pop(HSQUIRRELVM v, SQInteger n)
{
	v->pop(n);
}
void sq_poptop(HSQUIRRELVM v)
{
	v->pop(1);
}
void sq_remove(HSQUIRRELVM v, SQInteger idx)
{
	// An invalid index is silently ignored.
	if (!validIdx(v, idx))
		return;
	SQInteger a = v->absIndex(idx);
	// The slots above the removed one shift down by one. The vacated top slot is nulled so it no
	// longer holds a reference.
	for (SQInteger i = a; i < v->Top - 1; i++)
		v->Stack[i] = std::move(v->Stack[i + 1]);
	v->Stack[--v->Top].null();
}
SQInteger sq_gettop(HSQUIRRELVM v)
{
	return v->Top - v->StackBase;
}
void sq_settop(HSQUIRRELVM v, SQInteger newtop)
{
	// A negative new top clamps to 0. Growing fills the new slots with null; shrinking nulls each
	// dropped slot. Example: StackBase 10, Top 13, newtop 1 gives t = 11, nulls slots 12 and 11,
	// and leaves Top at 11.
	if (newtop < 0)
		newtop = 0;
	SQInteger t = v->StackBase + newtop;
	if (t > v->Top)
	{
		v->ensureStack(t);
		while (v->Top < t)
			v->Stack[v->Top++].null();
	}
	else
	{
		while (v->Top > t)
			v->Stack[--v->Top].null();
	}
}
SQRESULT sq_reservestack(HSQUIRRELVM v, SQInteger nsize)
{
	// Fails without growing when Top plus nsize would exceed SQ_MAX_STACK.
	if (v->Top + nsize > SQ_MAX_STACK)
		return apiError(v, "stack overflow");
	v->ensureStack(v->Top + nsize);
	return SQ_OK;
}
SQInteger sq_cmp(HSQUIRRELVM v)
{
	try
	{
		// Compares the value at -2 with the value at -1. Any exception yields 0, the same value as
		// equal.
		SQObjectPtr a = stk(v, -2), b = stk(v, -1);
		return v->compare(a, b);
	}
	catch (...)
	{
		return 0;
	}
}
void sq_move(HSQUIRRELVM dest, HSQUIRRELVM src, SQInteger idx)
{
	// Copies from src's stack onto dest's top; src is left unchanged.
	SQObjectPtr o = stk(src, idx);
	dest->push(o);
}

// ------------------------------------------------------------------ object creation

SQUserPointer sq_newuserdata(HSQUIRRELVM v, SQUnsignedInteger size)
{
	// The new userdata stays on the stack; the returned pointer is its data block.
	SQUserData* u = SQUserData::create(v->ss(), (SQInteger)size);
	v->push(SQObjectPtr(OT_USERDATA, u));
	return u->Data;
}
void sq_newtable(HSQUIRRELVM v)
{
	v->push(SQObjectPtr(OT_TABLE, SQTable::create(v->ss(), 0)));
}
void sq_newtableex(HSQUIRRELVM v, SQInteger cap)
{
	v->push(SQObjectPtr(OT_TABLE, SQTable::create(v->ss(), cap)));
}
void sq_newarray(HSQUIRRELVM v, SQInteger size)
{
	v->push(SQObjectPtr(OT_ARRAY, SQArray::create(v->ss(), size < 0 ? 0 : size)));
}

void sq_newclosure(HSQUIRRELVM v, SQFUNCTION func, SQUnsignedInteger nfreevars)
{
	SQNativeClosure* nc = new SQNativeClosure(v->ss());
	SQObjectPtr o(OT_NATIVECLOSURE, nc);
	nc->F = func;
	SQInteger n = (SQInteger)nfreevars;
	// The free-variable count is clamped to the stack size. The top n values become Outers in
	// stack order: with a, b, c on top and n = 2, Outers is {b, c}. They are then popped and the
	// closure is pushed in their place.
	if (n > sq_gettop(v))
		n = sq_gettop(v);
	for (SQInteger i = 0; i < n; i++)
		nc->Outers.push_back(v->Stack[v->Top - n + i]);
	v->pop(n);
	v->push(o);
}

// Maps one typemask letter to its type bits. '.' gives -1, meaning any type; an unknown letter
// gives 0, which the caller rejects.
static SQInteger typeMaskFor(char c)
{
	switch (c)
	{
	case 'o':
		return _RT_NULL;
	case 'i':
		return _RT_INTEGER;
	case 'f':
		return _RT_FLOAT;
	case 'n':
		return _RT_FLOAT | _RT_INTEGER;
	case 's':
		return _RT_STRING;
	case 't':
		return _RT_TABLE;
	case 'a':
		return _RT_ARRAY;
	case 'u':
		return _RT_USERDATA;
	case 'c':
		return _RT_CLOSURE | _RT_NATIVECLOSURE;
	case 'b':
		return _RT_BOOL;
	case 'g':
		return _RT_GENERATOR;
	case 'p':
		return _RT_USERPOINTER;
	case 'v':
		return _RT_THREAD;
	case 'x':
		return _RT_INSTANCE;
	case 'y':
		return _RT_CLASS;
	case 'r':
		return _RT_WEAKREF;
	case '.':
		return -1;
	default:
		return 0;
	}
}

SQRESULT sq_setparamscheck(HSQUIRRELVM v, SQInteger nparamscheck, const SQChar* typemask)
{
	SQObjectPtr& o = stk(v, -1);
	if (o._type != OT_NATIVECLOSURE)
		return apiError(v, "native closure expected");
	SQNativeClosure* nc = _nativeclosure(o);
	// SQ_MATCHTYPEMASKSTRING first stores 0, then the number of parsed slots once the mask is
	// read.
	nc->ParamsCheck = nparamscheck == SQ_MATCHTYPEMASKSTRING ? 0 : nparamscheck;
	nc->TypeCheck.clear();
	if (typemask)
	{
		SQInteger mask = 0;
		// '|' joins alternatives, and a letter not followed by '|' closes its slot. Space or end
		// of string flushes a pending mask. Example: "t|a s" yields {TABLE|ARRAY, STRING}, so
		// ParamsCheck becomes 2 with the match-string count.
		for (const char* p = typemask;; p++)
		{
			char c = *p;
			if (c == 0 || c == ' ')
			{
				if (mask != 0)
					nc->TypeCheck.push_back(mask);
				mask = 0;
				if (c == 0)
					break;
				continue;
			}
			if (c == '|')
				continue;
			SQInteger m = typeMaskFor(c);
			if (m == 0)
			{
				nc->TypeCheck.clear();
				return apiError(v, "invalid typemask");
			}
			// '.' pushes -1 for "any" and discards any alternatives collected before it in the
			// same slot.
			if (m == -1)
			{
				nc->TypeCheck.push_back(-1);
				mask = 0;
				continue;
			}
			mask |= m;
			if (p[1] != '|')
			{
				nc->TypeCheck.push_back(mask);
				mask = 0;
			}
		}
		if (nparamscheck == SQ_MATCHTYPEMASKSTRING)
			nc->ParamsCheck = (SQInteger)nc->TypeCheck.size();
	}
	return SQ_OK;
}

SQRESULT sq_bindenv(HSQUIRRELVM v, SQInteger idx)
{
	// The closure is at idx and the environment at the top. Only a clone gets the environment,
	// held as a weak reference; the original closure is untouched.
	SQObjectPtr f = stk(v, idx), env = stk(v, -1);
	if (f._type != OT_CLOSURE && f._type != OT_NATIVECLOSURE)
		return apiError(v, "the target is not a closure");
	if (env._type != OT_TABLE && env._type != OT_CLASS && env._type != OT_INSTANCE)
		return apiError(v, "invalid environment");
	SQObjectPtr w(OT_WEAKREF, _rawptr(env)->getWeakRef(env._type));
	SQObjectPtr n;
	if (f._type == OT_CLOSURE)
	{
		SQClosure* c = _closure(f)->cloneClosure();
		n = SQObjectPtr(OT_CLOSURE, c);
		c->Env = w;
	}
	else
	{
		SQNativeClosure* c = _nativeclosure(f)->cloneClosure();
		n = SQObjectPtr(OT_NATIVECLOSURE, c);
		c->Env = w;
	}
	// The environment is popped and the clone pushed; the original still sits at idx.
	v->pop(1);
	v->push(n);
	return SQ_OK;
}

SQRESULT sq_setclosureroot(HSQUIRRELVM v, SQInteger idx)
{
	SQObjectPtr f = stk(v, idx), r = stk(v, -1);
	// Only script closures can take a root, and only a table.
	if (f._type != OT_CLOSURE)
		return apiError(v, "invalid closure");
	if (r._type != OT_TABLE)
		return apiError(v, "invalid type");
	_closure(f)->Root = r;
	v->pop(1);
	return SQ_OK;
}

SQRESULT sq_getclosureroot(HSQUIRRELVM v, SQInteger idx)
{
	SQObjectPtr f = stk(v, idx);
	if (f._type != OT_CLOSURE)
		return apiError(v, "invalid closure");
	// A closure without a table root reports the VM's root table instead.
	if (_closure(f)->Root._type == OT_TABLE)
		v->push(_closure(f)->Root);
	else
		v->push(v->RootTable);
	return SQ_OK;
}

void sq_pushstring(HSQUIRRELVM v, const SQChar* s, SQInteger len)
{
	// A null string pointer pushes null rather than a string.
	if (!s)
	{
		v->pushNull();
		return;
	}
	v->push(SQObjectPtr(OT_STRING, v->ss()->str(s, len)));
}
void sq_pushfloat(HSQUIRRELVM v, SQFloat f)
{
	v->push(SQObjectPtr(f));
}
void sq_pushinteger(HSQUIRRELVM v, SQInteger n)
{
	v->push(SQObjectPtr(n));
}
void sq_pushbool(HSQUIRRELVM v, SQBool b)
{
	v->push(SQObjectPtr(b != 0));
}
void sq_pushuserpointer(HSQUIRRELVM v, SQUserPointer p)
{
	SQObjectPtr o;
	o.setUserPointer(p);
	v->push(o);
}
void sq_pushnull(HSQUIRRELVM v)
{
	v->pushNull();
}
void sq_pushthread(HSQUIRRELVM v, HSQUIRRELVM thread)
{
	v->push(SQObjectPtr(OT_THREAD, thread));
}

SQObjectType sq_gettype(HSQUIRRELVM v, SQInteger idx)
{
	return stk(v, idx)._type;
}

SQRESULT sq_typeof(HSQUIRRELVM v, SQInteger idx)
{
	API_TRY
	SQObjectPtr o = stk(v, idx), r;
	v->typeOf(o, r);
	v->push(r);
	return SQ_OK;
	API_CATCH
}

SQInteger sq_getsize(HSQUIRRELVM v, SQInteger idx)
{
	SQObjectPtr& o = stk(v, idx);
	switch (o._type)
	{
	case OT_STRING:
		return _string(o)->Len;
	case OT_TABLE:
		return _table(o)->count();
	case OT_ARRAY:
		return (SQInteger)_array(o)->Values.size();
	case OT_USERDATA:
		return _userdata(o)->Size;
	case OT_INSTANCE:
		// For instances this is the class's user-data size, not a member count. Unsupported types
		// set LastError and return -1.
		return _instance(o)->Class->UDSize;
	case OT_CLASS:
		return _class(o)->UDSize;
	default:
		apiError(v, "type not supported");
		return -1;
	}
}

SQHash sq_gethash(HSQUIRRELVM v, SQInteger idx)
{
	return sqHashKey(stk(v, idx));
}

SQRESULT sq_getbase(HSQUIRRELVM v, SQInteger idx)
{
	SQObjectPtr& o = stk(v, idx);
	if (o._type != OT_CLASS)
		return apiError(v, "invalid type");
	if (_class(o)->Base)
		v->push(SQObjectPtr(OT_CLASS, _class(o)->Base));
	else
		v->pushNull();
	return SQ_OK;
}

SQBool sq_instanceof(HSQUIRRELVM v)
{
	SQObjectPtr &i = stk(v, -2), &c = stk(v, -1);
	if (i._type != OT_INSTANCE || c._type != OT_CLASS)
		return SQFalse;
	return _instance(i)->instanceOf(_class(c)) ? SQTrue : SQFalse;
}

SQRESULT sq_tostring(HSQUIRRELVM v, SQInteger idx)
{
	API_TRY
	SQObjectPtr o = stk(v, idx), r;
	v->toString(o, r);
	v->push(r);
	return SQ_OK;
	API_CATCH
}

void sq_tobool(HSQUIRRELVM v, SQInteger idx, SQBool* b)
{
	*b = v->isFalse(stk(v, idx)) ? SQFalse : SQTrue;
}

SQRESULT sq_getstring(HSQUIRRELVM v, SQInteger idx, const SQChar** c)
{
	SQObjectPtr& o = stk(v, idx);
	if (o._type != OT_STRING)
		return apiError(v, "wrong argument type");
	*c = _stringval(o);
	return SQ_OK;
}
SQRESULT sq_getstringandsize(HSQUIRRELVM v, SQInteger idx, const SQChar** c, SQInteger* size)
{
	SQObjectPtr& o = stk(v, idx);
	if (o._type != OT_STRING)
		return apiError(v, "wrong argument type");
	*c = _stringval(o);
	*size = _string(o)->Len;
	return SQ_OK;
}
SQRESULT sq_getinteger(HSQUIRRELVM v, SQInteger idx, SQInteger* i)
{
	SQObjectPtr& o = stk(v, idx);
	// Floats are truncated by the cast (2.9 gives 2, -2.9 gives -2) and bools give 0 or 1. Other
	// types fail without setting LastError.
	if (o._type == OT_INTEGER)
	{
		*i = _integer(o);
		return SQ_OK;
	}
	if (o._type == OT_FLOAT)
	{
		*i = (SQInteger)_float(o);
		return SQ_OK;
	}
	if (o._type == OT_BOOL)
	{
		*i = o._unVal.nBool ? 1 : 0;
		return SQ_OK;
	}
	return SQ_ERROR;
}
SQRESULT sq_getfloat(HSQUIRRELVM v, SQInteger idx, SQFloat* f)
{
	SQObjectPtr& o = stk(v, idx);
	// Integers are widened. Unlike sq_getinteger, bools are rejected.
	if (o._type == OT_FLOAT)
	{
		*f = _float(o);
		return SQ_OK;
	}
	if (o._type == OT_INTEGER)
	{
		*f = (SQFloat)_integer(o);
		return SQ_OK;
	}
	return SQ_ERROR;
}
SQRESULT sq_getbool(HSQUIRRELVM v, SQInteger idx, SQBool* b)
{
	SQObjectPtr& o = stk(v, idx);
	if (o._type != OT_BOOL)
		return SQ_ERROR;
	*b = o._unVal.nBool;
	return SQ_OK;
}
SQRESULT sq_getthread(HSQUIRRELVM v, SQInteger idx, HSQUIRRELVM* thread)
{
	SQObjectPtr& o = stk(v, idx);
	if (o._type != OT_THREAD)
		return apiError(v, "wrong argument type");
	*thread = _thread(o);
	return SQ_OK;
}
SQRESULT sq_getuserpointer(HSQUIRRELVM v, SQInteger idx, SQUserPointer* p)
{
	SQObjectPtr& o = stk(v, idx);
	if (o._type != OT_USERPOINTER)
		return apiError(v, "wrong argument type");
	*p = _userpointer(o);
	return SQ_OK;
}
SQRESULT sq_getuserdata(HSQUIRRELVM v, SQInteger idx, SQUserPointer* p, SQUserPointer* typetag)
{
	SQObjectPtr& o = stk(v, idx);
	if (o._type != OT_USERDATA)
		return apiError(v, "wrong argument type");
	*p = _userdata(o)->Data;
	if (typetag)
		*typetag = _userdata(o)->TypeTag;
	return SQ_OK;
}
SQRESULT sq_settypetag(HSQUIRRELVM v, SQInteger idx, SQUserPointer typetag)
{
	SQObjectPtr& o = stk(v, idx);
	// Only userdata and classes carry a writable tag.
	if (o._type == OT_USERDATA)
	{
		_userdata(o)->TypeTag = typetag;
		return SQ_OK;
	}
	if (o._type == OT_CLASS)
	{
		_class(o)->TypeTag = typetag;
		return SQ_OK;
	}
	return apiError(v, "invalid object type");
}
SQRESULT sq_getobjtypetag(const HSQOBJECT* o, SQUserPointer* typetag)
{
	switch (o->_type)
	{
	// An instance reports the tag of its class.
	case OT_INSTANCE:
		*typetag = _instance(*o)->Class->TypeTag;
		return SQ_OK;
	case OT_USERDATA:
		*typetag = _userdata(*o)->TypeTag;
		return SQ_OK;
	case OT_CLASS:
		*typetag = _class(*o)->TypeTag;
		return SQ_OK;
	default:
		return SQ_ERROR;
	}
}
SQRESULT sq_gettypetag(HSQUIRRELVM v, SQInteger idx, SQUserPointer* typetag)
{
	if (SQ_FAILED(sq_getobjtypetag(&stk(v, idx), typetag)))
		return apiError(v, "invalid object type");
	return SQ_OK;
}
void sq_setreleasehook(HSQUIRRELVM v, SQInteger idx, SQRELEASEHOOK hook)
{
	SQObjectPtr& o = stk(v, idx);
	// Types without a release hook are silently ignored.
	switch (o._type)
	{
	case OT_USERDATA:
		_userdata(o)->Hook = hook;
		break;
	case OT_INSTANCE:
		_instance(o)->Hook = hook;
		break;
	case OT_CLASS:
		_class(o)->Hook = hook;
		break;
	default:
		break;
	}
}
SQRELEASEHOOK sq_getreleasehook(HSQUIRRELVM v, SQInteger idx)
{
	SQObjectPtr& o = stk(v, idx);
	switch (o._type)
	{
	case OT_USERDATA:
		return _userdata(o)->Hook;
	case OT_INSTANCE:
		return _instance(o)->Hook;
	case OT_CLASS:
		return _class(o)->Hook;
	default:
		return nullptr;
	}
}
SQChar* sq_getscratchpad(HSQUIRRELVM v, SQInteger minsize)
{
	auto& s = v->ss()->Scratch;
	// When too small, the shared buffer grows to one and a half times the request: 100 bytes asked
	// of a 40-byte pad gives 150. A later larger request can reallocate it, which invalidates
	// earlier pointers.
	if (minsize < 1)
		minsize = 1;
	if ((SQInteger)s.size() < minsize)
		s.resize((size_t)minsize + minsize / 2);
	return s.data();
}

SQRESULT sq_getfunctioninfo(HSQUIRRELVM v, SQInteger level, SQFunctionInfo* fi)
{
	// Level 0 is the innermost call: with three calls, level 0 reads Calls[2] and level 3 is
	// refused.
	SQInteger i = (SQInteger)v->Calls.size() - 1 - level;
	if (i < 0)
		return apiError(v, "the level doesn't exist");
	SQCallInfo& ci = v->Calls[i];
	if (ci.Func._type != OT_CLOSURE)
		return apiError(v, "the object is not a closure");
	SQFunctionProto* p = _closure(ci.Func)->proto();
	fi->funcid = p;
	fi->name = p->Name._type == OT_STRING ? _stringval(p->Name) : "unknown";
	fi->source = p->SourceName._type == OT_STRING ? _stringval(p->SourceName) : "unknown";
	fi->line = p->LineDefined;
	return SQ_OK;
}

SQRESULT sq_getclosureinfo(HSQUIRRELVM v, SQInteger idx, SQInteger* nparams, SQInteger* nfreevars)
{
	SQObjectPtr& o = stk(v, idx);
	if (o._type == OT_CLOSURE)
	{
		*nparams = _closure(o)->proto()->NumParams;
		*nfreevars = (SQInteger)_closure(o)->Outers.size();
		return SQ_OK;
	}
	if (o._type == OT_NATIVECLOSURE)
	{
		*nparams = _nativeclosure(o)->ParamsCheck;
		*nfreevars = (SQInteger)_nativeclosure(o)->Outers.size();
		return SQ_OK;
	}
	return apiError(v, "the object is not a closure");
}

SQRESULT sq_getclosurename(HSQUIRRELVM v, SQInteger idx)
{
	SQObjectPtr& o = stk(v, idx);
	if (o._type == OT_CLOSURE)
	{
		v->push(_closure(o)->proto()->Name);
		return SQ_OK;
	}
	if (o._type == OT_NATIVECLOSURE)
	{
		v->push(_nativeclosure(o)->Name);
		return SQ_OK;
	}
	return apiError(v, "the target is not a closure");
}

SQRESULT sq_setnativeclosurename(HSQUIRRELVM v, SQInteger idx, const SQChar* name)
{
	SQObjectPtr& o = stk(v, idx);
	if (o._type != OT_NATIVECLOSURE)
		return apiError(v, "the object is not a nativeclosure");
	_nativeclosure(o)->Name = SQObjectPtr(OT_STRING, v->ss()->str(name));
	return SQ_OK;
}

SQRESULT sq_setinstanceup(HSQUIRRELVM v, SQInteger idx, SQUserPointer p)
{
	SQObjectPtr& o = stk(v, idx);
	if (o._type != OT_INSTANCE)
		return apiError(v, "the object is not a class instance");
	_instance(o)->Up = p;
	return SQ_OK;
}

SQRESULT sq_getinstanceup(HSQUIRRELVM v, SQInteger idx, SQUserPointer* p, SQUserPointer typetag)
{
	SQObjectPtr& o = stk(v, idx);
	if (o._type != OT_INSTANCE)
		return apiError(v, "the object is not a class instance");
	// The tag is accepted if the instance's class or any of its bases carries it. A null tag skips
	// the check.
	if (typetag)
	{
		bool ok = false;
		for (SQClass* c = _instance(o)->Class; c; c = c->Base)
			if (c->TypeTag == typetag)
			{
				ok = true;
				break;
			}
		if (!ok)
			return apiError(v, "invalid type tag");
	}
	*p = _instance(o)->Up;
	return SQ_OK;
}

SQRESULT sq_setclassudsize(HSQUIRRELVM v, SQInteger idx, SQInteger udsize)
{
	SQObjectPtr& o = stk(v, idx);
	if (o._type != OT_CLASS)
		return apiError(v, "the object is not a class");
	// The user-data size can no longer change once the class is locked.
	if (_class(o)->Locked)
		return apiError(v, "the class is locked");
	_class(o)->UDSize = udsize;
	return SQ_OK;
}

SQRESULT sq_newclass(HSQUIRRELVM v, SQBool hasbase)
{
	SQClass* base = nullptr;
	SQObjectPtr b;
	// The base class is read from the top and popped only on success; a non-class base leaves the
	// stack untouched.
	if (hasbase)
	{
		b = stk(v, -1);
		if (b._type != OT_CLASS)
			return apiError(v, "invalid base type");
		base = _class(b);
	}
	SQObjectPtr c(OT_CLASS, SQClass::create(v->ss(), base));
	if (hasbase)
		v->pop(1);
	v->push(c);
	return SQ_OK;
}

SQRESULT sq_createinstance(HSQUIRRELVM v, SQInteger idx)
{
	SQObjectPtr& o = stk(v, idx);
	if (o._type != OT_CLASS)
		return apiError(v, "the object is not a class");
	v->push(SQObjectPtr(OT_INSTANCE, SQInstance::create(v->ss(), _class(o))));
	return SQ_OK;
}

SQRESULT sq_setattributes(HSQUIRRELVM v, SQInteger idx)
{
	// Stack layout: class at idx, key at -2, attributes at -1. A null key targets the class's own
	// attributes.
	SQObjectPtr o = stk(v, idx), key = stk(v, -2), val = stk(v, -1);
	if (o._type != OT_CLASS)
		return apiError(v, "the object is not a class");
	SQClass* c = _class(o);
	SQObjectPtr old;
	if (key._type == OT_NULL)
	{
		old = c->Attributes;
		c->Attributes = val;
	}
	else
	{
		SQObjectPtr m;
		if (!c->Members->get(key, m))
			return apiError(v, "wrong index");
		// The Members entry is an integer that sqIsField and sqMemberIndex decode into field or
		// method and slot index.
		SQInteger mi = _integer(m);
		SQClassMember& cm = sqIsField(mi) ? c->Fields[sqMemberIndex(mi)] : c->Methods[sqMemberIndex(mi)];
		old = cm.Attrs;
		cm.Attrs = val;
	}
	// Key and value are popped and the previous attributes are pushed in their place.
	v->pop(2);
	v->push(old);
	return SQ_OK;
}

SQRESULT sq_getattributes(HSQUIRRELVM v, SQInteger idx)
{
	SQObjectPtr o = stk(v, idx), key = stk(v, -1);
	if (o._type != OT_CLASS)
		return apiError(v, "the object is not a class");
	SQClass* c = _class(o);
	SQObjectPtr res;
	if (key._type == OT_NULL)
		res = c->Attributes;
	else
	{
		SQObjectPtr m;
		if (!c->Members->get(key, m))
			return apiError(v, "wrong index");
		SQInteger mi = _integer(m);
		res = sqIsField(mi) ? c->Fields[sqMemberIndex(mi)].Attrs : c->Methods[sqMemberIndex(mi)].Attrs;
	}
	// The key is replaced on the stack by the attributes found.
	v->pop(1);
	v->push(res);
	return SQ_OK;
}

SQRESULT sq_getclass(HSQUIRRELVM v, SQInteger idx)
{
	SQObjectPtr& o = stk(v, idx);
	if (o._type != OT_INSTANCE)
		return apiError(v, "the object is not a class instance");
	v->push(SQObjectPtr(OT_CLASS, _instance(o)->Class));
	return SQ_OK;
}

void sq_weakref(HSQUIRRELVM v, SQInteger idx)
{
	SQObjectPtr o = stk(v, idx);
	if (sq::isRefCounted(o._type))
		v->push(SQObjectPtr(OT_WEAKREF, _rawptr(o)->getWeakRef(o._type)));
	else
		v->push(o);
}

SQRESULT sq_getdefaultdelegate(HSQUIRRELVM v, SQObjectType t)
{
	SQObjectPtr& d = v->ss()->defaultDelegate(t);
	if (d._type != OT_TABLE)
		return apiError(v, "the type doesn't have a default delegate");
	v->push(d);
	return SQ_OK;
}

SQRESULT sq_getmemberhandle(HSQUIRRELVM v, SQInteger idx, HSQMEMBERHANDLE* handle)
{
	SQObjectPtr o = stk(v, idx), key = stk(v, -1);
	if (o._type != OT_CLASS)
		return apiError(v, "the object is not a class");
	SQObjectPtr m;
	if (!_class(o)->Members->get(key, m))
		return apiError(v, "wrong index");
	SQInteger mi = _integer(m);
	// `_static` is true for methods and false for fields; only the key is popped.
	handle->_static = sqIsField(mi) ? SQFalse : SQTrue;
	handle->_index = sqMemberIndex(mi);
	v->pop(1);
	return SQ_OK;
}

// A non-static handle on an instance reaches its Values slot, bounded by NumValues. On a class it
// reaches the field's default Val. A static handle reaches the class's Methods slot either way.
// Out-of-range indices give null, and the callers then report "wrong handle".
static SQObjectPtr* handleSlot(HSQUIRRELVM v, SQObjectPtr& o, const HSQMEMBERHANDLE* h)
{
	SQClass* c;
	if (o._type == OT_INSTANCE)
	{
		SQInstance* i = _instance(o);
		if (!h->_static)
			return h->_index >= 0 && h->_index < i->NumValues ? &i->Values[h->_index] : nullptr;
		c = i->Class;
	}
	else if (o._type == OT_CLASS)
	{
		c = _class(o);
		if (!h->_static)
			return h->_index >= 0 && h->_index < (SQInteger)c->Fields.size() ? &c->Fields[h->_index].Val : nullptr;
	}
	else
	{
		apiError(v, "wrong type");
		return nullptr;
	}
	return h->_index >= 0 && h->_index < (SQInteger)c->Methods.size() ? &c->Methods[h->_index].Val : nullptr;
}

SQRESULT sq_getbyhandle(HSQUIRRELVM v, SQInteger idx, HSQMEMBERHANDLE* handle)
{
	SQObjectPtr o = stk(v, idx);
	SQObjectPtr* s = handleSlot(v, o, handle);
	if (!s)
		return apiError(v, "wrong handle");
	v->push(*s);
	return SQ_OK;
}

SQRESULT sq_setbyhandle(HSQUIRRELVM v, SQInteger idx, HSQMEMBERHANDLE* handle)
{
	SQObjectPtr o = stk(v, idx);
	SQObjectPtr* s = handleSlot(v, o, handle);
	if (!s)
		return apiError(v, "wrong handle");
	*s = stk(v, -1);
	v->pop(1);
	return SQ_OK;
}

// ------------------------------------------------------------------ object manipulation

void sq_pushroottable(HSQUIRRELVM v)
{
	v->push(v->RootTable);
}
void sq_pushregistrytable(HSQUIRRELVM v)
{
	v->push(v->ss()->Registry);
}
void sq_pushconsttable(HSQUIRRELVM v)
{
	v->push(v->ss()->ConstTable);
}
SQRESULT sq_setroottable(HSQUIRRELVM v)
{
	SQObjectPtr o = stk(v, -1);
	// Null is accepted as a root table, as well as a table.
	if (o._type != OT_TABLE && o._type != OT_NULL)
		return apiError(v, "invalid type");
	v->RootTable = o;
	v->pop(1);
	return SQ_OK;
}
SQRESULT sq_setconsttable(HSQUIRRELVM v)
{
	SQObjectPtr o = stk(v, -1);
	if (o._type != OT_TABLE)
		return apiError(v, "invalid type, expected table");
	v->ss()->ConstTable = o;
	v->pop(1);
	return SQ_OK;
}

SQRESULT sq_newslot(HSQUIRRELVM v, SQInteger idx, SQBool bstatic)
{
	// Needs the target, the key at -2 and the value at -1. Both key and value are popped; the
	// target stays.
	if (sq_gettop(v) < 3)
		return apiError(v, "not enough params in the stack");
	SQObjectPtr self = stk(v, idx), key = stk(v, -2), val = stk(v, -1);
	API_TRY
	if (self._type != OT_TABLE && self._type != OT_CLASS)
		return apiError(v, "invalid type");
	v->newSlot(self, key, val, bstatic != 0, false);
	v->pop(2);
	return SQ_OK;
	API_CATCH
}

SQRESULT sq_createslot(HSQUIRRELVM v, SQInteger idx)
{
	return sq_newslot(v, idx, SQFalse);
}

SQRESULT sq_deleteslot(HSQUIRRELVM v, SQInteger idx, SQBool pushval)
{
	SQObjectPtr self = stk(v, idx), key = stk(v, -1);
	API_TRY
	SQObjectPtr res;
	// The key is popped; the removed value is pushed only if pushval is set.
	v->deleteSlot(self, key, res, false);
	v->pop(1);
	if (pushval)
		v->push(res);
	return SQ_OK;
	API_CATCH
}

SQRESULT sq_set(HSQUIRRELVM v, SQInteger idx)
{
	SQObjectPtr self = stk(v, idx), key = stk(v, -2), val = stk(v, -1);
	API_TRY
	v->set(self, key, val, false);
	v->pop(2);
	return SQ_OK;
	API_CATCH
}

SQRESULT sq_get(HSQUIRRELVM v, SQInteger idx)
{
	SQObjectPtr self = stk(v, idx), key = stk(v, -1);
	API_TRY
	SQObjectPtr res;
	// The key is popped on both paths. Success replaces it with the result, so the stack depth is
	// unchanged.
	if (!v->get(self, key, res, false, false))
	{
		v->pop(1);
		return apiError(v, "the index doesn't exist");
	}
	v->pop(1);
	v->push(res);
	return SQ_OK;
	API_CATCH
}

SQRESULT sq_rawget(HSQUIRRELVM v, SQInteger idx)
{
	SQObjectPtr self = stk(v, idx), key = stk(v, -1);
	API_TRY
	SQObjectPtr res;
	bool ok = false;
	switch (self._type)
	{
	case OT_TABLE:
		ok = _table(self)->get(key, res);
		// Table hits pass through sqRealVal before being returned. Arrays use the VM lookup with
		// its raw flag set.
		res = sqRealVal(res);
		break;
	case OT_CLASS:
		ok = _class(self)->get(key, res);
		break;
	case OT_INSTANCE:
		ok = _instance(self)->get(key, res);
		break;
	case OT_ARRAY:
		ok = v->get(self, key, res, true, false);
		break;
	default:
		v->pop(1);
		return apiError(v, "rawget works only on array/table/instance and class");
	}
	v->pop(1);
	if (!ok)
		return apiError(v, "the index doesn't exist");
	v->push(res);
	return SQ_OK;
	API_CATCH
}

SQRESULT sq_rawset(HSQUIRRELVM v, SQInteger idx)
{
	SQObjectPtr self = stk(v, idx), key = stk(v, -2), val = stk(v, -1);
	API_TRY
	if (key._type == OT_NULL)
	{
		v->pop(2);
		return apiError(v, "null key");
	}
	switch (self._type)
	{
	case OT_TABLE:
		_table(self)->newSlot(key, val);
		break;
	case OT_CLASS:
		v->newSlot(self, key, val, false, true);
		break;
	case OT_INSTANCE:
		// Instances can only overwrite existing members; a missing key is reported as an error.
		if (!_instance(self)->set(key, val))
		{
			v->pop(2);
			return apiError(v, "the index doesn't exist");
		}
		break;
	case OT_ARRAY:
		v->set(self, key, val, true);
		break;
	default:
		v->pop(2);
		return apiError(v, "rawset works only on array/table/class and instance");
	}
	v->pop(2);
	return SQ_OK;
	API_CATCH
}

SQRESULT sq_rawdeleteslot(HSQUIRRELVM v, SQInteger idx, SQBool pushval)
{
	SQObjectPtr self = stk(v, idx), key = stk(v, -1);
	// Tables only. A missing key still succeeds, and pushes null when pushval is set.
	if (self._type != OT_TABLE)
		return apiError(v, "invalid type");
	SQObjectPtr res;
	_table(self)->get(key, res);
	_table(self)->remove(key);
	v->pop(1);
	if (pushval)
		v->push(res);
	return SQ_OK;
}

static SQRESULT newMemberImpl(HSQUIRRELVM v, SQInteger idx, SQBool bstatic, bool raw)
{
	// Stack layout: key at -3, value at -2, attributes at -1. The attributes are stored only when
	// non-null and only if the key is present in Members after the slot is created. All three are
	// popped.
	SQObjectPtr self = stk(v, idx), attrs = stk(v, -1), val = stk(v, -2), key = stk(v, -3);
	if (self._type != OT_CLASS)
		return apiError(v, "new member only works with classes");
	API_TRY
	v->newSlot(self, key, val, bstatic != 0, raw);
	if (attrs._type != OT_NULL)
	{
		SQObjectPtr m;
		if (_class(self)->Members->get(key, m))
		{
			SQInteger mi = _integer(m);
			(sqIsField(mi) ? _class(self)->Fields[sqMemberIndex(mi)] : _class(self)->Methods[sqMemberIndex(mi)]).Attrs =
				attrs;
		}
	}
	v->pop(3);
	return SQ_OK;
	API_CATCH
}
SQRESULT sq_newmember(HSQUIRRELVM v, SQInteger idx, SQBool bstatic)
{
	return newMemberImpl(v, idx, bstatic, false);
}
SQRESULT sq_rawnewmember(HSQUIRRELVM v, SQInteger idx, SQBool bstatic)
{
	return newMemberImpl(v, idx, bstatic, true);
}

static SQArray* arrayAt(HSQUIRRELVM v, SQInteger idx)
{
	SQObjectPtr& o = stk(v, idx);
	if (o._type != OT_ARRAY)
	{
		apiError(v, "the object is not an array");
		return nullptr;
	}
	return _array(o);
}

SQRESULT sq_arrayappend(HSQUIRRELVM v, SQInteger idx)
{
	SQArray* a = arrayAt(v, idx);
	if (!a)
		return SQ_ERROR;
	a->Values.push_back(stk(v, -1));
	v->pop(1);
	return SQ_OK;
}
SQRESULT sq_arraypop(HSQUIRRELVM v, SQInteger idx, SQBool pushval)
{
	SQArray* a = arrayAt(v, idx);
	if (!a)
		return SQ_ERROR;
	// An empty array is an error and pushes nothing.
	if (a->Values.empty())
		return apiError(v, "empty array");
	SQObjectPtr last = a->Values.back();
	a->Values.pop_back();
	if (pushval)
		v->push(last);
	return SQ_OK;
}
SQRESULT sq_arrayresize(HSQUIRRELVM v, SQInteger idx, SQInteger newsize)
{
	SQArray* a = arrayAt(v, idx);
	if (!a)
		return SQ_ERROR;
	if (newsize < 0)
		return apiError(v, "negative size");
	a->Values.resize((size_t)newsize);
	return SQ_OK;
}
SQRESULT sq_arrayreverse(HSQUIRRELVM v, SQInteger idx)
{
	SQArray* a = arrayAt(v, idx);
	if (!a)
		return SQ_ERROR;
	std::reverse(a->Values.begin(), a->Values.end());
	return SQ_OK;
}
SQRESULT sq_arrayremove(HSQUIRRELVM v, SQInteger idx, SQInteger itemidx)
{
	SQArray* a = arrayAt(v, idx);
	if (!a)
		return SQ_ERROR;
	// Valid positions are 0 to size - 1.
	if (itemidx < 0 || itemidx >= (SQInteger)a->Values.size())
		return apiError(v, "index out of range");
	a->Values.erase(a->Values.begin() + itemidx);
	return SQ_OK;
}
SQRESULT sq_arrayinsert(HSQUIRRELVM v, SQInteger idx, SQInteger destpos)
{
	SQArray* a = arrayAt(v, idx);
	if (!a)
		return SQ_ERROR;
	// Position `size` is allowed and appends. The value is popped only on success.
	if (destpos < 0 || destpos > (SQInteger)a->Values.size())
		return apiError(v, "index out of range");
	a->Values.insert(a->Values.begin() + destpos, stk(v, -1));
	v->pop(1);
	return SQ_OK;
}

SQRESULT sq_setdelegate(HSQUIRRELVM v, SQInteger idx)
{
	SQObjectPtr self = stk(v, idx), d = stk(v, -1);
	if (d._type != OT_TABLE && d._type != OT_NULL)
		return apiError(v, "invalid delegate");
	SQTable* dt = d._type == OT_TABLE ? _table(d) : nullptr;
	if (self._type == OT_TABLE)
	{
		// Walks the new delegate's own chain. Setting A's delegate to B when B already delegates
		// to A is refused as a cycle.
		for (SQTable* p = dt; p; p = p->Delegate)
			if (p == _table(self))
				return apiError(v, "delegate cycle");
		SQTable* t = _table(self);
		// The new delegate is counted before the old one is released. Re-setting the same delegate
		// therefore never frees it in between.
		if (dt)
			dt->RefCount++;
		SQTable* old = t->Delegate;
		t->Delegate = dt;
		if (old && --old->RefCount == 0)
			old->release();
	}
	else if (self._type == OT_USERDATA)
	{
		_userdata(self)->setDelegate(dt);
	}
	else
		return apiError(v, "invalid type");
	v->pop(1);
	return SQ_OK;
}

SQRESULT sq_getdelegate(HSQUIRRELVM v, SQInteger idx)
{
	SQObjectPtr& self = stk(v, idx);
	SQTable* d = nullptr;
	if (self._type == OT_TABLE)
		d = _table(self)->Delegate;
	else if (self._type == OT_USERDATA)
		d = _userdata(self)->Delegate;
	else
		return apiError(v, "wrong type");
	if (d)
		v->push(SQObjectPtr(OT_TABLE, d));
	else
		v->pushNull();
	return SQ_OK;
}

SQRESULT sq_clone(HSQUIRRELVM v, SQInteger idx)
{
	SQObjectPtr o = stk(v, idx);
	API_TRY
	SQObjectPtr r;
	v->clone(o, r);
	v->push(r);
	return SQ_OK;
	API_CATCH
}

SQRESULT sq_setfreevariable(HSQUIRRELVM v, SQInteger idx, SQInteger nval)
{
	SQObjectPtr o = stk(v, idx);
	SQObjectPtr val = stk(v, -1);
	if (o._type == OT_CLOSURE)
	{
		SQClosure* c = _closure(o);
		if (nval < 0 || nval >= (SQInteger)c->Outers.size())
			return apiError(v, "invalid free var index");
		// Script closures hold boxed outers whose contents are replaced. Native closures store the
		// value directly. The value is popped only on success.
		c->Outers[nval]->value() = val;
	}
	else if (o._type == OT_NATIVECLOSURE)
	{
		SQNativeClosure* c = _nativeclosure(o);
		if (nval < 0 || nval >= (SQInteger)c->Outers.size())
			return apiError(v, "invalid free var index");
		c->Outers[nval] = val;
	}
	else
		return apiError(v, "invalid closure");
	v->pop(1);
	return SQ_OK;
}

const SQChar* sq_getfreevariable(HSQUIRRELVM v, SQInteger idx, SQInteger nval)
{
	SQObjectPtr o = stk(v, idx);
	if (o._type == OT_CLOSURE)
	{
		SQClosure* c = _closure(o);
		if (nval < 0 || nval >= (SQInteger)c->Outers.size())
			return nullptr;
		v->push(c->Outers[nval]->value());
		// Returns the free variable's name after pushing its value. Native closures report
		// "@NATIVE", and an out-of-range index pushes nothing and returns null.
		return _stringval(c->proto()->Upvals[nval].Name);
	}
	if (o._type == OT_NATIVECLOSURE)
	{
		SQNativeClosure* c = _nativeclosure(o);
		if (nval < 0 || nval >= (SQInteger)c->Outers.size())
			return nullptr;
		v->push(c->Outers[nval]);
		return "@NATIVE";
	}
	return nullptr;
}

SQRESULT sq_next(HSQUIRRELVM v, SQInteger idx)
{
	SQObjectPtr o = stk(v, idx);
	API_TRY
	SQObjectPtr regs[4];
	regs[0] = o;
	// The object is at idx and the iterator at the top. The iterator slot is overwritten in place,
	// then the two values foreachNext leaves in regs[2] and regs[3] are pushed.
	regs[1] = stk(v, -1);
	if (o._type == OT_GENERATOR)
		return apiError(v, "cannot iterate a generator");
	// End of iteration or failure returns SQ_ERROR without setting LastError.
	if (!v->foreachNext(regs))
		return SQ_ERROR;
	v->stackAt(-1) = regs[1];
	v->push(regs[2]);
	v->push(regs[3]);
	return SQ_OK;
	API_CATCH
}

SQRESULT sq_getweakrefval(HSQUIRRELVM v, SQInteger idx)
{
	SQObjectPtr& o = stk(v, idx);
	if (o._type != OT_WEAKREF)
		return apiError(v, "the object must be a weakref");
	v->push(static_cast<SQWeakRef*>(_rawptr(o))->Obj);
	return SQ_OK;
}

SQRESULT sq_clear(HSQUIRRELVM v, SQInteger idx)
{
	SQObjectPtr& o = stk(v, idx);
	if (o._type == OT_TABLE)
		_table(o)->clear();
	else if (o._type == OT_ARRAY)
		_array(o)->Values.clear();
	else
		return apiError(v, "clear only works on table and array");
	return SQ_OK;
}

// ------------------------------------------------------------------ calls

SQRESULT sq_call(HSQUIRRELVM v, SQInteger params, SQBool retval, SQBool raiseerror)
{
	if (params < 0 || sq_gettop(v) < params + 1)
		return apiError(v, "not enough parameters in the stack");
	// Stack layout: function, then `params` values starting at base, this included. Example: [f,
	// root, s] with params 2 gives base = Top - 2, with f at base - 1.
	SQInteger base = v->Top - params;
	SQObjectPtr fn = v->Stack[base - 1];
	SQInteger savedBase = v->StackBase;
	bool outermost = v->NativeDepth == 0;
	// Only the outermost API call resets ErrorHandlerCalled; nested calls from native code keep
	// it.
	if (outermost)
		v->ErrorHandlerCalled = false;
	try
	{
		SQObjectPtr ret;
		v->call(fn, params, base, ret, raiseerror != 0);
		v->StackBase = savedBase;
		// An outermost call suspended by sq_suspendvm returns with function and arguments still on
		// the stack.
		if (v->VMState == SQ_VMSTATE_SUSPENDED && outermost)
		{
			// suspended by sq_suspendvm: leave the closure and arguments in place
			return SQ_OK;
		}
		// Only the arguments are popped; the function stays below the pushed result.
		v->pop(params);
		if (retval)
			v->push(ret);
		return SQ_OK;
	}
	catch (SQException&)
	{
	}
	catch (std::bad_alloc&)
	{
		throwOOM(v);
	}
	// On error every slot from base up is nulled and removed, leaving the function on top.
	v->StackBase = savedBase;
	while (v->Top > base)
		v->Stack[--v->Top].null();
	return SQ_ERROR;
}

SQRESULT sq_resume(HSQUIRRELVM v, SQBool retval, SQBool raiseerror)
{
	SQObjectPtr g = stk(v, -1);
	if (g._type != OT_GENERATOR)
		return apiError(v, "only generators can be resumed");
	API_TRY
	SQObjectPtr ret;
	v->resumeGenerator(_generator(g), ret);
	if (retval)
		v->push(ret);
	(void)raiseerror;
	return SQ_OK;
	API_CATCH
}

const SQChar* sq_getlocal(HSQUIRRELVM v, SQUnsignedInteger level, SQUnsignedInteger idx)
{
	SQInteger ci = (SQInteger)v->Calls.size() - 1 - (SQInteger)level;
	if (ci < 0)
		return nullptr;
	SQCallInfo& c = v->Calls[ci];
	if (c.Func._type != OT_CLOSURE)
		return nullptr;
	SQClosure* cl = _closure(c.Func);
	SQFunctionProto* p = cl->proto();
	// Free variables come first. Indices past them count the locals whose pc range covers the
	// current instruction, in declaration order. With 2 outers, idx 3 reaches the second live
	// local.
	if (idx < cl->Outers.size())
	{
		v->push(cl->Outers[idx]->value());
		return _stringval(p->Upvals[idx].Name);
	}
	idx -= (SQUnsignedInteger)cl->Outers.size();
	SQInteger pc = c.Pc - p->Code.data();
	SQUnsignedInteger n = 0;
	for (auto& l : p->Locals)
	{
		if (pc >= l.StartPc && pc <= l.EndPc)
		{
			if (n == idx)
			{
				v->push(v->Stack[c.Base + l.Reg]);
				return _stringval(l.Name);
			}
			n++;
		}
	}
	return nullptr;
}

SQRESULT sq_getcallee(HSQUIRRELVM v)
{
	if (v->Calls.empty())
		return apiError(v, "no closure in the calls stack");
	// Pushes the function of the innermost call.
	v->push(v->Calls.back().Func);
	return SQ_OK;
}

SQRESULT sq_throwerror(HSQUIRRELVM v, const SQChar* err)
{
	// A null message becomes an empty string.
	v->LastError = SQObjectPtr(OT_STRING, v->ss()->str(err ? err : ""));
	return SQ_ERROR;
}

SQRESULT sq_throwobject(HSQUIRRELVM v)
{
	// The thrown value is popped from the stack into LastError.
	v->LastError = stk(v, -1);
	v->pop(1);
	return SQ_ERROR;
}

void sq_reseterror(HSQUIRRELVM v)
{
	v->LastError.null();
}

SQRESULT sq_getlasterror(HSQUIRRELVM v)
{
	v->push(v->LastError);
	return SQ_OK;
}

// ------------------------------------------------------------------ raw objects

SQRESULT sq_getstackobj(HSQUIRRELVM v, SQInteger idx, HSQOBJECT* po)
{
	if (!validIdx(v, idx))
		return apiError(v, "invalid stack index");
	*po = v->stackAt(idx);
	return SQ_OK;
}
void sq_pushobject(HSQUIRRELVM v, HSQOBJECT obj)
{
	v->push(obj);
}

void sq_addref(HSQUIRRELVM v, HSQOBJECT* po)
{
	// Value types are not counted. Counts live in the shared RefsTable keyed by the object, and
	// each call adds one.
	if (!sq::isRefCounted(po->_type))
		return;
	SQTable* refs = _table(v->ss()->RefsTable);
	SQObjectPtr n;
	if (refs->get(*po, n))
		refs->set(*po, SQObjectPtr(_integer(n) + 1));
	else
		refs->newSlot(*po, SQObjectPtr((SQInteger)1));
}

SQBool sq_release(HSQUIRRELVM v, HSQOBJECT* po)
{
	if (!sq::isRefCounted(po->_type))
		return SQTrue;
	SQTable* refs = _table(v->ss()->RefsTable);
	if (!refs)
		return SQTrue;
	SQObjectPtr n;
	if (!refs->get(*po, n))
		return SQFalse;
	SQInteger c = _integer(n) - 1;
	// Reaching zero nulls the caller's handle and removes the entry, returning true. An object
	// never added returns false.
	if (c <= 0)
	{
		SQObject o = *po;
		po->_type = OT_NULL;
		po->_unVal.pUserPointer = nullptr;
		refs->remove(o);
		return SQTrue;
	}
	refs->set(*po, SQObjectPtr(c));
	return SQFalse;
}

SQUnsignedInteger sq_getrefcount(HSQUIRRELVM v, HSQOBJECT* po)
{
	if (!sq::isRefCounted(po->_type))
		return 0;
	SQObjectPtr n;
	if (_table(v->ss()->RefsTable)->get(*po, n))
		return (SQUnsignedInteger)_integer(n);
	return 0;
}

void sq_resetobject(HSQOBJECT* po)
{
	po->_type = OT_NULL;
	po->_unVal.pUserPointer = nullptr;
}
const SQChar* sq_objtostring(const HSQOBJECT* o)
{
	return o->_type == OT_STRING ? _stringval(*o) : nullptr;
}
SQBool sq_objtobool(const HSQOBJECT* o)
{
	return o->_type == OT_BOOL ? o->_unVal.nBool : SQFalse;
}
SQInteger sq_objtointeger(const HSQOBJECT* o)
{
	if (o->_type == OT_INTEGER)
		return o->_unVal.nInteger;
	// Floats are truncated; any other type gives 0.
	if (o->_type == OT_FLOAT)
		return (SQInteger)o->_unVal.fFloat;
	return 0;
}
SQFloat sq_objtofloat(const HSQOBJECT* o)
{
	if (o->_type == OT_FLOAT)
		return o->_unVal.fFloat;
	if (o->_type == OT_INTEGER)
		return (SQFloat)o->_unVal.nInteger;
	return 0;
}
SQUserPointer sq_objtouserpointer(const HSQOBJECT* o)
{
	return o->_type == OT_USERPOINTER ? o->_unVal.pUserPointer : nullptr;
}

// ------------------------------------------------------------------ gc

SQInteger sq_collectgarbage(HSQUIRRELVM v)
{
	try
	{
		return v->ss()->collectGarbage(v);
	}
	catch (...)
	{
		// Any exception during collection is reported as -1.
		return -1;
	}
}

SQRESULT sq_resurrectunreachable(HSQUIRRELVM v)
{
	API_TRY
	SQObjectPtr arr;
	v->ss()->collectGarbage(v, &arr);
	// Pushes the array of unreachable objects, or null when there are none.
	if (_array(arr)->Values.empty())
		v->pushNull();
	else
		v->push(arr);
	return SQ_OK;
	API_CATCH
}

// ------------------------------------------------------------------ memory

void* sq_malloc(SQUnsignedInteger size)
{
	return malloc(size);
}
// The old size argument is ignored.
void* sq_realloc(void* p, SQUnsignedInteger, SQUnsignedInteger newsize)
{
	return realloc(p, newsize);
}
void sq_free(void* p, SQUnsignedInteger)
{
	free(p);
}

// ------------------------------------------------------------------ debug

SQRESULT sq_stackinfos(HSQUIRRELVM v, SQInteger level, SQStackInfos* si)
{
	SQInteger i = (SQInteger)v->Calls.size() - 1 - level;
	if (level < 0 || i < 0)
		return SQ_ERROR;
	SQCallInfo& ci = v->Calls[i];
	// Defaults are kept for native frames, apart from a native closure's name. Script frames map
	// the pc offset to a source line.
	si->funcname = "unknown";
	si->source = "NATIVE";
	si->line = -1;
	if (ci.Func._type == OT_CLOSURE)
	{
		SQFunctionProto* p = _closure(ci.Func)->proto();
		if (p->Name._type == OT_STRING)
			si->funcname = _stringval(p->Name);
		if (p->SourceName._type == OT_STRING)
			si->source = _stringval(p->SourceName);
		si->line = p->lineAt(ci.Pc - p->Code.data());
	}
	else if (ci.Func._type == OT_NATIVECLOSURE)
	{
		SQNativeClosure* nc = _nativeclosure(ci.Func);
		if (nc->Name._type == OT_STRING)
			si->funcname = _stringval(nc->Name);
	}
	return SQ_OK;
}

void sq_setdebughook(HSQUIRRELVM v)
{
	SQObjectPtr o = stk(v, -1);
	if (o._type == OT_CLOSURE || o._type == OT_NATIVECLOSURE || o._type == OT_NULL)
	{
		// Installing a script hook clears the native one and vice versa, so at most one is active.
		// Other types are ignored but popped.
		v->ss()->DebugHook = o;
		v->ss()->NativeDebugHook = nullptr;
	}
	v->pop(1);
}

void sq_setnativedebughook(HSQUIRRELVM v, SQDEBUGHOOK hook)
{
	v->ss()->NativeDebugHook = hook;
	v->ss()->DebugHook.null();
}

void sq_setinstructionbudget(HSQUIRRELVM v, SQUnsignedInteger budget)
{
	v->ss()->InstructionBudget = budget;
	// A budget of 0 turns the budget check off.
	v->ss()->BudgetActive = budget != 0;
}

void sq_setwatchdog(HSQUIRRELVM v, SQWATCHDOG watchdog, SQUserPointer user, SQUnsignedInteger interval)
{
	SQSharedState* ss = v->ss();
	// An interval of 0 disables the watchdog, though the user pointer is still stored. The
	// countdown restarts from the interval.
	ss->Watchdog = interval != 0 ? watchdog : nullptr;
	ss->WatchdogUser = user;
	ss->WatchdogInterval = interval;
	ss->WatchdogCountdown = interval;
}
