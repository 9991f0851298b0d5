/* Squirrel standard library: the blob class and byte-order helpers. */
#ifndef SQSTD_BLOB_H
#define SQSTD_BLOB_H

#include <squirrel.h>

#ifdef __cplusplus
extern "C"
{
#endif

	/* Creates a blob of the given size, pushes it and returns its payload
   (0 when the blob library is not registered in this VM). */
	SQUIRREL_API SQUserPointer sqstd_createblob(HSQUIRRELVM v, SQInteger size);
	SQUIRREL_API SQRESULT sqstd_getblob(HSQUIRRELVM v, SQInteger idx, SQUserPointer* ptr);
	/* Size of the blob at idx, or -1 when the value is not a blob. */
	SQUIRREL_API SQInteger sqstd_getblobsize(HSQUIRRELVM v, SQInteger idx);

	SQUIRREL_API SQRESULT sqstd_register_bloblib(HSQUIRRELVM v);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* SQSTD_BLOB_H */
