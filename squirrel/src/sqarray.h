// Growable array of values.
#pragma once
#include "sqobject.h"
#include <vector>

// Elements are held by value in Values; mark reports each one to the collector.
struct SQArray : public SQCollectable
{
	std::vector<SQObjectPtr> Values;
	explicit SQArray(SQSharedState* ss) : SQCollectable(ss) {}
	// Every slot starts as a default-constructed SQObjectPtr; size is not checked here.
	static SQArray* create(SQSharedState* ss, SQInteger size)
	{
		SQArray* a = new SQArray(ss);
		a->Values.resize(size);
		return a;
	}
	void mark(SQGcMarker& m) override
	{
		for (auto& v : Values)
			m.markValue(v);
	}
	void finalize() override
	{
		// Swapping into a local empties Values at once and releases the old elements when tmp goes
		// out of scope.
		std::vector<SQObjectPtr> tmp;
		tmp.swap(Values);
	}
};

#define _array(o) (static_cast<SQArray*>((o)._unVal.pRefCounted))
