/* Squirrel standard library: files, script loading and bytecode files. */
#ifndef SQSTD_IO_H
#define SQSTD_IO_H

#include <squirrel.h>

#ifdef __cplusplus
extern "C"
{
#endif

	/* An operating-system stream (a C FILE pointer). */
	typedef void* SQFILE;

	/* Pushes a file object bound to the stream; with own set the object closes it. */
	SQUIRREL_API SQRESULT sqstd_createfile(HSQUIRRELVM v, SQFILE file, SQBool own);
	SQUIRREL_API SQRESULT sqstd_getfile(HSQUIRRELVM v, SQInteger idx, SQFILE* file);

	/* Compiles a script or reads a bytecode file and pushes the closure. */
	SQUIRREL_API SQRESULT sqstd_loadfile(HSQUIRRELVM v, const SQChar* filename, SQBool printerror);
	/* Loads and runs a file with the table on top of the stack as 'this' (left in
   place); pushes the result when retval is set. */
	SQUIRREL_API SQRESULT sqstd_dofile(HSQUIRRELVM v, const SQChar* filename, SQBool retval, SQBool printerror);
	/* Serializes the closure on top of the stack into a bytecode file. */
	SQUIRREL_API SQRESULT sqstd_writeclosuretofile(HSQUIRRELVM v, const SQChar* filename);

	SQUIRREL_API SQRESULT sqstd_register_iolib(HSQUIRRELVM v);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* SQSTD_IO_H */
