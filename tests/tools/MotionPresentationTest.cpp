// The motion example (examples/motion) packed, published and played headless
// with its input, as an author checks a presentation: a click hides a node
// and counts in an overlay, a key starts a timed move, a timer turns a light
// about the scene, a node follows a path, and a last key switches scenes and
// quits.
#include "support/CChildProcess.h"
#include "support/CTemporaryDirectory.h"

#include <gtest/gtest.h>
#include <irrlicht.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <string>

using namespace tandril::test;

namespace
{

const std::string Tandril = std::string(TANDRIL_BINARY_DIR) + "/bin/tandril";
const std::string Example = std::string(TANDRIL_SOURCE_DIR) + "/examples/motion";

class MotionPresentationTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_EQ(tool({"pack", Example + "/motion.json", "-o", Folder.file("motion.vorn")}), 0) << log();
		ASSERT_EQ(tool({"publish", Folder.file("motion.vorn"), "-o", Folder.file("motion"), "--width", "320",
					  "--height", "240"}),
			0)
			<< log();
	}

	int tool(std::vector<std::string> arguments)
	{
		arguments.insert(arguments.begin(), Tandril);
		CChildProcess process(arguments, {"DISPLAY="}, Folder.file("tool.log"));
		return process.wait(180000);
	}

	//! Plays the program for a number of frames with the example's input.
	nlohmann::json play(int frames)
	{
		const std::string report = Folder.file("report-" + std::to_string(frames) + ".json");
		EXPECT_EQ(tool({"run", Folder.file("motion"), "--frames", std::to_string(frames), "--size", "320x240",
					  "--no-console", "--input", Example + "/motion-input.json", "--report", report, "--screenshot",
					  shot(frames)}),
			0)
			<< log();
		return nlohmann::json::parse(std::ifstream(report));
	}

	std::string shot(int frames) const { return Folder.file("shot-" + std::to_string(frames) + ".png"); }

	//! Whether the middle of a screenshot shows the scene's background.
	static bool backgroundInTheMiddle(const std::string& path)
	{
		irr::SIrrlichtCreationParameters params;
		params.DriverType = irr::video::EDT_NULL;
		params.LoggingLevel = irr::ELL_NONE;
		irr::IrrlichtDevice* device = irr::createDeviceEx(params);
		irr::video::IImage* image = device->getVideoDriver()->createImageFromFile(path.c_str());
		bool background = false;
		if (image)
		{
			const irr::video::SColor middle = image->getPixel(160, 120);
			background = middle.getRed() == 0x20 && middle.getGreen() == 0x30 && middle.getBlue() == 0x40;
			image->drop();
		}
		device->drop();
		return background;
	}

	std::string log() const
	{
		const std::vector<unsigned char> bytes = CTemporaryDirectory::read(Folder.file("tool.log"));
		return std::string(bytes.begin(), bytes.end());
	}

	static std::map<std::string, nlohmann::json> nodes(const nlohmann::json& report)
	{
		std::map<std::string, nlohmann::json> byName;
		for (const nlohmann::json& node : report["nodes"])
			byName[node["name"].get<std::string>()] = node;
		return byName;
	}

	static void expectAt(const nlohmann::json& node, float x, float y, float z)
	{
		SCOPED_TRACE(node.dump());
		EXPECT_NEAR(node["position"][0].get<float>(), x, 0.01f);
		EXPECT_NEAR(node["position"][1].get<float>(), y, 0.01f);
		EXPECT_NEAR(node["position"][2].get<float>(), z, 0.01f);
	}

	CTemporaryDirectory Folder;
};

TEST_F(MotionPresentationTest, BeforeTheLastKeyEverythingHasMovedAsItsBehavioursSay)
{
	const nlohmann::json report = play(140);
	EXPECT_EQ(report["scene"], "Stage");
	ASSERT_EQ(report["variables"].size(), 1u) << report.dump();
	EXPECT_EQ(report["variables"][0]["name"], "Clicks");
	EXPECT_EQ(report["variables"][0]["value"], 1.0);

	std::map<std::string, nlohmann::json> byName = nodes(report);
	// The click hid the box and wrote the count into the overlay.
	EXPECT_FALSE(byName["box"]["visible"].get<bool>());
	EXPECT_EQ(byName["score"]["text"], "Clicks: 1");
	EXPECT_TRUE(backgroundInTheMiddle(shot(140)));
	play(10);
	EXPECT_FALSE(backgroundInTheMiddle(shot(10))) << "before the click the box stands in the middle";
	// M moved the mover by ten units along x, over half a second long past.
	expectAt(byName["mover"], -4, -5, 0);
	// The runner reached the end of its path (2 s) and stopped there.
	expectAt(byName["runner"], 10, 6, 0);
	// The timer turned the pivot 45 degrees every half second: four times by
	// 2.3 s, half a turn, which carries the lamp to the far side.
	expectAt(byName["lamp"], -14, 10, 14);
}

TEST_F(MotionPresentationTest, TheLastKeySwitchesScenesAndQuits)
{
	const nlohmann::json report = play(400);
	EXPECT_EQ(report["scene"], "End");
	// Q went down in frame 150; the run ended with the presentation.
	EXPECT_GE(report["frames"].get<int>(), 150);
	EXPECT_LT(report["frames"].get<int>(), 160);
	EXPECT_NE(log().find("the presentation closed its window"), std::string::npos) << log();
}

} // namespace
