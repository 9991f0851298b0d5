/*
 * Core interpreter support for the VM: it manages the value stack, raises errors, and gives
 * meaning to values (truth, equality, ordering, arithmetic). It dispatches get, set, new-slot and
 * delete over every object kind, trying delegates and metamethods in a fixed order. It calls
 * closures, natives, classes and callable objects, runs generators and steps foreach loops. Errors
 * are raised by storing LastError and throwing SQException, and callers that pushed values catch
 * the exception, null what they pushed and rethrow. Stack, Top, StackBase, Calls, Traps and
 * OpenOuters are the state these methods share, so Top must be restored on every exit path.
 */
#include "sqvm.h"
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <climits>
#include <string>

SQVM::SQVM(SQSharedState* ss) : SQCollectable(ss) {}

SQVM::~SQVM()
{
	delete[] Stack;
}

void SQVM::init(SQVM* friendVM, SQInteger stackSize)
{
	// A request below 16 slots, including zero or a negative size, becomes 16, so growStack's
	// doubling always makes progress.
	if (stackSize < 16)
		stackSize = 16;
	Stack = new SQObjectPtr[stackSize];
	StackSize = stackSize;
	Top = 0;
	StackBase = 0;
	if (friendVM)
	{
		// threads share the root table and the host's pointer with their creator
		RootTable = friendVM->RootTable;
		ForeignPtr = friendVM->ForeignPtr;
	}
	Calls.reserve(16);
}

void SQVM::mark(SQGcMarker& m)
{
	// Every slot up to StackSize is marked, not only those below Top, so a value left above Top
	// stays alive until it is overwritten or nulled.
	for (SQInteger i = 0; i < StackSize; i++)
		m.markValue(Stack[i]);
	for (auto& c : Calls)
	{
		m.markValue(c.Func);
		if (c.Generator)
			m.push(c.Generator);
	}
	m.markValue(RootTable);
	m.markValue(LastError);
	m.markValue(SuspendValue);
	m.markValue(ThreadClosure);
	for (SQOuter* o = OpenOuters; o; o = o->NextOpen)
		m.push(o);
}

void SQVM::finalize()
{
	// Open outers are closed first, so they copy their live stack values into Closed before the
	// stack is nulled; in the other order the closures would keep null.
	closeOuters(0);
	Calls.clear();
	Traps.clear();
	for (SQInteger i = 0; i < StackSize; i++)
		Stack[i].null();
	Top = StackBase = 0;
	RootTable.null();
	LastError.null();
	SuspendValue.null();
	ThreadClosure.null();
}

void SQVM::growStack(SQInteger needed)
{
	// Doubles until the need is met: with 16 slots and 70 needed, the size goes 32, 64, then 128.
	// The values move to a new array, so any pointer or reference into the old stack is invalid
	// afterwards.
	SQInteger n = StackSize * 2;
	while (n < needed)
		n *= 2;
	SQObjectPtr* ns = new SQObjectPtr[n];
	for (SQInteger i = 0; i < StackSize; i++)
		ns[i] = std::move(Stack[i]);
	delete[] Stack;
	Stack = ns;
	StackSize = n;
}

// ------------------------------------------------------------------ errors

void SQVM::raise(const SQObject& err)
{
	// LastError is set before the throw so that whoever catches SQException can read the error
	// value.
	LastError = err;
	throw SQException();
}

void SQVM::raiseError(const char* fmt, ...)
{
	char buf[512];
	va_list ap;
	va_start(ap, fmt);
	// Messages longer than 511 bytes are cut off by vsnprintf.
	vsnprintf(buf, sizeof buf, fmt, ap);
	va_end(ap);
	LastError = SQObjectPtr(OT_STRING, ss()->str(buf));
	throw SQException();
}

static void printObjVal(const SQObject& o, char* buf, size_t n)
{
	switch (o._type)
	{
	case OT_STRING:
		// Strings are cut at 50 characters, which keeps index error messages within their 64-byte
		// buffer; non-numeric, non-string keys print only their type name.
		snprintf(buf, n, "%.50s", _stringval(o));
		break;
	case OT_INTEGER:
		snprintf(buf, n, "%d", _integer(o));
		break;
	case OT_FLOAT:
		snprintf(buf, n, "%.14g", (double)_float(o));
		break;
	default:
		snprintf(buf, n, "%s", sqTypeName(o._type));
		break;
	}
}

void SQVM::raiseIdxError(const SQObject& key)
{
	char b[64];
	printObjVal(key, b, sizeof b);
	raiseError("the index '%s' does not exist", b);
}

void SQVM::raiseCompareError(const SQObject& a, const SQObject& b)
{
	raiseError("comparison between '%s' and '%s'", sqTypeName(a._type), sqTypeName(b._type));
}

void SQVM::callErrorHandler(const SQObject& err)
{
	// While ErrorHandlerCalled stays set, the handler runs at most once, so an error raised inside
	// the handler does not start it again.
	if (ErrorHandlerCalled)
		return;
	ErrorHandlerCalled = true;
	SQObjectPtr h = ss()->ErrorHandler;
	if (h._type != OT_CLOSURE && h._type != OT_NATIVECLOSURE)
		return;
	SQObjectPtr e = err, ret;
	SQObjectPtr saved = LastError;
	// the handler must run even when the error was a stack overflow
	DepthHeadroom += 64;
	try
	{
		callWith(h, RootTable, 1, &e, ret);
	}
	catch (SQException&)
	{
	}
	// The extra depth is taken back and the original error is restored, so a handler's own error,
	// which is swallowed above, cannot replace the one being reported.
	DepthHeadroom -= 64;
	LastError = saved;
}

SQInteger SQVM::currentLine(SQInteger level)
{
	// Level 0 is the innermost frame: with three frames, level 1 reads Calls[1]. It returns -1
	// past the outermost frame and for native frames, which have no line table.
	SQInteger i = (SQInteger)Calls.size() - 1 - level;
	if (i < 0)
		return -1;
	SQCallInfo& ci = Calls[i];
	if (ci.Native || ci.Func._type != OT_CLOSURE)
		return -1;
	SQFunctionProto* p = _closure(ci.Func)->proto();
	return p->lineAt(ci.Pc - p->Code.data());
}

// ------------------------------------------------------------------ truthiness, equality, comparison

bool SQVM::isFalse(const SQObject& o) const
{
	// Only null, false, integer 0 and float 0.0 (which also matches -0.0) are false; strings,
	// tables and every other reference value are true, even when empty.
	switch (o._type)
	{
	case OT_NULL:
		return true;
	case OT_BOOL:
		return !o._unVal.nBool;
	case OT_INTEGER:
		return o._unVal.nInteger == 0;
	case OT_FLOAT:
		return o._unVal.fFloat == 0.0f;
	default:
		return false;
	}
}

bool SQVM::equal(const SQObject& a, const SQObject& b)
{
	if (a._type == b._type)
	{
		switch (a._type)
		{
		case OT_NULL:
			return true;
		case OT_INTEGER:
			return a._unVal.nInteger == b._unVal.nInteger;
		case OT_FLOAT:
			return a._unVal.fFloat == b._unVal.fFloat;
		case OT_BOOL:
			return (a._unVal.nBool != 0) == (b._unVal.nBool != 0);
		default:
			return a._unVal.pUserPointer == b._unVal.pUserPointer;
		}
	}
	// Integers and floats compare by value after conversion, so 3 == 3.0 holds. Values of any
	// other pair of different types are never equal.
	if (a._type == OT_INTEGER && b._type == OT_FLOAT)
		return (SQFloat)a._unVal.nInteger == b._unVal.fFloat;
	if (a._type == OT_FLOAT && b._type == OT_INTEGER)
		return a._unVal.fFloat == (SQFloat)b._unVal.nInteger;
	return false;
}

SQInteger SQVM::compare(const SQObject& a, const SQObject& b)
{
	// The result is always -1, 0 or 1. Two integers are compared directly, without a float
	// conversion that could lose precision on large values.
	if (a._type == OT_INTEGER && b._type == OT_INTEGER)
		return a._unVal.nInteger < b._unVal.nInteger ? -1 : (a._unVal.nInteger > b._unVal.nInteger ? 1 : 0);
	// null orders before every other value, as in the reference VM
	if (a._type == OT_NULL || b._type == OT_NULL)
		return a._type == b._type ? 0 : (a._type == OT_NULL ? -1 : 1);
	if ((a._type & SQOBJECT_NUMERIC) && (b._type & SQOBJECT_NUMERIC))
	{
		SQFloat x = a._type == OT_INTEGER ? (SQFloat)a._unVal.nInteger : a._unVal.fFloat;
		SQFloat y = b._type == OT_INTEGER ? (SQFloat)b._unVal.nInteger : b._unVal.fFloat;
		return x < y ? -1 : (x > y ? 1 : 0);
	}
	if (a._type == OT_STRING && b._type == OT_STRING)
	{
		SQString *x = _string(a), *y = _string(b);
		// The common prefix is compared bytewise first, and if it matches the shorter string
		// orders first: "abc" < "abd" by memcmp, and "ab" < "abc" by length.
		SQInteger n = x->Len < y->Len ? x->Len : y->Len;
		int r = memcmp(x->Data, y->Data, n);
		if (r)
			return r < 0 ? -1 : 1;
		return x->Len < y->Len ? -1 : (x->Len > y->Len ? 1 : 0);
	}
	// _cmp is tried only when both operands have the same type, and any nonzero result is clamped
	// to -1 or 1.
	if (a._type == b._type && (a._type == OT_TABLE || a._type == OT_INSTANCE || a._type == OT_USERDATA))
	{
		SQObjectPtr res;
		if (callMeta(a, MT_CMP, 1, &b, res))
		{
			if (res._type != OT_INTEGER)
				raiseError("_cmp must return an integer");
			return res._unVal.nInteger < 0 ? -1 : (res._unVal.nInteger > 0 ? 1 : 0);
		}
	}
	// Two values of one type with no order of their own (and no _cmp)
	// compare by identity: equal when the same object, otherwise by address,
	// which is arbitrary but stable, so sort() of instances works. Bools order
	// false before true.
	if (a._type == b._type)
	{
		if (a._type == OT_BOOL)
			return (a._unVal.nBool != 0) - (b._unVal.nBool != 0);
		uintptr_t x = (uintptr_t)a._unVal.pUserPointer, y = (uintptr_t)b._unVal.pUserPointer;
		return x < y ? -1 : (x > y ? 1 : 0);
	}
	// Values of different, non-numeric types cannot be ordered, for example a string and an
	// integer, and the comparison raises an error.
	raiseCompareError(a, b);
}

// ------------------------------------------------------------------ arithmetic

static inline SQFloat toFloat(const SQObject& o)
{
	return o._type == OT_INTEGER ? (SQFloat)o._unVal.nInteger : o._unVal.fFloat;
}

void SQVM::arith(SQOpcode op, SQObjectPtr& dest, const SQObject& a, const SQObject& b)
{
	if (a._type == OT_INTEGER && b._type == OT_INTEGER)
	{
		// The bits are also taken as uint32_t, so that +, -, * and << wrap modulo 2^32 instead of
		// overflowing a signed integer.
		uint32_t x = (uint32_t)a._unVal.nInteger, y = (uint32_t)b._unVal.nInteger;
		SQInteger xi = a._unVal.nInteger, yi = b._unVal.nInteger;
		switch (op)
		{
		case OP_ADD:
			dest.setInteger((SQInteger)(x + y));
			return;
		case OP_SUB:
			dest.setInteger((SQInteger)(x - y));
			return;
		case OP_MUL:
			dest.setInteger((SQInteger)(x * y));
			return;
		case OP_DIV:
			if (yi == 0)
				raiseError("division by zero");
			// A divisor of -1 is handled on its own: negating through unsigned arithmetic and
			// taking a remainder of 0 avoid the trap that the most negative value divided by -1
			// would cause.
			dest.setInteger(yi == -1 ? (SQInteger)(0u - x) : xi / yi);
			return;
		case OP_MOD:
			if (yi == 0)
				raiseError("modulo by zero");
			dest.setInteger(yi == -1 ? 0 : xi % yi);
			return;
		case OP_BAND:
			dest.setInteger(xi & yi);
			return;
		case OP_BOR:
			dest.setInteger(xi | yi);
			return;
		case OP_BXOR:
			dest.setInteger(xi ^ yi);
			return;
		// Shift counts use only their low five bits: 1 << 33 shifts by 1 and gives 2. >> keeps the
		// sign and >>> does not, so for -8 they give -4 and 0x7ffffffc.
		case OP_SHL:
			dest.setInteger((SQInteger)(x << (y & 31)));
			return;
		case OP_SHR:
			dest.setInteger(xi >> (y & 31));
			return;
		case OP_USHR:
			dest.setInteger((SQInteger)(x >> (y & 31)));
			return;
		default:
			break;
		}
	}
	// This relies on the bitwise opcodes lying contiguously from OP_BAND to OP_USHR. They have no
	// float form and no metamethod, so any operand that is not an integer raises an error.
	if (op >= OP_BAND && op <= OP_USHR)
	{
		raiseError("bitwise op between '%s' and '%s'", sqTypeName(a._type), sqTypeName(b._type));
	}
	// Mixed or float operands are computed in SQFloat: 7 / 2.0 is 3.5. Unlike integer division, a
	// float division by zero raises no error and yields infinity or NaN.
	if ((a._type & SQOBJECT_NUMERIC) && (b._type & SQOBJECT_NUMERIC))
	{
		SQFloat x = toFloat(a), y = toFloat(b);
		switch (op)
		{
		case OP_ADD:
			dest.setFloat(x + y);
			return;
		case OP_SUB:
			dest.setFloat(x - y);
			return;
		case OP_MUL:
			dest.setFloat(x * y);
			return;
		case OP_DIV:
			dest.setFloat(x / y);
			return;
		case OP_MOD:
			dest.setFloat(fmodf(x, y));
			return;
		default:
			break;
		}
	}
	// If either side is a string, + concatenates, and the other side goes through toString, which
	// may call _tostring: "a" + 1 gives "a1".
	if (op == OP_ADD && (a._type == OT_STRING || b._type == OT_STRING))
	{
		SQObjectPtr sa, sb;
		toString(a, sa);
		toString(b, sb);
		SQString *x = _string(sa), *y = _string(sb);
		// The sum is taken in 64 bits, so two long lengths cannot overflow before the limit is
		// checked.
		if ((int64_t)x->Len + y->Len > SQ_MAX_STRING)
			raiseError("out of memory");
		SQInteger len = x->Len + y->Len;
		char* buf = sq_getscratchpad(this, len + 1);
		memcpy(buf, x->Data, x->Len);
		memcpy(buf + x->Len, y->Data, y->Len);
		dest = SQObjectPtr(OT_STRING, ss()->str(buf, len));
		return;
	}
	SQMetaMethod mm;
	char opc;
	switch (op)
	{
	case OP_ADD:
		mm = MT_ADD;
		opc = '+';
		break;
	case OP_SUB:
		mm = MT_SUB;
		opc = '-';
		break;
	case OP_MUL:
		mm = MT_MUL;
		opc = '*';
		break;
	case OP_DIV:
		mm = MT_DIV;
		opc = '/';
		break;
	// Bitwise ops have already returned or raised, so every op that reaches this point and is not
	// listed takes the modulo metamethod.
	default:
		mm = MT_MODULO;
		opc = '%';
		break;
	}
	// Only the left operand's metamethod is tried, so 1 + instance raises an error even when the
	// instance's class defines _add.
	if (a._type == OT_TABLE || a._type == OT_INSTANCE || a._type == OT_USERDATA)
	{
		SQObjectPtr res;
		if (callMeta(a, mm, 1, &b, res))
		{
			dest = res;
			return;
		}
	}
	raiseError("arith op %c on between '%s' and '%s'", opc, sqTypeName(a._type), sqTypeName(b._type));
}

// ------------------------------------------------------------------ metamethods

bool SQVM::getMetaMethod(const SQObject& obj, SQMetaMethod mm, SQObjectPtr& fn)
{
	// For tables and userdata, only the direct delegate is searched, with a raw lookup that does
	// not follow that delegate's own delegates. Classes and instances read the class's MetaMethods
	// array, where null means none.
	switch (obj._type)
	{
	case OT_TABLE:
	{
		SQTable* d = _table(obj)->Delegate;
		return d && get(SQObjectPtr(OT_TABLE, d), ss()->MetaNames[mm], fn, true, false);
	}
	case OT_USERDATA:
	{
		SQTable* d = _userdata(obj)->Delegate;
		return d && get(SQObjectPtr(OT_TABLE, d), ss()->MetaNames[mm], fn, true, false);
	}
	case OT_INSTANCE:
	{
		SQClass* c = _instance(obj)->Class;
		if (!c || c->MetaMethods[mm]._type == OT_NULL)
			return false;
		fn = c->MetaMethods[mm];
		return true;
	}
	case OT_CLASS:
	{
		SQClass* c = _class(obj);
		if (c->MetaMethods[mm]._type == OT_NULL)
			return false;
		fn = c->MetaMethods[mm];
		return true;
	}
	default:
		return false;
	}
}

bool SQVM::callMeta(const SQObject& obj, SQMetaMethod mm, SQInteger nargs, const SQObject* args, SQObjectPtr& ret)
{
	SQObjectPtr fn;
	if (!getMetaMethod(obj, mm, fn))
		return false;
	callWith(fn, obj, nargs, args, ret);
	return true;
}

void SQVM::callWith(
	const SQObject& fn, const SQObject& thisObj, SQInteger nargs, const SQObject* args, SQObjectPtr& ret, bool raiseErr)
{
	// The arguments may live in the stack: place them before it can grow.
	SQObjectPtr f = fn;
	// This is placed at Top: slot base holds this and the arguments follow it, so the callee sees
	// nargs + 1 values.
	SQInteger base = Top;
	if (base + nargs + 1 > StackSize)
	{
		std::vector<SQObjectPtr> copy(args, args + nargs);
		SQObjectPtr self = thisObj;
		ensureStack(base + nargs + 1);
		Stack[base] = self;
		for (SQInteger i = 0; i < nargs; i++)
			Stack[base + 1 + i] = copy[i];
	}
	else
	{
		Stack[base] = thisObj;
		for (SQInteger i = 0; i < nargs; i++)
			Stack[base + 1 + i] = args[i];
	}
	Top = base + nargs + 1;
	try
	{
		call(f, nargs + 1, base, ret, raiseErr);
	}
	catch (...)
	{
		// The pushed slots are nulled on the error path as well as the normal one, so no
		// references stay held above Top.
		while (Top > base)
			Stack[--Top].null();
		throw;
	}
	while (Top > base)
		Stack[--Top].null();
}

// ------------------------------------------------------------------ get / set

bool SQVM::getDefaultDelegate(const SQObject& self, const SQObject& key, SQObjectPtr& dest)
{
	// Each type has its own table of built-in methods in the shared state; this is a plain lookup,
	// with no delegate chain or metamethods.
	SQObjectPtr& d = ss()->defaultDelegate(self._type);
	if (d._type != OT_TABLE)
		return false;
	return _table(d)->get(key, dest);
}

// Calls a _get metamethod. A metamethod that throws null means "no such slot".
static bool callGetMeta(SQVM* v, const SQObject& fn, const SQObject& self, const SQObject& key, SQObjectPtr& dest)
{
	try
	{
		v->callWith(fn, self, 1, &key, dest, false);
	}
	catch (SQException&)
	{
		// Only a thrown null means "absent"; any other error still propagates to the caller.
		if (v->LastError._type != OT_NULL)
			throw;
		return false;
	}
	return true;
}

bool SQVM::get(const SQObject& self, const SQObject& key, SQObjectPtr& dest, bool raw, bool throwOnMiss)
{
	// When raw is set, only the object's own slots are read: no delegates, default delegates, _get
	// or 'parent'. When throwOnMiss is set, a miss raises an index error instead of returning
	// false.
	switch (self._type)
	{
	case OT_TABLE:
	{
		SQTable* t = _table(self);
		if (t->get(key, dest))
		{
			dest = sqRealVal(dest);
			return true;
		}
		if (!raw)
		{
			// slots of the delegate chain, then the built-in table methods,
			// and only then the nearest delegate's _get: a _get never hides
			// len(), rawget() and the others (reference behaviour)
			SQObjectPtr getter;
			for (SQTable* d = t->Delegate; d; d = d->Delegate)
			{
				if (d->get(key, dest))
				{
					dest = sqRealVal(dest);
					return true;
				}
				// The first _get met while walking outward is the one kept, so the nearest
				// delegate's _get wins.
				if (getter._type == OT_NULL)
					d->get(ss()->MetaNames[MT_GET], getter);
			}
			if (getDefaultDelegate(self, key, dest))
				return true;
			if (getter._type != OT_NULL)
			{
				// The key may refer into the stack, which the call can reallocate, so copies are
				// passed to the call and also used in the error message.
				SQObjectPtr tself(OT_TABLE, t), keyCopy = key;
				if (callGetMeta(this, getter, tself, keyCopy, dest))
					return true;
				if (throwOnMiss)
					raiseIdxError(keyCopy);
				return false;
			}
			// older language form: 'table.parent' is the delegate
			if (key._type == OT_STRING && strcmp(_stringval(key), "parent") == 0)
			{
				if (t->Delegate)
					dest = SQObjectPtr(OT_TABLE, t->Delegate);
				else
					dest.null();
				return true;
			}
		}
		break;
	}
	case OT_ARRAY:
	{
		if (key._type & SQOBJECT_NUMERIC)
		{
			// Float indices are truncated toward zero, so a[1.9] reads a[1]. Negative indices
			// always miss: there is no counting from the end.
			SQInteger i = key._type == OT_INTEGER ? key._unVal.nInteger : (SQInteger)key._unVal.fFloat;
			SQArray* a = _array(self);
			if (i >= 0 && i < (SQInteger)a->Values.size())
			{
				dest = sqRealVal(a->Values[i]);
				return true;
			}
			if (throwOnMiss)
				raiseIdxError(key);
			return false;
		}
		if (!raw && getDefaultDelegate(self, key, dest))
			return true;
		break;
	}
	case OT_STRING:
	{
		if (key._type & SQOBJECT_NUMERIC)
		{
			SQInteger i = key._type == OT_INTEGER ? key._unVal.nInteger : (SQInteger)key._unVal.fFloat;
			SQString* s = _string(self);
			// bytes read as signed chars: "\xe9"[0] is -23
			if (i >= 0 && i < s->Len)
			{
				dest.setInteger((SQInteger)(signed char)s->Data[i]);
				return true;
			}
			if (throwOnMiss)
				raiseIdxError(key);
			return false;
		}
		if (!raw && getDefaultDelegate(self, key, dest))
			return true;
		break;
	}
	case OT_INSTANCE:
	{
		SQInstance* inst = _instance(self);
		if (inst->get(key, dest))
			return true;
		if (!raw)
		{
			SQObjectPtr fn;
			// Unlike tables, an instance tries its class's _get before the built-in instance
			// methods; the default delegate comes first only when the class has no _get.
			if (inst->Class->MetaMethods[MT_GET]._type != OT_NULL)
			{
				fn = inst->Class->MetaMethods[MT_GET];
				SQObjectPtr selfCopy = self, keyCopy = key;
				if (callGetMeta(this, fn, selfCopy, keyCopy, dest))
					return true;
				// a _get that throws null leaves the built-in instance methods
				if (getDefaultDelegate(selfCopy, keyCopy, dest))
					return true;
				if (throwOnMiss)
					raiseIdxError(keyCopy);
				return false;
			}
			if (getDefaultDelegate(self, key, dest))
				return true;
		}
		break;
	}
	case OT_CLASS:
	{
		// Class.parent is reached only when the class has no member and no default-delegate entry
		// with that name.
		if (_class(self)->get(key, dest))
			return true;
		if (!raw && getDefaultDelegate(self, key, dest))
			return true;
		// 'Class.parent' is the base class (null for a root class)
		if (!raw && key._type == OT_STRING && strcmp(_stringval(key), "parent") == 0)
		{
			if (SQClass* b = _class(self)->Base)
				dest = SQObjectPtr(OT_CLASS, b);
			else
				dest.null();
			return true;
		}
		break;
	}
	case OT_USERDATA:
	{
		SQTable* d = _userdata(self)->Delegate;
		if (d && !raw)
		{
			// The raw get searches the delegate itself but not its delegates, and _get is taken
			// only from that delegate.
			if (get(SQObjectPtr(OT_TABLE, d), key, dest, true, false))
				return true;
			SQObjectPtr fn;
			if (d->get(ss()->MetaNames[MT_GET], fn) && callGetMeta(this, fn, self, key, dest))
				return true;
		}
		if (!raw && key._type == OT_STRING && strcmp(_stringval(key), "parent") == 0)
		{
			if (d)
				dest = SQObjectPtr(OT_TABLE, d);
			else
				dest.null();
			return true;
		}
		break;
	}
	// Null has no default delegate, so every lookup on null misses.
	case OT_NULL:
		break;
	default:
		if (!raw && getDefaultDelegate(self, key, dest))
			return true;
		break;
	}
	if (throwOnMiss)
		raiseIdxError(key);
	return false;
}

bool SQVM::exists(const SQObject& self, const SQObject& key)
{
	switch (self._type)
	{
	// This tests only whether slots exist, with no metamethods: a table's whole delegate chain is
	// searched, while instances and classes use their own get. Indices are range-checked after
	// float truncation.
	case OT_TABLE:
		for (SQTable* t = _table(self); t; t = t->Delegate)
			if (t->findNode(key))
				return true;
		return false;
	case OT_USERDATA:
		for (SQTable* t = _userdata(self)->Delegate; t; t = t->Delegate)
			if (t->findNode(key))
				return true;
		return false;
	case OT_INSTANCE:
	{
		SQObjectPtr tmp;
		return _instance(self)->get(key, tmp);
	}
	case OT_CLASS:
	{
		SQObjectPtr tmp;
		return _class(self)->get(key, tmp);
	}
	case OT_ARRAY:
	case OT_STRING:
	{
		if (!(key._type & SQOBJECT_NUMERIC))
			return false;
		SQInteger i = key._type == OT_INTEGER ? key._unVal.nInteger : (SQInteger)key._unVal.fFloat;
		SQInteger n = self._type == OT_ARRAY ? (SQInteger)_array(self)->Values.size() : _string(self)->Len;
		return i >= 0 && i < n;
	}
	default:
		return false;
	}
}

void SQVM::set(const SQObject& self, const SQObject& key, const SQObject& val, bool raw)
{
	switch (self._type)
	{
	case OT_TABLE:
	{
		SQTable* t = _table(self);
		// set only replaces an existing slot; creating a new key needs newSlot.
		if (t->set(key, val))
			return;
		if (!raw)
		{
			// a key only a delegate holds is written there: shared defaults
			// stay shared, and the table itself gains no slot
			for (SQTable* d = t->Delegate; d; d = d->Delegate)
				if (d->set(key, val))
					return;
			// The nearest delegate that has _set handles the write; its return value is discarded.
			for (SQTable* d = t->Delegate; d; d = d->Delegate)
			{
				SQObjectPtr fn;
				if (d->get(ss()->MetaNames[MT_SET], fn))
				{
					SQObjectPtr args[2] = {SQObjectPtr(key), SQObjectPtr(val)}, r;
					callWith(fn, self, 2, args, r);
					return;
				}
			}
		}
		// A miss with no _set is an error, and a null key gets a more specific message.
		if (key._type == OT_NULL)
			raiseError("null cannot be used as index");
		raiseIdxError(key);
	}
	case OT_ARRAY:
	{
		if (!(key._type & SQOBJECT_NUMERIC))
			raiseError("indexing array with %s", sqTypeName(key._type));
		SQInteger i = key._type == OT_INTEGER ? key._unVal.nInteger : (SQInteger)key._unVal.fFloat;
		SQArray* a = _array(self);
		// Arrays never grow by assignment: an index outside 0..size-1 raises an error.
		if (i < 0 || i >= (SQInteger)a->Values.size())
			raiseIdxError(key);
		a->Values[i] = val;
		return;
	}
	case OT_INSTANCE:
	{
		SQInstance* inst = _instance(self);
		if (inst->set(key, val))
			return;
		// For instances only the class's _set is consulted; when there is none, an unknown member
		// raises an index error.
		if (!raw && inst->Class->MetaMethods[MT_SET]._type != OT_NULL)
		{
			SQObjectPtr fn = inst->Class->MetaMethods[MT_SET];
			SQObjectPtr args[2] = {SQObjectPtr(key), SQObjectPtr(val)}, r;
			callWith(fn, self, 2, args, r);
			return;
		}
		raiseIdxError(key);
	}
	case OT_CLASS:
	{
		if (_class(self)->setMember(key, val))
			return;
		raiseIdxError(key);
	}
	case OT_USERDATA:
	{
		SQTable* d = _userdata(self)->Delegate;
		SQObjectPtr fn;
		if (d && !raw && d->get(ss()->MetaNames[MT_SET], fn))
		{
			SQObjectPtr args[2] = {SQObjectPtr(key), SQObjectPtr(val)}, r;
			callWith(fn, self, 2, args, r);
			return;
		}
		raiseIdxError(key);
	}
	default:
	{
		char b[64];
		printObjVal(key, b, sizeof b);
		raiseError("trying to set '%s' in '%s'", b, sqTypeName(self._type));
	}
	}
}

void SQVM::newSlot(const SQObject& self, const SQObject& key, const SQObject& val, bool isStatic, bool raw)
{
	// A null key is rejected for every receiver before any metamethod can run.
	if (key._type == OT_NULL)
		raiseError("null cannot be used as index");
	switch (self._type)
	{
	case OT_TABLE:
	{
		SQTable* t = _table(self);
		// _newslot runs only when the table itself lacks the key and its direct delegate has one;
		// an existing key is always overwritten in place.
		if (!raw && t->Delegate && !t->findNode(key))
		{
			SQObjectPtr fn;
			if (get(SQObjectPtr(OT_TABLE, t->Delegate), ss()->MetaNames[MT_NEWSLOT], fn, true, false))
			{
				SQObjectPtr args[2] = {SQObjectPtr(key), SQObjectPtr(val)}, r;
				callWith(fn, self, 2, args, r);
				return;
			}
		}
		// NaN never equals itself in sqRawKeyEqual, so such a key could never be found again, and
		// each insertion would add one more unreachable slot.
		if (key._type == OT_FLOAT && std::isnan(key._unVal.fFloat))
			raiseError("NaN cannot be used as index");
		t->newSlot(key, val);
		return;
	}
	case OT_CLASS:
	{
		SQClass* c = _class(self);
		if (!raw && c->MetaMethods[MT_NEWMEMBER]._type != OT_NULL)
		{
			SQObjectPtr fn = c->MetaMethods[MT_NEWMEMBER];
			// _newmember receives the key, the value, a null third argument and the isStatic flag.
			SQObjectPtr args[4] = {SQObjectPtr(key), SQObjectPtr(val), SQObjectPtr(), SQObjectPtr(isStatic)}, r;
			callWith(fn, self, 4, args, r);
			return;
		}
		if (!c->newSlot(ss(), key, val, isStatic))
		{
			if (c->Locked)
				raiseError("trying to modify a class that has already been instantiated");
			raiseError("invalid class member");
		}
		return;
	}
	case OT_INSTANCE:
		// Instances only allow existing members to be assigned through set().
		raiseError("class instances do not support the new slot operator");
	default:
	{
		char b[64];
		printObjVal(key, b, sizeof b);
		raiseError("trying to create slot '%s' in '%s'", b, sqTypeName(self._type));
	}
	}
}

void SQVM::deleteSlot(const SQObject& self, const SQObject& key, SQObjectPtr& res, bool raw)
{
	if (self._type != OT_TABLE && self._type != OT_USERDATA && self._type != OT_INSTANCE)
		raiseError("cannot delete a slot from %s", sqTypeName(self._type));
	// a _delslot metamethod handles every delete, also of existing slots
	if (!raw)
	{
		SQObjectPtr r;
		if (callMeta(self, MT_DELSLOT, 1, &key, r))
		{
			res = r;
			return;
		}
	}
	// Only tables can actually lose a slot; userdata and instances without _delslot always end in
	// an index error.
	if (self._type == OT_TABLE)
	{
		SQTable* t = _table(self);
		SQTable::Node* n = t->findNode(key);
		if (n)
		{
			// The value is copied out first, because remove() moves the key and the value out of
			// the node and releases them.
			res = n->Val;
			t->remove(key);
			return;
		}
	}
	raiseIdxError(key);
}

// ------------------------------------------------------------------ conversions

void SQVM::toString(const SQObject& o, SQObjectPtr& res)
{
	char buf[96];
	switch (o._type)
	{
	case OT_STRING:
		res = o;
		return;
	case OT_INTEGER:
		snprintf(buf, sizeof buf, "%d", o._unVal.nInteger);
		break;
	case OT_FLOAT:
		// %g keeps six significant digits, so 3.14159265 becomes "3.14159".
		snprintf(buf, sizeof buf, "%g", (double)o._unVal.fFloat);
		break;
	case OT_BOOL:
		snprintf(buf, sizeof buf, "%s", o._unVal.nBool ? "true" : "false");
		break;
	case OT_NULL:
		snprintf(buf, sizeof buf, "null");
		break;
	case OT_TABLE:
	case OT_INSTANCE:
	case OT_USERDATA:
	{
		SQObjectPtr r;
		// a _tostring that returns anything but a string is ignored
		if (callMeta(o, MT_TOSTRING, 0, nullptr, r) && r._type == OT_STRING)
		{
			res = r;
			return;
		}
	}
		[[fallthrough]];
	default:
		// Reference values that have no usable _tostring print their type name and address.
		snprintf(buf, sizeof buf, "(%s : %p)", sqTypeName(o._type), (void*)o._unVal.pRefCounted);
		break;
	}
	res = SQObjectPtr(OT_STRING, ss()->str(buf));
}

void SQVM::typeOf(const SQObject& o, SQObjectPtr& res)
{
	if (o._type == OT_INSTANCE || o._type == OT_TABLE || o._type == OT_USERDATA)
	{
		SQObjectPtr r;
		// Unlike _tostring, the result of _typeof is used whatever its type.
		if (callMeta(o, MT_TYPEOF, 0, nullptr, r))
		{
			res = r;
			return;
		}
	}
	res = SQObjectPtr(OT_STRING, ss()->str(sqTypeName(o._type)));
}

void SQVM::clone(const SQObject& o, SQObjectPtr& res)
{
	switch (o._type)
	{
	case OT_TABLE:
	{
		// The copy gets the same slots and delegate, then _cloned runs on the copy with the
		// original as its argument; its result is ignored. n holds the copy, so an error in
		// _cloned releases it.
		SQObjectPtr n(OT_TABLE, _table(o)->cloneTable());
		SQObjectPtr r;
		callMeta(n, MT_CLONED, 1, &o, r);
		res = n;
		return;
	}
	case OT_ARRAY:
	{
		SQArray* a = SQArray::create(ss(), 0);
		// The copy is shallow: elements that are reference values are shared with the original
		// array.
		a->Values = _array(o)->Values;
		res = SQObjectPtr(OT_ARRAY, a);
		return;
	}
	case OT_INSTANCE:
	{
		SQObjectPtr n(OT_INSTANCE, _instance(o)->cloneInstance(ss()));
		SQObjectPtr r;
		callMeta(n, MT_CLONED, 1, &o, r);
		res = n;
		return;
	}
	default:
		// only containers have a copy of their own: strings, functions and
		// classes are values shared by reference, and cloning one is an error
		raiseError("cloning a %s", sqTypeName(o._type));
	}
}

// ------------------------------------------------------------------ upvalues

SQObjectPtr& SQOuter::value()
{
	// While open, the outer reads the live stack slot of its thread; once closed, Thread is null
	// and it reads its own copy.
	return Thread ? Thread->Stack[StackIdx] : Closed;
}

SQOuter* SQVM::findOuter(SQInteger idx)
{
	SQOuter** pp = &OpenOuters;
	// OpenOuters is sorted by StackIdx in descending order. With outers at 7, 5 and 2, index 5
	// reuses the existing one, so closures that capture one local share one outer, and index 4 is
	// inserted between 5 and 2.
	while (*pp && (*pp)->StackIdx > idx)
		pp = &(*pp)->NextOpen;
	if (*pp && (*pp)->StackIdx == idx)
		return *pp;
	SQOuter* o = new SQOuter(ss());
	o->Thread = this;
	o->StackIdx = idx;
	o->NextOpen = *pp;
	*pp = o;
	return o;
}

void SQVM::closeOuters(SQInteger level)
{
	// Because the list is in descending order, every outer at or above level sits at its front,
	// and the loop stops at the first one below level.
	while (OpenOuters && OpenOuters->StackIdx >= level)
	{
		SQOuter* o = OpenOuters;
		OpenOuters = o->NextOpen;
		o->Closed = Stack[o->StackIdx];
		o->Thread = nullptr;
		o->StackIdx = -1;
		o->NextOpen = nullptr;
	}
}

// ------------------------------------------------------------------ calls

void SQVM::prepareFrame(SQClosure* c, SQInteger base, SQInteger nargs)
{
	SQFunctionProto* p = c->proto();
	// The depth and slot limits rise with DepthHeadroom, which callErrorHandler raises so that a
	// handler can still run after a stack overflow.
	if ((SQInteger)Calls.size() >= SQ_MAX_CALL_DEPTH + DepthHeadroom)
		raiseError("stack overflow");
	if (base + p->MaxStack + 8 > SQ_MAX_STACK + DepthHeadroom * 64)
		raiseError("stack overflow");
	ensureStack(base + p->MaxStack + 1);
	SQInteger np = p->NumParams;
	if (nargs != np)
	{
		// Missing trailing parameters take their defaults: with np 4, nd 2 and nargs 2, slots 2
		// and 3 get Defaults[0] and Defaults[1]. nargs 1 is too few, and extra arguments are
		// allowed only for vararg functions.
		SQInteger nd = p->NumDefaults;
		if (nargs < np)
		{
			if (nargs < np - nd)
				raiseError("wrong number of parameters");
			for (SQInteger i = nargs; i < np; i++)
				Stack[base + i] = c->Defaults[i - (np - nd)];
		}
		else if (!p->IsVararg)
			raiseError("wrong number of parameters");
	}
	if (p->IsVararg)
	{
		// Extra arguments are moved into an array placed in slot np: with np 2 and nargs 5, slots
		// 2 to 4 become the array's elements. With no extras, the array is empty.
		SQArray* va = SQArray::create(ss(), 0);
		SQObjectPtr vo(OT_ARRAY, va);
		for (SQInteger i = np; i < nargs; i++)
			va->Values.push_back(std::move(Stack[base + i]));
		Stack[base + np] = vo;
	}
	// A bound environment replaces this in slot 0; if the environment is a weak reference, its
	// target object is used.
	if (c->Env._type != OT_NULL)
	{
		if (c->Env._type == OT_WEAKREF)
			Stack[base] = static_cast<SQWeakRef*>(c->Env._unVal.pRefCounted)->Obj;
		else
			Stack[base] = c->Env;
	}
}

// "integer|float" for a parameter type mask, in type order.
static std::string expectedTypes(SQInteger mask)
{
	// The names appear in this fixed order, so a mask holding the integer and float bits gives
	// "integer|float".
	static const SQObjectType types[] = {OT_NULL, OT_INTEGER, OT_FLOAT, OT_BOOL, OT_STRING, OT_TABLE, OT_ARRAY,
		OT_USERDATA, OT_CLOSURE, OT_NATIVECLOSURE, OT_GENERATOR, OT_USERPOINTER, OT_THREAD, OT_FUNCPROTO, OT_CLASS,
		OT_INSTANCE, OT_WEAKREF};
	std::string r;
	for (SQObjectType t : types)
	{
		if (!(mask & _RAW_TYPE(t)))
			continue;
		if (!r.empty())
			r += '|';
		r += sqTypeName(t);
	}
	return r;
}

void SQVM::callNative(SQNativeClosure* nc, SQInteger nargs, SQInteger base, SQObjectPtr& ret, bool raiseErr)
{
	if (nc->ParamsCheck)
	{
		// A positive ParamsCheck asks for exactly that many arguments and a negative one for at
		// least its absolute value: -2 means at least two. The count includes this.
		if ((nc->ParamsCheck > 0 && nargs != nc->ParamsCheck) || (nc->ParamsCheck < 0 && nargs < -nc->ParamsCheck))
			raiseError("wrong number of parameters");
	}
	SQInteger ntc = (SQInteger)nc->TypeCheck.size();
	for (SQInteger i = 0; i < ntc && i < nargs; i++)
	{
		// A mask of -1 accepts any type. Only as many arguments as both counts allow are checked,
		// and index 0 in the message is this.
		SQInteger m = nc->TypeCheck[i];
		if (m != -1 && !(Stack[base + i]._type & m))
		{
			raiseError("parameter %d has an invalid type '%s' ; expected: '%s'", (int)i,
				sqTypeName(Stack[base + i]._type), expectedTypes(m).c_str());
		}
	}
	// Natives are limited by three counters: script frames, this VM's native depth and the nesting
	// across the shared state.
	if ((SQInteger)Calls.size() >= SQ_MAX_CALL_DEPTH + DepthHeadroom ||
		NativeDepth >= SQ_MAX_NATIVE_DEPTH + DepthHeadroom ||
		ss()->NativeNesting >= SQ_MAX_NATIVE_DEPTH + DepthHeadroom)
		raiseError("stack overflow");
	SQInteger nouters = (SQInteger)nc->Outers.size();
	// The outers follow the arguments, and 20 spare slots are reserved for values the native
	// pushes.
	ensureStack(base + nargs + nouters + 20);
	for (SQInteger i = 0; i < nouters; i++)
		Stack[base + nargs + i] = nc->Outers[i];
	if (nc->Env._type != OT_NULL)
	{
		if (nc->Env._type == OT_WEAKREF)
			Stack[base] = static_cast<SQWeakRef*>(nc->Env._unVal.pRefCounted)->Obj;
		else
			Stack[base] = nc->Env;
	}
	SQInteger savedBase = StackBase, savedTop = Top;
	Calls.emplace_back();
	SQCallInfo& ci = Calls.back();
	ci.Func = SQObjectPtr(OT_NATIVECLOSURE, nc);
	ci.Base = base;
	ci.Native = true;
	StackBase = base;
	Top = base + nargs + nouters;
	NativeDepth++;
	SQNestingGuard nesting(ss());
	SQInteger r;
	auto restore = [&]()
	{
		NativeDepth--;
		Calls.pop_back();
		// Slots above the arguments are nulled, which clears the outers and anything the native
		// pushed; the argument slots are left to the caller.
		while (Top > base + nargs)
			Stack[--Top].null();
		StackBase = savedBase;
		Top = savedTop;
	};
	try
	{
		r = nc->F(this);
	}
	catch (...)
	{
		restore();
		throw;
	}
	// The suspend flag is tested before the negative-error case, and the value to hand back is
	// read before restore() runs.
	if (r == SQ_SUSPEND_FLAG)
	{
		ret = SuspendValue;
		restore();
		SuspendRequested = true;
		return;
	}
	if (r < 0)
	{
		restore();
		throw SQException();
	}
	// The return value is the topmost pushed slot, and it must be read before restore() nulls it.
	// A zero return, or nothing pushed, gives null.
	if (r > 0 && Top > StackBase)
		ret = Stack[Top - 1];
	else
		ret.null();
	restore();
	(void)raiseErr;
}

void SQVM::createClassInstance(SQClass* cls, SQInteger nargs, SQInteger base, SQObjectPtr& ret, bool raiseErr)
{
	SQObjectPtr inst(OT_INSTANCE, SQInstance::create(ss(), cls));
	SQObjectPtr ctor;
	// The new instance is this for the constructor, and the constructor's own return value is
	// discarded.
	Stack[base] = inst;
	// without a constructor the arguments are ignored (reference behaviour)
	if (cls->getConstructor(ctor))
	{
		SQObjectPtr tmp;
		call(ctor, nargs, base, tmp, raiseErr);
	}
	ret = inst;
}

void SQVM::call(const SQObject& fnIn, SQInteger nargs, SQInteger base, SQObjectPtr& ret, bool raiseErr)
{
	// A copy keeps the callee alive even when fnIn refers to a stack slot that the call
	// overwrites.
	SQObjectPtr fn = fnIn;
	switch (fn._type)
	{
	case OT_CLOSURE:
	{
		SQClosure* c = _closure(fn);
		SQInteger savedTop = Top;
		pushScriptFrame(c, base, nargs, -1, true);
		// Calling a generator function does not run its body: the prepared frame is moved into a
		// new generator at Pc 0, the frame is popped and the generator is returned.
		if (c->proto()->IsGenerator)
		{
			SQGenerator* g = new SQGenerator(ss());
			SQObjectPtr go(OT_GENERATOR, g);
			g->Closure = fn;
			SQInteger n = c->proto()->MaxStack;
			g->Frame.resize(n);
			for (SQInteger i = 0; i < n; i++)
				g->Frame[i] = std::move(Stack[base + i]);
			g->Pc = 0;
			Calls.pop_back();
			Top = savedTop;
			ret = go;
			return;
		}
		SQExecResult r = execute((SQInteger)Calls.size() - 1, ret, raiseErr);
		// Top is restored only when execute reports Returned; any other result leaves Top as
		// execute set it.
		if (r == SQExecResult::Returned)
			Top = savedTop;
		return;
	}
	case OT_NATIVECLOSURE:
		callNative(_nativeclosure(fn), nargs, base, ret, raiseErr);
		return;
	case OT_CLASS:
		createClassInstance(_class(fn), nargs, base, ret, raiseErr);
		return;
	case OT_TABLE:
	case OT_INSTANCE:
	case OT_USERDATA:
	{
		SQObjectPtr mm;
		if (getMetaMethod(fn, MT_CALL, mm))
		{
			// _call receives the original 'this' as first argument
			std::vector<SQObjectPtr> args(Stack + base, Stack + base + nargs);
			// The arguments are copied into a vector first, because callWith writes at Top and may
			// reallocate the stack they live in.
			callWith(mm, fn, nargs, args.data(), ret);
			return;
		}
		break;
	}
	default:
		break;
	}
	raiseError("attempt to call '%s'", sqTypeName(fn._type));
}

// ------------------------------------------------------------------ generators and threads

void SQVM::resumeGenerator(SQGenerator* g, SQObjectPtr& ret)
{
	// These states stop a generator from being resumed after it finished or from inside its own
	// body.
	if (g->State == SQGeneratorState::Dead)
		raiseError("resuming dead generator");
	if (g->State == SQGeneratorState::Running)
		raiseError("resuming active generator");
	// This reference keeps the generator alive while it runs, even if the script drops its last
	// other reference.
	SQObjectPtr keep(OT_GENERATOR, g);
	SQClosure* c = _closure(g->Closure);
	SQFunctionProto* p = c->proto();
	SQInteger base = Top;
	SQInteger savedTop = Top;
	// Unlike prepareFrame, this depth check does not add DepthHeadroom.
	if ((SQInteger)Calls.size() >= SQ_MAX_CALL_DEPTH)
		raiseError("stack overflow");
	ensureStack(base + p->MaxStack + 1);
	for (SQInteger i = 0; i < p->MaxStack; i++)
		Stack[base + i] = std::move(g->Frame[i]);
	Calls.emplace_back();
	SQCallInfo& ci = Calls.back();
	ci.Func = g->Closure;
	ci.Pc = p->Code.data() + g->Pc;
	ci.Base = base;
	ci.Top = base + p->MaxStack;
	ci.Root = true;
	ci.Generator = g;
	Top = ci.Top;
	SQInteger frameIdx = (SQInteger)Calls.size() - 1;
	// Saved traps store offsets relative to the frame, so they are rebased onto the frame's new
	// base in the stack.
	for (auto& t : g->Traps)
	{
		Traps.push_back({frameIdx, t.Handler, base + t.TargetOffset, base + t.TopOffset});
		ci.NumTraps++;
	}
	g->Traps.clear();
	g->State = SQGeneratorState::Running;
	try
	{
		execute((SQInteger)Calls.size() - 1, ret, true);
	}
	catch (...)
	{
		// Any error kills the generator and frees its saved frame, so it can never be resumed
		// again.
		g->State = SQGeneratorState::Dead;
		g->Frame.clear();
		Top = savedTop;
		throw;
	}
	Top = savedTop;
}

// ------------------------------------------------------------------ foreach

bool SQVM::foreachNext(SQObjectPtr* r)
{
	// The loop's four slots are the container, the iteration state, the key and the value. A state
	// that is not an integer, such as the first null, starts at 0.
	SQObjectPtr& cont = r[0];
	SQObjectPtr& iter = r[1];
	SQInteger i = iter._type == OT_INTEGER ? iter._unVal.nInteger : 0;
	switch (cont._type)
	{
	case OT_TABLE:
	{
		SQTable* t = _table(cont);
		// The state is the next node index to scan: with used nodes at 3 and 6, the first step
		// returns node 3 and stores 4, the next returns 6 and stores 7, and the third ends the
		// loop.
		SQInteger n = t->next(i);
		if (n < 0)
			return false;
		r[2] = t->Nodes[n].Key;
		r[3] = sqRealVal(t->Nodes[n].Val);
		iter.setInteger(n + 1);
		return true;
	}
	case OT_ARRAY:
	{
		SQArray* a = _array(cont);
		if (i >= (SQInteger)a->Values.size())
			return false;
		r[2].setInteger(i);
		r[3] = sqRealVal(a->Values[i]);
		iter.setInteger(i + 1);
		return true;
	}
	case OT_STRING:
	{
		SQString* s = _string(cont);
		if (i >= s->Len)
			return false;
		r[2].setInteger(i);
		r[3].setInteger((SQInteger)(signed char)s->Data[i]);
		iter.setInteger(i + 1);
		return true;
	}
	case OT_CLASS:
	{
		// A class iterates its Members table, but each value is read through the class's get
		// rather than from the node.
		SQTable* t = _class(cont)->Members;
		SQInteger n = t->next(i);
		if (n < 0)
			return false;
		r[2] = t->Nodes[n].Key;
		SQObjectPtr v;
		_class(cont)->get(t->Nodes[n].Key, v);
		r[3] = v;
		iter.setInteger(n + 1);
		return true;
	}
	case OT_INSTANCE:
	case OT_USERDATA:
	{
		SQObjectPtr fn;
		if (getMetaMethod(cont, MT_NEXTI, fn))
		{
			// _nexti receives the previous key, null at the start, and returns the next key, or
			// null to stop. The value is then read through a normal get that raises an error on a
			// miss.
			SQObjectPtr prev = iter, nk;
			callWith(fn, cont, 1, &prev, nk);
			if (nk._type == OT_NULL)
				return false;
			iter = nk;
			r[2] = nk;
			SQObjectPtr v;
			SQObjectPtr c = cont;
			get(c, nk, v, false, true);
			r[3] = v;
			return true;
		}
		if (cont._type == OT_USERDATA)
			raiseError("cannot iterate userdata");
		// an instance is iterable only through its class's _nexti
		raiseError("_nexti failed");
	}
	case OT_GENERATOR:
	{
		// The loop ends when the generator is dead after the resume; the keys count the values it
		// yielded: 0, 1, 2 and so on.
		SQGenerator* g = _generator(cont);
		if (g->State == SQGeneratorState::Dead)
			return false;
		SQObjectPtr v;
		resumeGenerator(g, v);
		if (g->State == SQGeneratorState::Dead)
			return false;
		r[2].setInteger(i);
		r[3] = v;
		iter.setInteger(i + 1);
		return true;
	}
	default:
		// Every other type, such as numbers, null and closures, cannot be iterated.
		raiseError("cannot iterate %s", sqTypeName(cont._type));
	}
}
