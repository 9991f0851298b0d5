// A published presentation with a caption, a button that changes its
// picture under the mouse and counts clicks, a looping 3D sound to the left
// of the camera, and a panorama with a clickable hotspot; played headless by
// `tandril run` with timed input. The screenshots, the variables and the
// recorded sound are checked.
#include "support/CChildProcess.h"
#include "support/CTemporaryDirectory.h"
#include "support/CVornFixtures.h"

#include <gtest/gtest.h>
#include <irrlicht.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace tandril::test;
using F = CVornFixtures;

namespace
{

constexpr unsigned ButtonRgb = 0x2040C0;
constexpr unsigned HoverRgb = 0xE08020;
constexpr unsigned SpotRgb = 0x20C020;
constexpr unsigned CaptionRgb = 0x203060;

const char* const Description = R"json({
	"StartSceneIndex": 0,
	"Settings": {"Title": "Overlays"},
	"Scenes": [
		{"SceneType": "3d", "Name": "Hall", "BackgroundColor": "#FF000000", "SceneGraph": [{"children": [
			{"type": "fcam", "name": "eye", "payload": {"Target": [0, 0, 10], "Active": true}},
			{"type": "f2do", "name": "Caption", "payload": {"PixelMode": true,
				"PixelRect": {"X": 10, "Y": 5, "Width": 140, "Height": 30}, "BackgroundColor": "#FF203060",
				"DrawText": true, "Text": "Welcome", "FontDescription": "#fnt_14;Default;Arial;Normal;Bold;False"}},
			{"type": "f2do", "name": "Button", "payload": {"PixelMode": true,
				"PixelRect": {"X": 40, "Y": 70, "Width": 80, "Height": 40}, "Image": "button.tga",
				"HoverImage": "hover.tga", "HoverAnimate": true, "HoverShowImage": true},
			 "behaviours": [{"type": "OnClick", "Actions": [
				{"type": "SetOrChangeAVariable", "VariableName": "pressed", "Operation": "Add (+)", "Value": "1"}]}]},
			{"type": "f3ds", "name": "Hum", "position": [-30, 0, 0],
			 "payload": {"SoundFileName": "hum.wav", "PlayMode": "looping", "MinDistance": 10}}
		]}]},
		{"SceneType": "panorama", "Name": "Gallery", "BackgroundColor": "#FF000000", "SceneGraph": [{"children": [
			{"type": "fcam", "name": "look", "payload": {"Target": [0, 0, 10], "Active": true}},
			{"type": "hspt", "name": "Door", "position": [0, 0, 50],
			 "payload": {"Width": 20, "Height": 20, "Settings": {"Caption": "door", "Image": "spot.tga"}},
			 "behaviours": [{"type": "OnClick", "Actions": [
				{"type": "SetOrChangeAVariable", "VariableName": "door", "Operation": "Add (+)", "Value": "1"}]}]}
		]}]}
	],
	"EmbeddedFiles": [
		{"kind": "texture", "name": "button.tga", "file": "assets/button.tga"},
		{"kind": "texture", "name": "hover.tga", "file": "assets/hover.tga"},
		{"kind": "texture", "name": "spot.tga", "file": "assets/spot.tga"},
		{"kind": "sound", "name": "hum.wav", "file": "assets/hum.wav"}
	]
})json";

//! Energy of the left and right channels of a 16-bit stereo recording.
struct SChannelEnergy
{
	double Left = 0;
	double Right = 0;
};

// Walks the chunks after the 12-byte RIFF header, reading each 4-byte id and 4-byte size in host
// byte order. At the "data" chunk it adds up the squares of the interleaved 16-bit samples, left
// first and then right, in 4-byte frames. If there is no data chunk, both energies stay 0.
SChannelEnergy channelEnergy(const std::vector<unsigned char>& wav)
{
	SChannelEnergy energy;
	size_t at = 12;
	while (at + 8 <= wav.size())
	{
		unsigned size = 0;
		std::memcpy(&size, &wav[at + 4], 4);
		if (std::memcmp(&wav[at], "data", 4) == 0)
		{
			// If the declared size runs past the file, the end is cut back to the bytes that are
			// actually there.
			const size_t end = std::min(wav.size(), at + 8 + size_t(size));
			// A trailing frame shorter than 4 bytes is ignored.
			for (size_t i = at + 8; i + 4 <= end; i += 4)
			{
				std::int16_t left = 0, right = 0;
				std::memcpy(&left, &wav[i], 2);
				std::memcpy(&right, &wav[i + 2], 2);
				energy.Left += double(left) * left;
				energy.Right += double(right) * right;
			}
			break;
		}
		// Skips this chunk's header and body to reach the next chunk id.
		at += 8 + size;
	}
	return energy;
}

// SetUp writes the assets and the JSON source, then publishes them into Program. The null-driver
// Device is used only to decode the screenshots. Images decoded through it are kept in Images and
// dropped in TearDown.
class OverlayPresentationTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		irr::SIrrlichtCreationParameters params;
		// The null driver opens no window but can still load image files through
		// createImageFromFile.
		params.DriverType = irr::video::EDT_NULL;
		params.LoggingLevel = irr::ELL_NONE;
		Device = irr::createDeviceEx(params);
		ASSERT_NE(Device, nullptr);
		// The embedded-file paths in Description are relative to this folder, so the assets
		// directory has to exist before the writes.
		std::filesystem::create_directories(Folder.file("assets"));
		// Each texture is filled with the colour that the tests later look for where that picture
		// is drawn.
		Folder.write("assets/button.tga", F::tga(16, 8, ButtonRgb));
		Folder.write("assets/hover.tga", F::tga(16, 8, HoverRgb));
		Folder.write("assets/spot.tga", F::tga(8, 8, SpotRgb));
		Folder.write("assets/hum.wav", F::wav(22050, 22050));
		Folder.write("show.json", std::string(Description));
		Program = Folder.file("show");
		// Publishes for a 160x120 window, the same size that run passes. SetUp fails if the tool
		// exits with anything other than 0 within 120 seconds.
		CChildProcess publish({tool(), "publish", Folder.file("show.json"), "-o", Program, "--driver", "burnings",
			"--width", "160", "--height", "120"});
		ASSERT_EQ(publish.wait(120000), 0);
	}

	void TearDown() override
	{
		// Images come from Device's driver, so they are dropped before the device. Device stays
		// null if SetUp stopped early.
		for (irr::video::IImage* image : Images)
			image->drop();
		if (Device)
			Device->drop();
	}

	static std::string tool() { return std::string(TANDRIL_BINARY_DIR) + "/bin/tandril"; }

	int run(const std::vector<std::string>& arguments)
	{
		std::vector<std::string> command = {tool(), "run", Program, "--size", "160x120"};
		command.insert(command.end(), arguments.begin(), arguments.end());
		// An empty DISPLAY keeps the player from finding a display. The exit code is returned to
		// the test.
		CChildProcess process(command, {"DISPLAY="});
		return process.wait(120000);
	}

	irr::video::IImage* shot(const std::string& path)
	{
		// Returns null when the file is missing or unreadable, and each caller asserts on that.
		// Any image that loads is kept for TearDown to drop.
		irr::video::IImage* image = Device->getVideoDriver()->createImageFromFile(path.c_str());
		if (image)
			Images.push_back(image);
		return image;
	}

	// Allows 12 levels per channel. For example, CaptionRgb 0x203060 expects red 32, green 48 and
	// blue 96, each give or take 12.
	static void expectColour(irr::video::IImage* image, int x, int y, unsigned rgb)
	{
		const irr::video::SColor pixel = image->getPixel(unsigned(x), unsigned(y));
		EXPECT_NEAR(int(pixel.getRed()), int(rgb >> 16 & 0xFF), 12) << x << "," << y;
		EXPECT_NEAR(int(pixel.getGreen()), int(rgb >> 8 & 0xFF), 12) << x << "," << y;
		EXPECT_NEAR(int(pixel.getBlue()), int(rgb & 0xFF), 12) << x << "," << y;
	}

	// A pixel counts as text only when all three channels are above 180. None of the four fill
	// colours passes, because each has at least one channel below that.
	static bool isTextPixel(irr::video::IImage* image, int x, int y)
	{
		const irr::video::SColor pixel = image->getPixel(unsigned(x), unsigned(y));
		return pixel.getRed() > 180 && pixel.getGreen() > 180 && pixel.getBlue() > 180;
	}

	static nlohmann::json variable(const nlohmann::json& report, const std::string& name)
	{
		// Looks the name up in the report's variables array and returns null JSON when it is
		// absent, so a missing variable fails the comparison instead of throwing.
		for (const nlohmann::json& entry : report["variables"])
			if (entry["name"] == name)
				return entry["value"];
		return nullptr;
	}

	CTemporaryDirectory Folder;
	std::string Program;
	irr::IrrlichtDevice* Device = nullptr;
	std::vector<irr::video::IImage*> Images;
};

TEST_F(OverlayPresentationTest, CaptionButtonAndSoundInTheHall)
{
	// A click beside the button, then the mouse onto it and a click, then away.
	const std::string input = Folder.write("hall-input.json", std::string(R"([
		{"frame": 3, "event": "mousedown", "button": "left", "x": 150, "y": 100},
		{"frame": 4, "event": "mouseup", "button": "left", "x": 150, "y": 100},
		{"frame": 10, "event": "mousemove", "x": 80, "y": 90},
		{"frame": 12, "event": "mousedown", "button": "left", "x": 80, "y": 90},
		{"frame": 13, "event": "mouseup", "button": "left", "x": 80, "y": 90},
		{"frame": 20, "event": "mousemove", "x": 150, "y": 115}
	])"));
	// Runs 30 frames with a screenshot every 5, each named after its frame with five digits, and
	// also writes the report and the recorded audio.
	ASSERT_EQ(run({"--frames", "30", "--screenshot", Folder.file("hall.png"), "--screenshot-every", "5", "--input",
				  input, "--report", Folder.file("hall.json"), "--audio", Folder.file("hall.wav")}),
		0);

	// 9 comes before the move onto the button at frame 10. 14 comes after the move and the click
	// at frames 12 and 13. 24 comes after the move away at frame 20.
	irr::video::IImage* before = shot(Folder.file("hall-00009.png"));
	irr::video::IImage* hovered = shot(Folder.file("hall-00014.png"));
	irr::video::IImage* after = shot(Folder.file("hall-00024.png"));
	ASSERT_TRUE(before && hovered && after);
	// The button spans x 40 to 120 and y 70 to 110, so (80, 90) is its centre.
	expectColour(before, 80, 90, ButtonRgb);
	expectColour(hovered, 80, 90, HoverRgb);
	// A point just inside the top-left corner shows that the hover picture fills the whole
	// rectangle.
	expectColour(hovered, 41, 71, HoverRgb);
	expectColour(after, 80, 90, ButtonRgb);
	// This point lies left of the button and below the caption, so only the black background shows
	// there.
	expectColour(before, 20, 60, 0x000000);

	// The caption's text lies inside its rectangle, on its background, and
	// nowhere else.
	expectColour(before, 12, 7, CaptionRgb);
	int inside = 0, outside = 0;
	for (int y = 0; y < 120; ++y)
		for (int x = 0; x < 160; ++x)
		{
			// The bounds include both edges, X + Width and Y + Height, that is 10 to 150 and 5 to
			// 35.
			const bool inCaption = x >= 10 && x <= 150 && y >= 5 && y <= 35;
			if (isTextPixel(before, x, y))
				++(inCaption ? inside : outside);
		}
	// More than 40 near-white pixels means text was drawn. None outside means none of it spilled
	// out of the caption.
	EXPECT_GT(inside, 40);
	EXPECT_EQ(outside, 0);

	const nlohmann::json report = nlohmann::json::parse(std::ifstream(Folder.file("hall.json")));
	EXPECT_EQ(report["scene"], "Hall");
	// The click at (150, 100) misses the button, so only the one at frames 12 and 13 adds 1.
	EXPECT_EQ(variable(report, "pressed"), 1) << report.dump();
	bool soundListed = false;
	for (const nlohmann::json& node : report["nodes"])
		if (node["name"] == "Hum")
		{
			soundListed = true;
			EXPECT_EQ(node["type"], "f3ds");
			// The reported position is compared as floats.
			EXPECT_EQ(node["position"], nlohmann::json::array({-30.0, 0.0, 0.0}));
		}
	EXPECT_TRUE(soundListed);

	// The hum stands to the left of the camera: heard, and louder on the left.
	const SChannelEnergy energy = channelEnergy(CTemporaryDirectory::read(Folder.file("hall.wav")));
	// The first check shows the hum was heard at all. The second shows it was panned clearly to
	// the left.
	EXPECT_GT(energy.Left, 1e9);
	EXPECT_GT(energy.Left, 4 * energy.Right);
}

TEST_F(OverlayPresentationTest, HotspotInThePanoramaFiresItsList)
{
	// The hotspot is drawn centred on its point; its click rectangle starts
	// there. One click in the empty corner, one on the hotspot.
	const std::string input = Folder.write("gallery-input.json", std::string(R"([
		{"frame": 3, "event": "mousedown", "button": "left", "x": 20, "y": 20},
		{"frame": 4, "event": "mouseup", "button": "left", "x": 20, "y": 20},
		{"frame": 6, "event": "mousedown", "button": "left", "x": 88, "y": 68},
		{"frame": 7, "event": "mouseup", "button": "left", "x": 88, "y": 68}
	])"));
	// --scene starts in Gallery by name instead of at StartSceneIndex 0.
	ASSERT_EQ(run({"--scene", "Gallery", "--frames", "12", "--screenshot", Folder.file("gallery.png"), "--input", input,
				  "--report", Folder.file("gallery.json")}),
		0);
	irr::video::IImage* image = shot(Folder.file("gallery.png"));
	ASSERT_NE(image, nullptr);
	// The hotspot is drawn about 20 pixels square around (80, 60). (71, 51) and (88, 68) fall
	// inside that square, while (60, 60) and (92, 72) fall outside it.
	expectColour(image, 80, 60, SpotRgb);
	expectColour(image, 71, 51, SpotRgb);
	expectColour(image, 88, 68, SpotRgb);
	expectColour(image, 60, 60, 0x000000);
	expectColour(image, 92, 72, 0x000000);

	const nlohmann::json report = nlohmann::json::parse(std::ifstream(Folder.file("gallery.json")));
	EXPECT_EQ(report["scene"], "Gallery");
	// The corner click at (20, 20) hits nothing. Only the click at (88, 68), inside both the drawn
	// picture and the click rectangle that starts at the point, counts.
	EXPECT_EQ(variable(report, "door"), 1) << report.dump();
}

} // namespace
