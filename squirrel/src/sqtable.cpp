#include "sqtable.h"

SQTable* SQTable::create(SQSharedState* ss, SQInteger initialCapacity)
{
	SQTable* t = new SQTable(ss);
	if (initialCapacity > 0)
	{
		SQInteger c = 4;
		while (c * 3 < initialCapacity * 4)
			c <<= 1; // room for them within the fill limit
		t->rehash(c);
	}
	return t;
}

SQTable::~SQTable()
{
	delete[] Nodes;
}

void SQTable::rehash(SQInteger newCap)
{
	Node* old = Nodes;
	SQInteger oldCap = Cap;
	Nodes = new Node[newCap];
	Cap = newCap;
	Used = Filled = 0;
	// tombstones are dropped: afterwards Filled == Used, and newCap is large
	// enough that the probe below always meets an empty node
	for (SQInteger i = 0; i < oldCap; i++)
	{
		if (old[i].State != 1)
			continue;
		SQInteger mask = Cap - 1;
		SQInteger j = sqHashKey(old[i].Key) & mask;
		while (Nodes[j].State != 0)
			j = (j + 1) & mask;
		Nodes[j].Key = std::move(old[i].Key);
		Nodes[j].Val = std::move(old[i].Val);
		Nodes[j].State = 1;
		Used++;
		Filled++;
	}
	delete[] old;
}

void SQTable::newSlot(const SQObject& key, const SQObject& val)
{
	if (Node* n = findNode(key))
	{
		n->Val = val;
		return;
	}
	// The fill limit of every probe loop: this insertion may not take Filled
	// past three quarters of Cap. Rehashing drops the tombstones and leaves
	// the table at most half full, so it does not happen again soon.
	if ((Filled + 1) * 4 > Cap * 3)
	{
		SQInteger c = Cap ? Cap : 4;
		while ((Used + 1) * 2 > c)
			c <<= 1;
		rehash(c);
	}
	// ends at an empty or deleted node: at least a quarter of the nodes are empty
	SQInteger mask = Cap - 1;
	SQInteger i = sqHashKey(key) & mask;
	while (Nodes[i].State == 1)
		i = (i + 1) & mask;
	if (Nodes[i].State == 0)
		Filled++;
	Nodes[i].Key = key;
	Nodes[i].Val = val;
	Nodes[i].State = 1;
	Used++;
}

bool SQTable::remove(const SQObject& key)
{
	Node* n = findNode(key);
	if (!n)
		return false;
	n->State = 2;
	Used--;
	SQObjectPtr k = std::move(n->Key), v = std::move(n->Val);
	return true;
}

void SQTable::clear()
{
	// Values are released after the table is consistent: releasing them can run release hooks.
	Node* old = Nodes;
	Nodes = nullptr;
	Cap = Used = Filled = 0;
	delete[] old;
}

SQTable* SQTable::cloneTable() const
{
	SQTable* t = create(SharedState, Used);
	for (SQInteger i = 0; i < Cap; i++)
		if (Nodes[i].State == 1)
			t->newSlot(Nodes[i].Key, Nodes[i].Val);
	t->Delegate = Delegate;
	if (Delegate)
		Delegate->RefCount++;
	return t;
}

void SQTable::mark(SQGcMarker& m)
{
	for (SQInteger i = 0; i < Cap; i++)
		if (Nodes[i].State == 1)
		{
			m.markValue(Nodes[i].Key);
			m.markValue(Nodes[i].Val);
		}
	if (Delegate)
		m.push(Delegate);
}

void SQTable::finalize()
{
	clear();
	if (SQTable* d = Delegate)
	{
		Delegate = nullptr;
		if (--d->RefCount == 0)
			d->release();
	}
}
