// Host-owned memory block with an optional delegate, type tag and release hook.
#pragma once
#include "sqobject.h"
#include "sqtable.h"

struct SQUserData : public SQCollectable
{
	SQTable* Delegate = nullptr;
	SQUserPointer TypeTag = nullptr;
	SQRELEASEHOOK Hook = nullptr;
	SQInteger Size = 0;
	void* Data = nullptr;
	explicit SQUserData(SQSharedState* ss) : SQCollectable(ss) {}
	static SQUserData* create(SQSharedState* ss, SQInteger size);
	~SQUserData() override;
	void setDelegate(SQTable* d);
	// The collector reaches only the delegate through a userdata; the bytes in Data are not
	// scanned for script values.
	void mark(SQGcMarker& m) override
	{
		if (Delegate)
			m.push(Delegate);
	}
	// Finalizing detaches the delegate through setDelegate, the same path used to replace it.
	void finalize() override { setDelegate(nullptr); }
};

#define _userdata(o) (static_cast<SQUserData*>((o)._unVal.pRefCounted))
