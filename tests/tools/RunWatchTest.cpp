// `tandril run --watch`: a changed description or asset plays anew with the
// camera where it was; a broken description is reported and shown while the
// session goes on, and a fix plays again. Each session opens its window on
// a private X server and is driven only by editing its files.
#include "support/CChildProcess.h"
#include "support/CTemporaryDirectory.h"
#include "support/CVornFixtures.h"
#include "support/CXvfb.h"

#include <gtest/gtest.h>

#include <irrlicht.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <thread>

using namespace tandril::test;
using F = CVornFixtures;

namespace
{

//! A scene with a billboard named name carrying wall.tga in front of the
//! camera. With fly the camera flies at once to (3, 2, -8), away from where
//! the description puts it.
std::string scene(const std::string& sceneName, const std::string& name, bool fly)
{
	const std::string flight = fly ? R"(, "behaviours": [{"type": "FlyStraight", "Start": [0, 0, -10],
			"End": [3, 2, -8], "TimeForWay": 0, "Loop": false}])"
								   : "";
	return R"({"SceneType": "3d", "Name": ")" + sceneName
		+ R"(", "BackgroundColor": "#FF203040", "SceneGraph": [{"type": "smng",
		"children": [
			{"type": "fcam", "id": 1, "name": "eye", "position": [0, 0, -10],
			 "payload": {"Target": [0, 0, 0], "Active": true})"
		+ flight + R"(},
			{"type": "fbll", "id": 2, "name": ")"
		+ name + R"(", "payload": {"Width": 10, "Height": 10},
			 "materials": [{"Lighting": false, "TextureLayer": [{"Texture": "wall.tga"}]}]}
		]}]})";
}

//! The description: the scenes Hall, where it starts, and Yard, alike.
std::string hall(const std::string& name, bool fly)
{
	return R"({
	"StartSceneIndex": 0,
	"Settings": {"Title": "Watched hall"},
	"Scenes": [)"
		+ scene("Hall", name, fly) + ", " + scene("Yard", name, fly) + R"(],
	"EmbeddedFiles": [{"kind": "texture", "name": "wall.tga", "file": "wall.tga"}]
})";
}

size_t occurrences(const std::string& text, const std::string& part)
{
	size_t count = 0;
	for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
		++count;
	return count;
}

class RunWatchTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(Xvfb.isRunning());
		writeTexture(0xC08040);
		irr::SIrrlichtCreationParameters params;
		params.DriverType = irr::video::EDT_NULL;
		params.LoggingLevel = irr::ELL_NONE;
		Images = irr::createDeviceEx(params);
		ASSERT_NE(Images, nullptr);
	}

	void TearDown() override
	{
		if (Images)
			Images->drop();
	}

	void writeTexture(unsigned rgb)
	{
		const F::Bytes texture = F::tga(8, 8, rgb);
		Folder.write("wall.tga", std::vector<unsigned char>(texture.begin(), texture.end()));
	}

	//! Saves the description the way an editor does: written elsewhere and
	//! renamed over it.
	void save(const std::string& text)
	{
		Folder.write("next.json.tmp", text);
		std::filesystem::rename(Folder.file("next.json.tmp"), Folder.file("hall.json"));
	}

	void start(const std::vector<std::string>& more = {})
	{
		std::vector<std::string> command = {std::string(TANDRIL_BINARY_DIR) + "/bin/tandril", "run",
			Folder.file("hall.json"), "--watch", "--size", "160x120", "--report", Folder.file("state.json"),
			"--screenshot", Folder.file("shot.png")};
		command.insert(command.end(), more.begin(), more.end());
		Session = std::make_unique<CChildProcess>(command,
			std::vector<std::string>{"DISPLAY=" + Xvfb.display(), "ALSOFT_DRIVERS=null"}, Folder.file("output.txt"));
		ASSERT_TRUE(Session->isStarted());
	}

	std::string output() const
	{
		const std::vector<unsigned char> bytes = CTemporaryDirectory::read(Folder.file("output.txt"));
		return std::string(bytes.begin(), bytes.end());
	}

	//! Waits until the session has printed text count times in all.
	bool waitFor(const std::string& text, size_t count = 1)
	{
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
		while (std::chrono::steady_clock::now() < deadline)
		{
			if (occurrences(output(), text) >= count)
				return true;
			std::this_thread::sleep_for(std::chrono::milliseconds(50));
		}
		return false;
	}

	nlohmann::json report() const { return nlohmann::json::parse(std::ifstream(Folder.file("state.json"))); }

	static std::map<std::string, nlohmann::json> nodesOf(const nlohmann::json& report)
	{
		std::map<std::string, nlohmann::json> nodes;
		for (const nlohmann::json& node : report["nodes"])
			nodes[node["name"].get<std::string>()] = node;
		return nodes;
	}

	//! The screenshot's pixel, or black when it cannot be read.
	irr::video::SColor pixel(irr::s32 x, irr::s32 y) const
	{
		irr::video::IImage* image = Images->getVideoDriver()->createImageFromFile(Folder.file("shot.png").c_str());
		const irr::video::SColor colour = image ? image->getPixel(x, y) : irr::video::SColor(0xFF000000);
		if (image)
			image->drop();
		return colour;
	}

	//! Ends the session with the signal; it must end cleanly.
	void stop(int signal)
	{
		Session->signal(signal);
		EXPECT_EQ(Session->wait(30000), 0) << output();
	}

	CXvfb Xvfb;
	CTemporaryDirectory Folder;
	//! Reads the screenshots.
	irr::IrrlichtDevice* Images = nullptr;
	std::unique_ptr<CChildProcess> Session;
};

TEST_F(RunWatchTest, ChangesPlayAnewWithTheCameraWhereItWas)
{
	save(hall("post", true));
	start();
	ASSERT_TRUE(waitFor("playing ")) << output();
	EXPECT_NE(output().find("(watching 2 files)"), std::string::npos) << output();
	EXPECT_EQ(nodesOf(report())["eye"]["position"], nlohmann::json::array({3.0, 2.0, -8.0}));

	// The new version places the camera elsewhere and no longer moves it;
	// its node's name, with an accent, reaches the report as written.
	save(hall("S\xC3\xA4ule", false));
	ASSERT_TRUE(waitFor("reloaded ")) << output();
	nlohmann::json state = report();
	std::map<std::string, nlohmann::json> nodes = nodesOf(state);
	EXPECT_EQ(nodes.count("post"), 0u);
	ASSERT_EQ(nodes.count("S\xC3\xA4ule"), 1u);
	EXPECT_EQ(state["scene"], "Hall");
	EXPECT_EQ(state["camera"], "eye");
	EXPECT_EQ(nodes["eye"]["position"], nlohmann::json::array({3.0, 2.0, -8.0}));
	EXPECT_EQ(state["cameraTarget"], nlohmann::json::array({0.0, 0.0, 0.0}));
	const irr::video::SColor before = pixel(80, 60);
	EXPECT_NEAR(int(before.getRed()), 0xC0, 12);
	EXPECT_NEAR(int(before.getBlue()), 0x40, 12);

	// The texture is a file of the description too.
	writeTexture(0x30A0E0);
	ASSERT_TRUE(waitFor("reloaded ", 2)) << output();
	const irr::video::SColor after = pixel(80, 60);
	EXPECT_NEAR(int(after.getRed()), 0x30, 12);
	EXPECT_NEAR(int(after.getBlue()), 0xE0, 12);
	EXPECT_EQ(nodesOf(report())["eye"]["position"], nlohmann::json::array({3.0, 2.0, -8.0}));
	stop(SIGTERM);
}

TEST_F(RunWatchTest, ABrokenDescriptionIsShownUntilItIsFixedAndTheSceneStays)
{
	save(hall("post", false));
	start({"--scene", "Yard"});
	ASSERT_TRUE(waitFor("playing ")) << output();
	EXPECT_EQ(report()["scene"], "Yard");

	// An unfinished save: the object never closes.
	std::string broken = hall("half", false);
	broken.resize(broken.size() - 3);
	save(broken);
	ASSERT_TRUE(waitFor("keeps playing")) << output();
	EXPECT_NE(output().find("hall.json:"), std::string::npos) << output();
	// The message sits over the top of the picture, in white on red; below
	// it the wall still shows.
	int reddish = 0;
	for (irr::s32 y = 12; y < 64; y += 4)
	{
		const irr::video::SColor colour = pixel(140, y);
		reddish += int(colour.getRed()) > int(colour.getBlue()) + 30 ? 1 : 0;
	}
	EXPECT_GT(reddish, 8);
	const irr::video::SColor wall = pixel(80, 90);
	EXPECT_NEAR(int(wall.getRed()), 0xC0, 12);

	save(hall("mended", false));
	ASSERT_TRUE(waitFor("reloaded ")) << output();
	const nlohmann::json state = report();
	EXPECT_EQ(state["scene"], "Yard");
	EXPECT_EQ(nodesOf(state).count("mended"), 1u);
	stop(SIGINT);
}

TEST_F(RunWatchTest, AMissingAssetIsWaitedForAndEscapeEndsTheSession)
{
	std::filesystem::remove(Folder.file("wall.tga"));
	save(hall("post", false));
	start();
	ASSERT_TRUE(waitFor("Nothing has packed yet")) << output();
	EXPECT_NE(output().find("wall.tga"), std::string::npos) << output();

	writeTexture(0x30A0E0);
	ASSERT_TRUE(waitFor("playing ")) << output();
	EXPECT_EQ(nodesOf(report()).count("post"), 1u);

	const std::string window = Xvfb.waitForWindow("Watched hall", 20000);
	ASSERT_FALSE(window.empty());
	CChildProcess::capture("DISPLAY=" + Xvfb.display() + " xdotool key --window " + window + " Escape 2>/dev/null");
	EXPECT_EQ(Session->wait(30000), 0) << output();
}

TEST(RunWatchOptionsTest, OptionsOfFixedRateRunsAreRefused)
{
	for (const char* option : {"--frames 3", "--seconds 1", "--screenshot-every 2", "--input in.json", "--audio a.wav"})
	{
		SCOPED_TRACE(option);
		const std::string output = CChildProcess::capture(std::string(TANDRIL_BINARY_DIR)
			+ "/bin/tandril run hall.json --watch " + option + " 2>&1; echo \"exit $?\"");
		EXPECT_NE(output.find("does not go with --watch"), std::string::npos) << output;
		EXPECT_NE(output.find("exit 2"), std::string::npos) << output;
	}
}

} // namespace
