// scripts/demo's answers that need no build: the names it offers come from
// the examples' folders, and a name without a description is refused before
// anything is installed or built.
#include "support/CChildProcess.h"
#include "support/CTemporaryDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace tandril::test;

namespace
{

const std::string Script = std::string(TANDRIL_SOURCE_DIR) + "/scripts/demo";

TEST(DemoScriptTest, HelpListsEveryExampleWithADescription)
{
	const std::string help = CChildProcess::capture(Script + " --help");
	const size_t names = help.find("examples: ");
	ASSERT_NE(names, std::string::npos) << help;
	for (const char* name : {"demo", "museum", "shooter", "walkthrough"})
		EXPECT_NE(help.find(std::string(" ") + name + " ", names), std::string::npos) << name << " in " << help;
}

TEST(DemoScriptTest, RefusesAnUnknownNameAndWritesNothing)
{
	CTemporaryDirectory folder;
	CChildProcess demo({Script, "no-such-example"}, {"DISPLAY="}, folder.file("log.txt"));
	EXPECT_EQ(demo.wait(30000), 2);
	const std::vector<unsigned char> log = CTemporaryDirectory::read(folder.file("log.txt"));
	EXPECT_NE(std::string(log.begin(), log.end()).find("no example \"no-such-example\""), std::string::npos);
	EXPECT_FALSE(std::filesystem::exists(std::string(TANDRIL_SOURCE_DIR) + "/out/demo/no-such-example"));
}

} // namespace
