/*
 * Helpers that fill tables and classes with native functions, and that keep classes in the
 * registry so natives can later push them to create instances.
 */
#include "SqstdRegistration.h"

#include <cstring>

namespace sqstd
{

void registerFunctions(HSQUIRRELVM v, const SQRegFunction* functions)
{
	for (const SQRegFunction* f = functions; f->name; ++f)
	{
		sq_pushstring(v, f->name, -1);
		sq_newclosure(v, f->f, 0);
		// Parameter checks are set only when the entry asks for an argument count or a type mask.
		if (f->nparamscheck != 0 || f->typemask)
			sq_setparamscheck(v, f->nparamscheck, f->typemask);
		sq_setnativeclosurename(v, -1, f->name);
		// Index -3 is the target table or class below the pushed name and closure.
		sq_newslot(v, -3, SQFalse);
	}
}

SQRESULT registerClass(HSQUIRRELVM v, const SQChar* name, SQUserPointer typetag, const SQRegFunction* methods,
	const SQRegFunction* moreMethods, const SQChar* registryKey)
{
	const SQInteger top = sq_gettop(v);
	sq_pushstring(v, name, -1);
	if (SQ_FAILED(sq_newclass(v, SQFalse)))
	{
		// Restoring the saved top leaves the stack as the caller gave it, on this path and on the
		// final one.
		sq_settop(v, top);
		return SQ_ERROR;
	}
	sq_settypetag(v, -1, typetag);
	registerFunctions(v, methods);
	if (moreMethods)
		registerFunctions(v, moreMethods);
	if (registryKey)
	{
		sq_pushregistrytable(v);
		sq_pushstring(v, registryKey, -1);
		// Pushes a copy of the class, which sits below the registry table and the key.
		sq_push(v, -3);
		sq_newslot(v, -3, SQFalse);
		sq_pop(v, 1);
	}
	const SQRESULT r = sq_newslot(v, -3, SQFalse);
	sq_settop(v, top);
	return r;
}

SQRESULT pushRegisteredClass(HSQUIRRELVM v, const SQChar* registryKey)
{
	sq_pushregistrytable(v);
	sq_pushstring(v, registryKey, -1);
	if (SQ_FAILED(sq_rawget(v, -2)))
	{
		sq_pop(v, 1);
		return SQ_ERROR;
	}
	// Drops the registry table, leaving the fetched value alone on top.
	sq_remove(v, -2);
	if (sq_gettype(v, -1) != OT_CLASS)
	{
		sq_pop(v, 1);
		return SQ_ERROR;
	}
	return SQ_OK;
}

} // end namespace sqstd
