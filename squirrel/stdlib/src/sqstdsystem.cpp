// System library: environment, processes, clock and calendar, file removal.
#include "sqstdsystem.h"

#include "SqstdRegistration.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace
{

// Returns null to the script when the variable is unset, because a native that returns 0 pushes no
// result.
SQInteger systemGetenv(HSQUIRRELVM v)
{
	const SQChar* name = nullptr;
	sq_getstring(v, 2, &name);
	const char* value = getenv(name);
	if (!value)
		return 0;
	sq_pushstring(v, value, -1);
	return 1;
}

SQInteger systemSystem(HSQUIRRELVM v)
{
	const SQChar* command = nullptr;
	sq_getstring(v, 2, &command);
	sq_pushinteger(v, system(command));
	return 1;
}

SQInteger systemClock(HSQUIRRELVM v)
{
	// Processor time in seconds as a float: 2500000 ticks at a CLOCKS_PER_SEC of 1000000 give 2.5.
	sq_pushfloat(v, static_cast<SQFloat>(clock()) / static_cast<SQFloat>(CLOCKS_PER_SEC));
	return 1;
}

SQInteger systemTime(HSQUIRRELVM v)
{
	sq_pushinteger(v, static_cast<SQInteger>(time(nullptr)));
	return 1;
}

SQInteger systemRemove(HSQUIRRELVM v)
{
	const SQChar* path = nullptr;
	sq_getstring(v, 2, &path);
	// A failed removal raises a script error instead of returning a status.
	if (remove(path) != 0)
		return sq_throwerror(v, "remove() failed");
	return 0;
}

SQInteger systemRename(HSQUIRRELVM v)
{
	const SQChar* from = nullptr;
	const SQChar* to = nullptr;
	sq_getstring(v, 2, &from);
	sq_getstring(v, 3, &to);
	if (rename(from, to) != 0)
		return sq_throwerror(v, "rename() failed");
	return 0;
}

// Expects the table on top of the stack; once the key and value are pushed it sits at -3, and
// sq_rawset pops both, leaving the table on top for the next call.
void setIntegerSlot(HSQUIRRELVM v, const SQChar* name, SQInteger value)
{
	sq_pushstring(v, name, -1);
	sq_pushinteger(v, value);
	sq_rawset(v, -3);
}

// Both arguments are optional: the seconds default to now and the format to 'l' for local time,
// while 'u' gives UTC.
SQInteger systemDate(HSQUIRRELVM v)
{
	time_t t = time(nullptr);
	SQInteger format = 'l';
	const SQInteger top = sq_gettop(v);
	if (top > 1)
	{
		SQInteger seconds = 0;
		sq_getinteger(v, 2, &seconds);
		t = static_cast<time_t>(seconds);
	}
	if (top > 2)
		sq_getinteger(v, 3, &format);
	if (format != 'l' && format != 'u')
		return sq_throwerror(v, "invalid date format (expected 'l' or 'u')");
	struct tm parts;
	const bool ok = format == 'u' ? gmtime_r(&t, &parts) != nullptr : localtime_r(&t, &parts) != nullptr;
	if (!ok)
		return sq_throwerror(v, "date() failed");
	sq_newtable(v);
	setIntegerSlot(v, "sec", parts.tm_sec);
	setIntegerSlot(v, "min", parts.tm_min);
	setIntegerSlot(v, "hour", parts.tm_hour);
	setIntegerSlot(v, "day", parts.tm_mday);
	// The month stays zero-based as in struct tm, so January is 0, while the year gets 1900 added
	// back.
	setIntegerSlot(v, "month", parts.tm_mon);
	setIntegerSlot(v, "year", parts.tm_year + 1900);
	setIntegerSlot(v, "wday", parts.tm_wday);
	setIntegerSlot(v, "yday", parts.tm_yday);
	return 1;
}

// Each entry gives the name, the function, the parameter count including the root and a typemask;
// -1 for date means at least one parameter, and the null entry ends the list.
const SQRegFunction SystemFunctions[] = {{"getenv", systemGetenv, 2, ".s"}, {"system", systemSystem, 2, ".s"},
	{"clock", systemClock, 1, nullptr}, {"time", systemTime, 1, nullptr}, {"date", systemDate, -1, ".nn"},
	{"remove", systemRemove, 2, ".s"}, {"rename", systemRename, 3, ".ss"}, {nullptr, nullptr, 0, nullptr}};

} // namespace

SQRESULT sqstd_register_systemlib(HSQUIRRELVM v)
{
	sqstd::registerFunctions(v, SystemFunctions);
	return SQ_OK;
}
