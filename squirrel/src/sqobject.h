// Core value representation: tagged values, reference counting and the
// chain of collectable objects walked by the cycle collector.
#pragma once
#include "squirrel.h"
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

struct SQSharedState;
struct SQWeakRef;

// Header of every heap object. Collectable containers are additionally linked
// into the shared state's chain so cycles can be found and broken.
struct SQRefCounted
{
	SQUnsignedInteger RefCount = 0;
	SQWeakRef* WeakRef = nullptr;
	virtual ~SQRefCounted() = default;
	// Called when the reference count drops to zero.
	virtual void release() = 0;
	SQWeakRef* getWeakRef(SQObjectType type);
};

namespace sq
{

inline bool isRefCounted(SQObjectType t)
{
	return (t & SQOBJECT_REF_COUNTED) != 0;
}

inline void addRef(const SQObject& o)
{
	if (isRefCounted(o._type))
		o._unVal.pRefCounted->RefCount++;
}
inline void decRef(const SQObject& o)
{
	if (isRefCounted(o._type) && --o._unVal.pRefCounted->RefCount == 0)
		o._unVal.pRefCounted->release();
}

} // namespace sq

// Owning value: keeps one reference on the object it holds.
struct SQObjectPtr : public SQObject
{
	SQObjectPtr()
	{
		_type = OT_NULL;
		_unVal.raw = 0;
		_unVal.pUserPointer = nullptr;
	}
	SQObjectPtr(const SQObjectPtr& o) : SQObject(o) { sq::addRef(*this); }
	SQObjectPtr(const SQObject& o) : SQObject(o) { sq::addRef(*this); }
	SQObjectPtr(SQObjectPtr&& o) noexcept : SQObject(o)
	{
		o._type = OT_NULL;
		o._unVal.pUserPointer = nullptr;
	}
	SQObjectPtr(SQObjectType t, SQRefCounted* p)
	{
		_type = t;
		_unVal.pUserPointer = nullptr;
		_unVal.pRefCounted = p;
		p->RefCount++;
	}
	explicit SQObjectPtr(SQInteger i)
	{
		_type = OT_INTEGER;
		_unVal = scalar(i);
	}
	explicit SQObjectPtr(SQFloat f)
	{
		_type = OT_FLOAT;
		SQObjectValue v;
		v.pUserPointer = nullptr;
		v.fFloat = f;
		_unVal = v;
	}
	explicit SQObjectPtr(bool b)
	{
		_type = OT_BOOL;
		_unVal = scalar(b ? 1 : 0);
	}
	~SQObjectPtr() { sq::decRef(*this); }

	SQObjectPtr& operator=(const SQObjectPtr& o) { return assign(o); }
	SQObjectPtr& operator=(const SQObject& o) { return assign(o); }
	SQObjectPtr& operator=(SQObjectPtr&& o) noexcept
	{
		if (this != &o)
		{
			SQObject old = *this;
			_type = o._type;
			_unVal = o._unVal;
			o._type = OT_NULL;
			o._unVal.pUserPointer = nullptr;
			sq::decRef(old);
		}
		return *this;
	}
	SQObjectPtr& assign(const SQObject& o)
	{
		SQObject old = *this;
		_type = o._type;
		_unVal = o._unVal;
		sq::addRef(*this);
		sq::decRef(old);
		return *this;
	}
	// The value is built aside and stored in one piece: a later copy of the
	// whole value then reads what a single store wrote (store forwarding).
	void setInteger(SQInteger i) { setScalar(OT_INTEGER, scalar(i)); }
	void setFloat(SQFloat f)
	{
		SQObjectValue v;
		v.pUserPointer = nullptr;
		v.fFloat = f;
		setScalar(OT_FLOAT, v);
	}
	void setBool(bool b)
	{
		SQObjectValue v;
		v.pUserPointer = nullptr;
		v.nBool = b;
		setScalar(OT_BOOL, v);
	}
	// An integer (or bool) value with the rest of the word cleared.
	static SQObjectValue scalar(SQInteger i)
	{
		SQObjectValue v;
		v.pUserPointer = nullptr;
		v.nInteger = i;
		return v;
	}
	void setScalar(SQObjectType t, SQObjectValue v)
	{
		SQObject old = *this;
		_type = t;
		_unVal = v;
		sq::decRef(old);
	}
	void setUserPointer(SQUserPointer p)
	{
		SQObject old = *this;
		_type = OT_USERPOINTER;
		_unVal.pUserPointer = p;
		sq::decRef(old);
	}
	void setObj(SQObjectType t, SQRefCounted* p)
	{
		p->RefCount++;
		SQObject old = *this;
		_type = t;
		_unVal.pUserPointer = nullptr;
		_unVal.pRefCounted = p;
		sq::decRef(old);
	}
	void null()
	{
		SQObject old = *this;
		_type = OT_NULL;
		_unVal.pUserPointer = nullptr;
		sq::decRef(old);
	}
	// Takes ownership of a raw value without touching its count.
	void steal(SQObject& o)
	{
		SQObject old = *this;
		*static_cast<SQObject*>(this) = o;
		o._type = OT_NULL;
		o._unVal.pUserPointer = nullptr;
		sq::decRef(old);
	}
};

// Collectable objects: containers that can form reference cycles.
struct SQCollectable : public SQRefCounted
{
	SQCollectable* GcNext = nullptr;
	SQCollectable* GcPrev = nullptr;
	SQSharedState* SharedState = nullptr;
	bool Marked = false;
	explicit SQCollectable(SQSharedState* ss);
	~SQCollectable() override;
	// Marks everything this object references (cycle collector).
	virtual void mark(struct SQGcMarker& m) = 0;
	// Drops every reference held, breaking cycles.
	virtual void finalize() = 0;
	void release() override;
};

struct SQGcMarker
{
	SQCollectable** Stack = nullptr;
	size_t Size = 0, Cap = 0;
	void push(SQCollectable* c);
	void markValue(const SQObject& o);
	~SQGcMarker();
};

// Weak reference: does not keep its target alive; cleared when it dies.
struct SQWeakRef : public SQRefCounted
{
	SQObject Obj;
	void release() override;
};

// A weak reference stored in a table or an array reads as its target (null
// once the target died).
inline const SQObject& sqRealVal(const SQObject& o)
{
	return o._type == OT_WEAKREF ? static_cast<SQWeakRef*>(o._unVal.pRefCounted)->Obj : o;
}

#define _type(o) ((o)._type)
#define _integer(o) ((o)._unVal.nInteger)
#define _float(o) ((o)._unVal.fFloat)
#define _rawptr(o) ((o)._unVal.pRefCounted)
#define _userpointer(o) ((o)._unVal.pUserPointer)

const char* sqTypeName(SQObjectType t);
