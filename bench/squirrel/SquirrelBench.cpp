// Script workloads: recursive calls, integer loops, method calls, table
// access, string building and sorting. Every benchmark also times a native
// baseline doing the same work and reports script time / native time.
#include "squirrel.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

// A VM holding one compiled workload function, called once per iteration.
class CScriptWorkload {
public:
    explicit CScriptWorkload(const char *src) : Vm(sq_open(1024)) {
        std::string all = std::string(src);
        if (SQ_FAILED(sq_compilebuffer(Vm, all.c_str(), (SQInteger)all.size(), "bench", SQFalse))) Ok = false;
        else {
            sq_pushroottable(Vm);
            Ok = SQ_SUCCEEDED(sq_call(Vm, 1, SQFalse, SQFalse)); // defines run()
            sq_settop(Vm, 0);
            sq_pushroottable(Vm);
            sq_pushstring(Vm, "run", -1);
            Ok = Ok && SQ_SUCCEEDED(sq_get(Vm, -2));
        }
    }
    ~CScriptWorkload() { sq_close(Vm); }
    // Returns the integer result of run(), or -1 on failure.
    SQInteger call() {
        sq_push(Vm, -1);
        sq_pushroottable(Vm);
        SQInteger r = -1;
        if (SQ_SUCCEEDED(sq_call(Vm, 1, SQTrue, SQFalse))) {
            sq_getinteger(Vm, -1, &r);
            sq_pop(Vm, 1);
        }
        sq_pop(Vm, 1);
        return r;
    }
    bool Ok = true;

private:
    HSQUIRRELVM Vm;
};

template <typename F> double nativeSeconds(F f) {
    double best = 1e30;
    for (int i = 0; i < 3; i++) {
        auto t0 = TClock::now();
        benchmark::DoNotOptimize(f());
        best = std::min(best, std::chrono::duration<double>(TClock::now() - t0).count());
    }
    return best;
}

template <typename F> void runWorkload(benchmark::State &state, const char *script, SQInteger expected, F native) {
    CScriptWorkload w(script);
    if (!w.Ok) {
        state.SkipWithError("script failed to compile");
        return;
    }
    double nat = nativeSeconds(native);
    double total = 0;
    int64_t n = 0;
    for (auto _ : state) {
        auto t0 = TClock::now();
        SQInteger r = w.call();
        total += std::chrono::duration<double>(TClock::now() - t0).count();
        n++;
        if (r != expected) {
            state.SkipWithError("wrong result");
            return;
        }
    }
    state.counters["native_ms"] = nat * 1e3;
    state.counters["x_native"] = n ? (total / n) / nat : 0;
}

int fibNative(int n) { return n < 2 ? n : fibNative(n - 1) + fibNative(n - 2); }

void BM_Fib27(benchmark::State &state) {
    runWorkload(state, "function fib(n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }\n"
                       "function run() { return fib(27); }",
                196418, [] { volatile int n = 27; return fibNative(n); });
}

void BM_IntegerLoop1e7(benchmark::State &state) {
    runWorkload(state, "function run() { local s = 0; for (local i = 0; i < 10000000; i++) s += i; return s; }",
                (SQInteger)(uint32_t)(49999995000000ull & 0xFFFFFFFFull), [] {
                    volatile uint32_t s = 0;
                    for (uint32_t i = 0; i < 10000000; i++) s = s + i;
                    return (int)s;
                });
}

struct SCounter {
    int V = 0;
    void inc(int x) { V += x; }
};

void BM_MethodCalls1e6(benchmark::State &state) {
    runWorkload(state, "class Counter { v = 0; function inc(x) { v += x; } }\n"
                       "function run() { local c = Counter(); for (local i = 0; i < 1000000; i++) c.inc(1); return c.v; }",
                1000000, [] {
                    SCounter c;
                    volatile int one = 1;
                    for (int i = 0; i < 1000000; i++) c.inc(one);
                    return c.V;
                });
}

void BM_TableReadWrite1e6(benchmark::State &state) {
    runWorkload(state, "function run() {\n"
                       "  local t = {};\n"
                       "  for (local i = 0; i < 1000; i++) t[\"k\" + i] <- 0;\n"
                       "  local keys = []; foreach (k, v in t) keys.append(k);\n"
                       "  for (local i = 0; i < 1000000; i++) { local k = keys[i % 1000]; t[k] = t[k] + 1; }\n"
                       "  return t.k5;\n"
                       "}",
                1000, [] {
                    std::unordered_map<std::string, int> t;
                    std::vector<std::string> keys;
                    for (int i = 0; i < 1000; i++) {
                        std::string key = "k";
                        key += std::to_string(i);
                        keys.push_back(key);
                        t[key] = 0;
                    }
                    for (int i = 0; i < 1000000; i++) {
                        auto &v = t[keys[i % 1000]];
                        v = v + 1;
                    }
                    return t["k5"];
                });
}

void BM_StringBuild1e5(benchmark::State &state) {
    runWorkload(state, "function run() { local s = \"\"; for (local i = 0; i < 100000; i++) s += \"x\"; return s.len(); }",
                100000, [] {
                    // same algorithm: every step makes a new string
                    std::string s;
                    for (int i = 0; i < 100000; i++) {
                        std::string next = s;
                        next.push_back('x');
                        s.swap(next);
                    }
                    return (int)s.size();
                });
}

void BM_Sort1e5(benchmark::State &state) {
    runWorkload(state, "data <- array(100000);\n"
                       "local seed = 12345;\n"
                       "for (local i = 0; i < 100000; i++) { seed = (seed * 1103515245 + 12345) & 0x7fffffff; data[i] = seed; }\n"
                       "function run() { local a = clone data; a.sort(); for (local i = 1; i < a.len(); i++) if (a[i - 1] > a[i]) return -2; return a.len(); }",
                100000, [] {
                    std::vector<int> a(100000);
                    uint32_t seed = 12345;
                    for (auto &x : a) { seed = (seed * 1103515245u + 12345u) & 0x7fffffff; x = (int)seed; }
                    std::sort(a.begin(), a.end());
                    return a[0];
                });
}

BENCHMARK(BM_Fib27)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntegerLoop1e7)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MethodCalls1e6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableReadWrite1e6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringBuild1e5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort1e5)->Unit(benchmark::kMillisecond);

} // namespace
