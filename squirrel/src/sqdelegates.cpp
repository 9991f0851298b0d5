// Default delegates: the built-in methods of every value type.
#include "sqbaselib.h"
#include <algorithm>
#include <cctype>
#include <cstdlib>

// Shorthand for sqbase::arg on the current call; ARG(0) is the value the method was invoked on, so
// script arguments start at ARG(1).
#define ARG(n) (::sqbase::arg(v, (n)))

namespace sqbase
{

namespace
{

// ------------------------------------------------------------------ shared delegate members

SQInteger objWeakref(HSQUIRRELVM v)
{
	// Stack index 1 holds the receiver; sq_weakref pushes a weak reference to it, and returning 1
	// hands that pushed value back to the script.
	sq_weakref(v, 1);
	return 1;
}

SQInteger objTostring(HSQUIRRELVM v)
{
	SQObjectPtr s;
	v->toString(ARG(0), s);
	return ret(v, s);
}

SQInteger objLen(HSQUIRRELVM v)
{
	// sq_getsize measures the receiver at stack index 1, so this one function serves as len() for
	// both tables and arrays.
	return ret(v, SQObjectPtr(sq_getsize(v, 1)));
}

SQInteger objRawget(HSQUIRRELVM v)
{
	SQObjectPtr r;
	SQObjectPtr self = ARG(0), key = ARG(1);
	bool ok;
	// Dispatches on the receiver type so tables, classes and instances are read directly from
	// their own storage; only the table branch passes the found value through sqRealVal before
	// returning it.
	switch (_type(self))
	{
	case OT_TABLE:
		ok = _table(self)->get(key, r);
		r = sqRealVal(r);
		break;
	case OT_CLASS:
		ok = _class(self)->get(key, r);
		break;
	case OT_INSTANCE:
		ok = _instance(self)->get(key, r);
		break;
	default:
		ok = v->get(self, key, r, true, false);
		break;
	}
	// A missing key reports an index error naming the key instead of yielding null, unlike rawin
	// below.
	if (!ok)
		v->raiseIdxError(key);
	return ret(v, r);
}

SQInteger objRawset(HSQUIRRELVM v)
{
	SQObjectPtr self = ARG(0), key = ARG(1), val = ARG(2);
	switch (_type(self))
	{
	case OT_TABLE:
		// Tables refuse a null key with a script error; any other key creates the slot or
		// overwrites an existing one through newSlot.
		if (_type(key) == OT_NULL)
			return sq_throwerror(v, "null cannot be used as index");
		_table(self)->newSlot(key, val);
		break;
	case OT_CLASS:
		// Classes go through the VM's newSlot with the non-static flag and the same final flag
		// that rawnewmember passes.
		v->newSlot(self, key, val, false, true);
		break;
	case OT_INSTANCE:
		// Instances can only update members that already exist; set returns false for an unknown
		// key and that becomes an index error.
		if (!_instance(self)->set(key, val))
			v->raiseIdxError(key);
		break;
	default:
		v->set(self, key, val, true);
		break;
	}
	// Returns the receiver so rawset calls can be chained.
	return ret(v, self);
}

SQInteger objRawin(HSQUIRRELVM v)
{
	SQObjectPtr r;
	SQObjectPtr self = ARG(0), key = ARG(1);
	bool ok;
	// Same dispatch as rawget, but it only reports presence: a missing key gives false rather than
	// an error, and any other receiver type always answers false.
	switch (_type(self))
	{
	case OT_TABLE:
		ok = _table(self)->get(key, r);
		break;
	case OT_CLASS:
		ok = _class(self)->get(key, r);
		break;
	case OT_INSTANCE:
		ok = _instance(self)->get(key, r);
		break;
	default:
		ok = false;
		break;
	}
	return ret(v, SQObjectPtr(ok));
}

// ------------------------------------------------------------------ numbers

SQInteger numTointeger(HSQUIRRELVM v)
{
	const SQObjectPtr& o = ARG(0);
	// A float is converted by a C cast, which truncates toward zero: 3.7 gives 3 and -3.7 gives
	// -3. Booleans become 0 or 1; an integer comes back unchanged.
	if (_type(o) == OT_FLOAT)
		return ret(v, SQObjectPtr((SQInteger)_float(o)));
	if (_type(o) == OT_BOOL)
		return ret(v, SQObjectPtr((SQInteger)(o._unVal.nBool ? 1 : 0)));
	return ret(v, o);
}
SQInteger numTofloat(HSQUIRRELVM v)
{
	const SQObjectPtr& o = ARG(0);
	// Integers widen to float and booleans become 0.0 or 1.0; a float is returned as it is.
	if (_type(o) == OT_INTEGER)
		return ret(v, SQObjectPtr((SQFloat)_integer(o)));
	if (_type(o) == OT_BOOL)
		return ret(v, SQObjectPtr((SQFloat)(o._unVal.nBool ? 1 : 0)));
	return ret(v, o);
}
SQInteger numTochar(HSQUIRRELVM v)
{
	const SQObjectPtr& o = ARG(0);
	// A float is first truncated to an integer, then narrowed to a single char, and that one byte
	// becomes a one-character string.
	char c = (char)(_type(o) == OT_FLOAT ? (SQInteger)_float(o) : _integer(o));
	return ret(v, SQObjectPtr(OT_STRING, mkstr(v, &c, 1)));
}

// ------------------------------------------------------------------ strings

SQInteger strLen(HSQUIRRELVM v)
{
	return ret(v, SQObjectPtr(_string(ARG(0))->Len));
}

// Decimal conversion as the reference library does it: a string holding a
// '.' reads as a float, anything else as a base-10 integer prefix ("0x1A"
// reads as 0, "inf" and "" do not convert).
bool strToNumber(const SQString* s, int base, SQObjectPtr& res)
{
	char* end = nullptr;
	// Only base 10 looks for a '.', so "1.5" in base 16 goes to strtoll and reads as 1.
	if (base == 10 && memchr(s->Data, '.', s->Len))
	{
		double d = strtod(s->Data, &end);
		// An end equal to the start means no characters were consumed, the only failure case;
		// trailing text is ignored, so "12abc" converts to 12.
		if (end == s->Data)
			return false;
		res = SQObjectPtr((SQFloat)d);
		return true;
	}
	// strtoll skips leading whitespace and, on overflow, clamps to the largest or smallest long
	// long rather than failing.
	long long l = strtoll(s->Data, &end, base);
	if (end == s->Data)
		return false;
	res = SQObjectPtr((SQInteger)l);
	return true;
}

SQInteger strTointeger(HSQUIRRELVM v)
{
	int base = nargs(v) > 1 ? _integer(ARG(1)) : 10;
	// Apart from the default 10, only bases 2 to 36 are accepted, the range strtoll supports; 0
	// and 1 are rejected here.
	if (base != 10 && (base < 2 || base > 36))
		return sq_throwerror(v, "invalid base");
	SQObjectPtr r;
	if (!strToNumber(_string(ARG(0)), base, r))
		return sq_throwerror(v, "cannot convert the string");
	// A decimal string with a '.' parses as a float and is then truncated: "3.9".tointeger() gives
	// 3.
	if (r._type == OT_FLOAT)
		r = SQObjectPtr((SQInteger)r._unVal.fFloat);
	return ret(v, r);
}

SQInteger strTofloat(HSQUIRRELVM v)
{
	SQObjectPtr r;
	if (!strToNumber(_string(ARG(0)), 10, r))
		return sq_throwerror(v, "cannot convert the string");
	// An integer-looking string is widened, so "42".tofloat() gives 42.0.
	if (r._type == OT_INTEGER)
		r = SQObjectPtr((SQFloat)r._unVal.nInteger);
	return ret(v, r);
}

bool sliceRange(HSQUIRRELVM v, SQInteger len, SQInteger& start, SQInteger& end)
{
	// Shared by string and array slice: start defaults to 0, and end defaults to the length when
	// omitted or null.
	start = nargs(v) > 1 ? argInt(v, 1) : 0;
	end = nargs(v) > 2 && _type(ARG(2)) != OT_NULL ? argInt(v, 2) : len;
	// Negative bounds count from the end: with len 5, start -2 becomes 3 and end -1 becomes 4.
	if (start < 0)
		start += len;
	if (end < 0)
		end += len;
	// Valid only when 0 <= start <= end <= len after adjustment; start equal to end gives an empty
	// slice, and slice(3, 1) fails.
	return !(start > end || start < 0 || end > len);
}

SQInteger strSlice(HSQUIRRELVM v)
{
	SQString* s = _string(ARG(0));
	SQInteger a, b;
	if (!sliceRange(v, s->Len, a, b))
		return sq_throwerror(v, "slice out of range");
	// Copies the b - a bytes starting at offset a into a new string.
	return ret(v, SQObjectPtr(OT_STRING, mkstr(v, s->Data + a, b - a)));
}

SQInteger strFind(HSQUIRRELVM v)
{
	SQString *s = _string(ARG(0)), *sub = _string(ARG(1));
	// Unlike slice, a negative start is not counted from the end: it yields null, as does a start
	// past the length.
	SQInteger start = nargs(v) > 2 ? argInt(v, 2) : 0;
	if (start < 0 || start > s->Len)
	{
		v->pushNull();
		return 1;
	}
	// Plain byte-by-byte search; the loop bound keeps each memcmp inside s, and an empty needle
	// matches at start, even when start equals the length.
	for (SQInteger i = start; i + sub->Len <= s->Len; i++)
		if (memcmp(s->Data + i, sub->Data, sub->Len) == 0)
			return ret(v, SQObjectPtr(i));
	v->pushNull();
	return 1;
}

SQInteger strCase(HSQUIRRELVM v, bool upper)
{
	SQString* s = _string(ARG(0));
	// Converts into the VM's scratchpad buffer, sized Len+1, and builds the result string from its
	// first Len bytes.
	char* buf = sq_getscratchpad(v, s->Len + 1);
	for (SQInteger i = 0; i < s->Len; i++)
		buf[i] = (char)(upper ? toupper((unsigned char)s->Data[i]) : tolower((unsigned char)s->Data[i]));
	return ret(v, SQObjectPtr(OT_STRING, mkstr(v, buf, s->Len)));
}
SQInteger strTolower(HSQUIRRELVM v)
{
	return strCase(v, false);
}
SQInteger strToupper(HSQUIRRELVM v)
{
	return strCase(v, true);
}

// ------------------------------------------------------------------ tables

SQInteger tblRawdelete(HSQUIRRELVM v)
{
	SQObjectPtr r;
	SQTable* t = _table(ARG(0));
	// The value is read before removal so rawdelete returns what was stored; an absent key removes
	// nothing and returns null.
	if (t->get(ARG(1), r))
		t->remove(ARG(1));
	return ret(v, r);
}

SQInteger tblClear(HSQUIRRELVM v)
{
	SQObjectPtr self = ARG(0);
	_table(self)->clear();
	return ret(v, self);
}

SQInteger tblKeysOrValues(HSQUIRRELVM v, bool keys)
{
	SQTable* t = _table(ARG(0));
	SQArray* a = SQArray::create(v->ss(), 0);
	// Wrapping the array in an SQObjectPtr at once holds a reference to it while it is filled.
	SQObjectPtr ao(OT_ARRAY, a);
	// next(0) gives the first used node and next(n+1) the one after n; a negative result ends the
	// walk, so output follows the table's node order.
	for (SQInteger n = t->next(0); n >= 0; n = t->next(n + 1))
		a->Values.push_back(keys ? t->Nodes[n].Key : t->Nodes[n].Val);
	return ret(v, ao);
}
SQInteger tblKeys(HSQUIRRELVM v)
{
	return tblKeysOrValues(v, true);
}
SQInteger tblValues(HSQUIRRELVM v)
{
	return tblKeysOrValues(v, false);
}

SQInteger tblFilter(HSQUIRRELVM v)
{
	SQObjectPtr self = ARG(0), fn = ARG(1);
	// iterate over a snapshot: the callback may change the table
	std::vector<SQObjectPtr> kv;
	SQTable* t = _table(self);
	for (SQInteger n = t->next(0); n >= 0; n = t->next(n + 1))
	{
		// Keys and values are stored interleaved, so &kv[k] below points at a contiguous key,
		// value pair passed as the callback's two arguments.
		kv.push_back(t->Nodes[n].Key);
		kv.push_back(t->Nodes[n].Val);
	}
	SQTable* out = SQTable::create(v->ss(), 0);
	v->push(SQObjectPtr(OT_TABLE, out)); // on the stack, so callbacks can collect garbage safely
	for (size_t k = 0; k < kv.size(); k += 2)
	{
		SQObjectPtr r;
		// The callback runs with the original table as 'this' and receives (key, value); any
		// result that is not false keeps the pair.
		v->callWith(fn, self, 2, &kv[k], r);
		if (!v->isFalse(r))
			out->newSlot(kv[k], kv[k + 1]);
	}
	// Returning 1 returns the stack top, which is the filtered table pushed above.
	return 1;
}

SQInteger tblSetdelegate(HSQUIRRELVM v)
{
	SQObjectPtr self = ARG(0);
	// sq_setdelegate takes the delegate from the stack top and applies it to the receiver at index
	// 1, so the push must come first.
	v->push(ARG(1));
	if (SQ_FAILED(sq_setdelegate(v, 1)))
		return SQ_ERROR;
	return ret(v, self);
}

SQInteger tblGetdelegate(HSQUIRRELVM v)
{
	// sq_getdelegate pushes the receiver's delegate, which the return of 1 hands back.
	if (SQ_FAILED(sq_getdelegate(v, 1)))
		return SQ_ERROR;
	return 1;
}

// ------------------------------------------------------------------ arrays

SQArray* arr(HSQUIRRELVM v)
{
	return _array(ARG(0));
}

SQInteger arrAppend(HSQUIRRELVM v)
{
	arr(v)->Values.push_back(ARG(1));
	// Returns the array itself so calls can be chained; push is registered to this same function.
	return ret(v, ARG(0));
}

SQInteger arrExtend(HSQUIRRELVM v)
{
	SQObjectPtr other = ARG(1);
	auto& dst = arr(v)->Values;
	// src is a copy of the other array's vector, so a.extend(a) reads from a stable copy while dst
	// grows.
	auto src = _array(other)->Values;
	dst.insert(dst.end(), src.begin(), src.end());
	return ret(v, ARG(0));
}

SQInteger arrPop(HSQUIRRELVM v)
{
	auto& a = arr(v)->Values;
	// Popping an empty array is a script error, not null; top() below behaves the same.
	if (a.empty())
		return sq_throwerror(v, "pop on a empty array");
	SQObjectPtr last = a.back();
	a.pop_back();
	return ret(v, last);
}

SQInteger arrTop(HSQUIRRELVM v)
{
	auto& a = arr(v)->Values;
	if (a.empty())
		return sq_throwerror(v, "top() on a empty array");
	return ret(v, a.back());
}

SQInteger arrInsert(HSQUIRRELVM v)
{
	auto& a = arr(v)->Values;
	SQInteger i = argInt(v, 1);
	// i may equal the size, which appends at the end; anything outside 0..size is an error.
	if (i < 0 || i > (SQInteger)a.size())
		return sq_throwerror(v, "index out of range");
	a.insert(a.begin() + i, ARG(2));
	return ret(v, ARG(0));
}

SQInteger arrRemove(HSQUIRRELVM v)
{
	auto& a = arr(v)->Values;
	SQInteger i = argInt(v, 1);
	// Removal needs an existing index 0..size-1; the removed value is returned.
	if (i < 0 || i >= (SQInteger)a.size())
		return sq_throwerror(v, "index out of range");
	SQObjectPtr r = a[i];
	a.erase(a.begin() + i);
	return ret(v, r);
}

SQInteger arrResize(HSQUIRRELVM v)
{
	auto& a = arr(v)->Values;
	SQInteger n = argInt(v, 1);
	if (n < 0)
		return sq_throwerror(v, "negative size");
	// The size is checked against SQ_MAX_ARRAY before resizing, so an oversized request fails as a
	// script error.
	if (n > SQ_MAX_ARRAY)
		return sq_throwerror(v, "out of memory");
	size_t old = a.size();
	a.resize((size_t)n);
	// Only slots added past the old size receive the optional fill value; without it they keep a
	// default SQObjectPtr, and shrinking simply drops the tail.
	if (nargs(v) > 2)
		for (size_t i = old; i < a.size(); i++)
			a[i] = ARG(2);
	return ret(v, ARG(0));
}

SQInteger arrReverse(HSQUIRRELVM v)
{
	auto& a = arr(v)->Values;
	std::reverse(a.begin(), a.end());
	return ret(v, ARG(0));
}

SQInteger arrSlice(HSQUIRRELVM v)
{
	auto& a = arr(v)->Values;
	SQInteger s, e;
	// Same bounds rules as string slice; with 5 elements, slice(-2) copies indices 3 and 4.
	if (!sliceRange(v, (SQInteger)a.size(), s, e))
		return sq_throwerror(v, "slice out of range");
	SQArray* n = SQArray::create(v->ss(), 0);
	SQObjectPtr no(OT_ARRAY, n);
	n->Values.assign(a.begin() + s, a.begin() + e);
	return ret(v, no);
}

SQInteger arrClear(HSQUIRRELVM v)
{
	arr(v)->Values.clear();
	return ret(v, ARG(0));
}

// Compares two values for sort(): a user function or the VM's ordering.
SQInteger sortCompare(HSQUIRRELVM v, const SQObjectPtr& fn, const SQObjectPtr& a, const SQObjectPtr& b)
{
	if (fn._type == OT_NULL)
		return v->compare(a, b);
	SQObjectPtr r;
	if (fn._type == OT_CLOSURE)
	{
		// The common comparator, a script function, called straight on the
		// stack: a and b live in the array, so growing the stack leaves them be.
		SQInteger base = v->Top;
		// Stack layout is [root table, a, b]: the first slot is the 'this' the comparator sees,
		// followed by the two operands.
		v->ensureStack(base + 3);
		v->Stack[base] = v->RootTable;
		v->Stack[base + 1] = a;
		v->Stack[base + 2] = b;
		v->Top = base + 3;
		try
		{
			v->call(fn, 3, base, r, false);
		}
		catch (...)
		{
			// Slots are nulled and Top restored on error as on success, so no stale references
			// stay on the stack.
			while (v->Top > base)
				v->Stack[--v->Top].null();
			throw;
		}
		while (v->Top > base)
			v->Stack[--v->Top].null();
	}
	else
	{
		SQObjectPtr args[2] = {a, b};
		// Other callables go through callWith, also with the root table as 'this'.
		v->callWith(fn, v->RootTable, 2, args, r);
	}
	// a float result is truncated to an integer (0.5 means "equal")
	if (r._type == OT_FLOAT)
		return (SQInteger)r._unVal.fFloat;
	// Any result other than an integer or float, null or a bool included, raises an error.
	if (r._type != OT_INTEGER)
		v->raiseError("numeric value expected as return value of the compare function");
	return r._unVal.nInteger;
}

// x < y for sort(). The comparator (or a _cmp metamethod) may run scripts,
// which must not resize the array meanwhile; sortCompare copies its operands
// before it calls out.
bool sortLess(HSQUIRRELVM v, SQArray* arr, const SQObjectPtr& fn, const SQObjectPtr& x, const SQObjectPtr& y)
{
	// The size is sampled before comparing so a callback that grows or shrinks the array is caught
	// afterwards and aborts the sort.
	size_t n = arr->Values.size();
	SQInteger c = sortCompare(v, fn, x, y);
	if (arr->Values.size() != n)
		v->raiseError("array resized during sort operation");
	// Only a strictly negative result means less; 0 and positives both count as not less.
	return c < 0;
}

// Bottom-up heap sort of [lo, hi): the fallback when partitioning goes badly.
void heapSort(HSQUIRRELVM v, SQArray* arr, const SQObjectPtr& fn, size_t lo, size_t hi)
{
	// Indices in sift are relative to lo, so the heap occupies a[lo, hi) with the children of j at
	// 2j+1 and 2j+2.
	std::vector<SQObjectPtr>& a = arr->Values;
	size_t n = hi - lo;
	auto sift = [&](size_t root, size_t end)
	{
		size_t j = root;
		// Descends to a leaf along the larger child (the right one only when left < right),
		// without comparing against the value being sifted.
		while (2 * j + 2 < end)
			j = sortLess(v, arr, fn, a[lo + 2 * j + 1], a[lo + 2 * j + 2]) ? 2 * j + 2 : 2 * j + 1;
		// A node with only a left child steps down to it.
		if (2 * j + 1 < end)
			j = 2 * j + 1;
		// Climbs back while the element at j is less than the root value, stopping at the slot
		// where that value belongs.
		while (j > root && sortLess(v, arr, fn, a[lo + j], a[lo + root]))
			j = (j - 1) / 2;
		if (j == root)
			return;
		// Rotates the path: the root value lands at j and each element between j and root moves up
		// one level, the last swap filling the root slot.
		SQObjectPtr carry = std::move(a[lo + j]);
		a[lo + j] = a[lo + root];
		while (j > root)
		{
			j = (j - 1) / 2;
			std::swap(carry, a[lo + j]);
		}
	};
	// Builds a max-heap from the last parent down to 0; the i-- > 0 form also handles n of 0 or 1
	// without underflow.
	for (size_t i = n / 2; i-- > 0;)
		sift(i, n);
	for (size_t end = n; end > 1; end--)
	{
		// Moves the current maximum to the end of the shrinking heap and restores the heap on the
		// rest, giving ascending order.
		std::swap(a[lo], a[lo + end - 1]);
		sift(0, end - 1);
	}
}

// In-place introsort: median-of-three quicksort with a depth limit, heap sort
// below it and insertion sort for short runs. Every index stays in range and
// every step makes progress whatever the comparator answers, so inconsistent
// comparators still end with all elements kept.
void introSort(HSQUIRRELVM v, SQArray* arr, const SQObjectPtr& fn, size_t lo, size_t hi, int depth)
{
	std::vector<SQObjectPtr>& a = arr->Values;
	// Ranges of 12 or fewer elements are left for the insertion sort at the end.
	while (hi - lo > 12)
	{
		// Each partitioning level spends one unit of the depth budget; once spent, the range is
		// finished by heap sort, bounding the number of comparisons.
		if (depth-- == 0)
		{
			heapSort(v, arr, fn, lo, hi);
			return;
		}
		size_t mid = lo + (hi - lo) / 2;
		// Median of three: for a consistent comparator these swaps leave a[lo] <= a[mid] <=
		// a[hi-1], and a[mid] becomes the pivot.
		if (sortLess(v, arr, fn, a[mid], a[lo]))
			std::swap(a[mid], a[lo]);
		if (sortLess(v, arr, fn, a[hi - 1], a[mid]))
		{
			std::swap(a[hi - 1], a[mid]);
			if (sortLess(v, arr, fn, a[mid], a[lo]))
				std::swap(a[mid], a[lo]);
		}
		std::swap(a[lo], a[mid]);
		// The pivot is parked at lo and compared through a local copy; the partition loop never
		// swaps slot lo.
		SQObjectPtr pivot = a[lo];
		size_t store = lo;
		// Lomuto partition: each element less than the pivot is swapped into lo+1..store, so what
		// remains up to hi is not less.
		for (size_t j = lo + 1; j < hi; j++)
			if (sortLess(v, arr, fn, a[j], pivot))
				std::swap(a[++store], a[j]);
		// The pivot moves to store and is excluded from both sides, so each pass shrinks the range
		// by at least one even with an inconsistent comparator.
		std::swap(a[lo], a[store]);
		// recurse into the smaller side, loop on the larger one
		if (store - lo < hi - store - 1)
		{
			// Recursing only into the smaller side keeps recursion depth near log2 of the range
			// size; the larger side continues in the loop.
			introSort(v, arr, fn, lo, store, depth);
			lo = store + 1;
		}
		else
		{
			introSort(v, arr, fn, store + 1, hi, depth);
			hi = store;
		}
	}
	// Insertion sort finishes the short range using adjacent swaps only, so every element stays in
	// the array.
	for (size_t i = lo + 1; i < hi; i++)
		for (size_t j = i; j > lo && sortLess(v, arr, fn, a[j], a[j - 1]); j--)
			std::swap(a[j], a[j - 1]);
}

// Sorts in place, with no memory beyond the array: integers with the
// library's sort, everything else (and any comparator) with introSort.
SQInteger arrSort(HSQUIRRELVM v)
{
	SQObjectPtr self = ARG(0);
	SQObjectPtr fn = nargs(v) > 1 ? ARG(1) : SQObjectPtr();
	SQArray* arr = _array(self);
	std::vector<SQObjectPtr>& a = arr->Values;
	size_t n = a.size();
	bool fastInts = fn._type == OT_NULL;
	// The fast path needs no comparator and every element an integer; one non-integer sends the
	// whole array through introSort.
	for (size_t i = 0; fastInts && i < n; i++)
		fastInts = a[i]._type == OT_INTEGER;
	if (fastInts)
	{
		// Comparing raw integers runs no script code, so nothing can change the array during
		// std::sort.
		std::sort(a.begin(), a.end(),
			[](const SQObjectPtr& x, const SQObjectPtr& y) { return x._unVal.nInteger < y._unVal.nInteger; });
		return ret(v, self);
	}
	int depth = 0;
	// Adds 2 per halving, i.e. 2*floor(log2 n): for n = 1000 the loop runs 9 times, giving a depth
	// budget of 18.
	for (size_t k = n; k > 1; k >>= 1)
		depth += 2;
	introSort(v, arr, fn, 0, n, depth);
	return ret(v, self);
}

// How many of (value, index, array) a map/apply callback accepts.
SQInteger callbackArity(const SQObjectPtr& fn)
{
	// Script functions: variadic ones get all three arguments; otherwise one less than NumParams,
	// clamped to 1..3, so NumParams 3 gives 2.
	if (fn._type == OT_CLOSURE)
	{
		SQFunctionProto* p = _closure(fn)->proto();
		return p->IsVararg ? 3 : std::max<SQInteger>(1, std::min<SQInteger>(3, p->NumParams - 1));
	}
	if (fn._type == OT_NATIVECLOSURE)
	{
		// Native functions: a ParamsCheck above 1 gives pc-1 capped at 3, a negative one gives 3,
		// and 0 or 1 gives 1.
		SQInteger pc = _nativeclosure(fn)->ParamsCheck;
		return pc > 1 ? std::min<SQInteger>(3, pc - 1) : (pc < 0 ? 3 : 1);
	}
	return 1;
}

SQInteger arrMap(HSQUIRRELVM v)
{
	SQObjectPtr self = ARG(0), fn = ARG(1);
	// Iterates a copy, so a callback that modifies the array does not change which values are
	// mapped.
	std::vector<SQObjectPtr> src = _array(self)->Values;
	SQInteger arity = callbackArity(fn);
	SQArray* n = SQArray::create(v->ss(), 0);
	v->push(SQObjectPtr(OT_ARRAY, n)); // on the stack, so callbacks can collect garbage safely
	for (size_t i = 0; i < src.size(); i++)
	{
		// Arguments are (value, index, array), only the first 'arity' of them passed; the array is
		// also 'this'.
		SQObjectPtr args[3] = {src[i], SQObjectPtr((SQInteger)i), self}, r;
		v->callWith(fn, self, arity, args, r);
		n->Values.push_back(r);
	}
	return 1;
}

SQInteger arrApply(HSQUIRRELVM v)
{
	SQObjectPtr self = ARG(0), fn = ARG(1);
	SQInteger arity = callbackArity(fn);
	SQArray* a = _array(self);
	// Walks the live array, rereading its size each step, so a callback that shrinks it ends the
	// loop early.
	for (size_t i = 0; i < a->Values.size(); i++)
	{
		SQObjectPtr args[3] = {a->Values[i], SQObjectPtr((SQInteger)i), self}, r;
		v->callWith(fn, self, arity, args, r);
		// The write-back is skipped if the callback removed index i.
		if (i < a->Values.size())
			a->Values[i] = r;
	}
	return ret(v, self);
}

SQInteger arrReduce(HSQUIRRELVM v)
{
	SQObjectPtr self = ARG(0), fn = ARG(1);
	std::vector<SQObjectPtr> src = _array(self)->Values;
	if (nargs(v) > 2)
		src.insert(src.begin(), ARG(2)); // initializer
	// An empty array without an initializer yields null; a single value is returned without
	// calling the callback.
	if (src.empty())
	{
		v->pushNull();
		return 1;
	}
	SQObjectPtr acc = src[0];
	for (size_t i = 1; i < src.size(); i++)
	{
		// The callback receives (accumulator, value) only, with the array as 'this'.
		SQObjectPtr args[2] = {acc, src[i]}, r;
		v->callWith(fn, self, 2, args, r);
		acc = r;
	}
	return ret(v, acc);
}

SQInteger arrFilter(HSQUIRRELVM v)
{
	SQObjectPtr self = ARG(0), fn = ARG(1);
	std::vector<SQObjectPtr> src = _array(self)->Values;
	SQArray* n = SQArray::create(v->ss(), 0);
	v->push(SQObjectPtr(OT_ARRAY, n)); // on the stack, so callbacks can collect garbage safely
	for (size_t i = 0; i < src.size(); i++)
	{
		// The argument order is (index, value), the reverse of map and apply; a result that is not
		// false keeps the element.
		SQObjectPtr args[2] = {SQObjectPtr((SQInteger)i), src[i]}, r;
		v->callWith(fn, self, 2, args, r);
		if (!v->isFalse(r))
			n->Values.push_back(src[i]);
	}
	return 1;
}

SQInteger arrFind(HSQUIRRELVM v)
{
	auto& a = arr(v)->Values;
	for (size_t i = 0; i < a.size(); i++)
		if (v->equal(a[i], ARG(1)))
			return ret(v, SQObjectPtr((SQInteger)i));
	v->pushNull();
	return 1;
}

// ------------------------------------------------------------------ functions

SQInteger callArgs(HSQUIRRELVM v, SQObjectPtr fn, SQInteger first, SQInteger count, bool protectedCall)
{
	// Copies 'count' values from the caller's frame, starting at offset 'first', into fresh slots
	// above Top; the first copied value is the 'this' the callee sees.
	SQInteger base = v->Top;
	v->ensureStack(base + count);
	for (SQInteger i = 0; i < count; i++)
		v->Stack[base + i] = v->Stack[v->StackBase + first + i];
	v->Top = base + count;
	SQObjectPtr r;
	try
	{
		v->call(fn, count, base, r, !protectedCall);
	}
	catch (SQException&)
	{
		while (v->Top > base)
			v->Stack[--v->Top].null();
		// pcall turns the script error into SQ_ERROR instead of propagating the exception; slots
		// are cleared either way.
		if (protectedCall)
			return SQ_ERROR;
		throw;
	}
	while (v->Top > base)
		v->Stack[--v->Top].null();
	return ret(v, r);
}

SQInteger fnCall(HSQUIRRELVM v)
{
	// Offset 1 skips the closure at ARG(0), so f.call(env, a, b) passes env as 'this' plus a and
	// b, three values in all.
	return callArgs(v, ARG(0), 1, nargs(v) - 1, false);
}
SQInteger fnPcall(HSQUIRRELVM v)
{
	return callArgs(v, ARG(0), 1, nargs(v) - 1, true);
}

SQInteger fnAcallImpl(HSQUIRRELVM v, bool prot)
{
	SQObjectPtr fn = ARG(0), args = ARG(1);
	auto vals = _array(args)->Values;
	// vals is a copy of the array, whose first element supplies 'this', so an empty array leaves
	// nothing to call with.
	if (vals.empty())
		return sq_throwerror(v, "too few arguments");
	SQInteger base = v->Top;
	v->ensureStack(base + (SQInteger)vals.size());
	for (auto& x : vals)
		v->Stack[v->Top++] = x;
	SQObjectPtr r;
	try
	{
		v->call(fn, (SQInteger)vals.size(), base, r, !prot);
	}
	catch (SQException&)
	{
		while (v->Top > base)
			v->Stack[--v->Top].null();
		if (prot)
			return SQ_ERROR;
		throw;
	}
	while (v->Top > base)
		v->Stack[--v->Top].null();
	return ret(v, r);
}
SQInteger fnAcall(HSQUIRRELVM v)
{
	return fnAcallImpl(v, false);
}
SQInteger fnPacall(HSQUIRRELVM v)
{
	return fnAcallImpl(v, true);
}

SQInteger fnBindenv(HSQUIRRELVM v)
{
	// sq_bindenv binds the closure at index 1 to the object on the stack top, ARG(1), and pushes
	// the new closure returned here.
	if (SQ_FAILED(sq_bindenv(v, 1)))
		return SQ_ERROR;
	return 1;
}

SQInteger fnGetinfos(HSQUIRRELVM v)
{
	SQObjectPtr f = ARG(0);
	SQTable* t = SQTable::create(v->ss(), 4);
	SQObjectPtr to(OT_TABLE, t);
	auto S = [&](const char* s) { return SQObjectPtr(OT_STRING, mkstr(v, s)); };
	if (f._type == OT_CLOSURE)
	{
		SQFunctionProto* p = _closure(f)->proto();
		t->newSlot(S("native"), SQObjectPtr(false));
		t->newSlot(S("name"), p->Name);
		t->newSlot(S("src"), p->SourceName);
		SQArray* params = SQArray::create(v->ss(), 0);
		SQObjectPtr po(OT_ARRAY, params);
		// Parameter names come from the first NumParams locals, never reading past the locals
		// list; variadic functions end with "...".
		for (SQInteger i = 0; i < p->NumParams && i < (SQInteger)p->Locals.size(); i++)
			params->Values.push_back(p->Locals[i].Name);
		if (p->IsVararg)
			params->Values.push_back(S("..."));
		t->newSlot(S("parameters"), po);
		SQArray* defs = SQArray::create(v->ss(), 0);
		SQObjectPtr dfo(OT_ARRAY, defs);
		for (auto& d : _closure(f)->Defaults)
			defs->Values.push_back(d);
		t->newSlot(S("defparams"), dfo);
		// varargs is reported as the integer 1 or 0, while native is a bool.
		t->newSlot(S("varargs"), SQObjectPtr((SQInteger)(p->IsVararg ? 1 : 0)));
	}
	else
	{
		SQNativeClosure* nc = _nativeclosure(f);
		t->newSlot(S("native"), SQObjectPtr(true));
		t->newSlot(S("name"), nc->Name);
		t->newSlot(S("paramscheck"), SQObjectPtr(nc->ParamsCheck));
		// a function declared without a type mask has no typecheck array
		if (nc->TypeCheck.empty())
		{
			t->newSlot(S("typecheck"), SQObjectPtr());
		}
		else
		{
			SQArray* tc = SQArray::create(v->ss(), 0);
			SQObjectPtr tco(OT_ARRAY, tc);
			for (SQInteger m : nc->TypeCheck)
				tc->Values.push_back(SQObjectPtr(m));
			t->newSlot(S("typecheck"), tco);
		}
	}
	return ret(v, to);
}

SQInteger fnSetroot(HSQUIRRELVM v)
{
	if (_type(ARG(0)) != OT_CLOSURE)
		return sq_throwerror(v, "invalid closure");
	_closure(ARG(0))->Root = ARG(1);
	return 0;
}

SQInteger fnGetroot(HSQUIRRELVM v)
{
	if (_type(ARG(0)) != OT_CLOSURE)
		return sq_throwerror(v, "invalid closure");
	SQObjectPtr r = _closure(ARG(0))->Root;
	// A closure without a table root reports the VM's root table instead.
	return ret(v, r._type == OT_TABLE ? r : v->RootTable);
}

// ------------------------------------------------------------------ generators

SQInteger genGetstatus(HSQUIRRELVM v)
{
	const char* s = "dead";
	switch (_generator(ARG(0))->State)
	{
	case SQGeneratorState::Suspended:
		s = "suspended";
		break;
	case SQGeneratorState::Running:
		s = "running";
		break;
	case SQGeneratorState::Dead:
		s = "dead";
		break;
	}
	return ret(v, SQObjectPtr(OT_STRING, mkstr(v, s)));
}

// ------------------------------------------------------------------ threads

SQInteger threadCall(HSQUIRRELVM v)
{
	SQObjectPtr to = ARG(0);
	SQVM* t = _thread(to);
	// Only an idle thread that owns a function can be started; a suspended one must be resumed
	// with wakeup.
	if (t->VMState != SQ_VMSTATE_IDLE)
		return sq_throwerror(v, "wrong status");
	if (t->ThreadClosure._type == OT_NULL)
		return sq_throwerror(v, "thread has no function");
	SQInteger n = nargs(v);
	SQInteger base = t->Top;
	t->ensureStack(base + n + 1);
	// Pushes the thread function, the root table as 'this', then ARG(1) onwards; the call counts n
	// values from base+1, 'this' plus n-1 arguments.
	t->Stack[t->Top++] = t->ThreadClosure;
	t->Stack[t->Top++] = v->RootTable;
	for (SQInteger i = 1; i < n; i++)
		t->Stack[t->Top++] = ARG(i);
	SQObjectPtr r;
	try
	{
		t->call(t->ThreadClosure, n, base + 1, r, true);
	}
	catch (SQException&)
	{
		// LastError is saved before the thread is reset to idle, then raised in the calling VM v
		// so the error reaches the caller.
		SQObjectPtr err = t->LastError;
		while (t->Top > base)
			t->Stack[--t->Top].null();
		t->Calls.clear();
		t->VMState = SQ_VMSTATE_IDLE;
		v->raise(err);
	}
	// A thread that suspended keeps its stack so wakeup can resume it; otherwise its slots are
	// cleared back to base.
	if (t->VMState != SQ_VMSTATE_SUSPENDED)
	{
		while (t->Top > base)
			t->Stack[--t->Top].null();
	}
	return ret(v, r);
}

SQInteger threadWakeup(HSQUIRRELVM v)
{
	SQObjectPtr to = ARG(0);
	SQVM* t = _thread(to);
	// Only a suspended thread can be resumed; running and idle threads each get their own error.
	if (t->VMState == SQ_VMSTATE_RUNNING)
		return sq_throwerror(v, "cannot wakeup a running thread");
	if (t->VMState != SQ_VMSTATE_SUSPENDED)
		return sq_throwerror(v, "cannot wakeup a idle thread");
	SQObjectPtr wake = nargs(v) > 1 ? ARG(1) : SQObjectPtr();
	// The wakeup value, null when omitted, goes into the slot recorded as SuspendTarget; a
	// negative target skips the write.
	if (t->SuspendTarget >= 0)
		t->Stack[t->SuspendTarget] = wake;
	t->VMState = SQ_VMSTATE_RUNNING;
	SQObjectPtr r;
	try
	{
		t->execute(0, r, true);
	}
	catch (SQException&)
	{
		SQObjectPtr err = t->LastError;
		t->Calls.clear();
		// On error the whole thread stack is cleared, not just down to a base, and the thread is
		// idle again before the error is raised in v.
		for (SQInteger i = 0; i < t->Top; i++)
			t->Stack[i].null();
		t->Top = 0;
		t->VMState = SQ_VMSTATE_IDLE;
		v->raise(err);
	}
	// Unless the thread suspended again, the finished thread's stack is emptied.
	if (t->VMState != SQ_VMSTATE_SUSPENDED)
	{
		for (SQInteger i = 0; i < t->Top; i++)
			t->Stack[i].null();
		t->Top = 0;
	}
	return ret(v, r);
}

SQInteger threadWakeupthrow(HSQUIRRELVM v)
{
	SQObjectPtr to = ARG(0);
	SQVM* t = _thread(to);
	if (t->VMState != SQ_VMSTATE_SUSPENDED)
		return sq_throwerror(v, "cannot wakeup a thread that is not suspended");
	// Stores ARG(1) as the thread's error and sets ThrowOnResume before execution resumes.
	t->LastError = ARG(1);
	t->ThrowOnResume = true;
	// The third argument defaults to true; passing false makes an error escaping the thread return
	// null here instead of being raised.
	bool propagate = nargs(v) < 3 || !v->isFalse(ARG(2));
	t->VMState = SQ_VMSTATE_RUNNING;
	SQObjectPtr r;
	try
	{
		t->execute(0, r, true);
	}
	catch (SQException&)
	{
		SQObjectPtr err = t->LastError;
		t->Calls.clear();
		for (SQInteger i = 0; i < t->Top; i++)
			t->Stack[i].null();
		t->Top = 0;
		t->VMState = SQ_VMSTATE_IDLE;
		if (propagate)
			v->raise(err);
		v->pushNull();
		return 1;
	}
	if (t->VMState != SQ_VMSTATE_SUSPENDED)
	{
		for (SQInteger i = 0; i < t->Top; i++)
			t->Stack[i].null();
		t->Top = 0;
	}
	return ret(v, r);
}

SQInteger threadGetstatus(HSQUIRRELVM v)
{
	// Every state other than running or suspended reports "idle".
	const char* s = "idle";
	switch (_thread(ARG(0))->VMState)
	{
	case SQ_VMSTATE_RUNNING:
		s = "running";
		break;
	case SQ_VMSTATE_SUSPENDED:
		s = "suspended";
		break;
	default:
		break;
	}
	return ret(v, SQObjectPtr(OT_STRING, mkstr(v, s)));
}

SQInteger threadGetstackinfos(HSQUIRRELVM v)
{
	SQVM* t = _thread(ARG(0));
	SQStackInfos si;
	// An invalid stack level yields null rather than an error.
	if (SQ_FAILED(sq_stackinfos(t, _integer(ARG(1)), &si)))
	{
		v->pushNull();
		return 1;
	}
	SQTable* tb = SQTable::create(v->ss(), 3);
	SQObjectPtr to(OT_TABLE, tb);
	tb->newSlot(SQObjectPtr(OT_STRING, mkstr(v, "func")), SQObjectPtr(OT_STRING, mkstr(v, si.funcname)));
	tb->newSlot(SQObjectPtr(OT_STRING, mkstr(v, "src")), SQObjectPtr(OT_STRING, mkstr(v, si.source)));
	tb->newSlot(SQObjectPtr(OT_STRING, mkstr(v, "line")), SQObjectPtr(si.line));
	return ret(v, to);
}

// ------------------------------------------------------------------ classes and instances

SQInteger classInstance(HSQUIRRELVM v)
{
	return ret(v, SQObjectPtr(OT_INSTANCE, SQInstance::create(v->ss(), _class(ARG(0)))));
}

SQInteger classGetattributes(HSQUIRRELVM v)
{
	// A missing key pushes null, which asks sq_getattributes for the class-level attributes; it
	// replaces the key with the result.
	v->push(nargs(v) > 1 ? ARG(1) : SQObjectPtr());
	if (SQ_FAILED(sq_getattributes(v, 1)))
		return SQ_ERROR;
	return 1;
}

SQInteger classSetattributes(HSQUIRRELVM v)
{
	// Pushes key then value for sq_setattributes, which leaves the previous attributes on the
	// stack to be returned.
	v->push(ARG(1));
	v->push(ARG(2));
	if (SQ_FAILED(sq_setattributes(v, 1)))
		return SQ_ERROR;
	return 1;
}

SQInteger classNewmember(HSQUIRRELVM v)
{
	SQObjectPtr self = ARG(0);
	// The static flag is ARG(4) and counts only when not false; a missing value defaults to null.
	bool isStatic = nargs(v) > 4 && !v->isFalse(ARG(4));
	v->newSlot(self, ARG(1), nargs(v) > 2 ? ARG(2) : SQObjectPtr(), isStatic, false);
	return 0;
}

SQInteger classRawnewmember(HSQUIRRELVM v)
{
	SQObjectPtr self = ARG(0);
	bool isStatic = nargs(v) > 4 && !v->isFalse(ARG(4));
	// Differs from newmember only in the final raw flag passed to newSlot.
	v->newSlot(self, ARG(1), nargs(v) > 2 ? ARG(2) : SQObjectPtr(), isStatic, true);
	return 0;
}

SQInteger classGetbase(HSQUIRRELVM v)
{
	SQClass* b = _class(ARG(0))->Base;
	if (b)
		return ret(v, SQObjectPtr(OT_CLASS, b));
	v->pushNull();
	return 1;
}

SQInteger instGetclass(HSQUIRRELVM v)
{
	return ret(v, SQObjectPtr(OT_CLASS, _instance(ARG(0))->Class));
}

// ------------------------------------------------------------------ weak references

SQInteger weakRef(HSQUIRRELVM v)
{
	return ret(v, static_cast<SQWeakRef*>(_rawptr(ARG(0)))->Obj);
}

} // namespace

// Each entry is name, function, parameter count and type mask; by Squirrel's convention the count
// includes the receiver, a negative one means at least that many, and the all-null entry ends the
// list.
const SReg NumberFuncs[] = {{"tointeger", numTointeger, 1, "n|b"}, {"tofloat", numTofloat, 1, "n|b"},
	{"tostring", objTostring, 1, nullptr}, {"tochar", numTochar, 1, "n|b"}, {"weakref", objWeakref, 1, nullptr},
	{nullptr, nullptr, 0, nullptr}};

// find with -2 needs at least the receiver and the needle; tointeger and slice use -1, leaving
// their extra arguments optional.
const SReg StringFuncs[] = {{"len", strLen, 1, "s"}, {"tointeger", strTointeger, -1, "sn"},
	{"tofloat", strTofloat, 1, "s"}, {"tostring", objTostring, 1, nullptr}, {"slice", strSlice, -1, "s n n"},
	{"find", strFind, -2, "s s n"}, {"tolower", strTolower, 1, "s"}, {"toupper", strToupper, 1, "s"},
	{"weakref", objWeakref, 1, nullptr}, {nullptr, nullptr, 0, nullptr}};

const SReg TableFuncs[] = {{"len", objLen, 1, "t"}, {"rawget", objRawget, 2, "t"}, {"rawset", objRawset, 3, "t"},
	{"rawdelete", tblRawdelete, 2, "t"}, {"rawin", objRawin, 2, "t"}, {"weakref", objWeakref, 1, nullptr},
	{"tostring", objTostring, 1, nullptr}, {"clear", tblClear, 1, "t"}, {"setdelegate", tblSetdelegate, 2, ".t|o"},
	{"getdelegate", tblGetdelegate, 1, "."}, {"filter", tblFilter, 2, "tc"}, {"keys", tblKeys, 1, "t"},
	{"values", tblValues, 1, "t"}, {nullptr, nullptr, 0, nullptr}};

// append and push share arrAppend; resize, sort, slice and reduce accept optional trailing
// arguments.
const SReg ArrayFuncs[] = {{"len", objLen, 1, "a"}, {"append", arrAppend, 2, "a"}, {"push", arrAppend, 2, "a"},
	{"extend", arrExtend, 2, "aa"}, {"pop", arrPop, 1, "a"}, {"top", arrTop, 1, "a"}, {"insert", arrInsert, 3, "an"},
	{"remove", arrRemove, 2, "an"}, {"resize", arrResize, -2, "an"}, {"sort", arrSort, -1, "ac"},
	{"reverse", arrReverse, 1, "a"}, {"slice", arrSlice, -1, "ann"}, {"weakref", objWeakref, 1, nullptr},
	{"tostring", objTostring, 1, nullptr}, {"clear", arrClear, 1, "."}, {"map", arrMap, 2, "ac"},
	{"apply", arrApply, 2, "ac"}, {"reduce", arrReduce, -2, "ac."}, {"filter", arrFilter, 2, "ac"},
	{"find", arrFind, 2, "a."}, {nullptr, nullptr, 0, nullptr}};

// getinfos and getfuncinfos are the same function registered under two names.
const SReg ClosureFuncs[] = {{"call", fnCall, -1, "c"}, {"pcall", fnPcall, -1, "c"}, {"acall", fnAcall, 2, "ca"},
	{"pacall", fnPacall, 2, "ca"}, {"weakref", objWeakref, 1, nullptr}, {"tostring", objTostring, 1, nullptr},
	{"bindenv", fnBindenv, 2, "c x|y|t"}, {"getinfos", fnGetinfos, 1, "c"}, {"getfuncinfos", fnGetinfos, 1, "c"},
	{"setroot", fnSetroot, 2, "ct"}, {"getroot", fnGetroot, 1, "c"}, {nullptr, nullptr, 0, nullptr}};

const SReg GeneratorFuncs[] = {{"getstatus", genGetstatus, 1, "g"}, {"weakref", objWeakref, 1, nullptr},
	{"tostring", objTostring, 1, nullptr}, {nullptr, nullptr, 0, nullptr}};

// wakeupthrow needs at least the error value; its optional third argument must be a bool.
const SReg ThreadFuncs[] = {{"call", threadCall, -1, "v"}, {"wakeup", threadWakeup, -1, "v"},
	{"wakeupthrow", threadWakeupthrow, -2, "v.b"}, {"getstatus", threadGetstatus, 1, "v"},
	{"weakref", objWeakref, 1, nullptr}, {"getstackinfos", threadGetstackinfos, 2, "vn"},
	{"tostring", objTostring, 1, nullptr}, {nullptr, nullptr, 0, nullptr}};

const SReg ClassFuncs[] = {{"getattributes", classGetattributes, -1, "y."},
	{"setattributes", classSetattributes, 3, "y.."}, {"rawget", objRawget, 2, "y"}, {"rawset", objRawset, 3, "y"},
	{"rawin", objRawin, 2, "y"}, {"weakref", objWeakref, 1, nullptr}, {"tostring", objTostring, 1, nullptr},
	{"instance", classInstance, 1, "y"}, {"getbase", classGetbase, 1, "y"}, {"newmember", classNewmember, -3, "y"},
	{"rawnewmember", classRawnewmember, -3, "y"}, {nullptr, nullptr, 0, nullptr}};

const SReg InstanceFuncs[] = {{"getclass", instGetclass, 1, "x"}, {"rawget", objRawget, 2, "x"},
	{"rawset", objRawset, 3, "x"}, {"rawin", objRawin, 2, "x"}, {"weakref", objWeakref, 1, nullptr},
	{"tostring", objTostring, 1, nullptr}, {nullptr, nullptr, 0, nullptr}};

const SReg WeakRefFuncs[] = {{"ref", weakRef, 1, "r"}, {"weakref", objWeakref, 1, nullptr},
	{"tostring", objTostring, 1, nullptr}, {nullptr, nullptr, 0, nullptr}};

} // namespace sqbase
