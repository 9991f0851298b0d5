/*
 * Runs one example end to end in a temporary folder: it copies the example's files, then drives
 * the tandril binary and a Python asset script as child processes. Each tool's output replaces
 * command.log. The steps go makeAssets, then packAndPublish, then play. play returns the run's
 * JSON report, and the shot paths, pixel reader and node map inspect what that run left behind.
 */
#include "support/CExampleRun.h"

#include "support/CChildProcess.h"

#include <irrlicht.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace tandril::test
{

namespace
{

// Both paths come from build-defined directories.
const std::string Tandril = std::string(TANDRIL_BINARY_DIR) + "/bin/tandril";
const std::string Examples = std::string(TANDRIL_SOURCE_DIR) + "/examples/";
//! Packing imports meshes and the runs are long: generous on a busy machine.
const int ToolTimeoutMs = 240000;

} // namespace

CExampleRun::CExampleRun(const std::string& name) : Name(name)
{
	// The description, its input and any script it names; not generated assets.
	for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(Examples + name))
		if (entry.is_regular_file())
			std::filesystem::copy_file(entry.path(), Folder.file(entry.path().filename().string()));
}

bool CExampleRun::makeAssets()
{
	// The generated assets go into the folder's "assets" path, and success means the script exited
	// with 0.
	return run({"/usr/bin/env", "python3", Examples + Name + "/make-assets.py", Folder.file("assets")}) == 0;
}

bool CExampleRun::packAndPublish()
{
	// Publishing runs only if pack exits with 0 and its log has no "warning". The log checked is
	// pack's, because each run truncates command.log.
	return run({Tandril, "pack", Folder.file(Name + ".json"), "-o", Folder.file(Name + ".vorn")}) == 0
		&& log().find("warning") == std::string::npos
		&& run({Tandril, "publish", Folder.file(Name + ".vorn"), "-o", Folder.file(Name), "--width", "800", "--height",
			   "600"}) == 0;
}

nlohmann::json CExampleRun::play(int frames, int shotEvery)
{
	const std::string report = Folder.file("report.json");
	std::vector<std::string> arguments = {Tandril, "run", Folder.file(Name), "--frames", std::to_string(frames),
		"--size", "800x600", "--no-console", "--input", Folder.file(Name + "-input.json"), "--report", report,
		"--screenshot", Folder.file("shot.png"), "--screenshot-every", std::to_string(shotEvery)};
	// A failed run gives a null JSON value.
	if (run(arguments) != 0)
		return nlohmann::json();
	std::ifstream in(report);
	// Exceptions are off, so an unreadable report becomes a discarded value instead of throwing.
	return nlohmann::json::parse(in, nullptr, false);
}

std::string CExampleRun::shot(int frame) const
{
	char name[32];
	// Frame 7 maps to shot-00007.png.
	std::snprintf(name, sizeof(name), "shot-%05d.png", frame);
	return Folder.file(name);
}

irr::video::SColor CExampleRun::pixel(const std::string& png, int x, int y)
{
	irr::SIrrlichtCreationParameters params;
	params.DriverType = irr::video::EDT_NULL;
	params.LoggingLevel = irr::ELL_NONE;
	// A null-driver device is made only to load the image. If either step fails the colour stays
	// 0.
	irr::IrrlichtDevice* device = irr::createDeviceEx(params);
	irr::video::SColor colour(0);
	if (!device)
		return colour;
	if (irr::video::IImage* image = device->getVideoDriver()->createImageFromFile(png.c_str()))
	{
		colour = image->getPixel(irr::u32(x), irr::u32(y));
		image->drop();
	}
	device->drop();
	return colour;
}

std::map<std::string, nlohmann::json> CExampleRun::nodes(const nlohmann::json& report)
{
	std::map<std::string, nlohmann::json> byName;
	// Nodes are keyed by name, so a repeated name keeps the last entry.
	if (report.contains("nodes"))
		for (const nlohmann::json& node : report["nodes"])
			byName[node["name"].get<std::string>()] = node;
	return byName;
}

std::string CExampleRun::log() const
{
	const std::vector<unsigned char> bytes = CTemporaryDirectory::read(Folder.file("command.log"));
	return std::string(bytes.begin(), bytes.end());
}

int CExampleRun::run(std::vector<std::string> arguments)
{
	// DISPLAY is cleared in the child's environment, and all output goes to command.log.
	CChildProcess process(arguments, {"DISPLAY="}, Folder.file("command.log"));
	return process.wait(ToolTimeoutMs);
}

} // namespace tandril::test
