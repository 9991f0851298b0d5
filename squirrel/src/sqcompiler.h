// Single-pass compiler from Squirrel source to register bytecode.
#pragma once
#include "squirrel.h"
#include "sqobject.h"

struct SQVM;

// Compiles a whole script into a function prototype (returned in 'out').
// On failure returns false and fills the error text, line and column.
bool sqCompile(SQVM* vm, SQLEXREADFUNC read, SQUserPointer up, const char* sourceName, SQObjectPtr& out, char* errBuf,
	size_t errBufSize, SQInteger& errLine, SQInteger& errColumn);
