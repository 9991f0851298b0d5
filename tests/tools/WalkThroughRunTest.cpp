// The walk-through example played headless with its scripted visit: the
// report puts the camera against the wall after the first walk and on the
// upper floor after the stairs; the character walks in the screenshots
// while the camera stands.
#include "support/CChildProcess.h"
#include "support/CTemporaryDirectory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace tandril::test;

namespace
{

const char CharacterPath[] = "/usr/share/games/minetest/games/minetest_game/mods/player_api/models/character.b3d";
const std::string Example = std::string(TANDRIL_SOURCE_DIR) + "/examples/walkthrough/";

class WalkThroughRunTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		if (!std::filesystem::is_regular_file(CharacterPath))
			GTEST_SKIP() << CharacterPath << " is missing: scripts/setup-deps installs minetest-data";
	}

	//! The report of a run of the visit cut after frames.
	nlohmann::json run(int frames, const std::vector<std::string>& more = {})
	{
		const std::string report = Folder.path() + "/report-" + std::to_string(frames) + ".json";
		std::vector<std::string> command = {std::string(TANDRIL_BINARY_DIR) + "/bin/tandril", "run",
			Example + "walkthrough.json", "--frames", std::to_string(frames), "--size", "256x240", "--input",
			Example + "walkthrough-input.json", "--report", report, "--no-console"};
		command.insert(command.end(), more.begin(), more.end());
		CChildProcess process(command, {"DISPLAY="}, Folder.path() + "/log.txt");
		EXPECT_EQ(process.wait(180000), 0);
		std::ifstream in(report);
		return in ? nlohmann::json::parse(in) : nlohmann::json();
	}

	static std::vector<float> positionOf(const nlohmann::json& report, const std::string& name)
	{
		for (const auto& node : report["nodes"])
			if (node["name"] == name)
				return node["position"].get<std::vector<float>>();
		return {};
	}

	std::vector<char> file(const std::string& name) const
	{
		std::ifstream in(Folder.path() + "/" + name, std::ios::binary);
		return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	}

	CTemporaryDirectory Folder;
};

TEST_F(WalkThroughRunTest, TheVisitorStopsAtTheWallAndEndsOnTheUpperFloor)
{
	// Two seconds of W from z = 0 would reach z = 192; the wall's face is at
	// z = 100 and the ellipsoid is 6 deep.
	const nlohmann::json atWall = run(175);
	EXPECT_EQ(atWall["camera"], "eye");
	const std::vector<float> wall = positionOf(atWall, "eye");
	ASSERT_EQ(wall.size(), 3u);
	EXPECT_NEAR(wall[0], 0.f, 0.01f);
	EXPECT_NEAR(wall[1], 15.f, 0.1f);
	EXPECT_NEAR(wall[2], 94.f, 0.1f);

	// Strafed past the wall's end, then up five steps of 4 to y = 20 (the
	// eye stands 15 above what it walks on).
	const nlohmann::json end = run(440);
	const std::vector<float> upstairs = positionOf(end, "eye");
	ASSERT_EQ(upstairs.size(), 3u);
	EXPECT_NEAR(upstairs[0], 105.f, 1.f);
	EXPECT_NEAR(upstairs[1], 35.f, 0.5f);
	EXPECT_GT(upstairs[2], 300.f);
	EXPECT_EQ(end["frames"], 440);
}

TEST_F(WalkThroughRunTest, TheCharacterWalksWhileTheCameraStands)
{
	run(30, {"--screenshot", Folder.path() + "/shot.png", "--screenshot-every", "10"});
	const std::vector<char> first = file("shot-00009.png");
	const std::vector<char> second = file("shot-00019.png");
	ASSERT_FALSE(first.empty());
	ASSERT_FALSE(second.empty());
	EXPECT_NE(first, second) << "only the character moves before the visit starts at frame 30";
}

} // namespace
