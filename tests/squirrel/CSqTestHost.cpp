/*
 * Wraps one Squirrel VM so tests can read what scripts print and which errors they raise. The
 * constructor stores the host as the VM's foreign pointer, and the static callbacks recover it
 * with sq_getforeignptr to append output or record compile positions, run-time messages and the
 * call stack. run compiles a buffer, calls it with the root table as this, then restores the stack
 * top.
 */
#include "CSqTestHost.h"
#include <sqstdblob.h>
#include <sqstdmath.h>
#include <sqstdstring.h>
#include <sqstdsystem.h>
#include <cstdarg>
#include <cstdio>

CSqTestHost::CSqTestHost() : Vm(sq_open(1024)) {
    // Must be set before any script runs, because each callback casts the foreign pointer back to
    // CSqTestHost.
    sq_setforeignptr(Vm, this);
    sq_setprintfunc(Vm, print, print);
    sq_setcompilererrorhandler(Vm, compileError);
    // sq_seterrorhandler takes the closure from the top of the stack, so the native handler is
    // pushed first.
    sq_newclosure(Vm, errorHandler, 0);
    sq_seterrorhandler(Vm);
}

CSqTestHost::~CSqTestHost() { sq_close(Vm); }

void CSqTestHost::print(HSQUIRRELVM v, const SQChar *fmt, ...) {
    // vsnprintf truncates a single print longer than 4095 characters.
    char buf[4096];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    static_cast<CSqTestHost *>(sq_getforeignptr(v))->Output += buf;
}

void CSqTestHost::compileError(HSQUIRRELVM v, const SQChar *desc, const SQChar *src, SQInteger line, SQInteger col) {
    CSqTestHost *h = static_cast<CSqTestHost *>(sq_getforeignptr(v));
    h->CompileError = std::string(src) + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " + desc;
    h->CompileLine = line;
    h->CompileColumn = col;
}

SQInteger CSqTestHost::errorHandler(HSQUIRRELVM v) {
    CSqTestHost *h = static_cast<CSqTestHost *>(sq_getforeignptr(v));
    h->ErrorHandlerCalls++;
    const SQChar *msg = "";
    // Slot 2 holds the error object; if it can't be turned into a string, the message stays empty.
    if (SQ_SUCCEEDED(sq_tostring(v, 2))) sq_getstring(v, -1, &msg);
    h->RuntimeError = msg;
    h->CallStack.clear();
    SQStackInfos si;
    // Starts at level 1 to skip the handler itself, and stops at the first level sq_stackinfos
    // rejects.
    for (SQInteger level = 1; SQ_SUCCEEDED(sq_stackinfos(v, level, &si)); level++)
        h->CallStack += std::string(si.funcname) + "@" + std::to_string(si.line) + ";";
    return 0;
}

void CSqTestHost::registerStdlib() {
    // The libraries register into the table on top of the stack, so the root table is pushed here
    // and popped at the end.
    sq_pushroottable(Vm);
    sqstd_register_bloblib(Vm);
    sqstd_register_mathlib(Vm);
    sqstd_register_stringlib(Vm);
    sqstd_register_systemlib(Vm);
    sq_pop(Vm, 1);
}

bool CSqTestHost::run(const std::string &script, const char *name) {
    SQInteger top = sq_gettop(Vm);
    if (SQ_FAILED(sq_compilebuffer(Vm, script.c_str(), (SQInteger)script.size(), name, SQTrue))) return false;
    sq_pushroottable(Vm);
    // One argument, the root table as this; no return value is kept, and errors are raised so
    // errorHandler sees them.
    bool ok = SQ_SUCCEEDED(sq_call(Vm, 1, SQFalse, SQTrue));
    // Drops the closure and anything a failed call left, so the top after a call matches the top
    // before it.
    sq_settop(Vm, top);
    return ok;
}
