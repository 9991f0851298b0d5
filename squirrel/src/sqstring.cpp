/*
 * Interns strings so that each distinct byte sequence exists as exactly one SQString, kept in a
 * chained hash table inside the shared state. SQString::create forwards to SQStringTable::add,
 * which returns the matching entry or allocates a new one. When a string's reference count drops
 * to zero, release() unlinks it from its bucket and frees it. Bucket counts stay powers of two, so
 * a hash masked with NumBuckets - 1 selects a bucket.
 */
#include "sqstring.h"
#include "sqstate.h"
#include <cstdlib>

SQHash sqHashString(const char* s, SQInteger len)
{
	// FNV-1a over at most ~64 sampled characters: interning long strings built
	// piece by piece must not cost a full pass each time. Equal samples only
	// lengthen a hash chain; lookups still compare the whole text.
	SQHash h = 2166136261u ^ (SQHash)len;
	// Example: length 1000 gives step 16 and samples 63 characters (indices 0, 16, ..., 992); any
	// length up to 63 gives step 1 and hashes every character.
	SQInteger step = (len >> 6) + 1;
	for (SQInteger i = 0; i < len; i += step)
		h = (h ^ (unsigned char)s[i]) * 16777619u;
	return h;
}

SQStringTable::SQStringTable()
{
	resize(256);
}

SQStringTable::~SQStringTable()
{
	for (SQUnsignedInteger i = 0; i < NumBuckets; i++)
	{
		SQString* s = Buckets[i];
		while (s)
		{
			SQString* n = s->Next;
			s->~SQString();
			free(s);
			s = n;
		}
	}
	free(Buckets);
}

void SQStringTable::resize(SQUnsignedInteger n)
{
	// Existing strings are relinked by their stored Hash without rehashing the text; n must be a
	// power of two for the mask to spread them.
	SQString** nb = static_cast<SQString**>(calloc(n, sizeof(SQString*)));
	if (!nb)
		throw std::bad_alloc();
	for (SQUnsignedInteger i = 0; i < NumBuckets; i++)
	{
		SQString* s = Buckets[i];
		while (s)
		{
			SQString* next = s->Next;
			SQUnsignedInteger b = s->Hash & (n - 1);
			s->Next = nb[b];
			nb[b] = s;
			s = next;
		}
	}
	free(Buckets);
	Buckets = nb;
	NumBuckets = n;
}

SQString* SQStringTable::add(const char* s, SQInteger len)
{
	SQHash h = sqHashString(s, len);
	for (SQString* p = Buckets[h & (NumBuckets - 1)]; p; p = p->Next)
		if (p->Hash == h && p->Len == len && memcmp(p->Data, s, len) == 0)
			return p;
	// The text is stored right after the header in the same allocation, so removing a string takes
	// a single free.
	void* mem = malloc(sizeof(SQString) + len);
	if (!mem)
		throw std::bad_alloc();
	SQString* str = new (mem) SQString();
	str->Table = this;
	str->Hash = h;
	str->Len = len;
	if (len)
		memcpy(str->Data, s, len);
	str->Data[len] = 0;
	SQUnsignedInteger b = h & (NumBuckets - 1);
	str->Next = Buckets[b];
	Buckets[b] = str;
	// The table doubles once strings outnumber buckets: adding the 257th string to 256 buckets
	// moves everything into 512.
	if (++Count > NumBuckets)
		resize(NumBuckets * 2);
	return str;
}

void SQStringTable::remove(SQString* s)
{
	SQString** pp = &Buckets[s->Hash & (NumBuckets - 1)];
	while (*pp)
	{
		if (*pp == s)
		{
			*pp = s->Next;
			Count--;
			break;
		}
		pp = &(*pp)->Next;
	}
	s->~SQString();
	free(s);
}

void SQString::release()
{
	// A weak reference to this string has its target nulled, so it reads as null once the string
	// is gone.
	if (WeakRef)
	{
		WeakRef->Obj._type = OT_NULL;
		WeakRef->Obj._unVal.pUserPointer = nullptr;
		WeakRef = nullptr;
	}
	Table->remove(this);
}

SQString* SQString::create(SQSharedState* ss, const char* s, SQInteger len)
{
	if (len < 0)
		len = (SQInteger)strlen(s);
	return ss->Strings.add(s, len);
}
