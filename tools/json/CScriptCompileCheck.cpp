/*
 * Compiles script text in a throwaway Squirrel VM without running it, reporting the compiler's
 * error as "source:line:column: message".
 */
#include "json/CScriptCompileCheck.h"

#include <squirrel.h>

#include <cstring>

namespace tandril::tools
{

namespace
{

void recordError(HSQUIRRELVM vm, const SQChar* description, const SQChar* source, SQInteger line, SQInteger column)
{
	// The foreign pointer links this handler to the string owned by the current check call.
	std::string* error = static_cast<std::string*>(sq_getforeignptr(vm));
	*error = std::string(source ? source : "") + ":" + std::to_string(line) + ":" + std::to_string(column) + ": "
		+ (description ? description : "");
}

} // namespace

bool CScriptCompileCheck::check(const std::string& text, const std::string& sourceName, std::string& error)
{
	HSQUIRRELVM vm = sq_open(64);
	std::string found;
	sq_setforeignptr(vm, &found);
	sq_setcompilererrorhandler(vm, recordError);
	const bool compiled = SQ_SUCCEEDED(
		sq_compilebuffer(vm, text.c_str(), SQInteger(std::strlen(text.c_str())), sourceName.c_str(), SQTrue));
	sq_close(vm);
	if (!compiled)
		error = found.empty() ? sourceName + ": does not compile" : found;
	return compiled;
}

} // namespace tandril::tools
