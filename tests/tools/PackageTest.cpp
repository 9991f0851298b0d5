// The Debian package: built by CPack from this build, unpacked into a scratch
// root, and its own tandril publishes a program with its own player.
#include "support/CChildProcess.h"
#include "support/CTemporaryDirectory.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using tandril::test::CChildProcess;
using tandril::test::CTemporaryDirectory;

namespace
{

//! One scene with a coloured quad in front of its camera.
const char HallDescription[] = R"({
	"StartSceneIndex": 0,
	"Settings": {"Title": "Packaged"},
	"Scenes": [{
		"SceneType": "3d",
		"Name": "Hall",
		"BackgroundColor": "#FF203040",
		"SceneGraph": [{"children": [
			{"type": "fmsh", "name": "Quad", "payload": {"Mesh": {
				"BoundingBox": {"MinEdge": [-1, 0, 0], "MaxEdge": [1, 2, 0]},
				"Buffers": [{
					"BoundingBox": {"MinEdge": [-1, 0, 0], "MaxEdge": [1, 2, 0]},
					"Material": {"Lighting": false},
					"Indices": [0, 1, 2, 0, 2, 3],
					"Vertices": [{"Pos": [-1, 0, 0], "Color": "#FFFF0000"}, {"Pos": [-1, 2, 0], "Color": "#FF00FF00"},
						{"Pos": [1, 2, 0], "Color": "#FF0000FF"}, {"Pos": [1, 0, 0], "Color": "#FFFFFFFF"}]
				}]
			}}},
			{"type": "fcam", "name": "Eye", "position": [0, 1, -4], "payload": {"Target": [0, 1, 0], "Active": true}}
		]}]
	}]
})";

// The environment entry "DISPLAY=" gives each command an empty DISPLAY. The default limit is two
// minutes.
int runCommand(const std::vector<std::string>& arguments, const std::string& log, int timeoutMilliseconds = 120000)
{
	// stdout/stderr of the command go to log, which the callers print when a step fails.
	CChildProcess process(arguments, {"DISPLAY="}, log);
	return process.wait(timeoutMilliseconds);
}

std::string readText(const std::string& path)
{
	const std::vector<unsigned char> bytes = CTemporaryDirectory::read(path);
	return std::string(bytes.begin(), bytes.end());
}

// Builds the .deb with CPack, extracts it into a scratch root, publishes a program with the
// extracted tandril, and runs that program for five frames.
TEST(Package, InstallsIntoAScratchRootAndPublishesWithItsOwnPlayer)
{
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
	GTEST_SKIP() << "the package is built from the release build";
#endif
#endif
	CTemporaryDirectory folder;
	const std::string log = folder.file("log.txt");
	// Builds only the DEB generator's package, into folder/package, from this build's CPack
	// configuration.
	ASSERT_EQ(runCommand({TANDRIL_CPACK_COMMAND, "-G", "DEB", "-B", folder.file("package"), "--config",
				  TANDRIL_BINARY_DIR "/CPackConfig.cmake"},
				  // Installing and compressing every program takes minutes on
				  // a busy machine; the test's own limit is five.
				  log, 270000),
		0)
		<< readText(log);
	std::string deb;
	// If no file ending in .deb is found, deb stays empty and the next assertion fails, printing
	// the log.
	for (const auto& entry : std::filesystem::directory_iterator(folder.file("package")))
		if (entry.path().extension() == ".deb")
			deb = entry.path().string();
	ASSERT_FALSE(deb.empty()) << readText(log);

	// The Depends field names the Debian packages of the linked libraries.
	const std::string info = CChildProcess::capture("dpkg-deb -f '" + deb + "' Depends");
	for (const char* package : {"libc6", "libirrlicht1.8", "libopenal1", "libfreetype6", "libmpg123-0"})
		EXPECT_NE(info.find(package), std::string::npos) << package << " missing from: " << info;

	const std::string root = folder.file("root");
	// dpkg-deb -x unpacks the package's file tree into root without installing it.
	ASSERT_EQ(runCommand({"/usr/bin/env", "dpkg-deb", "-x", deb, root}, log), 0) << readText(log);
	for (const char* path : {"usr/bin/tandril", "usr/bin/tandril-player", "usr/bin/sq", "usr/lib/tandril/zvpmp3.so",
			 "usr/share/man/man1/tandril.1", "usr/share/man/man1/tandril-publish.1", "usr/share/man/man1/sq.1",
			 "usr/share/doc/tandril/README.md", "usr/share/doc/tandril/architecture.md"})
		EXPECT_TRUE(std::filesystem::exists(root + "/" + path)) << path;

	const std::string description = folder.write("hall.json", std::string(HallDescription));
	const std::string program = folder.file("hall");
	ASSERT_EQ(runCommand({root + "/usr/bin/tandril", "publish", description, "-o", program}, log), 0) << readText(log);

	// The program starts with the packaged (stripped) player, not the build's.
	const std::vector<unsigned char> player = CTemporaryDirectory::read(root + "/usr/lib/tandril/tandril-player");
	const std::vector<unsigned char> published = CTemporaryDirectory::read(program);
	ASSERT_GT(player.size(), 1000u);
	ASSERT_GT(published.size(), player.size());
	EXPECT_TRUE(std::equal(player.begin(), player.end(), published.begin()));
	EXPECT_NE(player, CTemporaryDirectory::read(TANDRIL_BINARY_DIR "/bin/tandril-player"));

	const std::string report = folder.file("state.json");
	// Five frames at 160x120 with the empty DISPLAY. The report must name the scene and the camera
	// given in HallDescription.
	ASSERT_EQ(runCommand({root + "/usr/bin/tandril", "run", program, "--frames", "5", "--size", "160x120", "--report",
				  report},
				  log),
		0)
		<< readText(log);
	const nlohmann::json state = nlohmann::json::parse(std::ifstream(report));
	EXPECT_EQ(state["scene"], "Hall");
	EXPECT_EQ(state["camera"], "Eye");
	EXPECT_EQ(state["frames"], 5);
}

} // namespace
