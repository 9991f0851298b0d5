// Script workloads run by our Squirrel VM and by Lua 5.4 (Debian's lua5.4,
// started as a child process in the same run): each benchmark reports the
// median processor time of several runs on both sides, taken in turns, and
// the ratio ours / Lua. Both sides run the same algorithm from bench/squirrel/scripts.
// A second group measures the memory that sorting takes beyond the array.
#include "squirrel.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

// ------------------------------------------------------------------ allocation counting
// Every C++ allocation of this program goes through these operators; they
// keep the live and the peak byte count so a benchmark can report how much a
// script operation allocates at most.
namespace
{

std::atomic<size_t> LiveBytes{0};
std::atomic<size_t> PeakBytes{0};
constexpr size_t HeaderSize = alignof(std::max_align_t);

void* countedAlloc(size_t n)
{
	void* p = std::malloc(n + HeaderSize);
	if (!p)
		return nullptr;
	*static_cast<size_t*>(p) = n;
	size_t live = LiveBytes.fetch_add(n) + n;
	size_t peak = PeakBytes.load();
	while (live > peak && !PeakBytes.compare_exchange_weak(peak, live))
	{
	}
	return static_cast<char*>(p) + HeaderSize;
}

void countedFree(void* p)
{
	if (!p)
		return;
	char* base = static_cast<char*>(p) - HeaderSize;
	LiveBytes.fetch_sub(*reinterpret_cast<size_t*>(base));
	std::free(base);
}

} // namespace

void* operator new(size_t n)
{
	if (void* p = countedAlloc(n))
		return p;
	throw std::bad_alloc();
}
void* operator new[](size_t n)
{
	if (void* p = countedAlloc(n))
		return p;
	throw std::bad_alloc();
}
void* operator new(size_t n, const std::nothrow_t&) noexcept
{
	return countedAlloc(n);
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept
{
	return countedAlloc(n);
}
void operator delete(void* p) noexcept
{
	countedFree(p);
}
void operator delete[](void* p) noexcept
{
	countedFree(p);
}
void operator delete(void* p, size_t) noexcept
{
	countedFree(p);
}
void operator delete[](void* p, size_t) noexcept
{
	countedFree(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
	countedFree(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
	countedFree(p);
}

namespace
{

constexpr int Runs = 7;

double cpuSeconds()
{
	timespec ts;
	clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
	return (double)ts.tv_sec + ts.tv_nsec * 1e-9;
}

double median(std::vector<double> v)
{
	std::sort(v.begin(), v.end());
	return v.empty() ? 0 : v[v.size() / 2];
}

std::string scriptPath(const std::string& name)
{
	return std::string(SQ_BENCH_SCRIPTS) + "/" + name;
}

std::string readFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	std::stringstream ss;
	ss << in.rdbuf();
	return ss.str();
}

// A VM holding one workload script; run() is looked up once.
class CScriptWorkload
{
public:
	explicit CScriptWorkload(const std::string& src) : Vm(sq_open(1024))
	{
		if (SQ_FAILED(sq_compilebuffer(Vm, src.c_str(), (SQInteger)src.size(), "bench", SQFalse)))
			return;
		sq_pushroottable(Vm);
		bool ok = SQ_SUCCEEDED(sq_call(Vm, 1, SQFalse, SQFalse)); // defines run()
		sq_settop(Vm, 0);
		sq_pushroottable(Vm);
		sq_pushstring(Vm, "run", -1);
		Ok = ok && SQ_SUCCEEDED(sq_get(Vm, -2));
	}
	~CScriptWorkload() { sq_close(Vm); }
	CScriptWorkload(const CScriptWorkload&) = delete;
	CScriptWorkload& operator=(const CScriptWorkload&) = delete;
	// The integer result of run(), or -1 on failure.
	long long call()
	{
		sq_push(Vm, -1);
		sq_pushroottable(Vm);
		SQInteger r = -1;
		if (SQ_SUCCEEDED(sq_call(Vm, 1, SQTrue, SQFalse)))
		{
			sq_getinteger(Vm, -1, &r);
			sq_pop(Vm, 1);
		}
		sq_pop(Vm, 1);
		return r;
	}
	HSQUIRRELVM vm() const { return Vm; }
	bool Ok = false;

private:
	HSQUIRRELVM Vm;
};

// Runs the Lua version in lua5.4 `runs` times; false when Lua is missing or
// failed.
bool luaTimes(const std::string& name, int runs, std::vector<double>& times, long long& result)
{
	std::string cmd = "lua5.4 '" + scriptPath("driver.lua") + "' '" + scriptPath(name + ".lua") + "' " +
		std::to_string(runs) + " 2>/dev/null";
	FILE* p = popen(cmd.c_str(), "r");
	if (!p)
		return false;
	double t;
	long long r;
	size_t before = times.size();
	while (fscanf(p, "%lf %lld", &t, &r) == 2)
	{
		times.push_back(t);
		result = r;
	}
	return pclose(p) == 0 && (int)(times.size() - before) == runs;
}

// The two sides take turns, one run of each per round, so a change in the
// machine's load during the benchmark weighs on both alike; each side's
// median is compared.
void runAgainstLua(benchmark::State& state, const std::string& name)
{
	CScriptWorkload w(readFile(scriptPath(name + ".nut")));
	if (!w.Ok)
	{
		state.SkipWithError("script failed to compile or load");
		return;
	}
	std::vector<double> ours, luaRuns;
	for (auto _ : state)
	{
		ours.clear();
		luaRuns.clear();
		for (int i = 0; i < Runs; i++)
		{
			long long luaResult = 0;
			if (!luaTimes(name, 1, luaRuns, luaResult))
			{
				state.SkipWithError("lua5.4 is missing or failed (apt-get install lua5.4)");
				return;
			}
			double t0 = cpuSeconds();
			long long r = w.call();
			double dt = cpuSeconds() - t0;
			ours.push_back(dt);
			if (r != luaResult)
			{
				state.SkipWithError(
					("result differs from Lua: " + std::to_string(r) + " vs " + std::to_string(luaResult)).c_str());
				return;
			}
		}
		state.SetIterationTime(median(ours));
	}
	double sq = median(ours), lua = median(luaRuns);
	state.counters["sq_ms"] = sq * 1e3;
	state.counters["lua_ms"] = lua * 1e3;
	state.counters["x_lua"] = lua > 0 ? sq / lua : 0;
}

#define LUA_COMPARISON(NAME)                                                                                           \
	void BM_##NAME(benchmark::State& state)                                                                            \
	{                                                                                                                  \
		runAgainstLua(state, #NAME);                                                                                   \
	}                                                                                                                  \
	BENCHMARK(BM_##NAME)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

LUA_COMPARISON(fib)
LUA_COMPARISON(int_arith)
LUA_COMPARISON(method_calls)
LUA_COMPARISON(construct)
LUA_COMPARISON(vector_meta)
LUA_COMPARISON(table_keys)
LUA_COMPARISON(string_build)
LUA_COMPARISON(sort_plain)
LUA_COMPARISON(sort_comparator)
LUA_COMPARISON(fib_if)
LUA_COMPARISON(array_loops)
LUA_COMPARISON(sort_closure)
LUA_COMPARISON(method_chain)

// What a host's watchdog costs (the player bounds every call into its
// scripts with one): the same workload in a VM whose watchdog reads a clock
// every 1024 jumps and calls, against a VM without one, in the same run.
const SQChar *readClockAndGoOn(HSQUIRRELVM, SQUserPointer) {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return nullptr;
}

void runWithWatchdog(benchmark::State &state, const std::string &name) {
    const std::string src = readFile(scriptPath(name + ".nut"));
    CScriptWorkload plain(src), watched(src);
    if (!plain.Ok || !watched.Ok) {
        state.SkipWithError("script failed to compile or load");
        return;
    }
    sq_setwatchdog(watched.vm(), readClockAndGoOn, nullptr, 1024);
    std::vector<double> plainRuns, watchedRuns;
    for (auto _ : state) {
        for (int i = 0; i < Runs; i++) {
            double t0 = cpuSeconds();
            long long a = plain.call();
            double t1 = cpuSeconds();
            long long b = watched.call();
            watchedRuns.push_back(cpuSeconds() - t1);
            plainRuns.push_back(t1 - t0);
            if (a != b || a < 0) {
                state.SkipWithError("the watched run gave another result");
                return;
            }
        }
        state.SetIterationTime(median(watchedRuns));
    }
    const double without = median(plainRuns), with = median(watchedRuns);
    state.counters["plain_ms"] = without * 1e3;
    state.counters["watched_ms"] = with * 1e3;
    state.counters["x_plain"] = without > 0 ? with / without : 0;
}

#define WATCHDOG_COST(NAME)                                                                                      \
    void BM_watchdog_##NAME(benchmark::State &state) { runWithWatchdog(state, #NAME); }                         \
    BENCHMARK(BM_watchdog_##NAME)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

WATCHDOG_COST(fib)
WATCHDOG_COST(int_arith)
WATCHDOG_COST(method_calls)

// Peak memory that sort() takes beyond the array it sorts, for 100,000
// integers, with and without a comparator. Reported as bytes and as a
// fraction of the array's own storage.
void sortPeak(benchmark::State& state, const char* sortCall)
{
	std::string src =
		"data <- array(100000);\n"
		"local seed = 12345;\n"
		"for (local i = 0; i < 100000; i++) { seed = (seed * 1103515245 + 12345) & 0x7fffffff; data[i] = seed; }\n"
		"function run() { data." +
		std::string(sortCall) + "; return data.len(); }\n";
	size_t extra = 0;
	for (auto _ : state)
	{
		CScriptWorkload w(src);
		if (!w.Ok)
		{
			state.SkipWithError("script failed");
			return;
		}
		size_t before = LiveBytes.load();
		PeakBytes.store(before);
		if (w.call() != 100000)
		{
			state.SkipWithError("sort failed");
			return;
		}
		extra = PeakBytes.load() - before;
	}
	const double arrayBytes = 100000.0 * sizeof(HSQOBJECT);
	state.counters["extra_bytes"] = (double)extra;
	state.counters["extra_per_array"] = extra / arrayBytes;
}

void BM_sort_memory_plain(benchmark::State& state)
{
	sortPeak(state, "sort()");
}
void BM_sort_memory_comparator(benchmark::State& state)
{
	sortPeak(state, "sort(@(a, b) a <=> b)");
}
BENCHMARK(BM_sort_memory_plain)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_sort_memory_comparator)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
