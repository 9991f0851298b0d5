// The embedding API: stack discipline, object creation, calls into and out
// of scripts, classes with user pointers, references and threads.
#include "CSqTestHost.h"
#include <gtest/gtest.h>
#include <cstring>

namespace {

// Positive indices count from the bottom starting at 1, and negative indices count from the top.
// sq_open(4) starts with a small stack, so pushing 100 values checks that it grows.
TEST(ApiStack, PushPopSettopRemove) {
    HSQUIRRELVM v = sq_open(4);
    EXPECT_EQ(0, sq_gettop(v));
    for (int i = 0; i < 100; i++) sq_pushinteger(v, i); // grows past the initial size
    EXPECT_EQ(100, sq_gettop(v));
    SQInteger x = 0;
    ASSERT_TRUE(SQ_SUCCEEDED(sq_getinteger(v, -1, &x)));
    EXPECT_EQ(99, x);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_getinteger(v, 1, &x)));
    EXPECT_EQ(0, x);
    // Removing index 1 shifts everything down, so the old second value (1) becomes index 1 and the
    // top drops to 99.
    sq_remove(v, 1);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_getinteger(v, 1, &x)));
    EXPECT_EQ(1, x);
    EXPECT_EQ(99, sq_gettop(v));
    sq_settop(v, 3);
    EXPECT_EQ(3, sq_gettop(v));
    // Raising the top above its current height fills the new slots with null.
    sq_settop(v, 5);
    EXPECT_EQ(OT_NULL, sq_gettype(v, 5));
    // Index 2 now holds 2 (the stack is 1, 2, 3 plus two nulls). After pushing a copy, popping 2
    // and then 1 brings the top back to 3.
    sq_push(v, 2);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_getinteger(v, -1, &x)));
    EXPECT_EQ(2, x);
    sq_pop(v, 2);
    sq_poptop(v);
    EXPECT_EQ(3, sq_gettop(v));
    sq_settop(v, 0);
    EXPECT_EQ(0, sq_gettop(v));
    sq_close(v);
}

TEST(ApiStack, PushAndGetEveryType) {
    HSQUIRRELVM v = sq_open(16);
    int marker = 0;
    sq_pushinteger(v, -7);
    sq_pushfloat(v, 2.5f);
    sq_pushbool(v, SQTrue);
    // The explicit length 3 keeps only "abc" out of "abcdef".
    sq_pushstring(v, "abcdef", 3);
    sq_pushuserpointer(v, &marker);
    sq_pushnull(v);
    const SQObjectType expected[] = {OT_INTEGER, OT_FLOAT, OT_BOOL, OT_STRING, OT_USERPOINTER, OT_NULL};
    for (int i = 0; i < 6; i++) EXPECT_EQ(expected[i], sq_gettype(v, i + 1));
    SQInteger i = 0;
    SQFloat f = 0;
    SQBool b = SQFalse;
    const SQChar *s = nullptr;
    SQInteger len = 0;
    SQUserPointer p = nullptr;
    EXPECT_TRUE(SQ_SUCCEEDED(sq_getinteger(v, 1, &i)) && i == -7);
    EXPECT_TRUE(SQ_SUCCEEDED(sq_getfloat(v, 2, &f)) && f == 2.5f);
    EXPECT_TRUE(SQ_SUCCEEDED(sq_getbool(v, 3, &b)) && b == SQTrue);
    EXPECT_TRUE(SQ_SUCCEEDED(sq_getstringandsize(v, 4, &s, &len)));
    EXPECT_STREQ("abc", s);
    EXPECT_EQ(3, len);
    EXPECT_TRUE(SQ_SUCCEEDED(sq_getuserpointer(v, 5, &p)) && p == &marker);
    // The getters do not convert: reading an integer as a string or a bool fails.
    EXPECT_TRUE(SQ_FAILED(sq_getstring(v, 1, &s)));
    EXPECT_TRUE(SQ_FAILED(sq_getbool(v, 1, &b)));
    EXPECT_EQ(6, sq_gettop(v));
    sq_close(v);
}

// Index 1 is this, so the two script arguments are at 2 and 3. Returning 1 makes the value on top
// the call's result. The parameter check guarantees both are integers.
SQInteger nativeAdd(HSQUIRRELVM v) {
    SQInteger a = 0, b = 0;
    sq_getinteger(v, 2, &a);
    sq_getinteger(v, 3, &b);
    sq_pushinteger(v, a + b);
    return 1;
}

// Leaves the stack as it found it. createslot at -3 stores the closure in the root table and pops
// the key and value, then the root table itself is popped. nparams counts this, and in the mask
// "." accepts any this. A null mask skips the check.
void registerNative(HSQUIRRELVM v, const char *name, SQFUNCTION f, SQInteger nparams, const char *mask) {
    sq_pushroottable(v);
    sq_pushstring(v, name, -1);
    sq_newclosure(v, f, 0);
    if (mask) sq_setparamscheck(v, nparams, mask);
    sq_setnativeclosurename(v, -1, name);
    sq_createslot(v, -3);
    sq_pop(v, 1);
}

TEST(ApiCalls, NativeFunctionsWithParamCheck) {
    CSqTestHost host;
    HSQUIRRELVM v = host.vm();
    registerNative(v, "add", nativeAdd, 3, ".ii");
    EXPECT_EQ(0, sq_gettop(v));
    EXPECT_TRUE(host.run("print(add(2, 40));"));
    EXPECT_EQ("42", host.Output);
    // add(1) passes two parameters counting this, against the required 3.
    EXPECT_FALSE(host.run("add(1);"));
    EXPECT_EQ("wrong number of parameters", host.RuntimeError);
    EXPECT_FALSE(host.run("add(1, \"x\");"));
    EXPECT_NE(std::string::npos, host.RuntimeError.find("parameter 2 has an invalid type 'string'"));
}

// sq_get pops the key and pushes the value. The call passes the root table as this plus 6 and 0.5,
// giving 3.0. Its first SQTrue leaves the result on the stack.
TEST(ApiCalls, CallScriptFunctionFromHost) {
    CSqTestHost host;
    HSQUIRRELVM v = host.vm();
    ASSERT_TRUE(host.run("function mul(a, b) { return a * b; }"));
    sq_pushroottable(v);
    sq_pushstring(v, "mul", -1);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_get(v, -2)));
    EXPECT_EQ(OT_CLOSURE, sq_gettype(v, -1));
    sq_pushroottable(v);
    sq_pushinteger(v, 6);
    sq_pushfloat(v, 0.5f);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_call(v, 3, SQTrue, SQTrue)));
    SQFloat r = 0;
    ASSERT_TRUE(SQ_SUCCEEDED(sq_getfloat(v, -1, &r)));
    EXPECT_EQ(3.0f, r);
    // the result is on top of the closure, which sq_call leaves in place
    EXPECT_EQ(3, sq_gettop(v));
    EXPECT_EQ(OT_CLOSURE, sq_gettype(v, -2));
    sq_pop(v, 3);
    // a failed get pushes nothing
    sq_pushroottable(v);
    sq_pushstring(v, "missing", -1);
    // The key is consumed even on failure, so only the root table remains.
    EXPECT_TRUE(SQ_FAILED(sq_get(v, -2)));
    EXPECT_EQ(1, sq_gettop(v));
    sq_pop(v, 1);
}

// The free variable "free" is pushed before sq_newclosure(…, 1) captures it. At call time the
// native sees this, the two arguments and then the free variable on top, so the top is 4 and index
// 1 is the root table.
TEST(ApiCalls, NativeSeesThisArgumentsAndFreeVariables) {
    CSqTestHost host;
    HSQUIRRELVM v = host.vm();
    sq_pushroottable(v);
    sq_pushstring(v, "probe", -1);
    sq_pushstring(v, "free", -1);
    sq_newclosure(v, [](HSQUIRRELVM vm) -> SQInteger {
        // stack: this, args..., free variables
        const SQChar *fv = nullptr;
        sq_getstring(vm, sq_gettop(vm), &fv);
        char buf[64];
        snprintf(buf, sizeof buf, "%d:%s:%s", (int)sq_gettop(vm), fv,
                 sq_gettype(vm, 1) == OT_TABLE ? "table" : "other");
        sq_pushstring(vm, buf, -1);
        return 1;
    }, 1);
    sq_createslot(v, -3);
    sq_pop(v, 1);
    EXPECT_TRUE(host.run("print(probe(1, 2));"));
    EXPECT_EQ("4:free:table", host.Output);
}

TEST(ApiObjects, TablesArraysAndIteration) {
    HSQUIRRELVM v = sq_open(64);
    sq_newtable(v);
    for (int i = 0; i < 5; i++) {
        sq_pushinteger(v, i);
        sq_pushinteger(v, i * 10);
        // Keys 0..4 map to 0, 10, 20, 30 and 40, so the iteration sum is 100.
        ASSERT_TRUE(SQ_SUCCEEDED(sq_newslot(v, -3, SQFalse)));
    }
    EXPECT_EQ(5, sq_getsize(v, -1));
    // The null pushed here is the iterator. Each successful sq_next pushes a key and a value,
    // which are popped. The final pop removes the iterator.
    sq_pushnull(v);
    SQInteger sum = 0, n = 0;
    while (SQ_SUCCEEDED(sq_next(v, -2))) {
        SQInteger val = 0;
        sq_getinteger(v, -1, &val);
        sum += val;
        n++;
        sq_pop(v, 2);
    }
    sq_pop(v, 1);
    EXPECT_EQ(5, n);
    EXPECT_EQ(100, sum);
    sq_pushinteger(v, 2);
    // With SQTrue the deleted value (20) is pushed.
    ASSERT_TRUE(SQ_SUCCEEDED(sq_deleteslot(v, -2, SQTrue)));
    SQInteger del = 0;
    sq_getinteger(v, -1, &del);
    EXPECT_EQ(20, del);
    sq_pop(v, 1);
    sq_pushinteger(v, 2);
    // The lookup of the deleted key fails and consumes the key, leaving only the table.
    EXPECT_TRUE(SQ_FAILED(sq_rawget(v, -2)));
    EXPECT_EQ(1, sq_gettop(v));
    sq_newarray(v, 0);
    for (int i = 0; i < 3; i++) {
        sq_pushinteger(v, i);
        sq_arrayappend(v, -2);
    }
    sq_pushinteger(v, 99);
    // Inserting 99 at 0 gives [99, 0, 1, 2], and the reverse gives [2, 1, 0, 99]. Element 0 is
    // therefore 2, and arraypop returns the last element, 99.
    sq_arrayinsert(v, -2, 0);
    EXPECT_EQ(4, sq_getsize(v, -1));
    sq_arrayreverse(v, -1);
    sq_pushinteger(v, 0);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_get(v, -2)));
    SQInteger first = 0;
    sq_getinteger(v, -1, &first);
    EXPECT_EQ(2, first);
    sq_pop(v, 1);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_arraypop(v, -1, SQTrue)));
    sq_getinteger(v, -1, &first);
    EXPECT_EQ(99, first);
    sq_pop(v, 1);
    sq_arrayresize(v, -1, 10);
    EXPECT_EQ(10, sq_getsize(v, -1));
    // After resizing to 10, index 10 is one past the end, so the remove fails.
    EXPECT_TRUE(SQ_FAILED(sq_arrayremove(v, -1, 10)));
    sq_pop(v, 2);
    EXPECT_EQ(0, sq_gettop(v));
    sq_close(v);
}

// Shared by the release hooks of several tests; each test resets it before counting.
int ReleasedCount = 0;
SQInteger releaseHook(SQUserPointer p, SQInteger) {
    ReleasedCount++;
    return 1;
}

// The class carries &tag as its type tag. The constructor attaches a new int 41 with a hook that
// deletes it, and value() reads the pointer only when the tag matches, returning 42. The Sub
// instance also returns 42, so an instance of a derived class passes the tag check.
TEST(ApiObjects, ClassesWithInstanceUserPointersAndTypeTags) {
    CSqTestHost host;
    HSQUIRRELVM v = host.vm();
    static int tag;
    sq_pushroottable(v);
    sq_pushstring(v, "Native", -1);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_newclass(v, SQFalse)));
    sq_settypetag(v, -1, &tag);
    sq_pushstring(v, "constructor", -1);
    sq_newclosure(v, [](HSQUIRRELVM vm) -> SQInteger {
        sq_setinstanceup(vm, 1, (SQUserPointer)new int(41));
        sq_setreleasehook(vm, 1, [](SQUserPointer p, SQInteger) -> SQInteger { delete (int *)p; ReleasedCount++; return 1; });
        return 0;
    }, 0);
    sq_newslot(v, -3, SQFalse);
    sq_pushstring(v, "value", -1);
    sq_newclosure(v, [](HSQUIRRELVM vm) -> SQInteger {
        SQUserPointer up = nullptr;
        if (SQ_FAILED(sq_getinstanceup(vm, 1, &up, &tag))) return sq_throwerror(vm, "bad instance");
        sq_pushinteger(vm, *(int *)up + 1);
        return 1;
    }, 0);
    sq_newslot(v, -3, SQFalse);
    // This third newslot stores the class itself in the root table under "Native".
    sq_newslot(v, -3, SQFalse);
    sq_pop(v, 1);
    ReleasedCount = 0;
    EXPECT_TRUE(host.run("local n = Native(); print(n.value()); class Sub extends Native {} print(Sub().value());"));
    EXPECT_EQ("4242", host.Output);
    // Both instances were script locals, so both release hooks have run by the time run returns.
    EXPECT_EQ(2, ReleasedCount);
    // sq_instanceof with instance and class on the stack
    ASSERT_TRUE(host.run("inst <- Native();"));
    sq_pushroottable(v);
    sq_pushstring(v, "inst", -1);
    sq_get(v, -2);
    sq_pushstring(v, "Native", -1);
    sq_get(v, -3);
    // sq_instanceof takes the instance below the class on the stack. The pop then removes the root
    // table, the instance and the class.
    EXPECT_EQ(SQTrue, sq_instanceof(v));
    sq_pop(v, 3);
}

// The root table still holds "ud" after the stack is cleared, so the hook runs only when the VM
// closes.
TEST(ApiObjects, UserdataReleaseHookRunsAtClose) {
    ReleasedCount = 0;
    HSQUIRRELVM v = sq_open(16);
    SQUserPointer p = sq_newuserdata(v, 16);
    memset(p, 7, 16);
    sq_setreleasehook(v, -1, releaseHook);
    SQUserPointer back = nullptr, tag = nullptr;
    ASSERT_TRUE(SQ_SUCCEEDED(sq_getuserdata(v, -1, &back, &tag)));
    EXPECT_EQ(p, back);
    sq_pushroottable(v);
    sq_pushstring(v, "ud", -1);
    sq_push(v, 1);
    sq_newslot(v, -3, SQFalse);
    sq_settop(v, 0);
    EXPECT_EQ(0, ReleasedCount);
    sq_close(v);
    EXPECT_EQ(1, ReleasedCount);
}

TEST(ApiObjects, StrongReferencesKeepObjectsAlive) {
    HSQUIRRELVM v = sq_open(16);
    HSQOBJECT o;
    sq_resetobject(&o);
    sq_newtable(v);
    sq_pushstring(v, "k", -1);
    sq_pushinteger(v, 5);
    sq_newslot(v, -3, SQFalse);
    // The weak reference is pushed above the table, so the table is now at -2.
    sq_weakref(v, -1);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_getstackobj(v, -2, &o)));
    sq_addref(v, &o);
    EXPECT_EQ(1u, sq_getrefcount(v, &o));
    // sq_addref pinned the table, so collection leaves it alive and the weak reference still
    // resolves.
    sq_remove(v, 1); // only the weak reference and the pinned handle remain
    sq_collectgarbage(v);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_getweakrefval(v, -1)));
    EXPECT_EQ(OT_TABLE, sq_gettype(v, -1));
    sq_pop(v, 1);
    // Releasing the last reference returns true and resets the handle to null. The weak reference
    // then yields null.
    EXPECT_EQ(SQTrue, sq_release(v, &o));
    EXPECT_EQ(OT_NULL, o._type);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_getweakrefval(v, -1)));
    EXPECT_EQ(OT_NULL, sq_gettype(v, -1));
    sq_close(v);
}

TEST(ApiVm, ForeignPointerRegistryAndPrintFunction) {
    HSQUIRRELVM v = sq_open(16);
    int x;
    sq_setforeignptr(v, &x);
    EXPECT_EQ(&x, sq_getforeignptr(v));
    EXPECT_EQ(nullptr, sq_getprintfunc(v));
    sq_pushregistrytable(v);
    EXPECT_EQ(OT_TABLE, sq_gettype(v, -1));
    sq_pushroottable(v);
    EXPECT_EQ(OT_TABLE, sq_gettype(v, -1));
    sq_pop(v, 2);
    // print without a print function is silently dropped
    ASSERT_TRUE(SQ_SUCCEEDED(sq_compilebuffer(v, "print(1);", 9, "p", SQTrue)));
    sq_pushroottable(v);
    EXPECT_TRUE(SQ_SUCCEEDED(sq_call(v, 1, SQFalse, SQTrue)));
    sq_pop(v, 1);
    EXPECT_EQ(0, sq_gettop(v));
    sq_close(v);
}

TEST(ApiVm, CycleCollectionFreesCyclesAndCloseLeavesNothing) {
    CSqTestHost host;
    ASSERT_TRUE(host.run("class Node { other = null; } local a = Node(), b = Node(); a.other = b; b.other = a;"
                         "local t = {}; t.self <- t; local arr = []; arr.append(arr);"
                         "local function f() { return f; }"));
    // two instances, a table, an array, a closure and the variable it captures
    EXPECT_EQ(6, sq_collectgarbage(host.vm()));
    // The first collection freed every cycle, so nothing is left for a second one.
    EXPECT_EQ(0, sq_collectgarbage(host.vm()));
}

TEST(ApiVm, SuspendAndWakeUpFromHost) {
    CSqTestHost host;
    HSQUIRRELVM v = host.vm();
    registerNative(v, "yieldToHost", [](HSQUIRRELVM vm) -> SQInteger { return sq_suspendvm(vm); }, 0, nullptr);
    // 46 is the exact length of the script text.
    ASSERT_TRUE(SQ_SUCCEEDED(sq_compilebuffer(v, "print(\"a\"); local r = yieldToHost(); print(r);", 46, "s", SQTrue)));
    sq_pushroottable(v);
    // The call returns success while the script is suspended inside yieldToHost, and only "a" has
    // been printed.
    ASSERT_TRUE(SQ_SUCCEEDED(sq_call(v, 1, SQFalse, SQTrue)));
    EXPECT_EQ(SQ_VMSTATE_SUSPENDED, sq_getvmstate(v));
    EXPECT_EQ("a", host.Output);
    // With its first flag set, sq_wakeupvm makes this pushed "b" the return value of yieldToHost,
    // so the script prints it and runs to the end.
    sq_pushstring(v, "b", -1);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_wakeupvm(v, SQTrue, SQFalse, SQTrue)));
    EXPECT_EQ("ab", host.Output);
    EXPECT_EQ(SQ_VMSTATE_IDLE, sq_getvmstate(v));
    sq_settop(v, 0);
}

TEST(ApiDebug, StackInfosAndLocals) {
    CSqTestHost host;
    HSQUIRRELVM v = host.vm();
    registerNative(v, "inspect", [](HSQUIRRELVM vm) -> SQInteger {
        SQStackInfos si;
        std::string out;
        if (SQ_SUCCEEDED(sq_stackinfos(vm, 1, &si))) out += std::string(si.funcname) + ":" + std::to_string(si.line);
        for (SQUnsignedInteger i = 0;; i++) {
            const SQChar *name = sq_getlocal(vm, 1, i);
            if (!name) break;
            out += std::string(" ") + name;
            sq_pop(vm, 1);
        }
        sq_pushstring(vm, out.c_str(), -1);
        return 1;
    }, 0, nullptr);
    EXPECT_TRUE(host.run("function probe(a, b) {\n local c = a + b;\n return inspect();\n}\nprint(probe(1, 2));"));
    EXPECT_EQ("probe:3 this a b c", host.Output);
}

std::string HookEvents;
// type is a one-letter event code: 'c' for call, 'l' for line, 'r' for return. The expected string
// in the test encodes them as, for example, "cf:1".
void recordHook(HSQUIRRELVM, SQInteger type, const SQChar *src, SQInteger line, const SQChar *func) {
    HookEvents += std::string(1, (char)type) + std::string(func) + ":" + std::to_string(line) + " ";
}

TEST(ApiDebug, NativeDebugHookSeesCallsLinesAndReturns) {
    CSqTestHost host;
    HSQUIRRELVM v = host.vm();
    ASSERT_TRUE(host.run("function f(a) {\n  local b = a;\n  return b;\n}"));
    HookEvents.clear();
    sq_setnativedebughook(v, recordHook);
    EXPECT_TRUE(host.run("f(1);"));
    // Clearing the hook stops the events, which the second run of f checks.
    sq_setnativedebughook(v, nullptr);
    EXPECT_NE(std::string::npos, HookEvents.find("cf:1 lf:2 lf:3 rf:3 ")) << HookEvents;
    HookEvents.clear();
    EXPECT_TRUE(host.run("f(2);"));
    EXPECT_EQ("", HookEvents);
}

TEST(ApiDebug, ScriptDebugHook) {
    CSqTestHost host;
    EXPECT_TRUE(host.run("function g() {\n  return 1;\n}\n"
                         "::log <- [];\n"
                         "setdebughook(function(type, src, line, func) { if (func == \"g\") ::log.append(type.tochar() + line); });\n"
                         "g();\n"
                         "setdebughook(null);\n"
                         "foreach (e in ::log) print(e + \" \");"));
    EXPECT_EQ("c1 l2 r2 ", host.Output);
}

TEST(ApiVm, WakeUpWithAnErrorThrowsAtTheSuspensionPoint) {
    CSqTestHost host;
    HSQUIRRELVM v = host.vm();
    registerNative(v, "yieldToHost", [](HSQUIRRELVM vm) -> SQInteger { return sq_suspendvm(vm); }, 0, nullptr);
    const char *src = "try { yieldToHost(); print(\"not here\"); } catch (e) { print(\"caught \" + e); }";
    ASSERT_TRUE(SQ_SUCCEEDED(sq_compilebuffer(v, src, (SQInteger)strlen(src), "s", SQTrue)));
    sq_pushroottable(v);
    ASSERT_TRUE(SQ_SUCCEEDED(sq_call(v, 1, SQFalse, SQTrue)));
    ASSERT_EQ(SQ_VMSTATE_SUSPENDED, sq_getvmstate(v));
    // The error set here is picked up by sq_wakeupvm, whose last argument makes it throw at the
    // suspension point. The script's catch then handles it.
    sq_throwerror(v, "wake error");
    ASSERT_TRUE(SQ_SUCCEEDED(sq_wakeupvm(v, SQFalse, SQFalse, SQTrue, SQTrue)));
    EXPECT_EQ("caught wake error", host.Output);
    EXPECT_EQ(SQ_VMSTATE_IDLE, sq_getvmstate(v));
    sq_settop(v, 0);
}

// Counts its calls and stops the script from its StopAt-th call on.
struct SWatchdogCount {
    int Calls = 0;
    int StopAt = 0;
    // Returning a string stops the script with that message as its error; returning null lets it
    // continue. Once Calls reaches StopAt, every later call answers with the message too.
    static const SQChar *ask(HSQUIRRELVM, SQUserPointer user) {
        SWatchdogCount *w = static_cast<SWatchdogCount *>(user);
        return ++w->Calls >= w->StopAt ? "stopped by the host" : nullptr;
    }
};

// Each case uses a fresh host and counter. Worked counts: 1000 backward jumps checked every 100
// give 10 calls. 1000 calls plus 1000 jumps every 10 give 200. In the caught case the first stop
// is handled by the script's catch and the 4th answer ends the run. An interval of 0 asks nothing.
TEST(ApiVm, TheWatchdogIsAskedEveryIntervalChecksAndItsErrorEndsTheScript) {
    struct SCase {
        const char *Name;
        const char *Script;
        SQUnsignedInteger Interval;
        int StopAt;
        bool Ends;
        int Calls;
    };
    // 1000 backward jumps of a loop, and a function called 1000 times.
    const SCase cases[] = {
        {"loop, every 100", "for (local i = 0; i < 1000; i++) {}", 100, 1000, false, 10},
        {"calls, every 10", "function f() {} for (local i = 0; i < 1000; i += 1) f();", 10, 1000, false, 200},
        {"stopped at its third answer", "while (true) {}", 100, 3, true, 3},
        {"stopped, caught, stopped again", "while (true) { try { while (true) {} } catch (e) {} }", 100, 3, true, 4},
        {"interval 0 is off", "for (local i = 0; i < 1000; i++) {}", 0, 1, false, 0},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.Name);
        CSqTestHost host;
        SWatchdogCount watchdog;
        watchdog.StopAt = c.StopAt;
        sq_setwatchdog(host.vm(), SWatchdogCount::ask, &watchdog, c.Interval);
        // A stopped script makes run return false and leaves the watchdog's message as the runtime
        // error. Otherwise there is no error.
        EXPECT_EQ(host.run(c.Script), !c.Ends);
        EXPECT_EQ(watchdog.Calls, c.Calls);
        EXPECT_EQ(host.RuntimeError, c.Ends ? "stopped by the host" : "");
    }
}

} // namespace
