/*
 * Runs object lifetimes by hand: each holder increments RefCount when it stores a pointer, and
 * releases the object when the count drops to zero. Every collectable joins its shared state's
 * GcChain when constructed, and SQGcMarker walks references with an explicit stack. A class maps
 * each member name through its Members table to an encoded index into Fields or Methods. An
 * instance copies the field defaults into Values and locks its class, so new fields can no longer
 * be added. release runs finalize to drop an object's contents before deleting it, and defers
 * objects when the release depth gets too deep.
 */
#include "sqvm.h"
#include <cstdlib>
#include <vector>

const char* sqTypeName(SQObjectType t)
{
	// Script closures, native closures and prototypes all report "function".
	switch (t)
	{
	case OT_NULL:
		return "null";
	case OT_INTEGER:
		return "integer";
	case OT_FLOAT:
		return "float";
	case OT_BOOL:
		return "bool";
	case OT_STRING:
		return "string";
	case OT_TABLE:
		return "table";
	case OT_ARRAY:
		return "array";
	case OT_USERDATA:
		return "userdata";
	case OT_CLOSURE:
	case OT_NATIVECLOSURE:
		return "function";
	case OT_GENERATOR:
		return "generator";
	case OT_USERPOINTER:
		return "userpointer";
	case OT_THREAD:
		return "thread";
	case OT_FUNCPROTO:
		return "function";
	case OT_CLASS:
		return "class";
	case OT_INSTANCE:
		return "instance";
	case OT_WEAKREF:
		return "weakref";
	case OT_OUTER:
		return "outer";
	}
	return "unknown";
}

// ------------------------------------------------------------------ refcounting and collection

SQWeakRef* SQRefCounted::getWeakRef(SQObjectType type)
{
	// Created once, when first asked for, and then cached; Obj points back at the owner with the
	// given type.
	if (!WeakRef)
	{
		WeakRef = new SQWeakRef();
		WeakRef->Obj._type = type;
		WeakRef->Obj._unVal.pUserPointer = nullptr;
		WeakRef->Obj._unVal.pRefCounted = this;
	}
	return WeakRef;
}

void SQWeakRef::release()
{
	// OT_NULL means the owner was already released, which clears Obj, so only a live owner needs
	// its cached pointer cleared.
	if (Obj._type != OT_NULL)
		Obj._unVal.pRefCounted->WeakRef = nullptr;
	delete this;
}

SQCollectable::SQCollectable(SQSharedState* ss) : SharedState(ss)
{
	// Objects with no shared state are never linked into the chain. Others are pushed onto the
	// front of a doubly linked list.
	if (ss)
	{
		GcNext = ss->GcChain;
		if (GcNext)
			GcNext->GcPrev = this;
		ss->GcChain = this;
	}
}

SQCollectable::~SQCollectable()
{
	if (SharedState)
	{
		// With no predecessor, this object is the head, so the chain head must move.
		if (GcPrev)
			GcPrev->GcNext = GcNext;
		else
			SharedState->GcChain = GcNext;
		if (GcNext)
			GcNext->GcPrev = GcPrev;
	}
}

namespace
{
// Releasing a long chain (a linked list of tables, say) would recurse once per
// link; past a small depth, objects are queued and freed by the outermost call.
thread_local int ReleaseDepth = 0;
thread_local std::vector<SQCollectable*> PendingReleases;
constexpr int MAX_RELEASE_DEPTH = 64;
} // namespace

void SQCollectable::release()
{
	// Cleared first, even for a deferred object, so weak holders see null at once.
	if (WeakRef)
	{
		WeakRef->Obj._type = OT_NULL;
		WeakRef->Obj._unVal.pUserPointer = nullptr;
		WeakRef = nullptr;
	}
	if (ReleaseDepth >= MAX_RELEASE_DEPTH)
	{
		PendingReleases.push_back(this);
		return;
	}
	ReleaseDepth++;
	// Keep the object alive while its contents are released, so re-entrant
	// releases cannot free it twice.
	RefCount = 1;
	finalize();
	delete this;
	// Only the outermost call, at depth 1, drains the queue. Objects freed while draining may
	// queue more objects, and the loop picks those up too.
	if (ReleaseDepth == 1)
	{
		while (!PendingReleases.empty())
		{
			SQCollectable* c = PendingReleases.back();
			PendingReleases.pop_back();
			c->RefCount = 1;
			c->finalize();
			delete c;
		}
	}
	ReleaseDepth--;
}

void SQGcMarker::push(SQCollectable* c)
{
	// Skipping marked objects means each object is pushed at most once, so cycles end. The stack
	// grows 256, 512, 1024 and so on.
	if (!c || c->Marked)
		return;
	c->Marked = true;
	if (Size == Cap)
	{
		Cap = Cap ? Cap * 2 : 256;
		SQCollectable** n = static_cast<SQCollectable**>(realloc(Stack, Cap * sizeof(SQCollectable*)));
		if (!n)
			throw std::bad_alloc();
		Stack = n;
	}
	Stack[Size++] = c;
}

void SQGcMarker::markValue(const SQObject& o)
{
	switch (o._type)
	{
	// Only collectable types are traced. Strings, prototypes, weak references and scalars are
	// ignored.
	case OT_TABLE:
	case OT_ARRAY:
	case OT_USERDATA:
	case OT_CLOSURE:
	case OT_NATIVECLOSURE:
	case OT_GENERATOR:
	case OT_THREAD:
	case OT_CLASS:
	case OT_INSTANCE:
	case OT_OUTER:
		push(static_cast<SQCollectable*>(o._unVal.pRefCounted));
		break;
	default:
		break;
	}
}

SQGcMarker::~SQGcMarker()
{
	free(Stack);
}

// ------------------------------------------------------------------ closures

SQClosure::~SQClosure() {}

void SQClosure::setBase(SQClass* c)
{
	// The new class is counted before the old one is dropped, so passing the current Base again
	// cannot free it in between.
	if (c)
		c->RefCount++;
	SQClass* old = Base;
	Base = c;
	if (old && --old->RefCount == 0)
		old->release();
}

SQClosure* SQClosure::cloneClosure() const
{
	SQClosure* c = new SQClosure(SharedState);
	c->Proto = Proto;
	c->Outers = Outers;
	// The clone shares the same outer cells, so each gains a reference.
	for (SQOuter* o : c->Outers)
		o->RefCount++;
	c->Defaults = Defaults;
	c->Env = Env;
	c->Root = Root;
	c->setBase(Base);
	return c;
}

void SQClosure::mark(SQGcMarker& m)
{
	for (SQOuter* o : Outers)
		m.push(o);
	for (auto& d : Defaults)
		m.markValue(d);
	m.markValue(Env);
	m.markValue(Root);
	if (Base)
		m.push(Base);
}

void SQClosure::finalize()
{
	// Outers is emptied before any outer is released, so re-entrant code never sees entries that
	// are being freed.
	std::vector<SQOuter*> outers;
	outers.swap(Outers);
	for (SQOuter* o : outers)
		if (--o->RefCount == 0)
			o->release();
	Defaults.clear();
	Env.null();
	Root.null();
	setBase(nullptr);
}

SQNativeClosure* SQNativeClosure::cloneClosure() const
{
	SQNativeClosure* c = new SQNativeClosure(SharedState);
	c->F = F;
	c->Outers = Outers;
	c->TypeCheck = TypeCheck;
	c->ParamsCheck = ParamsCheck;
	c->Name = Name;
	c->Env = Env;
	return c;
}

// ------------------------------------------------------------------ userdata

SQUserData* SQUserData::create(SQSharedState* ss, SQInteger size)
{
	SQUserData* u = new SQUserData(ss);
	u->Size = size;
	// The buffer is zero-filled. A size of zero or less gets no buffer, and a failed allocation
	// frees the object and throws.
	u->Data = size > 0 ? calloc(1, (size_t)size) : nullptr;
	if (size > 0 && !u->Data)
	{
		delete u;
		throw std::bad_alloc();
	}
	return u;
}

SQUserData::~SQUserData()
{
	// The hook sees the data and its size before the buffer is freed.
	if (Hook)
		Hook(Data, Size);
	setDelegate(nullptr);
	free(Data);
}

void SQUserData::setDelegate(SQTable* d)
{
	if (d)
		d->RefCount++;
	SQTable* old = Delegate;
	Delegate = d;
	if (old && --old->RefCount == 0)
		old->release();
}

// ------------------------------------------------------------------ classes

SQClass* SQClass::create(SQSharedState* ss, SQClass* base)
{
	// A derived class starts with copies of everything from its base, and with its own clone of
	// the Members table so that later slots do not touch the base. The class holds one reference
	// to Members in both branches.
	SQClass* c = new SQClass(ss);
	if (base)
	{
		c->Base = base;
		base->RefCount++;
		c->Members = base->Members->cloneTable();
		c->Fields = base->Fields;
		c->Methods = base->Methods;
		for (int i = 0; i < MT_LAST; i++)
			c->MetaMethods[i] = base->MetaMethods[i];
		c->ConstructorIdx = base->ConstructorIdx;
		c->UDSize = base->UDSize;
		c->Hook = base->Hook;
	}
	else
	{
		c->Members = SQTable::create(ss, 0);
	}
	c->Members->RefCount++;
	return c;
}

SQClass::~SQClass() {}

static int metaIndex(SQSharedState* ss, const SQObject& key)
{
	// Matches by string object identity: the key must be the same object stored in MetaNames.
	// Returns -1 for other types or no match.
	if (key._type != OT_STRING)
		return -1;
	for (int i = 0; i < MT_LAST; i++)
		if (ss->MetaNames[i]._unVal.pRefCounted == key._unVal.pRefCounted)
			return i;
	return -1;
}

bool SQClass::newSlot(SQSharedState* ss, const SQObject& key, const SQObject& val, bool isStatic)
{
	SQObjectPtr v = val;
	if (val._type == OT_CLOSURE)
	{
		// methods see this class's base through 'base'
		SQClosure* c = _closure(val)->cloneClosure();
		c->setBase(Base);
		v = SQObjectPtr(OT_CLOSURE, c);
	}
	SQObjectPtr m;
	// Existing key: a field can be overwritten only while the class is unlocked, but a method can
	// always be replaced.
	if (Members->get(key, m))
	{
		SQInteger mi = _integer(m);
		if (sqIsField(mi))
		{
			if (Locked)
				return false;
			Fields[sqMemberIndex(mi)].Val = v;
		}
		else
		{
			Methods[sqMemberIndex(mi)].Val = v;
		}
	}
	else
	{
		// New key: static values and functions become methods, and anything else becomes a field.
		bool isMethod = isStatic || val._type == OT_CLOSURE || val._type == OT_NATIVECLOSURE;
		// instances have a fixed set of fields; methods can still be added
		if (Locked && !isMethod)
			return false;
		if (isMethod)
		{
			Methods.push_back({v, SQObjectPtr()});
			Members->newSlot(key, SQObjectPtr(sqMemberMethod((SQInteger)Methods.size() - 1)));
		}
		else
		{
			Fields.push_back({v, SQObjectPtr()});
			Members->newSlot(key, SQObjectPtr(sqMemberField((SQInteger)Fields.size() - 1)));
		}
		// Fetches the new encoded index so the code below serves both branches.
		Members->get(key, m);
	}
	SQInteger mi = _integer(m);
	// Only methods can become the constructor or a metamethod.
	if (!sqIsField(mi))
	{
		if (key._type == OT_STRING && key._unVal.pRefCounted == ss->ConstructorName._unVal.pRefCounted)
			ConstructorIdx = sqMemberIndex(mi);
		int mm = metaIndex(ss, key);
		if (mm >= 0)
			MetaMethods[mm] = v;
	}
	return true;
}

bool SQClass::get(const SQObject& key, SQObjectPtr& val) const
{
	SQObjectPtr m;
	if (!Members->get(key, m))
		return false;
	SQInteger mi = _integer(m);
	// Gives the class-level default for a field, not any instance's value.
	val = sqIsField(mi) ? Fields[sqMemberIndex(mi)].Val : Methods[sqMemberIndex(mi)].Val;
	return true;
}

bool SQClass::setMember(const SQObject& key, const SQObject& val)
{
	SQObjectPtr m;
	// Unlike newSlot, this ignores Locked and does not clone closures or update metamethods; an
	// unknown key returns false.
	if (!Members->get(key, m))
		return false;
	SQInteger mi = _integer(m);
	if (sqIsField(mi))
		Fields[sqMemberIndex(mi)].Val = val;
	else
		Methods[sqMemberIndex(mi)].Val = val;
	return true;
}

void SQClass::mark(SQGcMarker& m)
{
	if (Base)
		m.push(Base);
	if (Members)
		m.push(Members);
	for (auto& f : Fields)
	{
		m.markValue(f.Val);
		m.markValue(f.Attrs);
	}
	for (auto& f : Methods)
	{
		m.markValue(f.Val);
		m.markValue(f.Attrs);
	}
	m.markValue(Attributes);
	for (auto& mm : MetaMethods)
		m.markValue(mm);
}

void SQClass::finalize()
{
	Fields.clear();
	Methods.clear();
	Attributes.null();
	for (auto& mm : MetaMethods)
		mm.null();
	ConstructorIdx = -1;
	if (SQTable* t = Members)
	{
		// Members is replaced with an empty table rather than set to null, so lookups made through
		// this class after finalize still find a table.
		Members = SQTable::create(SharedState, 0);
		Members->RefCount++;
		if (--t->RefCount == 0)
			t->release();
	}
	if (SQClass* b = Base)
	{
		Base = nullptr;
		if (--b->RefCount == 0)
			b->release();
	}
}

SQInstance* SQInstance::create(SQSharedState* ss, SQClass* cls)
{
	SQInstance* i = new SQInstance(ss);
	i->Class = cls;
	cls->RefCount++;
	// Once any instance exists, newSlot refuses new fields.
	cls->Locked = true;
	i->NumValues = (SQInteger)cls->Fields.size();
	// At least one slot is allocated, even when the class has no fields.
	i->Values = new SQObjectPtr[i->NumValues ? i->NumValues : 1];
	for (SQInteger k = 0; k < i->NumValues; k++)
		i->Values[k] = cls->Fields[k].Val;
	if (cls->UDSize > 0)
	{
		i->UserData = calloc(1, (size_t)cls->UDSize);
		i->Up = i->UserData;
	}
	i->Hook = cls->Hook;
	return i;
}

SQInstance::~SQInstance()
{
	// The hook receives Up and the class's UDSize, or 0 if the class is already gone, before the
	// user data is freed.
	if (Hook)
		Hook(Up, Class ? Class->UDSize : 0);
	delete[] Values;
	free(UserData);
	if (SQClass* c = Class)
	{
		Class = nullptr;
		if (--c->RefCount == 0)
			c->release();
	}
}

bool SQInstance::get(const SQObject& key, SQObjectPtr& val) const
{
	SQObjectPtr m;
	if (!Class || !Class->Members->get(key, m))
		return false;
	SQInteger mi = _integer(m);
	// Fields come from this instance, and methods are shared from the class.
	val = sqIsField(mi) ? Values[sqMemberIndex(mi)] : Class->Methods[sqMemberIndex(mi)].Val;
	return true;
}

bool SQInstance::set(const SQObject& key, const SQObject& val)
{
	SQObjectPtr m;
	if (!Class || !Class->Members->get(key, m))
		return false;
	SQInteger mi = _integer(m);
	// Methods cannot be assigned through an instance, so a method key returns false.
	if (!sqIsField(mi))
		return false;
	Values[sqMemberIndex(mi)] = val;
	return true;
}

SQInstance* SQInstance::cloneInstance(SQSharedState* ss) const
{
	SQInstance* i = create(ss, Class);
	// Starts from the class defaults and copies over as many values as both arrays hold.
	for (SQInteger k = 0; k < NumValues && k < i->NumValues; k++)
		i->Values[k] = Values[k];
	return i;
}

void SQInstance::mark(SQGcMarker& m)
{
	if (Class)
		m.push(Class);
	for (SQInteger k = 0; k < NumValues; k++)
		m.markValue(Values[k]);
}

void SQInstance::finalize()
{
	// Clears values but keeps the array and Class; the destructor frees them.
	for (SQInteger k = 0; k < NumValues; k++)
		Values[k].null();
}

// ------------------------------------------------------------------ outers

SQOuter::~SQOuter()
{
	// A non-null Thread means the outer is still open. Walking with a pointer-to-pointer lets the
	// list head be removed the same way as any other entry.
	if (!Thread)
		return;
	// still open: unlink from the thread's list
	SQOuter** pp = &Thread->OpenOuters;
	while (*pp && *pp != this)
		pp = &(*pp)->NextOpen;
	if (*pp)
		*pp = NextOpen;
}
