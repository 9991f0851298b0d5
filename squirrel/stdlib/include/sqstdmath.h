/* Squirrel standard library: math functions. */
#ifndef SQSTD_MATH_H
#define SQSTD_MATH_H

#include <squirrel.h>

#ifdef __cplusplus
extern "C"
{
#endif

	/* Registers the library into the table on top of the stack. */
	SQUIRREL_API SQRESULT sqstd_register_mathlib(HSQUIRRELVM v);

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* SQSTD_MATH_H */
