// A published presentation driven by its global script, played headless by
// `tandril run` with timed input: key, mouse and frame handlers move a node,
// keep variables, switch the scene and draw rectangles over the frame. The
// report and the last frame are exactly what the script's rules give.
#include "support/CChildProcess.h"
#include "support/CTemporaryDirectory.h"
#include "support/CVornFixtures.h"

#include <gtest/gtest.h>
#include <irrlicht.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace tandril::test;
using F = CVornFixtures;
using Bytes = F::Bytes;

namespace
{

// The global statements run once at load, fetching the Room's "box" node and registering the
// handlers by name; Space and H reach onKeyDown as 32 and 72. Traced with the input below: Space
// at frames 5 and 10 moves the box to x 1 then 2, so BoxX is 2.0; H at frame 25 shows the Hall;
// Space at frame 30 still raises Moves to 3, but the old handle is refused, the property read
// gives nothing and BoxX stays. The green rectangle appears once Moves reaches 2.
const char Script[] = R"(// Space moves the box one unit along x; H goes to the hall.
box <- tdbGetSceneNodeFromName("box");
frames <- 0;
clicks <- 0;

function onKeyDown(key)
{
	// Outside the frame handler drawing does nothing.
	tdbDrawColoredRectangle(0xFFFFFFFF, 0, 0, 320, 240);
	if (key == 32)
	{
		tdbSetTandrilVariable("Moves", tdbGetTandrilVariable("Moves") + 1);
		local p = tdbGetSceneNodeProperty(box, "Position");
		if (p)
		{
			tdbSetSceneNodeProperty(box, "Position", p.x + 1, p.y, p.z);
			tdbSetTandrilVariable("BoxX", tdbGetSceneNodeProperty(box, "Position").x);
		}
	}
	else if (key == 72)
		tdbSwitchToScene("Hall");
}

function onKeyUp(key) { tdbSetTandrilVariable("LastUp", key); }

function onMouseDown(button)
{
	clicks++;
	tdbSetTandrilVariable("Clicks", clicks);
	print("click " + button + " at " + tdbGetMousePosX() + "," + tdbGetMousePosY());
}

function onMouseUp(button) { tdbSetTandrilVariable("Button", button); }

function onFrame()
{
	frames++;
	tdbSetTandrilVariable("Frames", frames);
	tdbDrawColoredRectangle(0xFFFF0000, 10, 130, 50, 170);
	if (tdbGetTandrilVariable("Moves") >= 2)
		tdbDrawColoredRectangle(0xFF00FF00, 200, 150, 300, 230);
}

tdbRegisterKeyDownEvent("onKeyDown");
tdbRegisterKeyUpEvent("onKeyUp");
tdbRegisterMouseDownEvent("onMouseDown");
tdbRegisterMouseUpEvent("onMouseUp");
tdbRegisterOnFrameEvent("onFrame");
print("script ready");
)";

// Two scenes share one quad mesh: the Room, with a black background, holds "box" and is shown
// first; the Hall, with a blue background, holds "far" and its own camera "door".
Bytes document()
{
	const Bytes quad = F::meshPayload({F::quad(1, 0, "")});
	const Bytes room = F::root(F::join({
		F::node("fcam", 1, "eye", {0, 0, -10}, {}, {1, 1, 1}, true, 0, F::cameraPayload({0, 0, 0}, true)),
		F::node("fmsh", 2, "box", {}, {}, {1, 1, 1}, true, 0, quad),
	}));
	const Bytes hall = F::root(F::join({
		F::node("fcam", 3, "door", {0, 0, -10}, {}, {1, 1, 1}, true, 0, F::cameraPayload({0, 0, 0}, true)),
		F::node("fmsh", 4, "far", {0, 0, 5}, {}, {1, 1, 1}, true, 0, quad),
	}));
	return F::document(0, F::settings("Scripted"),
		{F::scene3D("Room", 0xFF000000, {}, {}, room), F::scene3D("Hall", 0xFF0000FF, {}, {}, hall)}, Script);
}

TEST(ScriptedPresentationTest, HandlersMoveSwitchCountAndDraw)
{
	CTemporaryDirectory folder;
	const Bytes bytes = document();
	const std::string source = folder.write("scripted.vorn", std::vector<unsigned char>(bytes.begin(), bytes.end()));
	const std::string bin = std::string(TANDRIL_BINARY_DIR) + "/bin/";
	const std::string program = folder.file("scripted");
	// Publishing gets up to 60 seconds and must exit with 0 before anything is played.
	CChildProcess publish({bin + "tandril", "publish", "--player", bin + "tandril-player", source, "-o", program});
	ASSERT_EQ(publish.wait(60000), 0);

	// Frame numbers schedule each event; every press is released on the next frame, so the key-up
	// and mouse-up handlers run too.
	const std::string input = folder.write("input.json", std::string(R"([
		{"frame": 5, "event": "keydown", "key": "Space"},
		{"frame": 6, "event": "keyup", "key": "Space"},
		{"frame": 10, "event": "keydown", "key": "Space"},
		{"frame": 11, "event": "keyup", "key": "Space"},
		{"frame": 15, "event": "mousedown", "button": "left", "x": 20, "y": 30},
		{"frame": 16, "event": "mouseup", "button": "left", "x": 20, "y": 30},
		{"frame": 20, "event": "mousedown", "button": "right", "x": 100, "y": 90},
		{"frame": 21, "event": "mouseup", "button": "right", "x": 100, "y": 90},
		{"frame": 25, "event": "keydown", "key": "H"},
		{"frame": 26, "event": "keyup", "key": "H"},
		{"frame": 30, "event": "keydown", "key": "Space"},
		{"frame": 31, "event": "keyup", "key": "Space"}
	])"));
	// An empty DISPLAY leaves the run without an X server; it plays 40 frames at 320 by 240 and
	// writes the report and the last frame.
	CChildProcess run({bin + "tandril", "run", program, "--frames", "40", "--size", "320x240", "--input", input,
						  "--report", folder.file("report.json"), "--screenshot", folder.file("last.png")},
		{"DISPLAY="});
	ASSERT_EQ(run.wait(120000), 0);

	const nlohmann::json report = nlohmann::json::parse(std::ifstream(folder.file("report.json")));
	// The box handle of the first scene is refused once the hall is shown.
	const nlohmann::json expected = nlohmann::json::parse(R"({
		"scene": "Hall",
		"camera": "door",
		"cameraTarget": [0.0, 0.0, 0.0],
		"frames": 40,
		"time": 650,
		"console": ["script ready", "click 0 at 20,30", "click 1 at 100,90",
			"Script node handle is not in the current scene", "Could not get property, provided scene node is invalid."],
		"nodes": [
			{"name": "door", "type": "fcam", "position": [0.0, 0.0, -10.0], "visible": true},
			{"name": "far", "type": "fmsh", "position": [0.0, 0.0, 5.0], "visible": true}
		],
		"variables": [
			{"name": "Frames", "type": "integer", "value": 40},
			{"name": "Moves", "type": "integer", "value": 3},
			{"name": "BoxX", "type": "float", "value": 2.0},
			{"name": "LastUp", "type": "integer", "value": 32},
			{"name": "Clicks", "type": "integer", "value": 2},
			{"name": "Button", "type": "integer", "value": 1}
		]
	})");
	EXPECT_EQ(report, expected) << report.dump(1);

	// A null Irrlicht device with logging off serves only to decode the PNG screenshot.
	irr::SIrrlichtCreationParameters params;
	params.DriverType = irr::video::EDT_NULL;
	params.LoggingLevel = irr::ELL_NONE;
	irr::IrrlichtDevice* device = irr::createDeviceEx(params);
	ASSERT_NE(device, nullptr);
	irr::video::IImage* image = device->getVideoDriver()->createImageFromFile(folder.file("last.png").c_str());
	ASSERT_NE(image, nullptr);
	// The frame handler's rectangles over the hall's blue background, below
	// the debug console's 100 rows; the key handler's white rectangle never
	// shows.
	const struct
	{
		irr::s32 X, Y;
		irr::u32 Color;
	} pixels[] = {{30, 150, 0xFFFF0000}, {11, 131, 0xFFFF0000}, {250, 190, 0xFF00FF00}, {299, 229, 0xFF00FF00},
		{5, 235, 0xFF0000FF}, {315, 105, 0xFF0000FF}, {100, 150, 0xFF0000FF}, {50, 171, 0xFF0000FF}};
	// Traced against the rectangles: (30,150) and (11,131) lie inside the red one from 10,130 to
	// 50,170, and (250,190) and (299,229) inside the green one from 200,150 to 300,230, while
	// (50,171) sits just past the red one's far corner and (100,150) between the two, both showing
	// blue.
	for (const auto& pixel : pixels)
		EXPECT_EQ(image->getPixel(irr::u32(pixel.X), irr::u32(pixel.Y)).color | 0xFF000000, pixel.Color) << pixel.X << "," << pixel.Y;
	// Both objects are reference counted and released with drop.
	image->drop();
	device->drop();
}

TEST(ScriptedPresentationTest, ARunawayFrameHandlerEndsEachFrameAndThePresentationGoesOn)
{
	CTemporaryDirectory folder;
	const Bytes quad = F::meshPayload({F::quad(1, 0, "")});
	const Bytes room = F::root(F::join({
		F::node("fcam", 1, "eye", {0, 0, -10}, {}, {1, 1, 1}, true, 0, F::cameraPayload({0, 0, 0}, true)),
		F::node("fmsh", 2, "box", {}, {}, {1, 1, 1}, true, 0, quad),
	}));
	// The handler draws its rectangle and then never returns, so only the script timeout can end
	// it.
	const Bytes bytes = F::document(0, F::settings("Runaway"), {F::scene3D("Room", 0xFF0000FF, {}, {}, room)},
		"frames <- 0;\n"
		"function onFrame() {\n"
		"  frames++; tdbSetTandrilVariable(\"Frames\", frames);\n"
		"  tdbDrawColoredRectangle(0xFF00FF00, 0, 200, 40, 240);\n"
		"  while (true) {}\n"
		"}\n"
		"tdbRegisterOnFrameEvent(\"onFrame\");\n");
	const std::string source = folder.write("runaway.vorn", std::vector<unsigned char>(bytes.begin(), bytes.end()));
	const std::string bin = std::string(TANDRIL_BINARY_DIR) + "/bin/";
	// The document is run directly, without publishing.
	CChildProcess run({bin + "tandril", "run", source, "--frames", "4", "--size", "320x240", "--script-timeout", "0.2",
						  "--report", folder.file("report.json"), "--screenshot", folder.file("last.png")},
		{"DISPLAY="});
	ASSERT_EQ(run.wait(120000), 0);

	// Each frame ended its handler after 0.2 s and was drawn to its end.
	const nlohmann::json report = nlohmann::json::parse(std::ifstream(folder.file("report.json")));
	EXPECT_EQ(report["frames"], 4);
	ASSERT_EQ(report["variables"].size(), 1u);
	// Frames reaching 4 shows the handler was called again each frame after being stopped, and its
	// counter kept the increments made before the loop.
	EXPECT_EQ(report["variables"][0]["value"], 4);
	size_t stopped = 0;
	// Every console line is checked, so the test does not depend on how often the error is
	// printed, only that it is printed at least once.
	for (const nlohmann::json& line : report["console"])
		stopped += line.get<std::string>().find("AN ERROR HAS OCCURED [script ran too long]") != std::string::npos;
	EXPECT_GE(stopped, 1u) << report["console"].dump(1);

	irr::SIrrlichtCreationParameters params;
	params.DriverType = irr::video::EDT_NULL;
	params.LoggingLevel = irr::ELL_NONE;
	irr::IrrlichtDevice* device = irr::createDeviceEx(params);
	ASSERT_NE(device, nullptr);
	irr::video::IImage* image = device->getVideoDriver()->createImageFromFile(folder.file("last.png").c_str());
	ASSERT_NE(image, nullptr);
	// The handler's rectangle before it ran away, and the room behind it.
	EXPECT_EQ(image->getPixel(20, 220).color | 0xFF000000, 0xFF00FF00u);
	EXPECT_EQ(image->getPixel(200, 220).color | 0xFF000000, 0xFF0000FFu);
	image->drop();
	device->drop();
}

TEST(ScriptedPresentationTest, AScriptTimeoutMustBeSecondsFromZeroToADay)
{
	CTemporaryDirectory folder;
	const std::string bin = std::string(TANDRIL_BINARY_DIR) + "/bin/";
	// Each value is outside the accepted range or not a plain number: negative, text, empty, one
	// second over a day, nan and a unit suffix.
	for (const char* value : {"-1", "abc", "", "86401", "nan", "1s"})
	{
		SCOPED_TRACE(value);
		const std::string output = folder.file("out.txt");
		// The document none.vorn does not exist, yet the output must be exactly the one usage
		// line, with exit code 2.
		CChildProcess run({bin + "tandril", "run", folder.file("none.vorn"), "--script-timeout", value}, {"DISPLAY="},
			output);
		EXPECT_EQ(run.wait(60000), 2);
		std::ifstream in(output);
		const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		EXPECT_EQ(text, "tandril run: --script-timeout wants a number of seconds from 0 (no bound) to 86400\n");
	}
}

} // namespace
