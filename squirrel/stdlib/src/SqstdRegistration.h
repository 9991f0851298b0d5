#ifndef SQSTD_REGISTRATION_H
#define SQSTD_REGISTRATION_H

#include <squirrel.h>

namespace sqstd
{

//! Adds the natives of a list ended by a null name as slots of the table,
//! class or instance on top of the stack.
void registerFunctions(HSQUIRRELVM v, const SQRegFunction* functions);

//! Creates a class with the typetag and the methods of both lists (the second
//! may be null), stores it under name in the
//! table on top of the stack and, with a registry key, in the registry too.
SQRESULT registerClass(HSQUIRRELVM v, const SQChar* name, SQUserPointer typetag, const SQRegFunction* methods,
	const SQRegFunction* moreMethods, const SQChar* registryKey);

//! Pushes the class stored in the registry under key; fails when absent.
SQRESULT pushRegisteredClass(HSQUIRRELVM v, const SQChar* registryKey);

} // end namespace sqstd

#endif
