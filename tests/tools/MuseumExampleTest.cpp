// The museum example end to end: its assets generated, packed with warnings
// as errors, published and played headless with the scripted visit, which
// walks into the gallery's front wall, climbs the stairs to the gallery, is
// stopped by the barrier there and clicks the orb behind it.
#include "support/CChildProcess.h"
#include "support/CTemporaryDirectory.h"

#include <gtest/gtest.h>
#include <irrlicht.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace tandril::test;

namespace
{

const char CharacterPath[] = "/usr/share/games/minetest/games/minetest_game/mods/player_api/models/character.b3d";
const std::string Example = std::string(TANDRIL_SOURCE_DIR) + "/examples/museum/";
const std::string Tandril = std::string(TANDRIL_BINARY_DIR) + "/bin/tandril";

class MuseumExampleTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if (!std::filesystem::is_regular_file(CharacterPath))
			GTEST_SKIP() << CharacterPath << " is missing: scripts/setup-deps installs minetest-data";
	}

	std::string text(const std::string& name) const
	{
		const std::vector<unsigned char> bytes = CTemporaryDirectory::read(Folder.file(name));
		return std::string(bytes.begin(), bytes.end());
	}

	//! The stretches of sound in a 16-bit recording, counted as loud
	//! moments after at least a second of quiet.
	static int soundsIn(const std::vector<unsigned char>& wav)
	{
		const std::string bytes(wav.begin(), wav.end());
		const size_t data = bytes.find("data");
		if (data == std::string::npos)
			return -1;
		const size_t frameBytes = 4; // 16-bit stereo
		const size_t quietFrames = 44100;
		size_t quiet = quietFrames;
		int sounds = 0;
		for (size_t at = data + 8; at + frameBytes <= bytes.size(); at += frameBytes)
		{
			const int16_t left = int16_t(uint16_t(wav[at]) | uint16_t(wav[at + 1]) << 8);
			if (std::abs(left) < 2000)
			{
				++quiet;
				continue;
			}
			if (quiet >= quietFrames)
				++sounds;
			quiet = 0;
		}
		return sounds;
	}

	//! The report of the published program played for frames with the
	//! visit's input, whose mouse positions are pixels of an 800 x 600 window.
	nlohmann::json play(int frames, const std::vector<std::string>& more)
	{
		const std::string report = Folder.file("state-" + std::to_string(frames) + ".json");
		std::vector<std::string> command = {Tandril, "run", Folder.file("museum"), "--frames", std::to_string(frames),
			"--size", "800x600", "--input", Example + "museum-input.json", "--report", report, "--no-console"};
		command.insert(command.end(), more.begin(), more.end());
		CChildProcess run(command, {"DISPLAY="}, Folder.file("run.log"));
		EXPECT_EQ(run.wait(240000), 0) << text("run.log");
		std::ifstream in(report);
		return in ? nlohmann::json::parse(in) : nlohmann::json();
	}

	static std::map<std::string, nlohmann::json> nodesOf(const nlohmann::json& report)
	{
		std::map<std::string, nlohmann::json> nodes;
		for (const nlohmann::json& node : report["nodes"])
			nodes[node["name"].get<std::string>()] = node;
		return nodes;
	}

	CTemporaryDirectory Folder;
};

TEST_F(MuseumExampleTest, TheVisitorMeetsAWallClimbsToTheGalleryAndClicksTheOrb)
{
	for (const char* file : {"museum.json", "museum.nut"})
		std::filesystem::copy_file(Example + file, Folder.file(file));
	CChildProcess assets({"/usr/bin/env", "python3", Example + "make-assets.py", Folder.file("assets")});
	ASSERT_EQ(assets.wait(180000), 0);

	CChildProcess pack({Tandril, "pack", "--werror", Folder.file("museum.json"), "-o", Folder.file("museum.vorn")}, {},
		Folder.file("pack.log"));
	ASSERT_EQ(pack.wait(180000), 0) << text("pack.log");
	EXPECT_EQ(text("pack.log").find("warning"), std::string::npos) << text("pack.log");
	CChildProcess publish({Tandril, "publish", "--player", std::string(TANDRIL_BINARY_DIR) + "/bin/tandril-player",
		Folder.file("museum.vorn"), "-o", Folder.file("museum")});
	ASSERT_EQ(publish.wait(60000), 0);

	// Cut while W is still held: the visitor walks along the hall's middle
	// into the gallery's front wall at z = 210 (the visitor is 6 deep).
	const nlohmann::json atWall = play(185, {});
	ASSERT_TRUE(atWall.contains("nodes"));
	const nlohmann::json wall = nodesOf(atWall)["Visitor"]["position"];
	EXPECT_NEAR(double(wall[0]), 0.0, 0.01);
	EXPECT_NEAR(double(wall[1]), 15.0, 0.1);
	EXPECT_NEAR(double(wall[2]), 204.0, 0.1);

	const nlohmann::json state = play(480, {"--screenshot", Folder.file("last.png"), "--audio", Folder.file("visit.wav")});
	ASSERT_TRUE(state.contains("nodes"));
	std::map<std::string, nlohmann::json> nodes = nodesOf(state);
	std::map<std::string, nlohmann::json> variables;
	for (const nlohmann::json& variable : state["variables"])
		variables[variable["name"].get<std::string>()] = variable["value"];

	// On the gallery (24 up, the eye 15 above it) beside the stairs, held by
	// the barrier at z = 240 (the visitor is 6 deep) though W was held long
	// enough to reach z = 284.
	EXPECT_EQ(state["camera"], "Visitor");
	const nlohmann::json& visitor = nodes["Visitor"]["position"];
	EXPECT_GT(double(visitor[0]), 60.0);
	EXPECT_NEAR(double(visitor[1]), 39.0, 0.1);
	EXPECT_NEAR(double(visitor[2]), 234.0, 0.1);

	// The click on the orb: its caption, its variables, its hover card.
	EXPECT_EQ(variables["Exhibit"], "Orb");
	EXPECT_EQ(variables["Clicks"], 1.0);
	EXPECT_EQ(nodes["Caption"]["text"], "Ruby Orb: the smallest treasure, kept behind the barrier on the gallery.");
	EXPECT_EQ(nodes["Card"]["visible"], true);
	EXPECT_EQ(nodes["CardName"]["text"], "Orb");

	// The frame handler ran every frame and keeps the clock.
	EXPECT_EQ(variables["VisitFrames"], state["frames"]);
	EXPECT_EQ(state["frames"], 480);
	EXPECT_EQ(nodes["Clock"]["text"], "Your visit 0:08");

	// The guide walked from the start of its round.
	EXPECT_GT(double(nodes["Guide"]["position"][2]), 100.0);

	// Two chimes: the guide button's at frame 100, the orb's at frame 440.
	EXPECT_EQ(soundsIn(CTemporaryDirectory::read(Folder.file("visit.wav"))), 2);

	irr::SIrrlichtCreationParameters params;
	params.DriverType = irr::video::EDT_NULL;
	params.LoggingLevel = irr::ELL_NONE;
	irr::IrrlichtDevice* device = irr::createDeviceEx(params);
	irr::video::IImage* image = device->getVideoDriver()->createImageFromFile(Folder.file("last.png").c_str());
	if (!image)
	{
		device->drop();
		FAIL() << "no screenshot";
	}
	const struct
	{
		const char* What;
		irr::u32 X, Y;
	} redPixels[] = {{"the orb in the middle", 350, 280}, {"the orb on its hover card", 688, 300}};
	for (const auto& pixel : redPixels)
	{
		const irr::video::SColor colour = image->getPixel(pixel.X, pixel.Y);
		EXPECT_GT(colour.getRed(), 2 * colour.getGreen()) << pixel.What;
		EXPECT_GT(colour.getRed(), 2 * colour.getBlue()) << pixel.What;
	}
	// The caption's dark band over the floor.
	EXPECT_LT(image->getPixel(60, 545).getLightness(), 60.f);
	image->drop();
	device->drop();
}

} // namespace
