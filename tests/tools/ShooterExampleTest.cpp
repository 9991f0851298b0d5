// The mini-shooter example played headless with its scripted input, its
// assets made by its own script: the player shoots one orc twice, walks
// sideways, aims and throws a bolt at the second; the score overlay counts
// hits and kills; a crate dropped by the script's physics rests on the ground.
#include "support/CExampleRun.h"

#include <gtest/gtest.h>

#include <map>

using namespace tandril::test;

namespace
{

TEST(ShooterExampleTest, TheScriptedGameEndsWithBothOrcsDeadTheScoreShownAndTheCrateOnTheGround)
{
	CExampleRun example("shooter");
	ASSERT_TRUE(example.makeAssets()) << example.log();
	ASSERT_TRUE(example.packAndPublish()) << example.log();
	const nlohmann::json state = example.play(240, 240);
	ASSERT_FALSE(state.is_null()) << example.log();

	std::map<std::string, double> variables;
	for (const nlohmann::json& variable : state["variables"])
		variables[variable["name"]] = variable["value"];
	// The first shot hits, the second kills; the bolt kills the second orc.
	EXPECT_EQ(variables["Hits"], 1.0);
	EXPECT_EQ(variables["Kills"], 2.0);

	std::map<std::string, nlohmann::json> nodes = CExampleRun::nodes(state);
	ASSERT_TRUE(nodes.count("Crate"));
	EXPECT_NEAR(double(nodes["Crate"]["position"][1]), 1.0, 0.01);
	EXPECT_EQ(double(nodes["Player"]["position"][0]), 8.0);
	EXPECT_EQ(nodes["Score"]["text"], "Hits: 1    Kills: 2");
	// The bolt's clone was deleted when it hit; the template stays hidden.
	EXPECT_EQ(state["nodes"].size(), 15u);
	EXPECT_FALSE(nodes["Bullet"]["visible"]);

	// The score panel's dark blue in the top left corner, the sand below the horizon.
	const irr::video::SColor panel = CExampleRun::pixel(example.shot(239), 300, 40);
	EXPECT_EQ(panel.getRed(), 0x20u);
	EXPECT_EQ(panel.getBlue(), 0x38u);
	const irr::video::SColor sand = CExampleRun::pixel(example.shot(239), 80, 480);
	EXPECT_GT(sand.getRed(), sand.getBlue() + 40) << "sand is yellow-brown";
}

} // namespace
