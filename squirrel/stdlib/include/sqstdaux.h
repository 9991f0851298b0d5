/* Squirrel standard library: default error handlers and call-stack dump. */
#ifndef SQSTD_AUX_H
#define SQSTD_AUX_H

#include <squirrel.h>

#ifdef __cplusplus
extern "C"
{
#endif

	/* Installs the compile-error and run-time error handlers; both print through
   the VM's error function when one is set, else through its print function. */
	SQUIRREL_API void sqstd_seterrorhandlers(HSQUIRRELVM v);
	/* Prints the call stack and the locals of every level. */
	SQUIRREL_API void sqstd_printcallstack(HSQUIRRELVM v);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* SQSTD_AUX_H */
