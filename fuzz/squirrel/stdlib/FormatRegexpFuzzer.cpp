// libFuzzer target for the format and regular expression engines.
// Input layout: the first byte selects the engine and whether it runs alone
// or through the script bindings; for regexp the rest is "pattern\0text",
// for format the rest is the format string.
#include "CFormatter.h"
#include "CRegexp.h"

#include <sqstdblob.h>
#include <sqstdstring.h>
#include <squirrel.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{

void fuzzRegexp(const char* data, size_t size)
{
	const char* split = static_cast<const char*>(std::memchr(data, 0, size));
	const size_t patternLength = split ? static_cast<size_t>(split - data) : size;
	const char* text = split ? split + 1 : data;
	const size_t textLength = split ? size - patternLength - 1 : size;

	sqstd::CRegexp re;
	if (!re.compile(data, patternLength))
		return;
	// A small budget keeps each run fast; running out must end in an error, not a hang.
	re.setStepLimit(200000);
	if (re.search(text, textLength, 0) == sqstd::ERR_MATCH)
	{
		for (int i = 0; i < re.getSubExpCount(); ++i)
		{
			const sqstd::SRegexpMatch m = re.getSubExp(i);
			if (m.Begin > m.End || m.End > static_cast<int>(textLength))
				__builtin_trap();
		}
	}
	re.match(text, textLength);
}

void fuzzFormat(const char* data, size_t size)
{
	static const char Word[] = "word";
	sqstd::SFormatArgument args[4];
	args[0].Kind = sqstd::EFAK_INTEGER;
	args[0].Integer = -123456;
	args[1].Kind = sqstd::EFAK_FLOAT;
	args[1].Float = 3.5e30f;
	args[2].Kind = sqstd::EFAK_STRING;
	args[2].Text = Word;
	args[2].Length = 4;
	args[3].Kind = sqstd::EFAK_OTHER;
	sqstd::CFormatter f;
	f.format(data, size, args, 4);
}

//! One VM for the whole run, with the string library and a driver function
//! that calls regexp or format with the fuzzed strings.
HSQUIRRELVM bindingVm()
{
	static HSQUIRRELVM vm = nullptr;
	if (vm)
		return vm;
	vm = sq_open(1024);
	sq_pushroottable(vm);
	sqstd_register_bloblib(vm);
	sqstd_register_stringlib(vm);
	sq_pop(vm, 1);
	const char driver[] =
		"driveRegexp <- function(p, t) { local r = regexp(p); r.match(t); r.search(t); return r.capture(t, 0); }\n"
		"driveFormat <- function(f) { return format(f, -7, 2.5, \"s\", [], null, 65); }\n";
	sq_compilebuffer(vm, driver, sizeof(driver) - 1, "driver", SQFalse);
	sq_pushroottable(vm);
	sq_call(vm, 1, SQFalse, SQFalse);
	sq_settop(vm, 0);
	return vm;
}

void fuzzBinding(const char* function, const char* first, size_t firstLength, const char* second, size_t secondLength)
{
	HSQUIRRELVM v = bindingVm();
	sq_pushroottable(v);
	sq_pushstring(v, function, -1);
	sq_get(v, -2);
	sq_pushroottable(v);
	sq_pushstring(v, first, static_cast<SQInteger>(firstLength));
	SQInteger params = 2;
	if (second)
	{
		sq_pushstring(v, second, static_cast<SQInteger>(secondLength));
		++params;
	}
	sq_setinstructionbudget(v, 100000);
	sq_call(v, params, SQTrue, SQFalse);
	sq_settop(v, 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size == 0)
		return 0;
	const char* rest = reinterpret_cast<const char*>(data + 1);
	const size_t restSize = size - 1;
	if (data[0] & 2)
	{
		if (data[0] & 1)
		{
			const char* split = static_cast<const char*>(std::memchr(rest, 0, restSize));
			const size_t patternLength = split ? static_cast<size_t>(split - rest) : restSize;
			const char* text = split ? split + 1 : rest;
			fuzzBinding("driveRegexp", rest, patternLength, text, split ? restSize - patternLength - 1 : restSize);
		}
		else
			fuzzBinding("driveFormat", rest, restSize, nullptr, 0);
	}
	else if (data[0] & 1)
		fuzzRegexp(rest, restSize);
	else
		fuzzFormat(rest, restSize);
	return 0;
}
