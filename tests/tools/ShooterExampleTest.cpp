// The mini-shooter example played headless with its scripted input, its
// assets made by its own script: the player shoots one orc twice, walks
// sideways, aims and throws a bolt at the second; the score overlay counts
// hits and kills; a crate dropped by the script's physics rests on the ground.
#include "support/CChildProcess.h"
#include "support/CTemporaryDirectory.h"

#include <gtest/gtest.h>

#include <irrlicht.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

using namespace tandril::test;

namespace
{

//! The colour of one pixel of a PNG file, or transparent black when it cannot be read.
irr::video::SColor pixelOf(const std::string& path, int x, int y)
{
	irr::SIrrlichtCreationParameters params;
	params.DriverType = irr::video::EDT_NULL;
	params.LoggingLevel = irr::ELL_NONE;
	irr::IrrlichtDevice* device = irr::createDeviceEx(params);
	irr::video::SColor colour(0, 0, 0, 0);
	if (irr::video::IImage* image = device->getVideoDriver()->createImageFromFile(path.c_str()))
	{
		colour = image->getPixel(x, y);
		image->drop();
	}
	device->drop();
	return colour;
}

TEST(ShooterExampleTest, TheScriptedGameEndsWithBothOrcsDeadTheScoreShownAndTheCrateOnTheGround)
{
	CTemporaryDirectory folder;
	const std::filesystem::path example = std::filesystem::path(TANDRIL_SOURCE_DIR) / "examples/shooter";
	for (const char* file : {"shooter.json", "shooter.nut", "shooter-input.json"})
		std::filesystem::copy_file(example / file, folder.file(file));
	ASSERT_EQ(std::system(("python3 " + (example / "make-assets.py").string() + " " + folder.file("assets")).c_str()), 0);

	CChildProcess process({std::string(TANDRIL_BINARY_DIR) + "/bin/tandril", "run", folder.file("shooter.json"),
							  "--frames", "240", "--size", "640x480", "--input", folder.file("shooter-input.json"),
							  "--report", folder.file("state.json"), "--screenshot", folder.file("last.png")},
		{"DISPLAY="}, folder.file("tool.log"));
	ASSERT_EQ(process.wait(120000), 0);

	std::ifstream in(folder.file("state.json"));
	const nlohmann::json state = nlohmann::json::parse(in);
	std::map<std::string, double> variables;
	for (const nlohmann::json& variable : state["variables"])
		variables[variable["name"]] = variable["value"];
	// The first shot hits, the second kills; the bolt kills the second orc.
	EXPECT_EQ(variables["Hits"], 1.0);
	EXPECT_EQ(variables["Kills"], 2.0);

	std::map<std::string, nlohmann::json> nodes;
	for (const nlohmann::json& node : state["nodes"])
		nodes[node["name"]] = node;
	ASSERT_TRUE(nodes.count("Crate"));
	EXPECT_NEAR(double(nodes["Crate"]["position"][1]), 1.0, 0.01);
	EXPECT_EQ(double(nodes["Player"]["position"][0]), 8.0);
	EXPECT_EQ(nodes["Score"]["text"], "Hits: 1    Kills: 2");
	// The bolt's clone was deleted when it hit; the template stays hidden.
	EXPECT_EQ(state["nodes"].size(), 15u);
	EXPECT_FALSE(nodes["Bullet"]["visible"]);

	// The score panel's dark blue in the top left corner, the sand below the horizon.
	const irr::video::SColor panel = pixelOf(folder.file("last.png"), 300, 40);
	EXPECT_EQ(panel.getRed(), 0x20u);
	EXPECT_EQ(panel.getBlue(), 0x38u);
	const irr::video::SColor sand = pixelOf(folder.file("last.png"), 80, 380);
	EXPECT_GT(sand.getRed(), sand.getBlue() + 40) << "sand is yellow-brown";
}

} // namespace
