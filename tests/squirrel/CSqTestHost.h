// A VM for tests: captures print output, errors and compile diagnostics.
#pragma once
#include "squirrel.h"
#include <string>

class CSqTestHost {
public:
    CSqTestHost();
    ~CSqTestHost();
    CSqTestHost(const CSqTestHost &) = delete;
    CSqTestHost &operator=(const CSqTestHost &) = delete;

    // Compiles and runs a script with the root table as 'this'.
    // Returns false on a compile or run-time error.
    bool run(const std::string &script, const char *name = "test");

    // Registers the blob, math, string and system libraries in the root table.
    void registerStdlib();

    HSQUIRRELVM vm() const { return Vm; }
    std::string Output;       // everything printed
    std::string CompileError; // "source:line:column: message"
    std::string RuntimeError; // message passed to the error handler
    std::string CallStack;    // "func@line;" per level, innermost first
    SQInteger CompileLine = 0, CompileColumn = 0;
    int ErrorHandlerCalls = 0;

private:
    HSQUIRRELVM Vm;
    static void print(HSQUIRRELVM v, const SQChar *fmt, ...);
    static void compileError(HSQUIRRELVM v, const SQChar *desc, const SQChar *src, SQInteger line, SQInteger col);
    static SQInteger errorHandler(HSQUIRRELVM v);
};
