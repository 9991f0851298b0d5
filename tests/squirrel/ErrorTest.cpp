// Error reporting: compile errors with positions, run-time errors with call
// stacks, stack overflow, error handlers and memory exhaustion.
#include "CSqTestHost.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {

// One compile-error case: the script, a substring of the expected message, and the reported
// position; in "local x = ;" column 11 is the ';' where an expression was expected.
struct SCompileCase {
    const char *Script;
    const char *Message;
    SQInteger Line, Column;
};

class CompileErrorTest : public ::testing::TestWithParam<SCompileCase> {};

TEST_P(CompileErrorTest, ReportsMessageAndPosition) {
    const SCompileCase &c = GetParam();
    CSqTestHost host;
    // The name "src.nut" is what compileError puts at the front of CompileError, which the check
    // two lines down relies on.
    EXPECT_FALSE(host.run(c.Script, "src.nut"));
    EXPECT_NE(std::string::npos, host.CompileError.find(c.Message)) << host.CompileError;
    EXPECT_EQ(0u, host.CompileError.find("src.nut:"));
    EXPECT_EQ(c.Line, host.CompileLine) << host.CompileError;
    EXPECT_EQ(c.Column, host.CompileColumn) << host.CompileError;
    // A failed compile must leave nothing on the fresh VM's stack.
    EXPECT_EQ(0, sq_gettop(host.vm()));
    // the failed compilation leaves the error message as the last error
    sq_getlasterror(host.vm());
    const SQChar *msg = nullptr;
    // sq_getlasterror pushed the error object; it is read at -1 and popped below so the stack ends
    // empty.
    ASSERT_TRUE(SQ_SUCCEEDED(sq_getstring(host.vm(), -1, &msg)));
    EXPECT_NE(nullptr, strstr(msg, c.Message));
    sq_pop(host.vm(), 1);
}

const SCompileCase CompileCases[] = {
    {"local x = ;", "expression expected", 1, 11},
    {"function f() {\n  return 1 +;\n}", "expression expected", 2, 13},
    {"local a = 1 local b = 2", "end of statement expected", 1, 13},
    {"print(\"abc", "unfinished string", 1, 11},
    {"break;", "'break' has to be in a loop block", 1, 6},
    {"\n\n  1 = 2;", "can't assign expression", 3, 5},
    {"local t = {a = 1,,}", "expected 'IDENTIFIER'", 1, 18},
    {"if (x {", "expected ')'", 1, 7},
    {"class A { 1 = 2 }", "expected 'IDENTIFIER'", 1, 11},
    {"local s = 'ab';", "invalid character", 1, 15},
    {"/* never closed", "missing \"*/\" in comment", 1, 16},
    {"x <- 0x;", "expected hex digits", 1, 8},
    {"enum E { A = foo }", "scalar expected", 1, 14},
    {"local function(){}", "expected 'IDENTIFIER'", 1, 15},
};

INSTANTIATE_TEST_SUITE_P(Cases, CompileErrorTest, ::testing::ValuesIn(CompileCases));

TEST(RuntimeError, CarriesMessageAndCallStack) {
    CSqTestHost host;
    EXPECT_FALSE(host.run("function inner() { local x = null; return x.y; }\n"
                          "function outer() { local r = inner(); return r; }\n"
                          "outer();\n"));
    EXPECT_EQ("the index 'y' does not exist", host.RuntimeError);
    EXPECT_EQ("inner@1;outer@2;main@3;", host.CallStack);
    // The handler runs once for the uncaught error, not once per frame it unwinds through.
    EXPECT_EQ(1, host.ErrorHandlerCalls);
    EXPECT_EQ(0, sq_gettop(host.vm()));
}

TEST(RuntimeError, MessagesOfCommonFaults) {
    struct SCase { const char *Script, *Message; };
    // Each script must fail with exactly this message. The generator is resumed three times
    // because the first resume yields 1, the second runs it to its end, and only the third finds
    // it dead.
    const SCase cases[] = {
        {"local a = 1 / 0;", "division by zero"},
        {"local a = 1 % 0;", "modulo by zero"},
        {"local a = {} + 1;", "arith op + on between 'table' and 'integer'"},
        {"local a = null; a();", "attempt to call 'null'"},
        {"local a = 1 < \"x\";", "comparison between 'integer' and 'string'"},
        {"undefinedName;", "the index 'undefinedName' does not exist"},
        {"local a = [1]; a[3] = 1;", "the index '3' does not exist"},
        {"throw \"custom\";", "custom"},
        {"(function(a, b) {})(1);", "wrong number of parameters"},
        {"local g = (function() { yield 1; })(); resume g; resume g; resume g;", "resuming dead generator"},
        {"array(-1);", "negative size"},
    };
    for (const SCase &c : cases) {
        // A fresh host per case keeps one script's globals and recorded error out of the next.
        CSqTestHost host;
        EXPECT_FALSE(host.run(c.Script)) << c.Script;
        EXPECT_EQ(c.Message, host.RuntimeError) << c.Script;
    }
}

TEST(RuntimeError, StackOverflowIsAScriptError) {
    CSqTestHost host;
    // f has no base case, and the + 1 after the call means the recursive call is not the last
    // operation, so each level keeps its frame.
    EXPECT_FALSE(host.run("function f(n) { return f(n + 1) + 1; } f(0);"));
    EXPECT_EQ("stack overflow", host.RuntimeError);
    // the VM stays usable
    host.Output.clear();
    EXPECT_TRUE(host.run("print(\"still alive\");"));
    EXPECT_EQ("still alive", host.Output);
}

TEST(RuntimeError, NativeRecursionThroughMetamethodsOverflowsCleanly) {
    CSqTestHost host;
    // Each _get reads this with a longer key, which misses and re-enters _get, so the native
    // recursion runs until the overflow check stops it.
    EXPECT_FALSE(host.run("class C { function _get(k) { return this[k + \"x\"]; } } C().a;"));
    EXPECT_EQ("stack overflow", host.RuntimeError);
    // _tostring concatenates this to a string, which calls _tostring again.
    EXPECT_FALSE(host.run("local t = {}; t.setdelegate({ function _tostring() { return \"\" + this; } }); print(t);"));
    EXPECT_EQ("stack overflow", host.RuntimeError);
}

TEST(RuntimeError, StackOverflowCanBeCaught) {
    CSqTestHost host;
    // The overflow is caught in script, so the native handler is never reached and the message is
    // printed instead.
    EXPECT_TRUE(host.run("function f() { return 1 + f(); } try { f(); } catch (e) { print(e); }"));
    EXPECT_EQ("stack overflow", host.Output);
    EXPECT_EQ(0, host.ErrorHandlerCalls);
}

TEST(RuntimeError, MemoryExhaustionRaisesAnError) {
    CSqTestHost host;
    // Doubling s on every pass grows it until allocation fails; the second script asks for
    // 0x7fffffff array slots in one call.
    EXPECT_FALSE(host.run("local s = \"0123456789abcdef\"; while (true) s += s;"));
    EXPECT_EQ("out of memory", host.RuntimeError);
    EXPECT_FALSE(host.run("local a = array(0x7fffffff);"));
    EXPECT_EQ("out of memory", host.RuntimeError);
}

TEST(ErrorHandler, ScriptHandlerInstalledWithSeterrorhandler) {
    CSqTestHost host;
    // The script handler replaces the native one and stores into the root table, which the second
    // run shares and reads.
    EXPECT_FALSE(host.run("seterrorhandler(function(e) { ::seen <- \"handled: \" + e; }); throw \"bad\";"));
    EXPECT_TRUE(host.run("print(::seen);"));
    EXPECT_EQ("handled: bad", host.Output);
}

TEST(ErrorHandler, NotCalledForCaughtErrorsOrWithoutRaiseerror) {
    CSqTestHost host;
    EXPECT_TRUE(host.run("try { throw 1; } catch (e) {}"));
    EXPECT_EQ(0, host.ErrorHandlerCalls);
    HSQUIRRELVM v = host.vm();
    // 14 is the length of the script; raiseerror is off for the compile.
    ASSERT_TRUE(SQ_SUCCEEDED(sq_compilebuffer(v, "throw \"quiet\";", 14, "q", SQFalse)));
    sq_pushroottable(v);
    // With raiseerror off, the throw is returned as a failure without calling the handler, but the
    // message is still kept as the last error.
    EXPECT_TRUE(SQ_FAILED(sq_call(v, 1, SQFalse, SQFalse)));
    EXPECT_EQ(0, host.ErrorHandlerCalls);
    sq_getlasterror(v);
    const SQChar *msg = nullptr;
    ASSERT_TRUE(SQ_SUCCEEDED(sq_getstring(v, -1, &msg)));
    EXPECT_STREQ("quiet", msg);
    // Drops whatever the direct calls and sq_getlasterror left on the stack.
    sq_settop(v, 0);
}

TEST(ErrorHandler, NativeErrorsPropagateWithTheirMessage) {
    CSqTestHost host;
    HSQUIRRELVM v = host.vm();
    // The key and the closure are pushed above the root table, so sq_newslot at -3 adds fail to
    // it, and then the root table is popped.
    sq_pushroottable(v);
    sq_pushstring(v, "fail", -1);
    // A captureless lambda converts to the plain function pointer that sq_newclosure takes.
    sq_newclosure(v, [](HSQUIRRELVM vm) -> SQInteger { return sq_throwerror(vm, "native failure"); }, 0);
    sq_newslot(v, -3, SQFalse);
    sq_pop(v, 1);
    EXPECT_TRUE(host.run("try { fail(); } catch (e) { print(e); }"));
    EXPECT_EQ("native failure", host.Output);
    EXPECT_FALSE(host.run("fail();"));
    EXPECT_EQ("native failure", host.RuntimeError);
}

TEST(RuntimeError, MetamethodRecursionWhileTheStackGrows) {
    // a tiny initial stack makes every nested call move it
    HSQUIRRELVM v = sq_open(8);
    // Reading store inside _get misses on the instance and re-enters _get, so the recursion ends
    // only at the overflow while the 8-slot stack keeps growing.
    const char *src = "class P { function _get(k) { return store; } } local r = P().x;";
    ASSERT_TRUE(SQ_SUCCEEDED(sq_compilebuffer(v, src, (SQInteger)strlen(src), "grow", SQFalse)));
    sq_pushroottable(v);
    EXPECT_TRUE(SQ_FAILED(sq_call(v, 1, SQFalse, SQFalse)));
    sq_getlasterror(v);
    const SQChar *msg = nullptr;
    ASSERT_TRUE(SQ_SUCCEEDED(sq_getstring(v, -1, &msg)));
    EXPECT_STREQ("stack overflow", msg);
    // This VM was opened directly rather than through CSqTestHost, so it is closed here.
    sq_close(v);
}

TEST(ErrorHandler, GetMetamethodThrowingNullIsAMissNotAnError) {
    CSqTestHost host;
    // The in operator consults _get; a thrown null counts as a missing key, so the result is false
    // and the handler is not called.
    EXPECT_TRUE(host.run("class S { function _get(k) { throw null; } } print((\"x\" in S()) + \"\");"));
    EXPECT_EQ("false", host.Output);
    EXPECT_EQ(0, host.ErrorHandlerCalls);
}

TEST(BadInput, DeepNestingIsACompileErrorNotACrash) {
    CSqTestHost host;
    // Expressions with 100000 levels of parentheses, braces or unary minus must be refused by the
    // compiler with an error instead of exhausting the native stack.
    std::string parens = "local x = " + std::string(100000, '(') + "1" + std::string(100000, ')') + ";";
    EXPECT_FALSE(host.run(parens));
    EXPECT_NE(std::string::npos, host.CompileError.find("too deeply nested"));
    std::string blocks = std::string(100000, '{') + std::string(100000, '}');
    EXPECT_FALSE(host.run(blocks));
    std::string unary = "local y = " + std::string(100000, '-') + "1;";
    EXPECT_FALSE(host.run(unary));
    // ordinary nesting still compiles
    EXPECT_TRUE(host.run("local z = ((((((((((1))))))))));"));
}

TEST(BadInput, ReleasingLongChainsDoesNotRecurse) {
    CSqTestHost host;
    // A million-link table chain and a 300000-deep nested array are freed by nulling their heads;
    // "done" is printed only if those releases return.
    EXPECT_TRUE(host.run("local l = null; for (local i = 0; i < 1000000; i++) l = { next = l }; l = null;"
                         "local a = null; for (local i = 0; i < 300000; i++) a = [a]; a = null; print(\"done\");"));
    EXPECT_EQ("done", host.Output);
}

} // namespace
