// Hash table with open addressing. Iteration walks the node array by index,
// which is what foreach and sq_next use as their iterator.
#pragma once
#include "sqobject.h"
#include "sqstring.h"

inline SQHash sqHashKey(const SQObject& k)
{
	switch (k._type)
	{
	case OT_STRING:
		return _string(k)->Hash;
	case OT_INTEGER:
		return (SQHash)k._unVal.nInteger * 2654435761u;
	case OT_FLOAT:
	{
		SQHash h;
		memcpy(&h, &k._unVal.fFloat, sizeof(h));
		return h * 2654435761u;
	}
	case OT_BOOL:
		return k._unVal.nBool;
	default:
		return (SQHash)(((uintptr_t)k._unVal.pUserPointer) >> 3) * 2654435761u;
	}
}

inline bool sqRawKeyEqual(const SQObject& a, const SQObject& b)
{
	if (a._type != b._type)
		return false;
	switch (a._type)
	{
	case OT_INTEGER:
		return a._unVal.nInteger == b._unVal.nInteger;
	case OT_FLOAT:
		return a._unVal.fFloat == b._unVal.fFloat;
	case OT_BOOL:
		return a._unVal.nBool == b._unVal.nBool;
	default:
		return a._unVal.pUserPointer == b._unVal.pUserPointer;
	}
}

// Open addressing with linear probing. The invariant every probe loop relies
// on: Filled (used plus deleted nodes) never exceeds three quarters of Cap,
// and Cap is a power of two, so at least a quarter of the nodes are empty and
// every probe sequence ends at an empty node. A lookup stops at its key or at
// the first empty node (deleted nodes are stepped over: the key may lie
// beyond); an insertion stops at the first node that is not in use. newSlot()
// keeps the invariant by rehashing before the insertion that would break it.
struct SQTable : public SQCollectable
{
	struct Node
	{
		SQObjectPtr Key;
		SQObjectPtr Val;
		uint8_t State = 0; // 0 empty, 1 used, 2 deleted (a tombstone: keeps later keys reachable)
	};
	Node* Nodes = nullptr;
	SQInteger Cap = 0;    // power of two
	SQInteger Used = 0;   // live entries
	SQInteger Filled = 0; // live + deleted
	SQTable* Delegate = nullptr;

	static SQTable* create(SQSharedState* ss, SQInteger initialCapacity = 0);
	explicit SQTable(SQSharedState* ss) : SQCollectable(ss) {}
	~SQTable() override;

	// Ends at the key or at an empty node, which the fill limit guarantees.
	Node* findNode(const SQObject& key) const
	{
		if (!Cap)
			return nullptr;
		SQInteger mask = Cap - 1;
		SQInteger i = sqHashKey(key) & mask;
		for (;;)
		{
			Node& n = Nodes[i];
			if (n.State == 0)
				return nullptr;
			if (n.State == 1 && sqRawKeyEqual(n.Key, key))
				return &n;
			i = (i + 1) & mask;
		}
	}
	// String lookups are the hot path: interned, so a pointer compare. Ends
	// like findNode().
	Node* findString(SQString* s) const
	{
		if (!Cap)
			return nullptr;
		SQInteger mask = Cap - 1;
		SQInteger i = s->Hash & mask;
		for (;;)
		{
			Node& n = Nodes[i];
			if (n.State == 0)
				return nullptr;
			if (n.State == 1 && n.Key._unVal.pRefCounted == s && n.Key._type == OT_STRING)
				return &n;
			i = (i + 1) & mask;
		}
	}
	bool get(const SQObject& key, SQObjectPtr& val) const
	{
		Node* n = findNode(key);
		if (!n)
			return false;
		val = n->Val;
		return true;
	}
	// Sets an existing key; false when absent.
	bool set(const SQObject& key, const SQObject& val)
	{
		Node* n = findNode(key);
		if (!n)
			return false;
		n->Val = val;
		return true;
	}
	void newSlot(const SQObject& key, const SQObject& val);
	bool remove(const SQObject& key);
	void clear();
	SQInteger count() const { return Used; }
	// Iteration: returns the next used node index >= from, or -1.
	SQInteger next(SQInteger from) const
	{
		for (SQInteger i = from < 0 ? 0 : from; i < Cap; i++)
			if (Nodes[i].State == 1)
				return i;
		return -1;
	}
	SQTable* cloneTable() const;
	void mark(SQGcMarker& m) override;
	void finalize() override;

private:
	void rehash(SQInteger newCap);
};

#define _table(o) (static_cast<SQTable*>((o)._unVal.pRefCounted))
