// Script methods common to the stream classes (blob and file).
#include "SqstdStream.h"

#include "sqstdblob.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace sqstd
{

namespace
{
// Only the addresses of these two variables are used, as distinct type tags for blob and file.
int BlobTag;
int FileTag;

SQInteger throwNotStream(HSQUIRRELVM v)
{
	return sq_throwerror(v, "invalid type tag: not a valid stream");
}

//! Stream of 'this', or null after raising the error.
IStream* selfStream(HSQUIRRELVM v)
{
	IStream* s = getStream(v, 1);
	if (!s)
		return nullptr;
	if (!s->isValid())
		return nullptr;
	return s;
}

// Tells a closed stream apart from a value that is neither blob nor file, and gives each case its
// own message.
SQInteger failSelf(HSQUIRRELVM v)
{
	IStream* s = getStream(v, 1);
	if (s && !s->isValid())
		return sq_throwerror(v, "the stream is closed");
	return throwNotStream(v);
}

SQInteger streamReadBlob(HSQUIRRELVM v)
{
	IStream* s = selfStream(v);
	if (!s)
		return failSelf(v);
	SQInteger size = 0;
	sq_getinteger(v, 2, &size);
	if (size < 0)
		return sq_throwerror(v, "invalid size");
	try
	{
		// The buffer is filled before the blob exists, so a short read yields a blob holding only
		// the bytes read; a huge size throws bad_alloc, which is caught below.
		std::vector<unsigned char> data(static_cast<size_t>(size));
		const SQInteger got = s->read(data.data(), size);
		// A size of 0 skips this check and returns an empty blob.
		if (got <= 0 && size > 0)
			return sq_throwerror(v, "no data left to read");
		SQUserPointer dest = sqstd_createblob(v, got);
		if (!dest)
			return sq_throwerror(v, "the blob library is not registered");
		if (got > 0)
			std::memcpy(dest, data.data(), static_cast<size_t>(got));
		return 1;
	}
	catch (const std::bad_alloc&)
	{
		return sq_throwerror(v, "out of memory");
	}
}

template <typename T>
bool readValue(IStream* s, T& value)
{
	// Reads the raw bytes of T in host byte order; a short read counts as failure.
	return s->read(&value, sizeof(T)) == static_cast<SQInteger>(sizeof(T));
}

SQInteger streamReadN(HSQUIRRELVM v)
{
	IStream* s = selfStream(v);
	if (!s)
		return failSelf(v);
	SQInteger format = 0;
	sq_getinteger(v, 2, &format);
	bool ok = false;
	switch (format)
	{
	// 'l' and 'i' both read 32 bits.
	case 'l':
	case 'i':
	{
		int32_t x = 0;
		ok = readValue(s, x);
		if (ok)
			sq_pushinteger(v, x);
		break;
	}
	case 's':
	{
		int16_t x = 0;
		ok = readValue(s, x);
		if (ok)
			sq_pushinteger(v, x);
		break;
	}
	case 'w':
	{
		uint16_t x = 0;
		ok = readValue(s, x);
		if (ok)
			sq_pushinteger(v, x);
		break;
	}
	case 'c':
	{
		int8_t x = 0;
		ok = readValue(s, x);
		if (ok)
			sq_pushinteger(v, x);
		break;
	}
	case 'b':
	{
		uint8_t x = 0;
		ok = readValue(s, x);
		if (ok)
			sq_pushinteger(v, x);
		break;
	}
	case 'f':
	{
		float x = 0;
		ok = readValue(s, x);
		if (ok)
			sq_pushfloat(v, x);
		break;
	}
	case 'd':
	{
		double x = 0;
		ok = readValue(s, x);
		if (ok)
			sq_pushfloat(v, static_cast<SQFloat>(x));
		break;
	}
	default:
		return sq_throwerror(v, "invalid format");
	}
	if (!ok)
		return sq_throwerror(v, "io error: read past the end of the stream");
	return 1;
}

SQInteger streamWriteBlob(HSQUIRRELVM v)
{
	IStream* s = selfStream(v);
	if (!s)
		return failSelf(v);
	SQUserPointer data = nullptr;
	if (SQ_FAILED(sqstd_getblob(v, 2, &data)))
		return sq_throwerror(v, "invalid parameter: blob expected");
	const SQInteger size = sqstd_getblobsize(v, 2);
	if (s->write(data, size) != size)
		return sq_throwerror(v, "io error");
	return 0;
}

//! Float to integer without undefined behaviour for out-of-range values.
SQInteger floatToInt(SQFloat f)
{
	// The comparison is negated so that NaN, which fails every comparison, lands here and maps to
	// 0; values at or below -2^31, and -inf, give INT_MIN.
	if (!(f > -2147483648.f))
		return f != f ? 0 : INT_MIN;
	// Results stay within 32 bits: 3e9 gives INT_MAX and 3.7 gives 3.
	if (f >= 2147483647.f)
		return INT_MAX;
	return static_cast<SQInteger>(f);
}

template <typename T>
bool writeValue(IStream* s, T value)
{
	return s->write(&value, sizeof(T)) == static_cast<SQInteger>(sizeof(T));
}

SQInteger streamWriteN(HSQUIRRELVM v)
{
	IStream* s = selfStream(v);
	if (!s)
		return failSelf(v);
	SQInteger format = 0;
	sq_getinteger(v, 3, &format);
	SQInteger i = 0;
	SQFloat f = 0;
	if (sq_gettype(v, 2) == OT_FLOAT)
	{
		sq_getfloat(v, 2, &f);
		i = floatToInt(f);
	}
	else
	{
		sq_getinteger(v, 2, &i);
		f = static_cast<SQFloat>(i);
	}
	bool ok = false;
	switch (format)
	{
	case 'l':
	case 'i':
		// Narrowing casts keep the low bits, so 300 written with 'b' stores 44 and -1 written with
		// 'w' stores 65535.
		ok = writeValue(s, static_cast<int32_t>(i));
		break;
	case 's':
		ok = writeValue(s, static_cast<int16_t>(i));
		break;
	case 'w':
		ok = writeValue(s, static_cast<uint16_t>(i));
		break;
	case 'c':
		ok = writeValue(s, static_cast<int8_t>(i));
		break;
	case 'b':
		ok = writeValue(s, static_cast<uint8_t>(i));
		break;
	case 'f':
		ok = writeValue(s, f);
		break;
	case 'd':
		ok = writeValue(s, static_cast<double>(f));
		break;
	default:
		return sq_throwerror(v, "invalid format");
	}
	if (!ok)
		return sq_throwerror(v, "io error");
	return 0;
}

SQInteger streamSeek(HSQUIRRELVM v)
{
	IStream* s = selfStream(v);
	if (!s)
		return failSelf(v);
	SQInteger offset = 0;
	// 'b' (from the beginning) applies when the script passes only the offset.
	SQInteger origin = 'b';
	sq_getinteger(v, 2, &offset);
	if (sq_gettop(v) > 2)
		sq_getinteger(v, 3, &origin);
	EStreamOrigin o = ESO_BEGIN;
	switch (origin)
	{
	case 'b':
		o = ESO_BEGIN;
		break;
	case 'c':
		o = ESO_CURRENT;
		break;
	case 'e':
		o = ESO_END;
		break;
	default:
		return sq_throwerror(v, "invalid origin");
	}
	// 0 on success, -1 when the target lies outside the stream, as the
	// reference library answers
	sq_pushinteger(v, s->seek(offset, o) ? 0 : -1);
	return 1;
}

SQInteger streamTell(HSQUIRRELVM v)
{
	IStream* s = selfStream(v);
	if (!s)
		return failSelf(v);
	sq_pushinteger(v, s->tell());
	return 1;
}

SQInteger streamLen(HSQUIRRELVM v)
{
	IStream* s = selfStream(v);
	if (!s)
		return failSelf(v);
	sq_pushinteger(v, s->len());
	return 1;
}

SQInteger streamEos(HSQUIRRELVM v)
{
	IStream* s = selfStream(v);
	if (!s)
		return failSelf(v);
	// Returns null while data remains and 1 at the end.
	if (!s->eos())
		return 0;
	sq_pushinteger(v, 1);
	return 1;
}

SQInteger streamFlush(HSQUIRRELVM v)
{
	IStream* s = selfStream(v);
	if (!s)
		return failSelf(v);
	// A failed flush returns null and a successful one returns 1.
	if (!s->flush())
		return 0;
	sq_pushinteger(v, 1);
	return 1;
}

SQInteger streamResize(HSQUIRRELVM v)
{
	IStream* s = selfStream(v);
	if (!s)
		return failSelf(v);
	SQInteger size = 0;
	sq_getinteger(v, 2, &size);
	if (size < 0)
		return sq_throwerror(v, "negative size");
	try
	{
		// A bad_alloc thrown inside resize becomes a script error instead of leaving the native.
		if (!s->resize(size))
			return sq_throwerror(v, "resize failed");
	}
	catch (const std::bad_alloc&)
	{
		return sq_throwerror(v, "out of memory");
	}
	return 0;
}
} // namespace

const SQChar* const BlobRegistryKey = "std_blob";
const SQChar* const FileRegistryKey = "std_file";

SQUserPointer blobTypeTag()
{
	return &BlobTag;
}

SQUserPointer fileTypeTag()
{
	return &FileTag;
}

IStream* getStream(HSQUIRRELVM v, SQInteger idx)
{
	SQUserPointer p = nullptr;
	// Tries the blob tag, then the file tag; an instance of any other class, or one whose user
	// pointer is null, gives null.
	if (SQ_SUCCEEDED(sq_getinstanceup(v, idx, &p, blobTypeTag())) && p)
		return static_cast<IStream*>(p);
	if (SQ_SUCCEEDED(sq_getinstanceup(v, idx, &p, fileTypeTag())) && p)
		return static_cast<IStream*>(p);
	return nullptr;
}

SQInteger releaseStream(SQUserPointer p, SQInteger)
{
	// Deletes through the virtual destructor, so each concrete stream's own cleanup runs.
	delete static_cast<IStream*>(p);
	return 1;
}

// In the type masks "x" is an instance and "n" a number; seek's -2 asks for at least two
// arguments, which makes the origin optional.
const SQRegFunction StreamMethods[] = {{"readblob", streamReadBlob, 2, "xn"}, {"readn", streamReadN, 2, "xn"},
	{"writeblob", streamWriteBlob, 2, "xx"}, {"writen", streamWriteN, 3, "xnn"}, {"seek", streamSeek, -2, "xnn"},
	{"tell", streamTell, 1, "x"}, {"len", streamLen, 1, "x"}, {"eos", streamEos, 1, "x"},
	{"flush", streamFlush, 1, "x"}, {"resize", streamResize, 2, "xn"}, {nullptr, nullptr, 0, nullptr}};

} // end namespace sqstd
