// `tandril run`: the same frames on every run, input reaching the player,
// and the report of the state at the end. Each run starts its own X server.
#include "document/CVornDocument.h"
#include "support/CChildProcess.h"
#include "support/CTemporaryDirectory.h"
#include "support/CVornFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <irrlicht.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>

using namespace tandril;
using namespace tandril::test;
using F = CVornFixtures;

namespace
{

//! A textured wall in front of the camera; without camera the player adds
//! its first-person camera, which turns with the mouse.
std::vector<unsigned char> wallDocument(bool withCamera)
{
	const F::Bytes wall = F::node("fmsh", -1, "wall", {}, {}, {1, 1, 1}, true, 1,
		F::join({F::meshPayload({F::quad(2.f, 4.f, "wall.tga")}), F::material("wall.tga")}));
	const F::Bytes camera = F::node("fcam", -1, "eye", {0, 0, -2}, {}, {1, 1, 1}, true, 1,
		F::cameraPayload({0, 0, 10}, true));
	// The background 0xFF203040 is what the corner checks compare against: red 0x20, green 0x30,
	// blue 0x40, each within 12. With withCamera false the root holds only the wall.
	const F::Bytes scene = F::scene3D("Hall", 0xFF203040, {0, 0, -2}, {0, 0, 10},
		F::root(withCamera ? F::join({wall, camera}) : wall, 1.f));
	const F::Bytes bytes = F::document(0, F::settings("Run"), {scene}, "",
		{F::embedded(CVornDocument::TextureKind, "wall.tga", F::tga(8, 8, 0xC08040))});
	return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

// Each TEST_F gets a fresh fixture, so Folder is a new temporary directory per test. Documents,
// inputs and outputs written in one test never reach another.
class RunCommandTest : public ::testing::Test
{
protected:
	//! Runs tandril run on a private display; returns its exit code.
	int run(const std::vector<std::string>& arguments)
	{
		std::vector<std::string> command = {std::string(TANDRIL_BINARY_DIR) + "/bin/tandril", "run"};
		command.insert(command.end(), arguments.begin(), arguments.end());
		// Every run gets this environment, not the caller's. The leak-check switch is added only
		// when some argument equals "opengl" exactly, which happens only through the --driver
		// value.
		std::vector<std::string> environment = {"DISPLAY="};
		// The OpenGL driver libraries unload before a leak check could name
		// what they keep; runs on the other renderers keep the check.
		if (std::find(arguments.begin(), arguments.end(), "opengl") != arguments.end())
			environment.push_back("ASAN_OPTIONS=detect_leaks=0");
		CChildProcess process(command, environment);
		return process.wait(120000);
	}

	//! One pixel of a screenshot; false when the picture cannot be read.
	static bool pixel(const std::string& png, irr::u32 x, irr::u32 y, irr::video::SColor& colour)
	{
		irr::SIrrlichtCreationParameters params;
		params.DriverType = irr::video::EDT_NULL;
		params.LoggingLevel = irr::ELL_NONE;
		// A null-driver device is created and dropped on every call just to decode the file.
		// yellowIn(plain, 80, 10, 110) can therefore decode the PNG up to 101 rows × 3 columns =
		// 303 times.
		irr::IrrlichtDevice* device = irr::createDeviceEx(params);
		irr::video::IImage* image = device ? device->getVideoDriver()->createImageFromFile(png.c_str()) : nullptr;
		if (image)
		{
			colour = image->getPixel(x, y);
			image->drop();
		}
		if (device)
			device->drop();
		// False covers both a failed device and an unreadable file; colour is then left as the
		// caller passed it.
		return image != nullptr;
	}

	CTemporaryDirectory Folder;
};

TEST_F(RunCommandTest, TwoRunsDrawTheSameFrames)
{
	const std::string document = Folder.write("hall.vorn", wallDocument(true));
	// Only the first run writes a report. Comparing its screenshot with the second run's also
	// shows that --report leaves the picture unchanged.
	ASSERT_EQ(run({document, "--frames", "8", "--size", "160x120", "--screenshot", Folder.file("a.png"),
				  "--report", Folder.file("a.json")}),
		0);
	ASSERT_EQ(run({document, "--frames", "8", "--size", "160x120", "--screenshot", Folder.file("b.png")}), 0);
	const std::vector<unsigned char> first = CTemporaryDirectory::read(Folder.file("a.png"));
	// The size check guards the slice below, which reads bytes 1 to 3 of the PNG signature.
	ASSERT_GT(first.size(), 100u);
	EXPECT_EQ(std::string(first.begin() + 1, first.begin() + 4), "PNG");
	EXPECT_EQ(first, CTemporaryDirectory::read(Folder.file("b.png")));

	const nlohmann::json report = nlohmann::json::parse(std::ifstream(Folder.file("a.json")));
	EXPECT_EQ(report["scene"], "Hall");
	EXPECT_EQ(report["camera"], "eye");
	EXPECT_EQ(report["frames"], 8);
	EXPECT_EQ(report["time"], 116);
	EXPECT_TRUE(report["console"].is_array());
	// The scene's nodes, depth-first, with absolute positions.
	ASSERT_TRUE(report["nodes"].is_array());
	std::map<std::string, nlohmann::json> nodes;
	for (const nlohmann::json& node : report["nodes"])
		nodes[node["name"].get<std::string>()] = node;
	ASSERT_EQ(nodes.count("eye"), 1u);
	EXPECT_EQ(nodes["eye"]["type"], "fcam");
	// The absolute position matches the {0, 0, -2} that wallDocument gives the camera node.
	EXPECT_EQ(nodes["eye"]["position"], nlohmann::json::array({0.0, 0.0, -2.0}));
	EXPECT_EQ(nodes["eye"]["visible"], true);
}

TEST_F(RunCommandTest, EscapeFromTheInputClosesThePresentation)
{
	const std::string document = Folder.write("hall.vorn", wallDocument(true));
	// The keydown names the key, while the keyup uses its numeric code. Both forms must be
	// accepted for the run to exit with 0.
	const std::string input = Folder.write("input.json",
		std::string(R"([{"frame": 5, "event": "keydown", "key": "Escape"}, {"frame": 6, "event": "keyup", "key": 27}])"));
	ASSERT_EQ(run({document, "--frames", "30", "--size", "160x120", "--input", input, "--report",
				  Folder.file("state.json")}),
		0);
	const nlohmann::json report = nlohmann::json::parse(std::ifstream(Folder.file("state.json")));
	// Thirty frames were asked for, but the run stops at frame 5, where the Escape keydown
	// arrives. The keyup at frame 6 is never played.
	EXPECT_EQ(report["frames"], 5);
}

TEST_F(RunCommandTest, MouseMovesTurnTheAddedCamera)
{
	// Without a camera in the document, the player's added first-person camera is what the mouse
	// turns.
	const std::string document = Folder.write("hall.vorn", wallDocument(false));
	const std::string input = Folder.write("input.json",
		std::string(R"([{"frame": 2, "event": "mousemove", "x": 150, "y": 60}])"));
	ASSERT_EQ(run({document, "--frames", "6", "--size", "160x120", "--screenshot", Folder.file("still.png")}), 0);
	ASSERT_EQ(run({document, "--frames", "6", "--size", "160x120", "--input", input, "--screenshot",
				  Folder.file("turned.png")}),
		0);
	// The move to (150, 60) keeps the middle row of the 160x120 window but lies right of its
	// centre at x 80. The turned picture must differ from the still one.
	EXPECT_NE(CTemporaryDirectory::read(Folder.file("still.png")), CTemporaryDirectory::read(Folder.file("turned.png")));
}

TEST_F(RunCommandTest, BadInputIsNamedWithItsPlace)
{
	const std::string document = Folder.write("hall.vorn", wallDocument(true));
	const std::string input = Folder.write("input.json",
		std::string("[\n  {\"frame\": 1, \"event\": \"keydown\", \"key\": \"NoSuchKey\"}\n]"));
	// This run goes through a shell with 2>&1 so the error text on stderr is captured; no exit
	// code is checked.
	const std::string command = std::string(TANDRIL_BINARY_DIR) + "/bin/tandril run " + document + " --input " + input
		+ " 2>&1";
	const std::string output = CChildProcess::capture(command);
	EXPECT_NE(output.find("input.json:2:"), std::string::npos) << output;
	EXPECT_NE(output.find("\"key\" must be a key name"), std::string::npos) << output;
}

TEST_F(RunCommandTest, AudioRecordsTheRunsLengthInRealTime)
{
	const std::string document = Folder.write("hall.vorn", wallDocument(true));
	ASSERT_EQ(run({document, "--frames", "30", "--size", "160x120", "--audio", Folder.file("sound.wav")}), 0);
	const std::vector<unsigned char> wav = CTemporaryDirectory::read(Folder.file("sound.wav"));
	ASSERT_GT(wav.size(), 44u);
	EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
	EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE");
	// 16-bit stereo at 44100 Hz: half a second is about 88 KiB.
	const double seconds = double(wav.size() - 44) / (44100 * 4);
	EXPECT_GT(seconds, 0.4);
	EXPECT_LT(seconds, 2.0);
}

TEST_F(RunCommandTest, BothDriversShowTheWallOnItsBackground)
{
	const std::string document = Folder.write("hall.vorn", wallDocument(true));
	// Both renderers must draw alike; for "opengl" run() also switches off the leak check.
	for (const char* driver : {"burnings", "opengl"})
	{
		SCOPED_TRACE(driver);
		const std::string shot = Folder.file(std::string(driver) + ".png");
		ASSERT_EQ(run({document, "--frames", "3", "--size", "160x120", "--driver", driver, "--screenshot", shot}), 0);
		// The wall fills the middle with its texture's colour (lighting off);
		// the corners show the scene's background.
		irr::video::SColor middle, corner;
		// (80, 60) is the centre of the 160x120 shot, and (1, 1) sits in the top-left corner away
		// from the wall.
		ASSERT_TRUE(pixel(shot, 80, 60, middle) && pixel(shot, 1, 1, corner));
		EXPECT_NEAR(int(middle.getRed()), 0xC0, 12);
		EXPECT_NEAR(int(middle.getGreen()), 0x80, 12);
		EXPECT_NEAR(int(middle.getBlue()), 0x40, 12);
		EXPECT_NEAR(int(corner.getRed()), 0x20, 12);
		EXPECT_NEAR(int(corner.getGreen()), 0x30, 12);
		EXPECT_NEAR(int(corner.getBlue()), 0x40, 12);
	}
}

TEST_F(RunCommandTest, ScreenshotsAreOpaqueUnderTranslucentOverlays)
{
	// A half-transparent black overlay over the whole of a grey scene: the
	// window shows dark grey, and so must the picture, whatever blending
	// left in the back buffer's alpha channel.
	const std::string description = Folder.write("veil.json", R"({"StartSceneIndex": 0, "Scenes": [{"SceneType": "3d", "Name": "Grey",
		"BackgroundColor": "#FF808080", "SceneGraph": [{"children": [{"type": "f2do", "name": "veil", "payload": {
		"PixelMode": false, "RelativeRect": {"X": 0, "Y": 0, "Width": 1, "Height": 1}, "DrawBackground": true,
		"BackgroundColor": "#80000000", "DrawText": false}}]}]}]})");
	for (const char* driver : {"burnings", "opengl"})
	{
		SCOPED_TRACE(driver);
		const std::string shot = Folder.file(std::string(driver) + ".png");
		// Each driver writes its own screenshot, named after the driver, in Folder.
		ASSERT_EQ(run({description, "--frames", "2", "--size", "160x120", "--driver", driver, "--screenshot", shot}), 0);
		irr::video::SColor middle;
		ASSERT_TRUE(pixel(shot, 80, 60, middle));
		// Alpha must be 255 however the overlay's blending left the back buffer.
		EXPECT_EQ(middle.getAlpha(), 255u);
		// Grey 0x80 under black at alpha 0x80 gives about 128 × (1 − 128/255) ≈ 64 = 0x40. Green
		// is not checked.
		EXPECT_NEAR(int(middle.getRed()), 0x40, 12);
		EXPECT_NEAR(int(middle.getBlue()), 0x40, 12);
	}
}

TEST_F(RunCommandTest, DebugDrawsTheFlyersWaysThroughTheCamera)
{
	// A straight way across the middle and a circle above it whose axis
	// faces the camera: its spoke runs from the centre straight down.
	const std::string description = Folder.write("ways.json", R"({"StartSceneIndex": 0, "Scenes": [{"SceneType": "3d",
		"Name": "Ways", "BackgroundColor": "#FF000000", "SceneGraph": [{"children": [
		{"type": "fcam", "name": "eye", "position": [0, 0, -20], "payload": {"Target": [0, 0, 0], "Active": true}},
		{"type": "fdyt", "name": "line", "behaviours": [
			{"type": "FlyStraight", "Start": [-6, 0, 0], "End": [6, 0, 0], "TimeForWay": 1000000}]},
		{"type": "fdyt", "name": "orbit", "behaviours": [
			{"type": "FlyCircle", "Center": [0, 5, 0], "Direction": [0, 0, 1], "Radius": 3, "Speed": 0}]}]}]}]})");
	// Whether a yellow pixel lies in the column x from row top to bottom.
	const auto yellowIn = [](const std::string& shot, irr::u32 x, irr::u32 top, irr::u32 bottom)
	{
		// Rows run from top to bottom inclusive, and each row tests columns x−1 to x+1, so a line
		// one pixel off the column still counts.
		for (irr::u32 y = top; y <= bottom; ++y)
			for (irr::u32 column = x - 1; column <= x + 1; ++column)
			{
				irr::video::SColor colour;
				// Yellow means red and green above 200 and blue below 60.
				if (pixel(shot, column, y, colour) && colour.getRed() > 200 && colour.getGreen() > 200
					&& colour.getBlue() < 60)
					return true;
			}
		return false;
	};
	const std::string plain = Folder.file("plain.png");
	ASSERT_EQ(run({description, "--frames", "2", "--size", "160x120", "--screenshot", plain}), 0);
	// Without --debug the centre column holds no yellow anywhere between rows 10 and 110.
	EXPECT_FALSE(yellowIn(plain, 80, 10, 110));
	const std::string debug = Folder.file("debug.png");
	ASSERT_EQ(run({description, "--frames", "2", "--size", "160x120", "--debug", "--screenshot", debug}), 0);
	// The camera at (0, 0, −20) looks at the origin, so the straight way at y 0 falls on the
	// middle rows 59 to 61.
	EXPECT_TRUE(yellowIn(debug, 80, 59, 61)) << "the way across the middle";
	// Column 65, left of centre, shows that the way spans across the picture rather than being a
	// dot.
	EXPECT_TRUE(yellowIn(debug, 65, 59, 61)) << "the way runs across";
	// The spoke runs from the centre (0, 5, 0) down by the radius 3 to y 2, so it lies between
	// rows 35 and 52, above the way.
	EXPECT_TRUE(yellowIn(debug, 80, 35, 52)) << "the circle's spoke, above the way";
	// Rows 64 to 118 must stay free of yellow, so nothing is drawn below the way.
	EXPECT_FALSE(yellowIn(debug, 80, 64, 118)) << "nothing below the way";
}

} // namespace

namespace
{

TEST_F(RunCommandTest, OutputsStayWhereTheyWereNamedWhenTheScriptChangesFolder)
{
	CTemporaryDirectory elsewhere;
	// The scene's root has no children, so only the script matters here.
	const F::Bytes scene = F::scene3D("Hall", 0xFF203040, {0, 0, -2}, {0, 0, 10}, F::root({}, 1.f));
	// The script moves the working directory to elsewhere and then prints "moved".
	const F::Bytes bytes = F::document(0, F::settings("Moves"), {scene},
		"tdbSetWorkingDirectory(\"" + elsewhere.path() + "\");\nprint(\"moved\");\n");
	Folder.write("moves.vorn", std::vector<unsigned char>(bytes.begin(), bytes.end()));
	// The shell first changes into Folder, and every output is named relatively. The outputs must
	// resolve against that starting folder, not the directory the script moves to.
	const std::string command = "cd '" + Folder.path() + "' && exec '" + TANDRIL_BINARY_DIR
		+ "/bin/tandril' run moves.vorn --frames 3 --size 64x64 --report state.json --screenshot shot.png"
		  " --audio sound.wav";
	// A plain run() is not used because the relative names need the cd first, and the shell's
	// output goes to log.txt.
	CChildProcess process({"/bin/sh", "-c", command}, {"DISPLAY="}, Folder.file("log.txt"));
	ASSERT_EQ(process.wait(120000), 0);
	for (const char* output : {"state.json", "shot.png", "sound.wav"})
		EXPECT_TRUE(std::filesystem::is_regular_file(Folder.file(output))) << output;
	// An empty elsewhere shows that none of the three outputs followed the script's change of
	// folder.
	EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
	// The script did run and change folder.
	const nlohmann::json report = nlohmann::json::parse(std::ifstream(Folder.file("state.json")));
	// Finding "moved" in the report's console proves the script ran past its change of folder.
	EXPECT_NE(report["console"].dump().find("moved"), std::string::npos) << report["console"].dump();
}

} // namespace
