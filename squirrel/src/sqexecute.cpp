// The interpreter loop.
#include "sqvm.h"
#include <cmath>

// Handler addresses in opcode order (GNU labels-as-values).
#define SQ_OPCODE_LABELS                                                                                               \
	&&L_OP_LOADK, &&L_OP_LOADINT, &&L_OP_LOADFLOAT, &&L_OP_LOADNULL, &&L_OP_LOADBOOL, &&L_OP_MOVE, &&L_OP_GETUPVAL,    \
		&&L_OP_SETUPVAL, &&L_OP_GETG, &&L_OP_SETG, &&L_OP_GETROOT, &&L_OP_GETBASE, &&L_OP_GET, &&L_OP_SET,             \
		&&L_OP_NEWSLOT, &&L_OP_NEWMEMBER, &&L_OP_DELETE, &&L_OP_PREPCALL, &&L_OP_CALL, &&L_OP_RETURN, &&L_OP_ADD,      \
		&&L_OP_SUB, &&L_OP_MUL, &&L_OP_DIV, &&L_OP_MOD, &&L_OP_BAND, &&L_OP_BOR, &&L_OP_BXOR, &&L_OP_SHL, &&L_OP_SHR,  \
		&&L_OP_USHR, &&L_OP_UNM, &&L_OP_NOT, &&L_OP_BNOT, &&L_OP_EQ, &&L_OP_NE, &&L_OP_LT, &&L_OP_LE, &&L_OP_GT,       \
		&&L_OP_GE, &&L_OP_CMP3, &&L_OP_JEQ, &&L_OP_JNE, &&L_OP_JLT, &&L_OP_JLE, &&L_OP_JGT, &&L_OP_JGE, &&L_OP_JMP,    \
		&&L_OP_JMPF, &&L_OP_JMPT, &&L_OP_NEWTABLE, &&L_OP_NEWARRAY, &&L_OP_APPEND, &&L_OP_CLOSURE, &&L_OP_CLASS,       \
		&&L_OP_PREPFOREACH, &&L_OP_FOREACH, &&L_OP_PUSHTRAP, &&L_OP_POPTRAP, &&L_OP_THROW, &&L_OP_YIELD,               \
		&&L_OP_RESUME, &&L_OP_TYPEOF, &&L_OP_CLONE, &&L_OP_INSTANCEOF, &&L_OP_IN, &&L_OP_CLOSE, &&L_OP_DELEGATE,       \
		&&L_OP_INCR, &&L_OP_TAILCALL, &&L_OP_PREPCALLG

// RK_B and RK_C read operand B or C from the constant table when the instruction's K flags mark it
// as a constant, otherwise from a register of the current frame; both need K and R in scope.
#define RK_B(i) (((i).K & SQK_B) ? K[(i).B] : R[(i).B])
#define RK_C(i) (((i).K & SQK_C) ? K[(i).C] : R[(i).C])

namespace
{

// Answers the six comparison opcodes directly when both operands are integers, returning true with
// the answer in res; any other pair of types returns false and leaves res untouched. Any opcode
// other than EQ, NE, LT, LE and GT falls to the default and is treated as GE.
inline bool fastLess(const SQObject& a, const SQObject& b, SQOpcode op, bool& res)
{
	if (a._type == OT_INTEGER && b._type == OT_INTEGER)
	{
		SQInteger x = a._unVal.nInteger, y = b._unVal.nInteger;
		switch (op)
		{
		case OP_EQ:
			res = x == y;
			break;
		case OP_NE:
			res = x != y;
			break;
		case OP_LT:
			res = x < y;
			break;
		case OP_LE:
			res = x <= y;
			break;
		case OP_GT:
			res = x > y;
			break;
		default:
			res = x >= y;
			break;
		}
		return true;
	}
	return false;
}

} // namespace

// Integer pairs are settled by fastLess, EQ and NE by the VM's equality test, and the ordering
// opcodes by the sign of the VM's three-way compare; e.g. a compare result of -1 makes LT and LE
// true and GT and GE false.
static bool compareOp(SQVM* v, SQOpcode op, const SQObject& a, const SQObject& b)
{
	bool r;
	if (fastLess(a, b, op, r))
		return r;
	switch (op)
	{
	case OP_EQ:
		return v->equal(a, b);
	case OP_NE:
		return !v->equal(a, b);
	default:
		break;
	}
	SQInteger c = v->compare(a, b);
	switch (op)
	{
	case OP_LT:
		return c < 0;
	case OP_LE:
		return c <= 0;
	case OP_GT:
		return c > 0;
	default:
		return c >= 0;
	}
}

// Runs at every backward jump, call and loop step: the only places where a
// script can go on for ever.
static void checkBudget(SQVM* v)
{
	SQSharedState* ss = v->ss();
	// The budget is tested before it is decremented, so it never goes below zero: with a budget of
	// 3, three checks pass and the fourth raises.
	if (ss->BudgetActive)
	{
		if (ss->InstructionBudget == 0)
			v->raiseError("instruction budget exhausted");
		ss->InstructionBudget--;
	}
	// The watchdog callback runs once every WatchdogInterval checks; e.g. with an interval of 1000
	// the countdown reaches zero on the 1000th check, is reset, and the callback is asked whether
	// to stop.
	if (ss->Watchdog && --ss->WatchdogCountdown == 0)
	{
		ss->WatchdogCountdown = ss->WatchdogInterval;
		// A non-null return is the stop message, and it becomes the script error.
		if (const SQChar* stop = ss->Watchdog(v, ss->WatchdogUser))
		{
			ss->WatchdogCountdown = 1; // asked again at the next check
			v->raiseError("%s", stop);
		}
	}
}

// Reports calls ('c'), new lines ('l') and returns ('r') to the debug hook.
void SQVM::debugHook(SQCallInfo* ci, const SQInstruction* ip)
{
	// Hook calls run script or native code that itself executes instructions; the flag keeps those
	// instructions from being reported to the hook again.
	if (InDebugHook)
		return;
	SQFunctionProto* p = _closure(ci->Func)->proto();
	SQInteger line = p->lineAt(ip - p->Code.data());
	// At most three events fire for one instruction, in the order call, line, return, so arrays of
	// three are enough.
	SQInteger events[3], lines[3], n = 0;
	// Being at the first instruction of the function means a call has just entered it; that event
	// carries the line where the function is defined.
	if (ip == p->Code.data())
	{
		events[n] = 'c';
		lines[n++] = p->LineDefined;
	}
	// A line event fires only when the line differs from the last one reported for this frame, so
	// several instructions on one line report once.
	if (line != ci->HookLine)
	{
		events[n] = 'l';
		lines[n++] = line;
		ci->HookLine = line;
	}
	// The return event is reported before the return instruction runs, while the frame still
	// exists.
	if (ip->Op == OP_RETURN)
	{
		events[n] = 'r';
		lines[n++] = line;
	}
	if (!n)
		return;
	const char* src = p->SourceName._type == OT_STRING ? _stringval(p->SourceName) : "unknown";
	const char* fn = p->Name._type == OT_STRING ? _stringval(p->Name) : "unknown";
	// The flag is cleared both on the normal way out and in the catch, so an error thrown by the
	// hook does not leave hooks disabled.
	InDebugHook = true;
	try
	{
		for (SQInteger k = 0; k < n; k++)
		{
			// A native hook takes precedence; the script hook is called only when no native hook
			// is set, with the event code, source name, line and function name as its four
			// arguments and the root table as 'this'.
			if (ss()->NativeDebugHook)
			{
				ss()->NativeDebugHook(this, events[k], src, lines[k], fn);
			}
			else if (ss()->DebugHook._type != OT_NULL)
			{
				SQObjectPtr args[4] = {SQObjectPtr(events[k]), SQObjectPtr(OT_STRING, ss()->str(src)),
					SQObjectPtr(lines[k]), SQObjectPtr(OT_STRING, ss()->str(fn))};
				SQObjectPtr hook = ss()->DebugHook, r;
				callWith(hook, RootTable, 4, args, r);
			}
		}
	}
	catch (...)
	{
		InDebugHook = false;
		throw;
	}
	InDebugHook = false;
}

// OP_ADD, OP_SUB, OP_MUL on an instance whose class defines the metamethod
// as a script function: the metamethod's frame is pushed for the interpreter
// loop to run like any call, its result going to stack index target, instead
// of a nested run of the loop. False (nothing done) for every other case,
// which arith() handles; '+' with a string operand concatenates first.
bool SQVM::enterArithMeta(SQOpcode op, const SQObject& a, const SQObject& b, SQInteger target)
{
	// False here lets arith() concatenate when the right operand of '+' is a string. The caller
	// must already have checked that a is an instance.
	if (op == OP_ADD && b._type == OT_STRING)
		return false;
	// Only ADD, SUB and MUL reach this function, so anything that is neither ADD nor SUB is MUL.
	SQMetaMethod mm = op == OP_ADD ? MT_ADD : (op == OP_SUB ? MT_SUB : MT_MUL);
	const SQObjectPtr& f = _instance(a)->Class->MetaMethods[mm];
	// Native metamethods and generator functions cannot be entered as a frame of this loop and are
	// left to arith().
	if (f._type != OT_CLOSURE || _closure(f)->proto()->IsGenerator)
		return false;
	SQClosure* c = _closure(f);
	// Entering a metamethod counts as a call against the instruction budget and the watchdog.
	checkBudget(this);
	// a and b may live in the stack: copied before it can grow
	SQObjectPtr self = a, arg = b;
	// The receiver and argument go into the two slots at the current top, which become the new
	// frame's first two registers.
	SQInteger nb = Top;
	ensureStack(nb + 2);
	Stack[nb] = std::move(self);
	Stack[nb + 1] = std::move(arg);
	try
	{
		pushScriptFrame(c, nb, 2, target, false);
	}
	catch (...)
	{
		// If the frame cannot be pushed, the two slots are cleared so they hold no references
		// after the failure.
		Stack[nb].null();
		Stack[nb + 1].null();
		throw;
	}
	return true;
}

// OP_CLOSURE: a closure of the running function's nested function protoIdx
// into register a of the frame at base, its default values read from the
// registers after a and its upvalues captured.
void SQVM::makeClosure(SQClosure* cl, SQInteger base, SQInteger a, SQInteger protoIdx)
{
	SQObjectPtr* R = Stack + base;
	SQFunctionProto* fp = _funcproto(cl->proto()->Protos[protoIdx]);
	// The new closure is owned by nco from the moment it is made, so it is released if anything
	// below throws.
	SQClosure* nc = new SQClosure(ss());
	SQObjectPtr nco(OT_CLOSURE, nc);
	nc->Proto = SQObjectPtr(OT_FUNCPROTO, fp);
	nc->Root = cl->Root;
	nc->setBase(cl->Base);
	// Default parameter values sit in the registers just after a; e.g. with two defaults and a = 4
	// they are read from registers 5 and 6.
	for (SQInteger d = 0; d < fp->NumDefaults; d++)
		nc->Defaults.push_back(R[a + 1 + d]);
	for (auto& u : fp->Upvals)
	{
		SQOuter* o;
		// A by-value capture gets a fresh outer holding a copy of the register's current value, so
		// later writes to that register are not seen by the closure.
		if (u.ByValue)
		{
			o = new SQOuter(ss());
			o->Closed = R[u.Index];
		}
		else if (u.InStack)
		{
			// A local still live in this frame is shared through findOuter, keyed by its absolute
			// stack index, so closures capturing the same local see one outer.
			o = findOuter(base + u.Index);
		}
		else
		{
			// An upvalue of the running closure itself is passed on by sharing its outer.
			o = cl->Outers[u.Index];
		}
		// Each closure holding an outer counts once in its reference count.
		o->RefCount++;
		nc->Outers.push_back(o);
	}
	// The closure is stored last, after every capture has read the registers.
	Stack[base + a] = std::move(nco);
}

// OP_CLASS: a new class into register a of the frame at base, extending the
// class in register baseReg and with the attributes in register attrReg
// (0xFFFF: none); the base class's _inherited hears of it.
void SQVM::makeClass(SQInteger base, SQInteger a, SQInteger baseReg, SQInteger attrReg)
{
	SQObjectPtr* R = Stack + base;
	SQClass* b = nullptr;
	// A baseReg of 0xFFFF means no base class; any other register must hold a class, or an error
	// is raised before anything is created.
	if (baseReg != 0xFFFF)
	{
		if (R[baseReg]._type != OT_CLASS)
			raiseError("trying to inherit from a %s", sqTypeName(R[baseReg]._type));
		b = _class(R[baseReg]);
	}
	SQObjectPtr co(OT_CLASS, SQClass::create(ss(), b));
	if (attrReg != 0xFFFF)
		_class(co)->Attributes = R[attrReg];
	// When the base class defines _inherited it is called before the new class is stored, so an
	// error raised there leaves register a unchanged.
	if (b && b->MetaMethods[MT_INHERITED]._type != OT_NULL)
	{
		// runs with the new class as 'this' and its attributes as argument
		SQObjectPtr fn = b->MetaMethods[MT_INHERITED], r, attrs = _class(co)->Attributes;
		callWith(fn, co, 1, &attrs, r);
	}
	Stack[base + a] = std::move(co);
}

// OP_FOREACH: one step over the container at stack index at, with its
// iterator, key and value in the three slots after it; false when done.
bool SQVM::foreachStep(SQInteger at)
{
	// work on a copy: iterating can run scripts that grow (move) the stack;
	// the container stays in its register so the collector sees it
	SQObjectPtr it[4];
	// The container is copied, not moved, so its register keeps a reference during the step.
	it[0] = Stack[at];
	// Iterator, key and value are moved out here and moved back after the step.
	for (int k = 1; k < 4; k++)
		it[k] = std::move(Stack[at + k]);
	bool more;
	try
	{
		more = foreachNext(it);
	}
	catch (...)
	{
		// On an error the slots are restored before rethrowing, so a try that catches it finds the
		// iterator state as the step left it.
		for (int k = 1; k < 4; k++)
			Stack[at + k] = std::move(it[k]);
		throw;
	}
	for (int k = 1; k < 4; k++)
		Stack[at + k] = std::move(it[k]);
	return more;
}

// OP_YIELD: the running generator frame moves into its generator (registers,
// the place to go on from, its open tries) and leaves the call stack.
void SQVM::suspendGenerator(const SQInstruction* pc)
{
	// Must run with the generator's own frame on top of the call stack.
	SQCallInfo* ci = &Calls.back();
	SQGenerator* g = ci->Generator;
	SQClosure* cl = _closure(ci->Func);
	SQInteger base = ci->Base;
	// Captured locals are closed first, so closures that refer to them keep their values once the
	// registers are moved out.
	closeOuters(base);
	// MaxStack registers are saved, covering every register the function can use.
	SQInteger n = cl->proto()->MaxStack;
	g->Frame.resize(n);
	for (SQInteger s = 0; s < n; s++)
		g->Frame[s] = std::move(Stack[base + s]);
	// pc is one past the yield, so the saved offset makes a resume continue with the instruction
	// after it.
	g->Pc = (SQInteger)(pc - cl->proto()->Code.data());
	g->State = SQGeneratorState::Suspended;
	g->Traps.clear();
	// The frame's own traps are the last NumTraps entries of the trap stack; their target and top
	// are saved relative to base so they stay valid if the frame is restored elsewhere. E.g. a
	// target at stack index 42 in a frame based at 40 is saved as 2.
	for (SQInteger t = (SQInteger)Traps.size() - ci->NumTraps; t < (SQInteger)Traps.size(); t++)
		g->Traps.push_back({Traps[t].Handler, Traps[t].TargetIdx - base, Traps[t].Top - base});
	// The same traps are then removed from the VM's trap stack.
	while (ci->NumTraps > 0)
	{
		Traps.pop_back();
		ci->NumTraps--;
	}
	Calls.pop_back();
}

// OP_DELEGATE: 'delegate d : t' makes d (a table or null) the delegate of t.
void SQVM::setTableDelegate(const SQObject& t, const SQObject& dIn)
{
	SQObjectPtr d = dIn;
	if (t._type != OT_TABLE)
		raiseError("delegate target must be a table");
	if (d._type != OT_TABLE && d._type != OT_NULL)
		raiseError("delegate must be a table or null");
	SQTable* tt = _table(t);
	SQTable* old = tt->Delegate;
	// The new delegate's count goes up before the old one's goes down, so making a table's current
	// delegate its delegate again raises the count by one and lowers it back without touching
	// zero.
	if (d._type == OT_TABLE)
	{
		tt->Delegate = _table(d);
		tt->Delegate->RefCount++;
	}
	else
		tt->Delegate = nullptr;
	// The old delegate is released when this was its last reference.
	if (old && --old->RefCount == 0)
		old->release();
}

// An error raised while this invocation of execute() ran (rootFrame is its
// first frame): true when a try of one of its frames catches it, with the
// frames above the try's unwound and the error in the try's register, so the
// loop goes on there; false when it must leave execute(), its frames unwound.
bool SQVM::catchError(SQInteger rootFrame, bool raiseErr)
{
	// The error handler sees every error that no try of this
	// invocation catches, even when a caller further out catches it
	// (an error inside call() or acall() within a try); with
	// notification of all exceptions it sees the caught ones too.
	bool ownTrap = !Traps.empty() && Traps.back().FrameIdx >= rootFrame;
	// With raiseErr false the error handler is not called at all.
	if (raiseErr && (!ownTrap || ss()->NotifyAllExceptions))
		callErrorHandler(LastError);
	if (ownTrap)
	{
		// The innermost trap is the one taken, and it is removed as it is used.
		SQTrap t = Traps.back();
		Traps.pop_back();
		// Every frame above the one that pushed the trap is dropped: its captured locals closed
		// and, for a generator's frame, that generator marked dead with its saved frame cleared.
		while ((SQInteger)Calls.size() - 1 > t.FrameIdx)
		{
			SQCallInfo& c = Calls.back();
			closeOuters(c.Base);
			while (c.NumTraps > 0)
			{
				c.NumTraps--;
			}
			if (c.Generator)
			{
				c.Generator->State = SQGeneratorState::Dead;
				c.Generator->Frame.clear();
			}
			Calls.pop_back();
		}
		SQCallInfo& c = Calls.back();
		// The trap being taken was counted in its frame's NumTraps.
		c.NumTraps--;
		// Execution goes on at the handler address recorded by OP_PUSHTRAP, with the stack top
		// reset to the frame's top and the error value in the try's target register.
		c.Pc = t.Handler;
		Top = c.Top;
		Stack[t.TargetIdx] = LastError;
		ErrorHandlerCalled = false;
		return true;
	}
	// No trap of this invocation applies: all its frames, from rootFrame up, are unwound the same
	// way.
	while ((SQInteger)Calls.size() > rootFrame)
	{
		SQCallInfo& c = Calls.back();
		closeOuters(c.Base);
		if (c.Generator)
		{
			c.Generator->State = SQGeneratorState::Dead;
			c.Generator->Frame.clear();
		}
		Calls.pop_back();
	}
	// Traps registered by the unwound frames are gone with them.
	while (!Traps.empty() && Traps.back().FrameIdx >= rootFrame)
		Traps.pop_back();
	return false;
}

// Runs script frames from rootFrame, which is already pushed, until that frame returns or a
// generator yields (Returned, value in retval), or a native call suspends the VM (Suspended).
// Uncaught errors leave as SQException after catchError unwinds the frames; caught ones resume the
// loop at their handler.
SQExecResult SQVM::execute(SQInteger rootFrame, SQObjectPtr& retval, bool raiseErr)
{
	// Nested invocations of the loop are bounded, per VM and across the shared state; past the
	// limit the frames this call was to run are dropped and the error is raised at once.
	if (NativeDepth >= SQ_MAX_NATIVE_DEPTH + DepthHeadroom ||
		ss()->NativeNesting >= SQ_MAX_NATIVE_DEPTH + DepthHeadroom)
	{
		// unwind the frame we were asked to run
		while ((SQInteger)Calls.size() > rootFrame)
			Calls.pop_back();
		raiseError("stack overflow");
	}
	// The guard lives for the whole invocation and is destroyed on every way out, exceptions
	// included.
	SQNestingGuard nesting(ss());
	NativeDepth++;
	VMState = SQ_VMSTATE_RUNNING;
	// Each pass reloads the frame state from the call stack, so after catchError sends control to
	// a handler, continue restarts here with the handler's frame and pc.
	for (;;)
	{
		try
		{
			try
			{
				// The current frame. Calls made by handlers can reallocate Calls, so
				// it is reloaded by DISPATCH() and wherever frames are pushed or
				// popped before that.
				SQCallInfo* ci = &Calls.back();
				SQClosure* cl = _closure(ci->Func);
				const SQObjectPtr* K = cl->proto()->Consts.data();
				const SQInstruction* pc = ci->Pc;
				if (ThrowOnResume)
				{
					// sq_wakeupvm(..., throwerror): the pending error surfaces where the VM was suspended
					ThrowOnResume = false;
					raise(SQObjectPtr(LastError));
				}
				SQInteger base = ci->Base;
				// Threaded dispatch: every handler jumps straight to the next one.
				static const void* const Labels[OP_COUNT] = {SQ_OPCODE_LABELS};
				// With a debug hook installed every instruction first passes L_DEBUG.
#define SQ_HOOK4 &&L_DEBUG, &&L_DEBUG, &&L_DEBUG, &&L_DEBUG
#define SQ_HOOK16 SQ_HOOK4, SQ_HOOK4, SQ_HOOK4, SQ_HOOK4
				// HookLabels holds one L_DEBUG entry per opcode, 4 × 16 + 4 + 3 = 71, and the
				// static_assert checks that this matches Labels.
				static const void* const HookLabels[] = {
					SQ_HOOK16, SQ_HOOK16, SQ_HOOK16, SQ_HOOK16, SQ_HOOK4, &&L_DEBUG, &&L_DEBUG, &&L_DEBUG};
				static_assert(sizeof(HookLabels) == sizeof(Labels), "one hook entry per opcode");
#undef SQ_HOOK16
#undef SQ_HOOK4
				// table is the dispatch table in use: Labels normally, HookLabels when either kind
				// of debug hook is set.
				const void* const* table;
				// re-checked when frames change, so a hook set by a script applies to the next call
#define REFRESH_HOOK()                                                                                                 \
	do                                                                                                                 \
	{                                                                                                                  \
		bool hooked = ss()->DebugHook._type != OT_NULL || ss()->NativeDebugHook;                                       \
		table = hooked ? HookLabels : Labels;                                                                          \
	} while (0)
				REFRESH_HOOK();
				// R is the current frame's register window, Stack + base.
				SQObjectPtr* R;
// pc is one past the instruction being run; it is the only cursor the loop
// keeps in a register.
#define i (pc[-1])
// The frame's Pc is written back only by SAVEPC(), before anything that can
// raise, call out or read the frame (line info, traps, the debug hook,
// returns to this frame). Handlers that can do none of these skip it.
// Opcodes need no range check: the compiler and the bytecode verifier only
// produce valid ones.
#define SAVEPC() (ci->Pc = pc - 1)
// R is Stack + base on entry to every handler. Whatever can move the stack
// (calls, metamethods, growth) ends with DISPATCH(), which reloads it; fast
// paths that only assign values end with NEXT(). Assignments cannot move the
// stack: releasing an object runs no script code.
#define NEXT()                                                                                                         \
	do                                                                                                                 \
	{                                                                                                                  \
		goto* table[(pc++)->Op];                                                                                       \
	} while (0)
// DISPATCH reloads R and ci after anything that may have grown the stack or the call vector.
#define DISPATCH()                                                                                                     \
	do                                                                                                                 \
	{                                                                                                                  \
		R = Stack + base;                                                                                              \
		ci = &Calls.back();                                                                                            \
		NEXT();                                                                                                        \
	} while (0)
				DISPATCH();
			// Reached instead of the real handler when hooked; pc already points past the
			// instruction, so pc - 1 is the one about to run.
			L_DEBUG:
				SAVEPC();
				debugHook(ci, pc - 1);
				R = Stack + base;
				ci = &Calls.back();
				// Jumping through Labels rather than table reaches the real handler; going through
				// table would land on L_DEBUG again.
				goto* Labels[pc[-1].Op];
				{
					switch (pc[-1].Op)
					{
					case OP_LOADK:
					L_OP_LOADK:
						// The signed operand sbx indexes the constant table here.
						R[i.A] = K[i.sbx()];
						NEXT();
					case OP_LOADINT:
					L_OP_LOADINT:
						R[i.A].setInteger(i.sbx());
						NEXT();
					case OP_LOADFLOAT:
					L_OP_LOADFLOAT:
						do
						{
							// The 32-bit operand holds the float's bit pattern, which is copied
							// into the four-byte SQFloat rather than converted as a number.
							int32_t b = i.sbx();
							SQFloat f;
							memcpy(&f, &b, 4);
							R[i.A].setFloat(f);
							break;
						} while (0);
						NEXT();
					case OP_LOADNULL:
					L_OP_LOADNULL:
						// Clears B registers starting at A; a B of zero clears none.
						for (SQInteger n = 0; n < i.B; n++)
							R[i.A + n].null();
						NEXT();
					case OP_LOADBOOL:
					L_OP_LOADBOOL:
						R[i.A].setBool(i.B != 0);
						NEXT();
					case OP_MOVE:
					L_OP_MOVE:
						R[i.A] = R[i.B];
						NEXT();
					case OP_GETUPVAL:
					L_OP_GETUPVAL:
						// value() gives either the live stack slot the outer refers to or the
						// value it holds once closed.
						R[i.A] = cl->Outers[i.B]->value();
						NEXT();
					case OP_SETUPVAL:
					L_OP_SETUPVAL:
						cl->Outers[i.B]->value() = R[i.A];
						NEXT();
					case OP_GETG:
					L_OP_GETG:
						do
						{
							// Fast paths for a name: 'this' as a table holding the key as its own
							// slot, or as an instance whose class has the key as a member.
							const SQObjectPtr& key = K[i.B];
							SQObjectPtr& self = R[0];
							if (self._type == OT_TABLE)
							{
								if (SQTable::Node* n = _table(self)->findString(_string(key)))
								{
									R[i.A] = sqRealVal(n->Val);
									NEXT();
								}
							}
							else if (self._type == OT_INSTANCE)
							{
								// members used inside methods
								SQInstance* inst = _instance(self);
								if (SQTable::Node* n = inst->Class->Members->findString(_string(key)))
								{
									// Member entries map a name to an encoded integer; sqIsField
									// tells fields from methods and sqMemberIndex gives the
									// position in Values or Methods.
									SQInteger m = _integer(n->Val);
									R[i.A] = sqIsField(m) ? inst->Values[sqMemberIndex(m)]
														  : inst->Class->Methods[sqMemberIndex(m)].Val;
									NEXT();
								}
							}
							// Slow path: a general get on 'this', then the closure's root or the
							// VM's root table, and an index error if both miss.
							SAVEPC();
							SQObjectPtr tmp;
							if (self._type != OT_NULL && get(self, key, tmp, false, false))
							{
								// Written through Stack + base, not R, because get() can run
								// scripts that grow the stack and leave R pointing at the old
								// block.
								Stack[base + i.A] = std::move(tmp);
								break;
							}
							// A closure whose root is not a table falls back to the VM's root
							// table.
							SQObjectPtr root = cl->Root._type == OT_TABLE ? cl->Root : RootTable;
							if (root._type == OT_TABLE && get(root, key, tmp, false, false))
							{
								Stack[base + i.A] = std::move(tmp);
								break;
							}
							raiseIdxError(key);
						} while (0);
						DISPATCH();
					// 'this' goes first: GETG reads R[0], and A + 1 is never 0
					case OP_PREPCALLG:
					L_OP_PREPCALLG:
						R[i.A + 1] = R[0];
						goto L_OP_GETG;
					case OP_SETG:
					L_OP_SETG:
						do
						{
							const SQObjectPtr& key = K[i.B];
							// Fast paths only update what exists: a slot of a table 'this' or a
							// field of an instance 'this'; a method name never takes the instance
							// fast path.
							if (R[0]._type == OT_TABLE)
							{
								if (SQTable::Node* n = _table(R[0])->findString(_string(key)))
								{
									n->Val = R[i.A];
									NEXT();
								}
							}
							else if (R[0]._type == OT_INSTANCE)
							{
								SQInstance* inst = _instance(R[0]);
								if (SQTable::Node* n = inst->Class->Members->findString(_string(key)))
								{
									SQInteger m = _integer(n->Val);
									if (sqIsField(m))
									{
										inst->Values[sqMemberIndex(m)] = R[i.A];
										NEXT();
									}
								}
							}
							// Slow path order: an existing slot of the root is updated first, then
							// a table or instance 'this' gets a general set, else an index error.
							// self and val are copies, so they survive any stack growth inside
							// set().
							SAVEPC();
							SQObjectPtr self = R[0];
							SQObjectPtr val = R[i.A];
							SQObjectPtr root = cl->Root._type == OT_TABLE ? cl->Root : RootTable;
							if (root._type == OT_TABLE)
							{
								if (SQTable::Node* n = _table(root)->findString(_string(key)))
								{
									n->Val = val;
									break;
								}
							}
							if (self._type == OT_TABLE || self._type == OT_INSTANCE)
							{
								set(self, key, val, false);
								break;
							}
							raiseIdxError(key);
						} while (0);
						DISPATCH();
					case OP_GETROOT:
					L_OP_GETROOT:
						// The closure's root when it is a table, otherwise the VM's root table.
						R[i.A] = cl->Root._type == OT_TABLE ? cl->Root : RootTable;
						DISPATCH();
					case OP_GETBASE:
					L_OP_GETBASE:
						// outside methods 'base' is looked up like any other name
						if (!cl->Base)
							goto L_OP_GETG;
						// Inside a method 'base' is the class the closure was given as its base.
						R[i.A] = SQObjectPtr(OT_CLASS, cl->Base);
						DISPATCH();
					case OP_GET:
					L_OP_GET:
						do
						{
							const SQObjectPtr& obj = R[i.B];
							const SQObjectPtr& key = RK_C(i);
							if (obj._type == OT_TABLE && key._type == OT_STRING)
							{
								if (SQTable::Node* n = _table(obj)->findString(_string(key)))
								{
									R[i.A] = sqRealVal(n->Val);
									NEXT();
								}
							}
							else if (obj._type == OT_ARRAY && key._type == OT_INTEGER)
							{
								SQArray* a = _array(obj);
								SQInteger idx = key._unVal.nInteger;
								// Only indices already inside the array take the fast path; e.g.
								// index 3 of a three-element array, or any negative index, goes
								// through get(), which decides the outcome.
								if (idx >= 0 && idx < (SQInteger)a->Values.size())
								{
									R[i.A] = sqRealVal(a->Values[idx]);
									NEXT();
								}
							}
							SAVEPC();
							// Copies of object and key are passed because get() may run scripts
							// that move the stack, invalidating obj and key.
							SQObjectPtr tmp, o = obj, k = key;
							get(o, k, tmp, false, true);
							Stack[base + i.A] = std::move(tmp);
							break;
						} while (0);
						DISPATCH();
					case OP_SET:
					L_OP_SET:
						do
						{
							const SQObjectPtr& obj = R[i.A];
							// SET takes the object from A, the key from B (register or constant)
							// and the value from C.
							const SQObjectPtr& key = RK_B(i);
							if (obj._type == OT_TABLE && key._type == OT_STRING)
							{
								if (SQTable::Node* n = _table(obj)->findString(_string(key)))
								{
									n->Val = R[i.C];
									NEXT();
								}
							}
							else if (obj._type == OT_ARRAY && key._type == OT_INTEGER)
							{
								SQArray* a = _array(obj);
								SQInteger idx = key._unVal.nInteger;
								if (idx >= 0 && idx < (SQInteger)a->Values.size())
								{
									a->Values[idx] = R[i.C];
									NEXT();
								}
							}
							SAVEPC();
							SQObjectPtr o = obj, k = key, v = R[i.C];
							set(o, k, v, false);
							break;
						} while (0);
						DISPATCH();
					case OP_NEWSLOT:
					L_OP_NEWSLOT:
						SAVEPC();
						do
						{
							// Copies are taken because newSlot can run code that moves the stack.
							SQObjectPtr o = R[i.A], k = RK_B(i), v = R[i.C];
							newSlot(o, k, v, false, false);
							break;
						} while (0);
						DISPATCH();
					case OP_NEWMEMBER:
					L_OP_NEWMEMBER:
						SAVEPC();
						do
						{
							// NEWMEMBER's operands are laid out from B: attributes in B, key in B
							// + 1, value in B + 2, with the static flag in K.
							SQObjectPtr c = R[i.A], k = R[i.B + 1], v = R[i.B + 2];
							if (c._type != OT_CLASS)
								raiseError("class expected");
							newSlot(c, k, v, (i.K & SQK_STATIC) != 0, false);
							// With SQK_ATTRS the attributes are attached after the member is
							// added, by looking up its encoded index again and storing them on the
							// field or method entry.
							if (i.K & SQK_ATTRS)
							{
								SQObjectPtr a = R[i.B];
								SQClass* cls = _class(c);
								SQObjectPtr m;
								if (cls->Members->get(k, m))
								{
									SQInteger mi = _integer(m);
									if (sqIsField(mi))
										cls->Fields[sqMemberIndex(mi)].Attrs = a;
									else
										cls->Methods[sqMemberIndex(mi)].Attrs = a;
								}
							}
							break;
						} while (0);
						DISPATCH();
					case OP_DELETE:
					L_OP_DELETE:
						SAVEPC();
						do
						{
							// The result of the deletion goes to register A.
							SQObjectPtr o = R[i.B], k = RK_C(i), res;
							deleteSlot(o, k, res, false);
							Stack[base + i.A] = std::move(res);
							break;
						} while (0);
						DISPATCH();
					case OP_PREPCALL:
					L_OP_PREPCALL:
						do
						{
							const SQObjectPtr& obj = R[i.B];
							const SQObjectPtr& key = RK_C(i);
							// 'this' is stored first: it keeps the member alive when i.A is i.B
							if (obj._type == OT_INSTANCE && key._type == OT_STRING)
							{
								SQInstance* inst = _instance(obj);
								if (SQTable::Node* n = inst->Class->Members->findString(_string(key)))
								{
									SQInteger m = _integer(n->Val);
									// PREPCALL puts the callee in A and 'this' in A + 1; for an
									// instance the callee is a field value or a method of its
									// class.
									R[i.A + 1] = obj;
									R[i.A] = sqIsField(m) ? inst->Values[sqMemberIndex(m)]
														  : inst->Class->Methods[sqMemberIndex(m)].Val;
									NEXT();
								}
							}
							else if (obj._type == OT_TABLE && key._type == OT_STRING)
							{
								SQTable* t = _table(obj);
								if (SQTable::Node* n = t->findString(_string(key)))
								{
									R[i.A + 1] = obj;
									R[i.A] = sqRealVal(n->Val);
									NEXT();
								}
							}
							// Other cases go through get(); the copied object becomes 'this',
							// written after the callee.
							SAVEPC();
							SQObjectPtr o = obj, tmp, k = key;
							get(o, k, tmp, false, true);
							Stack[base + i.A] = std::move(tmp);
							Stack[base + i.A + 1] = std::move(o);
							break;
						} while (0);
						DISPATCH();
					case OP_CALL:
					L_OP_CALL:
						SAVEPC();
						do
						{
							// Three routes: a non-generator script closure becomes a new frame of
							// this loop, a class with a script constructor does likewise, and
							// anything else goes through call().
							SQObjectPtr& fn = R[i.A];
							if (fn._type == OT_CLOSURE && !_closure(fn)->proto()->IsGenerator)
							{
								SQClosure* c = _closure(fn);
								// The callee's frame starts at the register after the function, so
								// 'this' is its register 0; e.g. with A = 3 in a frame at base 10,
								// nb is 14 and the result goes to 13, the function's own slot.
								SQInteger nb = base + i.A + 1;
								checkBudget(this);
								pushScriptFrame(c, nb, i.B, nb - 1, false, nb - 1);
								// The new frame's state is loaded directly; DISPATCH then reloads
								// R and ci for it.
								cl = c;
								K = c->proto()->Consts.data();
								pc = c->proto()->Code.data();
								base = nb;
								break;
							}
							if (fn._type == OT_CLASS)
							{
								// a script constructor runs as an ordinary frame of this
								// loop; the instance waits in the callee's slot, which the
								// frame leaves alone (its result is dropped)
								SQClass* cls = _class(fn);
								SQObjectPtr ctor;
								if (cls->getConstructor(ctor) && ctor._type == OT_CLOSURE &&
									!_closure(ctor)->proto()->IsGenerator)
								{
									checkBudget(this);
									// The new instance is both the value left in A and 'this' for
									// the constructor in A + 1.
									SQObjectPtr inst(OT_INSTANCE, SQInstance::create(ss(), cls));
									R[i.A + 1] = inst;
									R[i.A] = std::move(inst);
									// A return index of -1 makes the return drop the constructor's
									// result, so A keeps the instance.
									pushScriptFrame(_closure(ctor), base + i.A + 1, i.B, -1, false);
									ci = &Calls.back();
									cl = _closure(ci->Func);
									K = cl->proto()->Consts.data();
									pc = ci->Pc;
									base = ci->Base;
									REFRESH_HOOK();
									break;
								}
							}
							// Native functions, generators, native constructors and other
							// callables run to completion in call(); a copy of the callee is
							// passed because its slot may be overwritten.
							SQObjectPtr f = fn, tmp;
							// The top is put back after the call, whatever the callee left it at.
							SQInteger savedTop = Top;
							call(f, i.B, base + i.A + 1, tmp, raiseErr);
							ci = &Calls.back();
							// script-to-script calls and returns keep the dispatch
							// table: a hook is set or cleared by a native call, and
							// applies from the instruction after it
							REFRESH_HOOK();
							Top = savedTop;
							// A native function asked to suspend: allowed only in the outermost
							// invocation of the loop. The register that receives the value on
							// wake-up is remembered and Pc points at the next instruction, which
							// DISPATCH runs first on resume.
							if (SuspendRequested)
							{
								SuspendRequested = false;
								if (NativeDepth != 1)
									raiseError("cannot suspend through native calls");
								SuspendTarget = base + i.A;
								retval = tmp;
								ci->Pc = pc;
								VMState = SQ_VMSTATE_SUSPENDED;
								NativeDepth--;
								return SQExecResult::Suspended;
							}
							Stack[base + i.A] = std::move(tmp);
							break;
						} while (0);
						DISPATCH();
					case OP_TAILCALL:
					L_OP_TAILCALL:
						SAVEPC();
						do
						{
							// 'return f(...)': reuse this frame when calling a script function
							SQObjectPtr f = R[i.A];
							// The frame is not reused for a non-script callee, a generator, a
							// generator's own frame, or a frame with open traps; those fall back
							// to a normal call whose result the following RETURN passes on.
							if (f._type != OT_CLOSURE || _closure(f)->proto()->IsGenerator || ci->Generator ||
								ci->NumTraps)
								goto L_OP_CALL; // the next instruction returns the result
							checkBudget(this);
							closeOuters(base);
							// Return target and root flag come from the frame being replaced, so
							// the callee returns straight to this frame's caller.
							SQInteger nargs = i.B, top = ci->Top, retIdx = ci->RetIdx;
							bool root = ci->Root;
							// Arguments, starting with 'this' at A + 1, move down to the start of
							// the frame; e.g. with base 20, A = 5 and two arguments, slots 26 and
							// 27 move to 20 and 21.
							for (SQInteger k = 0; k < nargs; k++)
								Stack[base + k] = std::move(Stack[base + i.A + 1 + k]);
							// The rest of the old frame up to its top drops its references, so
							// nothing it held outlives it.
							for (SQObjectPtr *s = Stack + base + nargs, *e = Stack + top; s < e; s++)
								if (sq::isRefCounted(s->_type))
									s->null();
							Calls.pop_back();
							pushScriptFrame(_closure(f), base, nargs, retIdx, root);
							ci = &Calls.back();
							cl = _closure(ci->Func);
							K = cl->proto()->Consts.data();
							pc = ci->Pc;
							REFRESH_HOOK();
							break;
						} while (0);
						DISPATCH();
					case OP_RETURN:
					L_OP_RETURN:
						do
						{
							SQCallInfo* f = ci;
							// the common case: a script frame returning to a script
							// caller, with no traps, captured locals or generator
							if (f->RetIdx >= 0 && !f->Root && !f->NumTraps && !f->Generator && !OpenOuters)
							{
								SQInteger top = f->Top, retIdx = f->RetIdx;
								// A nonzero B returns register A; otherwise the caller receives
								// null.
								if (i.B)
									Stack[retIdx] = std::move(R[i.A]);
								else
									Stack[retIdx].null();
								// References in the frame's registers are released before it is
								// popped.
								for (SQObjectPtr *s = R, *e = Stack + top; s < e; s++)
									if (sq::isRefCounted(s->_type))
										s->null();
								Calls.pop_back();
								ci = &Calls.back();
								cl = _closure(ci->Func);
								K = cl->proto()->Consts.data();
								// The caller's Pc was saved at its CALL, so adding one resumes
								// after it.
								pc = ci->Pc + 1;
								base = ci->Base;
								Top = ci->Top;
								DISPATCH();
							}
							SQInteger top = f->Top;
							// Captured locals are closed before their registers are cleared, so
							// closures keep their values.
							if (cl->proto()->HasCaptures || OpenOuters)
								closeOuters(base);
							// Traps still open in the frame are dropped with it.
							while (f->NumTraps > 0)
							{
								Traps.pop_back();
								f->NumTraps--;
							}
							SQGenerator* gen = f->Generator;
							bool root = f->Root;
							SQInteger retIdx = f->RetIdx;
							// a script caller's result register lies below this frame
							// and takes the value straight from its register
							SQObjectPtr res;
							if (!gen && !root && retIdx >= 0)
							{
								if (i.B)
									Stack[retIdx] = std::move(R[i.A]);
								else
									Stack[retIdx].null();
								retIdx = -1;
							}
							else if (i.B)
							{
								// For a generator or root frame the value is held in res, as its
								// destination is not a register below this frame.
								res = R[i.A];
							}
							// slots holding no reference may keep a stale value: every
							// register is written before it is read, and the collector
							// sees non-references as nothing; releasing runs no script
							// code, so the stack stays where it is
							for (SQObjectPtr *s = R, *e = Stack + top; s < e; s++)
								if (sq::isRefCounted(s->_type))
									s->null();
							Calls.pop_back();
							if (gen)
							{
								gen->State = SQGeneratorState::Dead;
								gen->Frame.clear();
							}
							// A root frame ends this invocation of the loop; the VM is idle when
							// no frames remain.
							if (root)
							{
								retval = std::move(res);
								NativeDepth--;
								VMState = Calls.empty() ? SQ_VMSTATE_IDLE : SQ_VMSTATE_RUNNING;
								return SQExecResult::Returned;
							}
							// Here retIdx is still nonnegative only for a generator's frame; a
							// constructor's frame has -1 and its result is dropped.
							if (retIdx >= 0)
								Stack[retIdx] = std::move(res);
							ci = &Calls.back();
							cl = _closure(ci->Func);
							K = cl->proto()->Consts.data();
							pc = ci->Pc + 1;
							REFRESH_HOOK();
							base = ci->Base;
							Top = ci->Top;
							break;
						} while (0);
						DISPATCH();
// Integers are combined as unsigned 32-bit values, so e.g. -1 + 1 is 0xFFFFFFFF + 1, wrapping to
// 0, with no signed overflow; two floats combine directly; an instance left operand may enter a
// script metamethod as a new frame; all else goes to arith().
#define ARITH_OP(OPC, IOP, FOP)                                                                                        \
	case OPC:                                                                                                          \
		L_##OPC : do                                                                                                   \
		{                                                                                                              \
			const SQObjectPtr &a = RK_B(i), &b = RK_C(i);                                                              \
			if (a._type == OT_INTEGER && b._type == OT_INTEGER)                                                        \
			{                                                                                                          \
				R[i.A].setInteger((SQInteger)((uint32_t)a._unVal.nInteger IOP(uint32_t) b._unVal.nInteger));           \
				NEXT();                                                                                                \
			}                                                                                                          \
			if (a._type == OT_FLOAT && b._type == OT_FLOAT)                                                            \
			{                                                                                                          \
				R[i.A].setFloat(a._unVal.fFloat FOP b._unVal.fFloat);                                                  \
				NEXT();                                                                                                \
			}                                                                                                          \
			SAVEPC();                                                                                                  \
			if (a._type == OT_INSTANCE && enterArithMeta(OPC, a, b, base + i.A))                                       \
			{                                                                                                          \
				ci = &Calls.back();                                                                                    \
				cl = _closure(ci->Func);                                                                               \
				K = cl->proto()->Consts.data();                                                                        \
				pc = ci->Pc;                                                                                           \
				base = ci->Base;                                                                                       \
				break;                                                                                                 \
			}                                                                                                          \
			SQObjectPtr x = a, y = b, tmp;                                                                             \
			arith(OPC, tmp, x, y);                                                                                     \
			Stack[base + i.A] = std::move(tmp);                                                                        \
			break;                                                                                                     \
		}                                                                                                              \
		while (0)                                                                                                      \
			;                                                                                                          \
		DISPATCH();
						// When enterArithMeta pushes the metamethod's frame, the loop carries on
						// in it, and its return stores the result at base + A of this frame.
						ARITH_OP(OP_ADD, +, +)
						ARITH_OP(OP_SUB, -, -)
						ARITH_OP(OP_MUL, *, *)
#undef ARITH_OP
// Integer operands take the direct path; division by zero or -1 and every
// other type go through arith(), which raises or dispatches metamethods.
#define INT_OP(OPC, COND, EXPR)                                                                                        \
	case OPC:                                                                                                          \
		L_##OPC : do                                                                                                   \
		{                                                                                                              \
			const SQObjectPtr &a = RK_B(i), &b = RK_C(i);                                                              \
			if (a._type == OT_INTEGER && b._type == OT_INTEGER)                                                        \
			{                                                                                                          \
				SQInteger x = a._unVal.nInteger, y = b._unVal.nInteger;                                                \
				if (COND)                                                                                              \
				{                                                                                                      \
					R[i.A].setInteger(EXPR);                                                                           \
					NEXT();                                                                                            \
				}                                                                                                      \
			}                                                                                                          \
			SAVEPC();                                                                                                  \
			SQObjectPtr x = a, y = b, tmp;                                                                             \
			arith(OPC, tmp, x, y);                                                                                     \
			Stack[base + i.A] = std::move(tmp);                                                                        \
			break;                                                                                                     \
		}                                                                                                              \
		while (0)                                                                                                      \
			;                                                                                                          \
		DISPATCH();
						INT_OP(OP_DIV, y != 0 && y != -1, x / y)
						INT_OP(OP_MOD, y != 0 && y != -1, x % y)
						INT_OP(OP_BAND, true, x & y)
						INT_OP(OP_BOR, true, x | y)
						INT_OP(OP_BXOR, true, x ^ y)
						INT_OP(OP_SHL, true, (SQInteger)((uint32_t)x << (y & 31)))
						INT_OP(OP_SHR, true, x >> (y & 31))
						INT_OP(OP_USHR, true, (SQInteger)((uint32_t)x >> (y & 31)))
#undef INT_OP
					case OP_INCR:
					L_OP_INCR:
						do
						{
							SQObjectPtr& v = R[i.B];
							// C holds a signed 16-bit step; e.g. 0xFFFF gives -1, a decrement.
							SQInteger d = (int16_t)i.C;
							// R[B] is stepped in place while R[A] receives the value from before
							// the step.
							if (v._type == OT_INTEGER)
							{
								SQInteger old = v._unVal.nInteger;
								// Only the value bits change, so the slot stays an integer; the
								// step wraps as unsigned 32-bit like ADD.
								v._unVal = SQObjectPtr::scalar((SQInteger)((uint32_t)old + (uint32_t)d));
								R[i.A].setInteger(old);
								NEXT();
							}
							SAVEPC();
							// Other types add the step through arith(), which may raise or use
							// metamethods; the old value is copied first.
							SQObjectPtr old = v, tmp, dd((SQInteger)d);
							arith(OP_ADD, tmp, old, dd);
							Stack[base + i.B] = std::move(tmp);
							Stack[base + i.A] = std::move(old);
							break;
						} while (0);
						DISPATCH();
					case OP_UNM:
					L_OP_UNM:
						do
						{
							const SQObjectPtr& a = R[i.B];
							if (a._type == OT_INTEGER)
							{
								// Negation as zero minus the value in unsigned 32-bit arithmetic,
								// so it wraps rather than overflowing.
								R[i.A].setInteger((SQInteger)(0u - (uint32_t)a._unVal.nInteger));
								NEXT();
							}
							if (a._type == OT_FLOAT)
							{
								R[i.A].setFloat(-a._unVal.fFloat);
								NEXT();
							}
							SAVEPC();
							SQObjectPtr x = a, tmp;
							// Other types need an _unm metamethod, otherwise the error names the
							// type.
							if (callMeta(x, MT_UNM, 0, nullptr, tmp))
							{
								Stack[base + i.A] = std::move(tmp);
								break;
							}
							raiseError("attempt to negate a %s", sqTypeName(a._type));
						} while (0);
						DISPATCH();
					case OP_NOT:
					L_OP_NOT:
						// NOT yields true exactly for what isFalse counts as false.
						R[i.A].setBool(isFalse(R[i.B]));
						NEXT();
					case OP_BNOT:
					L_OP_BNOT:
						SAVEPC();
						do
						{
							if (R[i.B]._type != OT_INTEGER)
								raiseError("attempt to perform a bitwise op on a %s", sqTypeName(R[i.B]._type));
							R[i.A].setInteger(~R[i.B]._unVal.nInteger);
							break;
						} while (0);
						DISPATCH();
// Comparisons: integers compare directly, everything else in compareOp().
#define CMP_OP(OPC, IOP)                                                                                               \
	case OPC:                                                                                                          \
		L_##OPC : do                                                                                                   \
		{                                                                                                              \
			const SQObjectPtr &a = RK_B(i), &b = RK_C(i);                                                              \
			if (a._type == OT_INTEGER && b._type == OT_INTEGER)                                                        \
			{                                                                                                          \
				R[i.A].setBool(a._unVal.nInteger IOP b._unVal.nInteger);                                               \
				NEXT();                                                                                                \
			}                                                                                                          \
			SAVEPC();                                                                                                  \
			SQObjectPtr x = a, y = b;                                                                                  \
			bool r = compareOp(this, OPC, x, y);                                                                       \
			Stack[base + i.A].setBool(r);                                                                              \
			break;                                                                                                     \
		}                                                                                                              \
		while (0)                                                                                                      \
			;                                                                                                          \
		DISPATCH();
						// Results are stored as booleans; non-integer operands go through
						// compareOp, which can run metamethods.
						CMP_OP(OP_EQ, ==)
						CMP_OP(OP_NE, !=)
						CMP_OP(OP_LT, <)
						CMP_OP(OP_LE, <=)
						CMP_OP(OP_GT, >)
						CMP_OP(OP_GE, >=)
#undef CMP_OP
					case OP_CMP3:
					L_OP_CMP3:
						do
						{
							const SQObjectPtr &a = RK_B(i), &b = RK_C(i);
							if (a._type == OT_INTEGER && b._type == OT_INTEGER)
							{
								SQInteger x = a._unVal.nInteger, y = b._unVal.nInteger;
								// Integers give -1, 0 or 1; e.g. 2 against 5 gives -1. Other types
								// store compare()'s result as it is.
								R[i.A].setInteger(x < y ? -1 : (x > y ? 1 : 0));
								NEXT();
							}
							SAVEPC();
							SQObjectPtr x = a, y = b;
							SQInteger r = compare(x, y);
							Stack[base + i.A].setInteger(r);
							break;
						} while (0);
						DISPATCH();
// Compare and branch: the next instruction is a JMP taken when the
// comparison is false and skipped when it is true.
#define CMPJ_OP(OPC, CMPOPC, IOP)                                                                                      \
	case OPC:                                                                                                          \
		L_##OPC : do                                                                                                   \
		{                                                                                                              \
			const SQObjectPtr &a = RK_B(i), &b = RK_C(i);                                                              \
			bool r;                                                                                                    \
			if (a._type == OT_INTEGER && b._type == OT_INTEGER)                                                        \
			{                                                                                                          \
				r = a._unVal.nInteger IOP b._unVal.nInteger;                                                           \
				pc += r ? 1 : pc->sbx() + 1;                                                                           \
				NEXT();                                                                                                \
			}                                                                                                          \
			SAVEPC();                                                                                                  \
			SQObjectPtr x = a, y = b;                                                                                  \
			r = compareOp(this, CMPOPC, x, y);                                                                         \
			pc += r ? 1 : pc->sbx() + 1;                                                                               \
			break;                                                                                                     \
		}                                                                                                              \
		while (0)                                                                                                      \
			;                                                                                                          \
		DISPATCH();
						// With the jump at pc, true skips it by one; false takes it, its offset
						// counted from the instruction after it, so an offset of 4 moves pc by 5.
						CMPJ_OP(OP_JEQ, OP_EQ, ==)
						CMPJ_OP(OP_JNE, OP_NE, !=)
						CMPJ_OP(OP_JLT, OP_LT, <)
						CMPJ_OP(OP_JLE, OP_LE, <=)
						CMPJ_OP(OP_JGT, OP_GT, >)
						CMPJ_OP(OP_JGE, OP_GE, >=)
#undef CMPJ_OP
					case OP_JMP:
					L_OP_JMP:
						do
						{
							int32_t off = i.sbx();
							// Only backward jumps, which form loops, are charged to the budget.
							if (off < 0)
							{
								SAVEPC();
								checkBudget(this);
							}
							pc += off;
							NEXT();
						} while (0);
						DISPATCH();
					case OP_JMPF:
					L_OP_JMPF:
						// JMPF and JMPT branch on the truth of register A without changing it.
						if (isFalse(R[i.A]))
							pc += i.sbx();
						NEXT();
					case OP_JMPT:
					L_OP_JMPT:
						if (!isFalse(R[i.A]))
							pc += i.sbx();
						NEXT();
					case OP_NEWTABLE:
					L_OP_NEWTABLE:
						SAVEPC();
						R[i.A] = SQObjectPtr(OT_TABLE, SQTable::create(ss(), i.B));
						DISPATCH();
					case OP_NEWARRAY:
					L_OP_NEWARRAY:
						SAVEPC();
						do
						{
							SQArray* a = SQArray::create(ss(), 0);
							// Room for B elements is reserved for the APPEND instructions that
							// follow.
							a->Values.reserve(i.B);
							R[i.A] = SQObjectPtr(OT_ARRAY, a);
							break;
						} while (0);
						DISPATCH();
					case OP_APPEND:
					L_OP_APPEND:
						SAVEPC();
						// Register A must hold an array; no type check is made here.
						_array(R[i.A])->Values.push_back(RK_B(i));
						DISPATCH();
					case OP_CLOSURE:
					L_OP_CLOSURE:
						SAVEPC();
						// sbx selects which nested function prototype of the running function is
						// closed over.
						makeClosure(cl, base, i.A, i.sbx());
						DISPATCH();
					case OP_CLASS:
					L_OP_CLASS:
						SAVEPC();
						makeClass(base, i.A, i.B, i.C);
						DISPATCH();
					case OP_PREPFOREACH:
					L_OP_PREPFOREACH:
						// Nulling the slot after the container resets the iterator before the
						// first FOREACH step.
						R[i.A + 1].null();
						NEXT();
					case OP_FOREACH:
					L_OP_FOREACH:
						SAVEPC();
						do
						{
							checkBudget(this);
							// When foreachStep reports the end, sbx jumps out of the loop; every
							// step is charged to the budget.
							if (!foreachStep(base + i.A))
								pc += i.sbx();
							break;
						} while (0);
						DISPATCH();
					case OP_PUSHTRAP:
					L_OP_PUSHTRAP:
						do
						{
							SQTrap t;
							// A trap records its owning frame, the handler address (sbx from the
							// next instruction), the register for the error and the stack top at
							// this point.
							t.FrameIdx = (SQInteger)Calls.size() - 1;
							t.Handler = pc + i.sbx();
							t.TargetIdx = base + i.A;
							t.Top = Top;
							Traps.push_back(t);
							ci->NumTraps++;
							break;
						} while (0);
						DISPATCH();
					case OP_POPTRAP:
					L_OP_POPTRAP:
						// Removes A traps, never more than this frame registered.
						for (SQInteger n = 0; n < i.A && ci->NumTraps > 0; n++)
						{
							Traps.pop_back();
							ci->NumTraps--;
						}
						DISPATCH();
					case OP_THROW:
					L_OP_THROW:
						SAVEPC();
						// raise() throws, so control goes on in catchError through the outer
						// catch.
						raise(SQObjectPtr(R[i.A]));
					case OP_YIELD:
					L_OP_YIELD:
						SAVEPC();
						do
						{
							if (!ci->Generator)
								raiseError("internal error: yield outside a generator");
							if (i.B)
								retval = R[i.A];
							else
								retval.null();
							// The generator keeps the frame; this invocation returns with the
							// yielded value in retval.
							suspendGenerator(pc);
							NativeDepth--;
							VMState = Calls.empty() ? SQ_VMSTATE_IDLE : SQ_VMSTATE_RUNNING;
							return SQExecResult::Returned;
						} while (0);
						DISPATCH();
					case OP_RESUME:
					L_OP_RESUME:
						SAVEPC();
						do
						{
							if (R[i.B]._type != OT_GENERATOR)
								raiseError("trying to resume a '%s', only generators can be resumed",
									sqTypeName(R[i.B]._type));
							SQObjectPtr g = R[i.B], tmp;
							resumeGenerator(_generator(g), tmp);
							Stack[base + i.A] = std::move(tmp);
							break;
						} while (0);
						DISPATCH();
					case OP_TYPEOF:
					L_OP_TYPEOF:
						SAVEPC();
						do
						{
							SQObjectPtr x = R[i.B], tmp;
							typeOf(x, tmp);
							Stack[base + i.A] = std::move(tmp);
							break;
						} while (0);
						DISPATCH();
					case OP_CLONE:
					L_OP_CLONE:
						SAVEPC();
						do
						{
							SQObjectPtr x = R[i.B], tmp;
							clone(x, tmp);
							Stack[base + i.A] = std::move(tmp);
							break;
						} while (0);
						DISPATCH();
					case OP_INSTANCEOF:
					L_OP_INSTANCEOF:
						SAVEPC();
						do
						{
							const SQObjectPtr& c = R[i.C];
							if (c._type != OT_CLASS)
								raiseError("cannot apply instanceof between a %s and a %s", sqTypeName(R[i.B]._type),
									sqTypeName(c._type));
							// A non-instance value is simply not an instance: false, not an error;
							// only the right operand must be a class.
							bool r = R[i.B]._type == OT_INSTANCE && _instance(R[i.B])->instanceOf(_class(c));
							R[i.A].setBool(r);
							break;
						} while (0);
						DISPATCH();
					case OP_IN:
					L_OP_IN:
						SAVEPC();
						do
						{
							// Tests whether key R[B] exists in R[C].
							bool r = exists(R[i.C], R[i.B]);
							Stack[base + i.A].setBool(r);
							break;
						} while (0);
						DISPATCH();
					case OP_CLOSE:
					L_OP_CLOSE:
						// Locals captured from register A upward are closed, their outers keeping
						// the current values.
						closeOuters(base + i.A);
						DISPATCH();
					case OP_DELEGATE:
					L_OP_DELEGATE:
						SAVEPC();
						do
						{
							// The target table is also the result; it is copied first, so register
							// C may be the same as A.
							SQObjectPtr t = R[i.C];
							setTableDelegate(t, R[i.B]);
							Stack[base + i.A] = std::move(t);
							break;
						} while (0);
						DISPATCH();
					default:
						SAVEPC();
						raiseError("invalid opcode %d", (int)i.Op);
					}
				}
#undef DISPATCH
#undef NEXT
#undef SAVEPC
#undef REFRESH_HOOK
#undef i
			}
			catch (std::bad_alloc&)
			{
				// Allocation failure becomes a script error with a fixed message, so it passes
				// through catchError like any other.
				LastError = SQObjectPtr(OT_STRING, ss()->str("out of memory"));
				throw SQException();
			}
		}
		catch (SQException&)
		{
			// A caught error restarts the loop at its handler; otherwise this invocation ends and
			// the error goes to the caller.
			if (catchError(rootFrame, raiseErr))
				continue;
			NativeDepth--;
			VMState = Calls.empty() ? SQ_VMSTATE_IDLE : SQ_VMSTATE_RUNNING;
			throw;
		}
	}
}
