/*
 * Owns the state a VM and its threads share and runs the cycle collector over it. init interns the
 * metamethod and constructor names and creates the registry, constant and pin tables;
 * defaultDelegate maps a value type to the slot holding its default delegate. collectGarbage marks
 * from the main VM, those tables, the handlers, the delegates and any busy thread, then finalizes
 * every unmarked object in GcChain. finalizeAll tears down every object in the chain at shutdown,
 * whether or not it is still referenced.
 */
#include "sqvm.h"

namespace
{
// Indexed by metamethod id, so the order of these names must follow the MT_ enumeration up to
// MT_LAST.
const char* MetaMethodNames[MT_LAST] = {"_add", "_sub", "_mul", "_div", "_unm", "_modulo", "_set", "_get", "_typeof",
	"_nexti", "_cmp", "_call", "_cloned", "_newslot", "_delslot", "_tostring", "_newmember", "_inherited"};
}

SQSharedState::SQSharedState() {}

void SQSharedState::init()
{
	for (int i = 0; i < MT_LAST; i++)
		MetaNames[i] = SQObjectPtr(OT_STRING, str(MetaMethodNames[i]));
	ConstructorName = SQObjectPtr(OT_STRING, str("constructor"));
	Registry = SQObjectPtr(OT_TABLE, SQTable::create(this, 0));
	ConstTable = SQObjectPtr(OT_TABLE, SQTable::create(this, 0));
	RefsTable = SQObjectPtr(OT_TABLE, SQTable::create(this, 0));
}

SQSharedState::~SQSharedState() {}

// Integers, floats and bools share one delegate slot, as do script and native closures; any other
// type gets one shared static null value.
SQObjectPtr& SQSharedState::defaultDelegate(SQObjectType t)
{
	switch (t)
	{
	case OT_TABLE:
		return TableDelegate;
	case OT_ARRAY:
		return ArrayDelegate;
	case OT_STRING:
		return StringDelegate;
	case OT_INTEGER:
	case OT_FLOAT:
	case OT_BOOL:
		return NumberDelegate;
	case OT_CLOSURE:
	case OT_NATIVECLOSURE:
		return ClosureDelegate;
	case OT_GENERATOR:
		return GeneratorDelegate;
	case OT_THREAD:
		return ThreadDelegate;
	case OT_CLASS:
		return ClassDelegate;
	case OT_INSTANCE:
		return InstanceDelegate;
	case OT_WEAKREF:
		return WeakRefDelegate;
	default:
	{
		static SQObjectPtr none;
		return none;
	}
	}
}

SQInteger SQSharedState::collectGarbage(SQVM* vm, SQObjectPtr* resurrected)
{
	(void)vm;
	SQGcMarker m;
	// Marks stay set on objects between collections, so every object in the chain is cleared
	// before marking starts.
	for (SQCollectable* c = GcChain; c; c = c->GcNext)
		c->Marked = false;
	m.push(MainVM);
	m.markValue(Registry);
	m.markValue(ConstTable);
	m.markValue(RefsTable);
	m.markValue(ErrorHandler);
	m.markValue(DebugHook);
	SQObjectPtr* delegates[] = {&TableDelegate, &ArrayDelegate, &StringDelegate, &NumberDelegate, &ClosureDelegate,
		&GeneratorDelegate, &ThreadDelegate, &ClassDelegate, &InstanceDelegate, &WeakRefDelegate};
	for (auto* d : delegates)
		m.markValue(*d);
	// Threads that are currently running are reachable from the native stack only.
	for (SQCollectable* c = GcChain; c; c = c->GcNext)
	{
		SQVM* t = dynamic_cast<SQVM*>(c);
		if (t && (t->VMState != SQ_VMSTATE_IDLE || t->NativeDepth > 0))
			m.push(t);
	}
	// Marking is iterative: each popped object's mark() feeds what it references back onto m's
	// stack, so deep structures do not recurse on the native stack.
	while (m.Size)
	{
		SQCollectable* c = m.Stack[--m.Size];
		c->mark(m);
	}
	std::vector<SQCollectable*> garbage;
	for (SQCollectable* c = GcChain; c; c = c->GcNext)
		if (!c->Marked)
			garbage.push_back(c);
	// With resurrected set nothing is freed: unreachable tables, arrays, instances, closures and
	// classes are returned in a new array that holds references to them. The return value still
	// counts every unreachable object, including types not put in the array.
	if (resurrected)
	{
		SQArray* a = SQArray::create(this, 0);
		for (SQCollectable* c : garbage)
		{
			SQObjectPtr o;
			SQObjectType t = OT_NULL;
			if (dynamic_cast<SQTable*>(c))
				t = OT_TABLE;
			else if (dynamic_cast<SQArray*>(c))
				t = OT_ARRAY;
			else if (dynamic_cast<SQInstance*>(c))
				t = OT_INSTANCE;
			else if (dynamic_cast<SQClosure*>(c))
				t = OT_CLOSURE;
			else if (dynamic_cast<SQClass*>(c))
				t = OT_CLASS;
			if (t != OT_NULL)
				a->Values.push_back(SQObjectPtr(t, c));
		}
		*resurrected = SQObjectPtr(OT_ARRAY, a);
		return (SQInteger)garbage.size();
	}
	// Each unreachable object gets one extra reference before any finalize runs, so an object
	// whose last reference is dropped by another object's finalize stays valid; the release loop
	// then frees those whose count falls to zero.
	for (SQCollectable* c : garbage)
		c->RefCount++;
	for (SQCollectable* c : garbage)
		c->finalize();
	SQInteger n = (SQInteger)garbage.size();
	for (SQCollectable* c : garbage)
		if (--c->RefCount == 0)
			c->release();
	return n;
}

void SQSharedState::finalizeAll()
{
	std::vector<SQCollectable*> all;
	// At most eight passes, each finalizing and unpinning every object then in the chain; the loop
	// stops early once the chain is empty.
	for (int pass = 0; pass < 8 && GcChain; pass++)
	{
		all.clear();
		for (SQCollectable* c = GcChain; c; c = c->GcNext)
			all.push_back(c);
		for (SQCollectable* c : all)
			c->RefCount++;
		for (SQCollectable* c : all)
			c->finalize();
		for (SQCollectable* c : all)
			if (--c->RefCount == 0)
				c->release();
	}
	// Anything still alive is referenced only from outside the VM; free it anyway.
	while (GcChain)
	{
		// Objects still in the chain are unlinked from the head and deleted directly, whatever
		// their reference counts.
		SQCollectable* c = GcChain;
		c->SharedState = nullptr;
		GcChain = c->GcNext;
		if (GcChain)
			GcChain->GcPrev = nullptr;
		delete c;
	}
}
