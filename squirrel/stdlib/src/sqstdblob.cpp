// Blob library: the blob class and the bit-casting and byte-swapping helpers.
#include "sqstdblob.h"

#include "CBlob.h"
#include "SqstdRegistration.h"
#include "SqstdStream.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string>

namespace
{

using sqstd::CBlob;

// Returns the CBlob behind the instance at idx, or null when the value is not an instance tagged
// as a blob or has no native object yet. The pointer was stored as an IStream*, so it is cast back
// in two steps to match how attachBlob stored it.
CBlob* getBlob(HSQUIRRELVM v, SQInteger idx)
{
	SQUserPointer p = nullptr;
	if (SQ_FAILED(sq_getinstanceup(v, idx, &p, sqstd::blobTypeTag())) || !p)
		return nullptr;
	return static_cast<CBlob*>(static_cast<sqstd::IStream*>(p));
}

SQInteger throwNotBlob(HSQUIRRELVM v)
{
	return sq_throwerror(v, "invalid type tag: not a blob");
}

//! Gives the instance at idx a new blob, releasing one it may already hold.
SQInteger attachBlob(HSQUIRRELVM v, SQInteger idx, CBlob* blob)
{
	// Deleting first lets a constructor called again on the same instance replace its blob instead
	// of leaking it. On a fresh instance getBlob returns null and the delete does nothing.
	delete getBlob(v, idx);
	if (SQ_FAILED(sq_setinstanceup(v, idx, static_cast<sqstd::IStream*>(blob))))
	{
		// The instance holds no pointer to the new blob, so it is freed here.
		delete blob;
		return sq_throwerror(v, "cannot create blob");
	}
	// From here the release hook frees the stream when the instance is collected, so the VM owns
	// the blob.
	sq_setreleasehook(v, idx, sqstd::releaseStream);
	return 0;
}

SQInteger blobConstructor(HSQUIRRELVM v)
{
	SQInteger size = 0;
	// The size argument is optional, so blob() gives an empty blob of length 0.
	if (sq_gettop(v) > 1)
		sq_getinteger(v, 2, &size);
	if (size < 0)
		return sq_throwerror(v, "cannot create blob with negative size");
	try
	{
		// new can throw bad_alloc for a large size; the catch turns that into a script error
		// instead of letting the exception cross the C API.
		return attachBlob(v, 1, new CBlob(size));
	}
	catch (const std::bad_alloc&)
	{
		return sq_throwerror(v, "out of memory");
	}
}

SQInteger blobCloned(HSQUIRRELVM v)
{
	// _cloned receives the original as argument 2 and the fresh instance as slot 1, which gets its
	// own CBlob made by the copy constructor.
	CBlob* original = getBlob(v, 2);
	if (!original)
		return throwNotBlob(v);
	try
	{
		return attachBlob(v, 1, new CBlob(*original));
	}
	catch (const std::bad_alloc&)
	{
		return sq_throwerror(v, "out of memory");
	}
}

// Shared body of swap2 and swap4; width is the unit size in bytes handed to CBlob::swapUnits.
SQInteger blobSwap(HSQUIRRELVM v, int width)
{
	CBlob* b = getBlob(v, 1);
	if (!b)
		return throwNotBlob(v);
	b->swapUnits(width);
	return 0;
}

SQInteger blobSwap2(HSQUIRRELVM v)
{
	return blobSwap(v, 2);
}

SQInteger blobSwap4(HSQUIRRELVM v)
{
	return blobSwap(v, 4);
}

//! Raises the usual missing-index error for keys a blob does not have.
SQInteger throwMissingIndex(HSQUIRRELVM v)
{
	// Builds "the index 'key' does not exist". sq_tostring pushes a converted copy that is popped
	// again; if the conversion fails the key is left out and the message reads "the index '' does
	// not exist".
	std::string message = "the index '";
	const SQChar* key = nullptr;
	if (SQ_SUCCEEDED(sq_tostring(v, 2)))
	{
		if (SQ_SUCCEEDED(sq_getstring(v, -1, &key)))
			message += key;
		sq_pop(v, 1);
	}
	message += "' does not exist";
	return sq_throwerror(v, message.c_str());
}

//! Index of a byte for blob[key]; -1 after raising an error.
SQInteger byteIndex(HSQUIRRELVM v, CBlob* b)
{
	// Keys that are not integers fail as a missing index, the same error the VM gives for unknown
	// members.
	if (sq_gettype(v, 2) != OT_INTEGER)
	{
		throwMissingIndex(v);
		return -1;
	}
	SQInteger idx = 0;
	sq_getinteger(v, 2, &idx);
	// Valid indices run from 0 to len()-1, so for a 4-byte blob both 4 and -1 fail.
	if (idx < 0 || idx >= b->len())
	{
		sq_throwerror(v, "index out of range");
		return -1;
	}
	return idx;
}

SQInteger blobGet(HSQUIRRELVM v)
{
	CBlob* b = getBlob(v, 1);
	if (!b)
		return throwNotBlob(v);
	// any other key: throwing null lets the built-in instance methods answer
	if (sq_gettype(v, 2) != OT_INTEGER)
	{
		sq_pushnull(v);
		return sq_throwobject(v);
	}
	const SQInteger idx = byteIndex(v, b);
	if (idx < 0)
		return SQ_ERROR;
	// Pushes the byte stored at idx as an integer.
	sq_pushinteger(v, b->getData()[idx]);
	return 1;
}

SQInteger blobSet(HSQUIRRELVM v)
{
	CBlob* b = getBlob(v, 1);
	if (!b)
		return throwNotBlob(v);
	const SQInteger idx = byteIndex(v, b);
	if (idx < 0)
		return SQ_ERROR;
	SQInteger value = 0;
	if (SQ_FAILED(sq_getinteger(v, 3, &value)))
		return sq_throwerror(v, "integer expected");
	// Only the low 8 bits are kept, so setting 300 stores 44 (300 - 256).
	b->getData()[idx] = static_cast<unsigned char>(value);
	// The assigned value is pushed back as the result of the assignment expression.
	sq_push(v, 3);
	return 1;
}

SQInteger blobNexti(HSQUIRRELVM v)
{
	CBlob* b = getBlob(v, 1);
	if (!b)
		return throwNotBlob(v);
	SQInteger next = 0;
	// The VM passes null to start an iteration, so the first index is 0. Each later call gets the
	// previous index and returns that index plus one.
	if (sq_gettype(v, 2) != OT_NULL)
	{
		if (SQ_FAILED(sq_getinteger(v, 2, &next)))
			return sq_throwerror(v, "internal error (_nexti) wrong argument type");
		++next;
	}
	// Returning 0 with nothing pushed ends the foreach loop, and an empty blob ends it at once.
	if (next >= b->len())
		return 0;
	sq_pushinteger(v, next);
	return 1;
}

SQInteger blobTypeof(HSQUIRRELVM v)
{
	sq_pushstring(v, "blob", -1);
	return 1;
}

// In the masks x is the instance, n a number and . any type. The constructor's -1 means at least
// the instance, which makes size optional.
const SQRegFunction BlobMethods[] = {{"constructor", blobConstructor, -1, "xn"}, {"swap2", blobSwap2, 1, "x"},
	{"swap4", blobSwap4, 1, "x"}, {"_set", blobSet, 3, "x.n"}, {"_get", blobGet, 2, "x."},
	{"_typeof", blobTypeof, 1, "x"}, {"_nexti", blobNexti, 2, "x."}, {"_cloned", blobCloned, 2, "xx"},
	{nullptr, nullptr, 0, nullptr}};

// Copies sizeof(int32_t) bytes of the float argument into an integer and pushes them without
// conversion.
SQInteger castF2I(HSQUIRRELVM v)
{
	SQFloat f = 0;
	sq_getfloat(v, 2, &f);
	int32_t bits = 0;
	std::memcpy(&bits, &f, sizeof(bits));
	sq_pushinteger(v, bits);
	return 1;
}

// The reverse of castf2i: the first sizeof(float) bytes of the integer argument are read as a
// float.
SQInteger castI2F(HSQUIRRELVM v)
{
	SQInteger i = 0;
	sq_getinteger(v, 2, &i);
	float f = 0;
	std::memcpy(&f, &i, sizeof(f));
	sq_pushfloat(v, f);
	return 1;
}

SQInteger swap2(HSQUIRRELVM v)
{
	SQInteger i = 0;
	sq_getinteger(v, 2, &i);
	const uint16_t u = static_cast<uint16_t>(i);
	// Swaps the two low bytes and sign-extends from 16 bits: 0x1234 gives 0x3412, and 0x0080 gives
	// 0x8000, pushed as -32768.
	sq_pushinteger(v, static_cast<int16_t>(static_cast<uint16_t>((u >> 8) | (u << 8))));
	return 1;
}

// Reverses the order of the four bytes: 0x11223344 becomes 0x44332211.
uint32_t byteSwap32(uint32_t u)
{
	return (u >> 24) | ((u >> 8) & 0xFF00u) | ((u << 8) & 0xFF0000u) | (u << 24);
}

SQInteger swap4(HSQUIRRELVM v)
{
	SQInteger i = 0;
	sq_getinteger(v, 2, &i);
	// Only the low 32 bits of the argument are swapped.
	sq_pushinteger(v, static_cast<SQInteger>(byteSwap32(static_cast<uint32_t>(i))));
	return 1;
}

// Byte-swaps the float's 4-byte representation and reads the result back as a float.
SQInteger swapFloat(HSQUIRRELVM v)
{
	SQFloat f = 0;
	sq_getfloat(v, 2, &f);
	uint32_t bits = 0;
	std::memcpy(&bits, &f, sizeof(bits));
	bits = byteSwap32(bits);
	std::memcpy(&f, &bits, sizeof(f));
	sq_pushfloat(v, f);
	return 1;
}

const SQRegFunction BlobFunctions[] = {{"castf2i", castF2I, 2, ".n"}, {"casti2f", castI2F, 2, ".n"},
	{"swap2", swap2, 2, ".n"}, {"swap4", swap4, 2, ".n"}, {"swapfloat", swapFloat, 2, ".n"},
	{nullptr, nullptr, 0, nullptr}};

} // namespace

// Gives C code direct access to the bytes of the blob at idx. Returns SQ_ERROR without raising a
// script error when the value is not a blob.
SQRESULT sqstd_getblob(HSQUIRRELVM v, SQInteger idx, SQUserPointer* ptr)
{
	CBlob* b = getBlob(v, idx);
	if (!b)
		return SQ_ERROR;
	*ptr = b->getData();
	return SQ_OK;
}

// A result of -1 means the value is not a blob.
SQInteger sqstd_getblobsize(HSQUIRRELVM v, SQInteger idx)
{
	CBlob* b = getBlob(v, idx);
	return b ? b->len() : -1;
}

// Builds a blob by calling the registered class the way a script would, with the root table as
// this. On success the new instance is left on the stack top and its bytes are returned. On any
// failure the stack goes back to its height at entry.
SQUserPointer sqstd_createblob(HSQUIRRELVM v, SQInteger size)
{
	const SQInteger top = sq_gettop(v);
	if (SQ_FAILED(sqstd::pushRegisteredClass(v, sqstd::BlobRegistryKey)))
		return nullptr;
	sq_pushroottable(v);
	sq_pushinteger(v, size);
	if (SQ_FAILED(sq_call(v, 2, SQTrue, SQFalse)))
	{
		sq_settop(v, top);
		return nullptr;
	}
	// Removes the class below the result, so only the instance is left above top.
	sq_remove(v, -2);
	CBlob* b = getBlob(v, -1);
	if (!b)
	{
		sq_settop(v, top);
		return nullptr;
	}
	return b->getData();
}

SQRESULT sqstd_register_bloblib(HSQUIRRELVM v)
{
	// Registers the class with its own methods and the shared sqstd::StreamMethods, under a
	// registry key that sqstd_createblob uses later to find it.
	if (SQ_FAILED(sqstd::registerClass(
			v, "blob", sqstd::blobTypeTag(), BlobMethods, sqstd::StreamMethods, sqstd::BlobRegistryKey)))
		return SQ_ERROR;
	sqstd::registerFunctions(v, BlobFunctions);
	return SQ_OK;
}
