// The standard error handlers: exact output formats through the print functions.
#include "CScriptHarness.h"

#include <sqstdaux.h>

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace
{

TEST(AuxLib, compileErrorLineHasSourceLineAndColumn)
{
	CScriptHarness h;
	// The error is on the second line, so line = (2); the column is only checked to be a number.
	EXPECT_FALSE(h.runReportingErrors("local a = 1;\nlocal x = ;", "broken.nut"));
	EXPECT_TRUE(std::regex_match(h.Output, std::regex(R"(broken\.nut line = \(2\) column = \(\d+\) : error .+\n)")))
		<< h.Output;
	// The message stored in LastError must also appear inside the printed report.
	EXPECT_NE(h.Output.find(h.LastError), std::string::npos);
}

TEST(AuxLib, runtimeErrorPrintsMessageCallStackAndLocals)
{
	CScriptHarness h;
	EXPECT_FALSE(h.runReportingErrors("function inner(a) {\n local b = \"text\";\n throw \"boom\";\n}\n"
									   "function outer() {\n local f = 1.5;\n inner(7);\n}\nouter();\n",
		"main.nut"));
	const std::string& out = h.Output;
	// rfind at position 0 works as a starts-with check, so the header must open the report.
	EXPECT_EQ(out.rfind("\nAN ERROR HAS OCCURED [boom]\n\nCALLSTACK\n", 0), 0u) << out;
	const size_t inner = out.find("*FUNCTION [inner()] main.nut line [3]\n");
	const size_t outer = out.find("*FUNCTION [outer()] main.nut line [7]\n");
	const size_t locals = out.find("\nLOCALS\n");
	ASSERT_NE(inner, std::string::npos) << out;
	ASSERT_NE(outer, std::string::npos) << out;
	ASSERT_NE(locals, std::string::npos) << out;
	EXPECT_LT(inner, outer);
	EXPECT_LT(outer, locals);
	const std::string tail = out.substr(locals);
	// Each listed local must appear after LOCALS; b from inner must come before f from outer, so
	// locals follow the same innermost-first order.
	for (const char* line : {"[b] \"text\"\n", "[a] 7\n", "[f] 1.5\n", "[this] TABLE\n"})
		EXPECT_NE(tail.find(line), std::string::npos) << line << " in " << out;
	EXPECT_LT(tail.find("[b] \"text\"\n"), tail.find("[f] 1.5\n"));
}

TEST(AuxLib, longValuesAreShortenedInTheReport)
{
	CScriptHarness h;
	// Each pass sets big to 2 * big + 2, giving lengths 2, 6, 14 and so on, so after 17 passes the
	// length is 2^18 - 2 = 262142.
	EXPECT_FALSE(h.runReportingErrors("local big = \"\";\nfor (local i = 0; i < 17; i++) big += big + \"ab\";\n"
									   "throw big;\n"));
	const std::string& out = h.Output;
	// 2^18 - 2 characters: the message and the local are cut to 200 each
	EXPECT_LT(out.size(), 2000u) << out.size();
	EXPECT_NE(out.find("...] (262142 characters)\n"), std::string::npos) << out.substr(0, 400);
	EXPECT_NE(out.find("[big] \"abab"), std::string::npos);
	EXPECT_NE(out.find("...\" (262142 characters)\n"), std::string::npos);
}

TEST(AuxLib, nonStringErrorIsReportedAsUnknown)
{
	CScriptHarness h;
	EXPECT_FALSE(h.runReportingErrors("throw 42;"));
	// The header of the report shows [unknown] for a thrown integer.
	EXPECT_EQ(h.Output.rfind("\nAN ERROR HAS OCCURED [unknown]\n", 0), 0u) << h.Output;
}

TEST(AuxLib, errorFunctionTakesPrecedenceOverThePrintFunction)
{
	CScriptHarness h(true);
	// Only the script's own print may reach Output; the report is expected in ErrorOutput.
	EXPECT_FALSE(h.runReportingErrors("print(\"before\"); local t = {}; t.missing;"));
	EXPECT_EQ(h.Output, "before");
	EXPECT_EQ(h.ErrorOutput.rfind("\nAN ERROR HAS OCCURED [", 0), 0u) << h.ErrorOutput;
	EXPECT_NE(h.ErrorOutput.find("missing"), std::string::npos);

	// Compile errors are expected in ErrorOutput as well.
	EXPECT_FALSE(h.runReportingErrors("local = 1;", "c.nut"));
	EXPECT_NE(h.ErrorOutput.find("c.nut line = (1) column = ("), std::string::npos) << h.ErrorOutput;
}

TEST(AuxLib, localsOfEveryKindAreNamed)
{
	CScriptHarness h;
	EXPECT_FALSE(h.runReportingErrors("local n = null, i = 3, t = true, s = \"q\", a = [], tb = {}, fn = function() {};\n"
									   "class C {}\nlocal c = C, inst = C(), bl = blob(1);\nthrow \"x\";"));
	// The blob is listed as INSTANCE, the same as the instance of C.
	for (const char* line : {"[n] NULL\n", "[i] 3\n", "[t] true\n", "[s] \"q\"\n", "[a] ARRAY\n", "[tb] TABLE\n",
			 "[fn] CLOSURE\n", "[c] CLASS\n", "[inst] INSTANCE\n", "[bl] INSTANCE\n"})
		EXPECT_NE(h.Output.find(line), std::string::npos) << line << " in " << h.Output;
}

} // namespace
