// The mini-shooter example played headless with its scripted input: the
// player shoots one orc twice, walks sideways, aims and fires a bullet at the
// second; a crate dropped by the script's physics rests on the ground.
#include "support/CChildProcess.h"
#include "support/CTemporaryDirectory.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using namespace tandril::test;

namespace
{

TEST(ShooterExampleTest, TheScriptedGameEndsWithBothOrcsDeadAndTheCrateOnTheGround)
{
	CTemporaryDirectory folder;
	const std::string example = std::string(TANDRIL_SOURCE_DIR) + "/examples/shooter/";
	CChildProcess process({std::string(TANDRIL_BINARY_DIR) + "/bin/tandril", "run", example + "shooter.json", "--frames",
							  "240", "--size", "320x240", "--input", example + "shooter-input.json", "--report",
							  folder.file("state.json"), "--screenshot", folder.file("last.png")},
		{"DISPLAY="});
	ASSERT_EQ(process.wait(120000), 0);
	EXPECT_TRUE(std::filesystem::exists(folder.file("last.png")));

	std::ifstream in(folder.file("state.json"));
	const nlohmann::json state = nlohmann::json::parse(in);
	std::map<std::string, double> variables;
	for (const nlohmann::json& variable : state["variables"])
		variables[variable["name"]] = variable["value"];
	// The first shot hits, the second kills; the bullet kills the second orc.
	EXPECT_EQ(variables["Hits"], 1.0);
	EXPECT_EQ(variables["Kills"], 2.0);
	bool crateFound = false;
	for (const nlohmann::json& node : state["nodes"])
		if (node["name"] == "Crate")
		{
			crateFound = true;
			EXPECT_NEAR(double(node["position"][1]), 1.0, 0.01);
		}
		else if (node["name"] == "Player")
			EXPECT_EQ(double(node["position"][0]), 8.0);
	EXPECT_TRUE(crateFound);
	// The bullet clone was deleted when it hit: the ground, the sun, the
	// player, two orcs, the bullet template and the crate remain.
	EXPECT_EQ(state["nodes"].size(), 7u);
}

} // namespace
