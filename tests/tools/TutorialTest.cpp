// The tutorial's commands, run as a reader would run them: every `sh` block of
// docs/tutorial.md in order, in an empty folder, with the built programs on
// the PATH. Its screenshots must match the pictures the tutorial shows; with
// TANDRIL_UPDATE_TUTORIAL=1 in the environment the run replaces them instead.
#include "support/CChildProcess.h"
#include "support/CTemporaryDirectory.h"

#include <gtest/gtest.h>
#include <irrlicht.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace tandril::test;

namespace
{

const std::string TutorialPath = std::string(TANDRIL_SOURCE_DIR) + "/docs/tutorial.md";
const std::string PicturesPath = std::string(TANDRIL_SOURCE_DIR) + "/docs/tutorial";

//! The text of every block fenced as ```sh, in order.
std::string shellBlocks(const std::string& markdown)
{
	std::istringstream lines(markdown);
	std::string line;
	std::string script;
	bool inside = false;
	while (std::getline(lines, line))
	{
		if (!inside && line == "```sh")
			inside = true;
		else if (inside && line.rfind("```", 0) == 0)
			inside = false;
		else if (inside)
			script += line + "\n";
	}
	return script;
}

//! Share of pixels whose colour differs by more than a rounding step in
//! any channel; 1 when the sizes differ or either image does not load.
double differingShare(irr::video::IVideoDriver* driver, const std::string& a, const std::string& b)
{
	irr::video::IImage* first = driver->createImageFromFile(a.c_str());
	irr::video::IImage* second = driver->createImageFromFile(b.c_str());
	double share = 1.0;
	if (first && second && first->getDimension() == second->getDimension())
	{
		const irr::core::dimension2du size = first->getDimension();
		unsigned differing = 0;
		for (irr::u32 y = 0; y < size.Height; ++y)
			for (irr::u32 x = 0; x < size.Width; ++x)
			{
				const irr::video::SColor p = first->getPixel(x, y);
				const irr::video::SColor q = second->getPixel(x, y);
				if (std::abs(int(p.getRed()) - int(q.getRed())) > 8 ||
					std::abs(int(p.getGreen()) - int(q.getGreen())) > 8 ||
					std::abs(int(p.getBlue()) - int(q.getBlue())) > 8)
					++differing;
			}
		share = double(differing) / (double(size.Width) * size.Height);
	}
	if (first)
		first->drop();
	if (second)
		second->drop();
	return share;
}

TEST(TutorialTest, EveryCommandRunsAndTheScreenshotsMatchThePictures)
{
	std::ifstream in(TutorialPath);
	ASSERT_TRUE(in) << TutorialPath;
	const std::string script = shellBlocks(std::string(std::istreambuf_iterator<char>(in), {}));
	ASSERT_NE(script.find("tandril publish"), std::string::npos);

	CTemporaryDirectory folder;
	// The reader starts in an empty folder: the script's own, outside which
	// stay only the script and its log.
	folder.write("tutorial.sh", "cd '" + folder.path() + "'\n" + script);
	const char* path = std::getenv("PATH");
	const std::string log = folder.file("tutorial.log");
	CChildProcess shell({"/bin/bash", "-eu", "-o", "pipefail", folder.file("tutorial.sh")},
		{"PATH=" + std::string(TANDRIL_BINARY_DIR) + "/bin:" + (path ? path : "/usr/bin:/bin"), "DISPLAY=",
			"HOME=" + folder.path()},
		log);
	const int status = shell.wait(300000);
	std::ifstream logFile(log);
	ASSERT_EQ(status, 0) << std::string(std::istreambuf_iterator<char>(logFile), {});

	// Two clicks on the cube, counted by its click action.
	const nlohmann::json report = nlohmann::json::parse(std::ifstream(folder.file("hello/report.json")));
	EXPECT_EQ(report["scene"], "Hello");
	bool counted = false;
	for (const nlohmann::json& variable : report["variables"])
		if (variable["name"] == "Clicks")
			counted = variable["value"] == 2.0;
	EXPECT_TRUE(counted) << report.dump();

	const bool update = std::getenv("TANDRIL_UPDATE_TUTORIAL") != nullptr;
	irr::SIrrlichtCreationParameters params;
	params.DriverType = irr::video::EDT_NULL;
	params.LoggingLevel = irr::ELL_NONE;
	irr::IrrlichtDevice* device = irr::createDeviceEx(params);
	ASSERT_NE(device, nullptr);
	for (const char* picture : {"start.png", "clicked.png"})
	{
		SCOPED_TRACE(picture);
		const std::string taken = folder.file(std::string("hello/") + picture);
		const std::string shown = PicturesPath + "/" + picture;
		if (update)
			std::filesystem::copy_file(taken, shown, std::filesystem::copy_options::overwrite_existing);
		// Identical on this machine; a little room for another FreeType's hinting.
		EXPECT_LT(differingShare(device->getVideoDriver(), taken, shown), 0.01);
	}
	// The count reached the caption: the two frames differ there.
	EXPECT_GT(differingShare(device->getVideoDriver(), folder.file("hello/start.png"), folder.file("hello/clicked.png")),
		0.0);
	device->drop();
}

} // namespace
