// Interned immutable strings. Equal strings share one object, so string keys
// compare by pointer.
#pragma once
#include "sqobject.h"

struct SQStringTable;

struct SQString : public SQRefCounted
{
	SQStringTable* Table;
	SQString* Next; // hash chain
	SQHash Hash;
	SQInteger Len;
	char Data[1];
	void release() override;
	static SQString* create(SQSharedState* ss, const char* s, SQInteger len = -1);
};

struct SQStringTable
{
	SQString** Buckets = nullptr;
	SQUnsignedInteger NumBuckets = 0, Count = 0;
	SQStringTable();
	~SQStringTable();
	SQString* add(const char* s, SQInteger len);
	void remove(SQString* s);

private:
	void resize(SQUnsignedInteger n);
};

SQHash sqHashString(const char* s, SQInteger len);

#define _string(o) (static_cast<SQString*>((o)._unVal.pRefCounted))
#define _stringval(o) (_string(o)->Data)
