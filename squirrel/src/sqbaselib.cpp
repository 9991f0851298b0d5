// Built-in functions of the root table and registration of the base library.
#include "sqbaselib.h"
#include <cstdio>

// Each function below must call its VM parameter v for ARG to compile.
#define ARG(n) (::sqbase::arg(v, (n)))

using namespace sqbase;

namespace
{

// ------------------------------------------------------------------ root table

SQInteger basePrint(HSQUIRRELVM v)
{
	SQObjectPtr s;
	// The argument is converted to a string first and then passed as a "%s" argument, so a %
	// inside it is not read as a format; with no PrintFunc set the output is dropped and nothing
	// is returned.
	v->toString(ARG(1), s);
	if (v->ss()->PrintFunc)
		v->ss()->PrintFunc(v, "%s", _stringval(s));
	return 0;
}

SQInteger baseError(HSQUIRRELVM v)
{
	SQObjectPtr s;
	v->toString(ARG(1), s);
	if (v->ss()->ErrorFunc)
		v->ss()->ErrorFunc(v, "%s", _stringval(s));
	return 0;
}

SQInteger baseArray(HSQUIRRELVM v)
{
	// Both limits are checked before anything is allocated, so a rejected size such as -1 creates
	// no array.
	SQInteger n = argInt(v, 1);
	if (n < 0)
		return sq_throwerror(v, "negative size");
	if (n > SQ_MAX_ARRAY)
		return sq_throwerror(v, "out of memory");
	SQArray* a = SQArray::create(v->ss(), n);
	// Wrapping the array in ao right after creation gives it an owner before the fill loop runs.
	SQObjectPtr ao(OT_ARRAY, a);
	// Every slot receives the same ARG(2) value, so array(3, x) yields three slots holding x;
	// without a fill argument the slots keep their default values.
	if (nargs(v) > 2)
		for (auto& x : a->Values)
			x = ARG(2);
	return ret(v, ao);
}

SQInteger baseSeterrorhandler(HSQUIRRELVM v)
{
	v->ss()->ErrorHandler = ARG(1);
	return 0;
}

SQInteger baseSetdebughook(HSQUIRRELVM v)
{
	v->ss()->DebugHook = ARG(1);
	return 0;
}

SQInteger baseEnabledebuginfo(HSQUIRRELVM v)
{
	// Any value that isFalse rejects turns debug info on; a false value turns it off.
	v->ss()->DebugInfo = !v->isFalse(ARG(1));
	return 0;
}

SQInteger baseGetroottable(HSQUIRRELVM v)
{
	return ret(v, v->RootTable);
}

SQInteger baseSetroottable(HSQUIRRELVM v)
{
	// The old root is copied before it is overwritten, so the caller gets the previous table back.
	SQObjectPtr old = v->RootTable;
	v->RootTable = ARG(1);
	return ret(v, old);
}

SQInteger baseGetconsttable(HSQUIRRELVM v)
{
	return ret(v, v->ss()->ConstTable);
}

SQInteger baseSetconsttable(HSQUIRRELVM v)
{
	SQObjectPtr old = v->ss()->ConstTable;
	v->ss()->ConstTable = ARG(1);
	return ret(v, old);
}

SQInteger baseAssert(HSQUIRRELVM v)
{
	if (v->isFalse(ARG(1)))
	{
		// A custom message is used only when the second argument is a string; any other value
		// falls back to the fixed text.
		if (nargs(v) > 2 && _type(ARG(2)) == OT_STRING)
			return sq_throwerror(v, _stringval(ARG(2)));
		return sq_throwerror(v, "assertion failed");
	}
	return 0;
}

SQInteger baseCompilestring(HSQUIRRELVM v)
{
	// The buffer length comes from the string's Len field.
	const char* name = nargs(v) > 2 && _type(ARG(2)) == OT_STRING ? _stringval(ARG(2)) : "unnamedbuffer";
	SQObjectPtr src = ARG(1);
	// On success, returning 1 makes the value on top of the stack the result.
	if (SQ_SUCCEEDED(sq_compilebuffer(v, _stringval(src), _string(src)->Len, name, SQFalse)))
		return 1;
	return SQ_ERROR;
}

SQInteger baseCollectgarbage(HSQUIRRELVM v)
{
	// The result of collectGarbage is returned to the script as a value.
	return ret(v, SQObjectPtr(v->ss()->collectGarbage(v)));
}

SQInteger baseResurrectunreachable(HSQUIRRELVM v)
{
	if (SQ_FAILED(sq_resurrectunreachable(v)))
		return SQ_ERROR;
	return 1;
}

SQInteger baseType(HSQUIRRELVM v)
{
	return ret(v, SQObjectPtr(OT_STRING, mkstr(v, sqTypeName(_type(ARG(1))))));
}

SQInteger baseNewthread(HSQUIRRELVM v)
{
	// The new VM shares v's state; it is wrapped in `to` before init so it has an owner.
	SQObjectPtr fn = ARG(1);
	SQVM* t = new SQVM(v->ss());
	SQObjectPtr to(OT_THREAD, t);
	t->init(v, 64);
	// The function is only stored here; nothing in this call runs it.
	t->ThreadClosure = fn;
	return ret(v, to);
}

SQInteger baseSuspend(HSQUIRRELVM v)
{
	// the main script has no resumer to return to; threads made by
	// newthread() or by the host may suspend
	if (v == v->ss()->MainVM)
		return sq_throwerror(v, "cannot suspend the main thread");
	// without a value the resumer receives the root table
	if (nargs(v) > 1)
		v->SuspendValue = ARG(1);
	else
		v->SuspendValue = v->RootTable;
	// The flag is returned instead of a count of results.
	return SQ_SUSPEND_FLAG;
}

SQInteger baseCallee(HSQUIRRELVM v)
{
	// the frame below this native is the running closure
	if (v->Calls.size() < 2)
		return sq_throwerror(v, "no closure in the calls stack");
	// With the call stack holding [main, f, callee], this returns f.
	return ret(v, v->Calls[v->Calls.size() - 2].Func);
}

SQInteger baseGetstackinfos(HSQUIRRELVM v)
{
	SQInteger level = _integer(ARG(1));
	SQStackInfos si;
	// level 0 is getstackinfos itself, 1 the function that called it
	if (SQ_FAILED(sq_stackinfos(v, level, &si)))
	{
		// An unknown level gives null rather than an error.
		v->pushNull();
		return 1;
	}
	SQTable* t = SQTable::create(v->ss(), 4);
	SQObjectPtr to(OT_TABLE, t);
	t->newSlot(SQObjectPtr(OT_STRING, mkstr(v, "func")), SQObjectPtr(OT_STRING, mkstr(v, si.funcname)));
	t->newSlot(SQObjectPtr(OT_STRING, mkstr(v, "src")), SQObjectPtr(OT_STRING, mkstr(v, si.source)));
	t->newSlot(SQObjectPtr(OT_STRING, mkstr(v, "line")), SQObjectPtr(si.line));
	SQTable* locals = SQTable::create(v->ss(), 0);
	SQObjectPtr lo(OT_TABLE, locals);
	// Locals are fetched by index until sq_getlocal returns null; each value it pushes is copied
	// and popped so the stack stays balanced, and names that start with '@' are left out.
	for (SQUnsignedInteger i = 0;; i++)
	{
		const char* name = sq_getlocal(v, (SQUnsignedInteger)level, i);
		if (!name)
			break;
		SQObjectPtr val = v->Stack[v->Top - 1];
		v->pop(1);
		if (name[0] != '@')
			locals->newSlot(SQObjectPtr(OT_STRING, mkstr(v, name)), val);
	}
	t->newSlot(SQObjectPtr(OT_STRING, mkstr(v, "locals")), lo);
	return ret(v, to);
}

void registerInto(HSQUIRRELVM v, SQTable* t, const SReg* regs)
{
	// The list ends at the entry whose Name is null.
	for (const SReg* r = regs; r->Name; r++)
	{
		sq_newclosure(v, r->F, 0);
		sq_setparamscheck(v, r->NParams, r->Mask);
		sq_setnativeclosurename(v, -1, r->Name);
		// The closure is copied off the stack and popped before it is inserted, so the stack ends
		// as it began.
		SQObjectPtr f = v->Stack[v->Top - 1];
		v->pop(1);
		t->newSlot(SQObjectPtr(OT_STRING, mkstr(v, r->Name)), f);
	}
}

SQObjectPtr makeDelegate(HSQUIRRELVM v, const SReg* regs)
{
	SQObjectPtr t(OT_TABLE, SQTable::create(v->ss(), 0));
	registerInto(v, _table(t), regs);
	return t;
}

// The final all-null entry ends the list for registerInto.
const SReg BaseFuncs[] = {{"print", basePrint, 2, nullptr}, {"error", baseError, 2, nullptr},
	{"array", baseArray, -2, ".n"}, {"seterrorhandler", baseSeterrorhandler, 2, ".c|o"},
	{"setdebughook", baseSetdebughook, 2, ".c|o"}, {"enabledebuginfo", baseEnabledebuginfo, 2, nullptr},
	{"getroottable", baseGetroottable, 1, nullptr}, {"setroottable", baseSetroottable, 2, ".t|o"},
	{"getconsttable", baseGetconsttable, 1, nullptr}, {"setconsttable", baseSetconsttable, 2, ".t"},
	{"assert", baseAssert, -2, nullptr}, {"compilestring", baseCompilestring, -2, ".ss"},
	{"collectgarbage", baseCollectgarbage, 1, nullptr}, {"resurrectunreachable", baseResurrectunreachable, 1, nullptr},
	{"type", baseType, 2, nullptr}, {"newthread", baseNewthread, 2, ".c"}, {"suspend", baseSuspend, -1, nullptr},
	{"getstackinfos", baseGetstackinfos, 2, ".n"}, {"callee", baseCallee, 1, nullptr}, {nullptr, nullptr, 0, nullptr}};

} // namespace

void sqRegisterBaseLib(SQVM* v)
{
	SQSharedState* ss = v->ss();
	// Each type gets its own delegate table, built from that type's function list.
	ss->NumberDelegate = makeDelegate(v, NumberFuncs);
	ss->StringDelegate = makeDelegate(v, StringFuncs);
	ss->TableDelegate = makeDelegate(v, TableFuncs);
	ss->ArrayDelegate = makeDelegate(v, ArrayFuncs);
	ss->ClosureDelegate = makeDelegate(v, ClosureFuncs);
	ss->GeneratorDelegate = makeDelegate(v, GeneratorFuncs);
	ss->ThreadDelegate = makeDelegate(v, ThreadFuncs);
	ss->ClassDelegate = makeDelegate(v, ClassFuncs);
	ss->InstanceDelegate = makeDelegate(v, InstanceFuncs);
	ss->WeakRefDelegate = makeDelegate(v, WeakRefFuncs);
	SQTable* root = _table(v->RootTable);
	registerInto(v, root, BaseFuncs);
	// S builds string values through ss->str for the slot names and the version text.
	auto S = [&](const char* s) { return SQObjectPtr(OT_STRING, ss->str(s)); };
	root->newSlot(S("_version_"), S(SQUIRREL_VERSION));
	root->newSlot(S("_versionnumber_"), SQObjectPtr((SQInteger)SQUIRREL_VERSION_NUMBER));
	// The sizes are byte counts of the types in the host build.
	root->newSlot(S("_charsize_"), SQObjectPtr((SQInteger)sizeof(SQChar)));
	root->newSlot(S("_intsize_"), SQObjectPtr((SQInteger)sizeof(SQInteger)));
	root->newSlot(S("_floatsize_"), SQObjectPtr((SQInteger)sizeof(SQFloat)));
}
