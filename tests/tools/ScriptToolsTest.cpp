// Scripts in the tools: `pack` compiles a description's global script and
// names the place of an error; `inspect` shows the script's size and first
// line; `run` reports what scripts print and their errors in its console
// lines.
#include "json/CDocumentPackage.h"
#include "support/CChildProcess.h"
#include "support/CTemporaryDirectory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

using namespace tandril::test;
using namespace tandril::tools;

namespace
{

const char Description[] = "{\n"
						   "\t\"StartSceneIndex\": 0,\n"
						   "\t\"Settings\": {\"Title\": \"Scripted\"},\n"
						   "\t\"Scenes\": [{\"SceneType\": \"3d\", \"Name\": \"Room\", \"SceneGraph\": [{\"children\": []}]}],\n"
						   "\t\"GlobalScript\": SCRIPT\n"
						   "}\n";

// Replaces the first "SCRIPT", six characters, with script pasted as raw JSON, so callers pass a
// quoted string or an object; the case-sensitive search skips "Scripted".
std::string description(const std::string& script)
{
	std::string text = Description;
	text.replace(text.find("SCRIPT"), 6, script);
	return text;
}

// Expected holds fragments that the pack error must contain in this order; an empty File means no
// main.nut is written.
struct SScriptError
{
	const char* Case;
	std::string Script;
	std::string File;
	std::vector<std::string> Expected;
};

class ScriptPackErrorTest : public ::testing::TestWithParam<SScriptError>
{
};

TEST_P(ScriptPackErrorTest, NamesFileLineAndColumn)
{
	CTemporaryDirectory folder;
	if (!GetParam().File.empty())
		folder.write("main.nut", GetParam().File);
	const std::string path = folder.write("doc.json", description(GetParam().Script));
	std::vector<irr::u8> document;
	std::ostringstream log;
	std::string error;
	ASSERT_FALSE(CDocumentPackage::pack(path, document, log, error));
	// Moving at past each match enforces the order; a missing fragment leaves at unchanged, so
	// later fragments are still checked.
	size_t at = 0;
	for (const std::string& expected : GetParam().Expected)
	{
		const size_t found = error.find(expected, at);
		EXPECT_NE(found, std::string::npos) << "\"" << expected << "\" not in: " << error;
		if (found != std::string::npos)
			at = found + expected.size();
	}
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptPackErrorTest,
	::testing::Values(SScriptError{"file", "{\"file\": \"main.nut\"}", "local a = 1;\n\nlocal b = ;\n",
						  {"doc.json:5:", "/GlobalScript", "main.nut:3:"}},
		SScriptError{"inline", "\"print(1);\\nfunction (\"", "", {"doc.json:5:", "GlobalScript:2:"}},
		SScriptError{"unclosed", "{\"file\": \"main.nut\"}", "function f() {\n  print(1);\n", {"main.nut:3:"}}),
	[](const ::testing::TestParamInfo<SScriptError>& info) { return std::string(info.param.Case); });

TEST(ScriptPackTest, ACompilingScriptFilePacksAndInspectShowsItsSizeAndFirstLine)
{
	CTemporaryDirectory folder;
	// inspect must count every byte as written, \r included, yet show the first line without its
	// \r.
	const std::string script = "// the greeting\r\nprint(\"hello\");\n";
	folder.write("main.nut", script);
	const std::string path = folder.write("doc.json", description("{\"file\": \"main.nut\"}"));
	const std::string tandril = std::string(TANDRIL_BINARY_DIR) + "/bin/tandril";
	CChildProcess pack({tandril, "pack", path, "-o", folder.file("doc.vorn")});
	ASSERT_EQ(pack.wait(60000), 0);
	// The JSON report is read from the file given as the third argument.
	CChildProcess inspect({tandril, "inspect", folder.file("doc.vorn"), "--json"}, {}, folder.file("inspect.json"));
	ASSERT_EQ(inspect.wait(60000), 0);
	const nlohmann::json report = nlohmann::json::parse(std::ifstream(folder.file("inspect.json")));
	EXPECT_EQ(report["globalScriptBytes"], script.size());
	EXPECT_EQ(report["globalScriptFirstLine"], "// the greeting");
}

TEST(ScriptRunTest, ReportsPrintedLinesAndErrorsAsConsoleLines)
{
	CTemporaryDirectory folder;
	// The print runs at load; onFrame throws on the single frame, so its error must appear
	// anywhere among the console lines.
	folder.write("main.nut", std::string("print(\"hello from the script\");\n"
										 "function onFrame() { throw \"frame failed\"; }\n"
										 "tdbRegisterOnFrameEvent(\"onFrame\");\n"));
	const std::string path = folder.write("doc.json", description("{\"file\": \"main.nut\"}"));
	CChildProcess run({std::string(TANDRIL_BINARY_DIR) + "/bin/tandril", "run", path, "--frames", "1", "--size", "64x48",
						  "--report", folder.file("report.json")},
		{"DISPLAY="});
	ASSERT_EQ(run.wait(120000), 0);
	const nlohmann::json report = nlohmann::json::parse(std::ifstream(folder.file("report.json")));
	const std::vector<std::string> lines = report["console"].get<std::vector<std::string>>();
	ASSERT_FALSE(lines.empty());
	EXPECT_EQ(lines[0], "hello from the script");
	bool error = false;
	for (const std::string& line : lines)
		error = error || line.find("AN ERROR HAS OCCURED [frame failed]") != std::string::npos;
	EXPECT_TRUE(error) << report["console"].dump(1);
}

} // namespace
