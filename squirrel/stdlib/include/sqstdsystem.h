/* Squirrel standard library: system functions. */
#ifndef SQSTD_SYSTEM_H
#define SQSTD_SYSTEM_H

#include <squirrel.h>

#ifdef __cplusplus
extern "C"
{
#endif

	/* Registers the library into the table on top of the stack. */
	SQUIRREL_API SQRESULT sqstd_register_systemlib(HSQUIRRELVM v);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* SQSTD_SYSTEM_H */
