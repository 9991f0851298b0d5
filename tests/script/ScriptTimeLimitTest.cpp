// Each call into the script is bounded by running time: a script that runs
// for ever ends with "script ran too long", reported as any run-time error,
// and the engine goes on. A clock that moves at every reading stands in for
// the time a runaway script takes.
#include "CScriptEngineFixture.h"

#include "support/CSteppingClock.h"
#include "support/CTemporaryDirectory.h"

#include <irrlicht.h>

#include <string>

using namespace irr;
using tandril::CSquirrelScriptEngine;
using tandril::test::CScriptEngineFixture;
using tandril::test::CSteppingClock;

namespace
{

const std::string RanTooLong = "AN ERROR HAS OCCURED [script ran too long]";

class ScriptTimeLimitTest : public CScriptEngineFixture
{
protected:
	void SetUp() override
	{
		CScriptEngineFixture::SetUp();
		Clock = new CSteppingClock();
		Engine->setCallTimeLimit(Clock, 50);
	}
	void TearDown() override
	{
		CScriptEngineFixture::TearDown();
		Clock->drop();
	}

	CSteppingClock* Clock = nullptr;
};

struct SRunaway
{
	const char* Name;
	const char* Code;
};

class RunawayScriptTest : public ScriptTimeLimitTest, public ::testing::WithParamInterface<SRunaway>
{
};

TEST_P(RunawayScriptTest, EndsWithTheErrorAndTheEngineGoesOn)
{
	bool ok = true;
	const std::vector<std::string> lines = runAndLog(GetParam().Code, &ok);
	EXPECT_FALSE(ok);
	EXPECT_TRUE(Log.contains(RanTooLong)) << ::testing::PrintToString(lines);
	ASSERT_FALSE(lines.empty());
	EXPECT_EQ(lines.back(), "Script execution failed");
	EXPECT_FALSE(Log.has("after"));
	// Stopped soon after the limit: the clock is read every so many checks.
	EXPECT_LE(Clock->getReadings(), 60u);

	// The next call has time of its own.
	EXPECT_EQ(printed("local n = 0; for (local i = 0; i < 20000; i++) n++; print(n);"), "20000");
}

INSTANTIATE_TEST_SUITE_P(Scripts, RunawayScriptTest,
	::testing::Values(SRunaway{"EmptyLoop", "while (true) {}\nprint(\"after\");"},
		SRunaway{"CountingLoop", "local i = 0; for (;;) i++;\nprint(\"after\");"},
		SRunaway{"InAFunction", "function spin() { while (true) {} }\nspin();\nprint(\"after\");"},
		// Catching the error buys no time: the next jump raises it again.
		SRunaway{"CatchingTheError", "while (true) { try { while (true) {} } catch (e) {} }\nprint(\"after\");"},
		SRunaway{"ComparatorOfANativeSort",
			"[3, 1, 2].sort(function(a, b) { while (true) {} return 0; });\nprint(\"after\");"},
		SRunaway{"EndlessGenerator",
			"function count() { local i = 0; while (true) yield i++; }\nforeach (v in count()) {}\nprint(\"after\");"},
		SRunaway{"Recursion", "function down(n) { if (n > 100) return 0; return down(n + 1) + down(n + 1); }\n"
							  "down(0);\nprint(\"after\");"}),
	[](const ::testing::TestParamInfo<SRunaway>& info) { return std::string(info.param.Name); });

TEST_F(ScriptTimeLimitTest, AHandlerCalledByNameIsBoundToo)
{
	ASSERT_TRUE(Engine->executeScript("function spin() { while (true) {} }\nfunction onKey(k) { for (;;) {} }"));
	Log.Lines.clear();
	EXPECT_FALSE(Engine->callFunction("spin"));
	EXPECT_TRUE(Log.contains(RanTooLong));
	// Handler failures are reported by the handler alone.
	EXPECT_FALSE(Log.has("Script execution failed"));
	Log.Lines.clear();
	EXPECT_FALSE(Engine->callFunctionWithInt("onKey", 65));
	EXPECT_TRUE(Log.contains(RanTooLong));
}

TEST_F(ScriptTimeLimitTest, AScriptFileIsBound)
{
	tandril::test::CTemporaryDirectory folder;
	const std::string path = folder.write("spin.nut", std::string("while (true) {}\n"));
	EXPECT_FALSE(Engine->executeFile(path.c_str()));
	EXPECT_TRUE(Log.contains(RanTooLong));
}

TEST_F(ScriptTimeLimitTest, TheBoundIsTheClocksAndZeroLiftsIt)
{
	// About 200 readings of the clock: past 50 ms, within 1000 ms, and
	// never too long without a bound.
	const std::string loop = "local n = 0; for (local i = 0; i < 200000; i++) n++; print(n);";
	struct SCase
	{
		u32 Limit;
		bool Finishes;
	};
	for (const SCase& c : {SCase{50, false}, SCase{1000, true}, SCase{0, true}})
	{
		SCOPED_TRACE(c.Limit);
		Engine->setCallTimeLimit(Clock, c.Limit);
		EXPECT_EQ(Engine->getCallTimeLimit(), c.Limit);
		bool ok = false;
		runAndLog(loop, &ok);
		EXPECT_EQ(ok, c.Finishes);
		EXPECT_EQ(Log.has("200000"), c.Finishes);
		EXPECT_EQ(Log.contains(RanTooLong), !c.Finishes);
	}
	// Without a clock there is nothing to measure with: no bound.
	Engine->setCallTimeLimit(nullptr, 50);
	EXPECT_EQ(Engine->getCallTimeLimit(), 0u);
	bool ok = false;
	runAndLog(loop, &ok);
	EXPECT_TRUE(ok);
}

int makeVector(SQVM* vm)
{
	return CSquirrelScriptEngine::fromVM(vm)->pushVector3d(1.f, 2.f, 3.f);
}

TEST_F(ScriptTimeLimitTest, ANativeCallingBackRunsWithinTheOuterCallsTime)
{
	// pushVector3d runs the vector3d constructor, a script: called from
	// inside a call it must not start the clock anew.
	Engine->registerFunction(makeVector, "makeVector");
	EXPECT_EQ(printed("print(makeVector());"), "(1, 2, 3)");
	bool ok = true;
	runAndLog("while (true) { makeVector(); }", &ok);
	EXPECT_FALSE(ok);
	EXPECT_TRUE(Log.contains(RanTooLong));
}

} // namespace
