// A thread of execution: value stack, call frames and the interpreter loop.
#pragma once
#include "sqobject.h"
#include "sqstate.h"
#include "sqtable.h"
#include "sqarray.h"
#include "sqclosure.h"
#include "sqclass.h"
#include "squserdata.h"
#include <vector>

// Thrown inside the VM when a script error is raised; the error value is in
// SQVM::LastError. Never crosses the public API.
struct SQException
{
};

struct SQCallInfo
{
	SQObjectPtr Func; // closure or native closure being run
	const SQInstruction* Pc = nullptr;
	SQInteger Base = 0;    // stack index of 'this'
	SQInteger Top = 0;     // first free slot above the frame
	SQInteger RetIdx = -1; // stack index receiving the result, -1 to drop
	SQInteger NumTraps = 0;
	bool Root = false; // the interpreter returns when this frame does
	bool Native = false;
	SQInteger HookLine = -1; // last line reported to the debug hook
	SQGenerator* Generator = nullptr;
};

struct SQTrap
{
	SQInteger FrameIdx;
	const SQInstruction* Handler;
	SQInteger TargetIdx;
	SQInteger Top;
};

enum class SQExecResult
{
	Returned,
	Suspended
};

struct SQVM : public SQCollectable
{
	SQObjectPtr* Stack = nullptr;
	SQInteger StackSize = 0;
	SQInteger Top = 0;
	SQInteger StackBase = 0; // API indices are relative to this
	std::vector<SQCallInfo> Calls;
	std::vector<SQTrap> Traps;
	SQOuter* OpenOuters = nullptr;
	SQObjectPtr RootTable;
	SQObjectPtr LastError;
	SQUserPointer ForeignPtr = nullptr;
	SQRELEASEHOOK ReleaseHook = nullptr;
	SQInteger NativeDepth = 0; // nested interpreter invocations (C stack use)
	SQInteger VMState = SQ_VMSTATE_IDLE;
	SQInteger SuspendTarget = -1; // slot that receives the wakeup value
	SQInteger SuspendRetIdx = -1;
	bool ErrorHandlerCalled = false;
	SQInteger DepthHeadroom = 0; // extra depth granted while the error handler runs
	bool SuspendRequested = false;
	bool InDebugHook = false;
	bool ThrowOnResume = false;
	SQObjectPtr SuspendValue;
	SQObjectPtr ThreadClosure; // function a thread object was created for

	SQVM(SQSharedState* ss);
	~SQVM() override;
	void init(SQVM* friendVM, SQInteger stackSize);
	void mark(SQGcMarker& m) override;
	void finalize() override;

	SQSharedState* ss() const { return SharedState; }

	// stack helpers
	void growStack(SQInteger needed);
	void ensureStack(SQInteger top)
	{
		if (top > StackSize)
			growStack(top);
	}
	void push(const SQObject& o)
	{
		if (Top + 1 > StackSize)
		{
			SQObjectPtr copy = o; // 'o' may live in the stack that is about to move
			growStack(Top + 1);
			Stack[Top++] = std::move(copy);
		}
		else
		{
			Stack[Top++] = o;
		}
	}
	void pushNull()
	{
		ensureStack(Top + 1);
		Stack[Top++].null();
	}
	void pop(SQInteger n)
	{
		while (n-- > 0 && Top > StackBase)
			Stack[--Top].null();
	}
	SQObjectPtr& stackAt(SQInteger idx) { return idx >= 0 ? Stack[StackBase + idx - 1] : Stack[Top + idx]; }
	SQInteger absIndex(SQInteger idx) const { return idx >= 0 ? StackBase + idx - 1 : Top + idx; }

	// errors (all throw SQException)
	[[noreturn]] void raise(const SQObject& err);
	[[noreturn]] void raiseError(const char* fmt, ...);
	[[noreturn]] void raiseIdxError(const SQObject& key);
	[[noreturn]] void raiseCompareError(const SQObject& a, const SQObject& b);
	void callErrorHandler(const SQObject& err);

	// calls
	void call(const SQObject& fn, SQInteger nargs, SQInteger base, SQObjectPtr& ret, bool raiseErr);
	SQExecResult execute(SQInteger rootFrame, SQObjectPtr& ret, bool raiseErr);
	// Parts of execute() that stand on their own (see sqexecute.cpp).
	bool catchError(SQInteger rootFrame, bool raiseErr);
	bool enterArithMeta(SQOpcode op, const SQObject& a, const SQObject& b, SQInteger target);
	void makeClosure(SQClosure* cl, SQInteger base, SQInteger a, SQInteger protoIdx);
	void makeClass(SQInteger base, SQInteger a, SQInteger baseReg, SQInteger attrReg);
	bool foreachStep(SQInteger at);
	void suspendGenerator(const SQInstruction* pc);
	void setTableDelegate(const SQObject& t, const SQObject& d);
	void callNative(SQNativeClosure* nc, SQInteger nargs, SQInteger base, SQObjectPtr& ret, bool raiseErr);
	// Pushes a script frame (inline: every script-to-script call runs it).
	// fnIdx, when given, is the stack slot holding c: the frame takes that
	// reference over (the slot reads null until the call returns into it),
	// which spares a count up and down on every script call.
	[[gnu::always_inline]] inline void pushScriptFrame(
		SQClosure* c, SQInteger base, SQInteger nargs, SQInteger retIdx, bool root, SQInteger fnIdx = -1);
	// The uncommon parts of a call: limits, defaults, varargs and a bound
	// environment; raises when the call cannot be made.
	void prepareFrame(SQClosure* c, SQInteger base, SQInteger nargs);
	void createClassInstance(SQClass* cls, SQInteger nargs, SQInteger base, SQObjectPtr& ret, bool raiseErr);
	bool callMeta(const SQObject& obj, SQMetaMethod mm, SQInteger nargs, const SQObject* args, SQObjectPtr& ret);
	bool getMetaMethod(const SQObject& obj, SQMetaMethod mm, SQObjectPtr& fn);
	// Calls made on the VM's own behalf (metamethods, comparators, hooks)
	// leave an error to their caller, so the error handler sees it only when
	// nothing up the chain catches it.
	void callWith(const SQObject& fn, const SQObject& thisObj, SQInteger nargs, const SQObject* args, SQObjectPtr& ret,
		bool raiseErr = false);

	// object protocol (with delegation and metamethods)
	bool get(const SQObject& self, const SQObject& key, SQObjectPtr& dest, bool raw, bool throwOnMiss);
	void set(const SQObject& self, const SQObject& key, const SQObject& val, bool raw);
	// The 'in' operator: a slot of the value itself or of its delegate chain;
	// built-in methods and _get do not count.
	bool exists(const SQObject& self, const SQObject& key);
	void newSlot(const SQObject& self, const SQObject& key, const SQObject& val, bool isStatic, bool raw);
	void deleteSlot(const SQObject& self, const SQObject& key, SQObjectPtr& res, bool raw);
	bool getDefaultDelegate(const SQObject& self, const SQObject& key, SQObjectPtr& dest);
	void arith(SQOpcode op, SQObjectPtr& dest, const SQObject& a, const SQObject& b);
	bool equal(const SQObject& a, const SQObject& b);
	SQInteger compare(const SQObject& a, const SQObject& b);
	void toString(const SQObject& o, SQObjectPtr& res);
	void clone(const SQObject& o, SQObjectPtr& res);
	void typeOf(const SQObject& o, SQObjectPtr& res);
	bool isFalse(const SQObject& o) const;
	// foreach step: false when the iteration is over
	bool foreachNext(SQObjectPtr* regs);

	// upvalues
	SQOuter* findOuter(SQInteger stackIdx);
	void closeOuters(SQInteger level);

	// generators and threads
	void resumeGenerator(SQGenerator* g, SQObjectPtr& ret);
	SQExecResult runThread(SQObjectPtr& ret, bool raiseErr);

	SQInteger currentLine(SQInteger level);
	void debugHook(SQCallInfo* ci, const SQInstruction* ip);
};

#define _thread(o) (static_cast<SQVM*>((o)._unVal.pRefCounted))

// Limits that turn runaway recursion into a script error. Script-to-script
// calls use no C stack, so their depth is bounded by memory only (about
// 70 MB of frames and 64 MB of value stack); calls that nest the
// interpreter on the C stack (natives, metamethods, threads) are bounded
// separately and much lower.
constexpr SQInteger SQ_MAX_NATIVE_DEPTH = 200;
constexpr SQInteger SQ_MAX_CALL_DEPTH = 1000000;
constexpr SQInteger SQ_MAX_STACK = 1 << 22;

// Counts one level of C-stack nesting in the shared state for its lifetime.
struct SQNestingGuard
{
	SQSharedState* S;
	explicit SQNestingGuard(SQSharedState* s) : S(s) { S->NativeNesting++; }
	~SQNestingGuard() { S->NativeNesting--; }
	SQNestingGuard(const SQNestingGuard&) = delete;
	SQNestingGuard& operator=(const SQNestingGuard&) = delete;
};
// Longest string a script can build; longer ones raise "out of memory".
constexpr SQInteger SQ_MAX_STRING = 1 << 28;
// Largest array array() or resize() will make in one step.
constexpr SQInteger SQ_MAX_ARRAY = 1 << 24;
// A native returning this suspends the thread (sq_suspendvm).
constexpr SQInteger SQ_SUSPEND_FLAG = -666;

[[gnu::always_inline]] inline void SQVM::pushScriptFrame(
	SQClosure* c, SQInteger base, SQInteger nargs, SQInteger retIdx, bool root, SQInteger fnIdx)
{
	SQFunctionProto* p = c->proto();
	SQInteger top = base + p->MaxStack;
	// Arguments matching the parameters, room on the stack, far from both
	// limits and nothing to bind: the common call skips prepareFrame().
	if (nargs != p->NumParams || p->IsVararg || c->Env._type != OT_NULL || top + 1 > StackSize ||
		top + 8 > SQ_MAX_STACK || (SQInteger)Calls.size() >= SQ_MAX_CALL_DEPTH)
		prepareFrame(c, base, nargs);
	SQCallInfo& ci = Calls.emplace_back();
	if (fnIdx >= 0)
		ci.Func = std::move(Stack[fnIdx]);
	else
		ci.Func.setObj(OT_CLOSURE, c);
	ci.Pc = p->Code.data();
	ci.Base = base;
	ci.Top = top;
	ci.RetIdx = retIdx;
	ci.Root = root;
	Top = top;
}
