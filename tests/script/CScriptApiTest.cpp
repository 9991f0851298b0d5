/*
 * Runs parameterized script API cases on the two-scene player whose global script defines show,
 * and compares the console lines each case's code leaves with the expected ones, in order.
 */
#include "CScriptApiTest.h"

#include <ostream>

namespace tandril::test
{

namespace
{

const char ShowFunction[] = "function show(v)\n"
							"{\n"
							"\tif (v == null) return \"null\";\n"
							"\tif (typeof v == \"userpointer\")\n"
							"\t{\n"
							"\t\tlocal name = tdbGetSceneNodeProperty(v, \"Name\");\n"
							"\t\treturn typeof name == \"string\" ? \"node \" + name : \"invalid node\";\n"
							"\t}\n"
							"\tif (v instanceof vector3d) return \"vector \" + v;\n"
							"\treturn typeof v + \" \" + v;\n"
							"}\n";

} // namespace

void CScriptApiTest::SetUp()
{
	start(twoScenes(ShowFunction));
}

std::vector<std::string> CScriptApiTest::linesOf(const std::string& code)
{
	// Clearing first drops lines left by SetUp or by earlier runs, so only this code's output is
	// compared.
	clearConsole();
	run(code);
	return console();
}

void CScriptApiTest::check(const SApiCase& c)
{
	EXPECT_EQ(linesOf(c.Code), c.Lines) << c.Code;
}

std::ostream& operator<<(std::ostream& out, const SApiCase& c)
{
	return out << c.Code;
}

} // namespace tandril::test
