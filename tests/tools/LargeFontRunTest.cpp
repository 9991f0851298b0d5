// Overlay text above 72 points, drawn through `tandril run`: its glyphs grow
// with the size, and a size the player cannot draw is said in the console.
#include "support/CChildProcess.h"
#include "support/CTemporaryDirectory.h"

#include <gtest/gtest.h>

#include <irrlicht.h>
#include <nlohmann/json.hpp>

#include <fstream>

using namespace tandril::test;
using json = nlohmann::ordered_json;

namespace
{

class LargeFontRunTest : public ::testing::Test
{
protected:
	//! Runs a document of white text overlays on black; false when the run fails.
	bool run(const json& overlays, const std::string& name)
	{
		json children = json::array();
		for (const json& overlay : overlays)
			children.push_back({{"type", "f2do"}, {"name", overlay["name"]},
				{"payload", {{"PixelMode", true}, {"PixelRect", {{"X", 0}, {"Y", 0}, {"Width", 400}, {"Height", 300}}},
								{"DrawText", true}, {"Alignment", 0}, {"Text", overlay["text"]},
								{"FontDescription", overlay["font"]}, {"TextColor", "#FFFFFFFF"}}}});
		const json document = {{"StartSceneIndex", 0}, {"Scenes", {{{"SceneType", "3d"}, {"Name", "Text"}, {"BackgroundColor", "#FF000000"},
											   {"SceneGraph", {{{"type", "smng"}, {"children", children}}}}}}}};
		const std::string path = Folder.write(name + ".json", document.dump());
		CChildProcess process({std::string(TANDRIL_BINARY_DIR) + "/bin/tandril", "run", path, "--frames", "2", "--size",
								  "800x600", "--screenshot", Folder.file(name + ".png"), "--report",
								  Folder.file(name + "-report.json")},
			{"DISPLAY="});
		return process.wait(120000) == 0;
	}

	//! Rows of the screenshot's left half that hold a bright pixel: the
	//! text's height (the debug console sits in the right half).
	irr::u32 inkHeight(const std::string& name)
	{
		irr::SIrrlichtCreationParameters params;
		params.DriverType = irr::video::EDT_NULL;
		params.LoggingLevel = irr::ELL_NONE;
		irr::IrrlichtDevice* device = irr::createDeviceEx(params);
		irr::video::IImage* image = device->getVideoDriver()->createImageFromFile(Folder.file(name + ".png").c_str());
		irr::u32 first = 0;
		irr::u32 last = 0;
		bool found = false;
		for (irr::u32 y = 0; image && y < image->getDimension().Height; ++y)
			for (irr::u32 x = 0; x < image->getDimension().Width / 2; ++x)
				if (image->getPixel(x, y).getLuminance() > 128)
				{
					if (!found)
						first = y;
					found = true;
					last = y;
					break;
				}
		if (image)
			image->drop();
		device->drop();
		return found ? last - first + 1 : 0;
	}

	json report(const std::string& name)
	{
		std::ifstream in(Folder.file(name + "-report.json"));
		return json::parse(in);
	}

	CTemporaryDirectory Folder;
};

TEST_F(LargeFontRunTest, TextAbove72PointsIsDrawnTallerAndTooLargeASizeIsReported)
{
	const char* face = ";Big;Liberation Sans;Normal;Normal;False";
	ASSERT_TRUE(run({{{"name", "t"}, {"text", "H"}, {"font", std::string("72") + face}}}, "at72"));
	ASSERT_TRUE(run({{{"name", "t"}, {"text", "H"}, {"font", std::string("150") + face}}}, "at150"));
	// A capital H is about 0.72 em: 69 pixels at 72 points, 144 at 150.
	const irr::u32 at72 = inkHeight("at72");
	const irr::u32 at150 = inkHeight("at150");
	EXPECT_GE(at72, 60u);
	EXPECT_LE(at72, 80u);
	EXPECT_GE(at150, 2 * at72 - 4);
	EXPECT_LE(at150, 2 * at72 + 12);
	const json quiet = report("at150");
	for (const json& line : quiet["console"])
		EXPECT_EQ(line.get<std::string>().find("Font size"), std::string::npos) << line;

	// The console shows the warnings of the fonts made while the document
	// loaded, before the console existed.
	ASSERT_TRUE(run({{{"name", "t"}, {"text", "H"}, {"font", std::string("500") + face}}}, "at500"));
	const json warning = report("at500");
	bool warned = false;
	for (const json& line : warning["console"])
		warned = warned || line.get<std::string>().find("Font size out of range, drawn at 200 points") != std::string::npos;
	EXPECT_TRUE(warned) << warning["console"].dump();
	EXPECT_GT(inkHeight("at500"), at150);
}

} // namespace
