// tandril dump lists each record's payload field by field, compared with a
// listing checked by hand (tests/tools/golden/dump-fields.txt).
#include "dump/CDumpCommand.h"
#include "json/CDocumentPackage.h"
#include "json/CJsonText.h"
#include "support/CGoldenFile.h"
#include "support/CTemporaryDirectory.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

using namespace tandril;
using namespace tandril::test;
using namespace tandril::tools;

namespace
{

// One record of each node kind the golden listing covers, with nested actions in the mouse
// behaviour and six actions in the timer; the embedded texture names leaf.bmp, written beside this
// file.
const char Description[] = R"J({
	"Scenes": [{"SceneType": "3d", "Name": "Hall", "SceneGraph": [{"type": "smng", "children": [
		{"type": "fcam", "id": 3, "name": "eye", "payload": {"Target": [0, 1, 5], "Fovy": 1.25, "Active": true}},
		{"type": "flgh", "name": "lamp", "payload": {"LightType": "Spot", "DiffuseColor": [1, 0.5, 0.25, 1], "Radius": 200}},
		{"type": "fbll", "name": "tree", "payload": {"Width": 4, "Height": 8, "Flags": 2},
			"materials": [{"MaterialType": "trans_alphach", "Lighting": false, "TextureLayer": [{"Texture": "leaf.bmp"}]}]},
		{"type": "fmsh", "name": "floor", "metadata": [{"type": "RoomMesh", "GridWidth": 2, "GridHeight": 1, "Grid": [5, 6]}],
			"payload": {"Mesh": {"Buffers": [{"Indices": [0, 1, 2], "Vertices": [
				{"Pos": [0, 0, 0], "TCoords": [0, 0]}, {"Pos": [1, 0, 0], "TCoords": [1, 0]}, {"Pos": [0, 0, 1], "TCoords": [0, 1]}]}]}}},
		{"type": "fdyt", "name": "switch", "behaviours": [
			{"type": "OnMouseMove", "BoundingBoxTestOnly": true,
				"ActionOnLeaveMouse": {"Actions": [{"type": "SetOrChangeAVariable", "VariableName": "lit", "Value": "0"}]},
				"ActionOnEnterMouse": {"Actions": [{"type": "If", "VariableName": "power", "If": "Is bigger than (>)", "Value": "2",
					"Actions": [{"type": "SetOrChangeAVariable", "VariableName": "lit", "Operation": "Add (+)", "Value": "1"}]}]}},
			{"type": "OnKeyPress", "KeyEvent": "Key Left Up", "Key": "Space"},
			{"type": "Timer", "IntervalMS": 500, "Actions": [
				{"type": "SetOrChangeAVariable", "VariableName": "t1"}, {"type": "SetOrChangeAVariable", "VariableName": "t2"},
				{"type": "SetOrChangeAVariable", "VariableName": "t3"}, {"type": "SetOrChangeAVariable", "VariableName": "t4"},
				{"type": "SetOrChangeAVariable", "VariableName": "t5"}, {"type": "SetOrChangeAVariable", "VariableName": "t6"}]},
			{"type": "Rotation", "Rotation": [0, 0.6, 0]}]}]}]}],
	"EmbeddedFiles": [{"kind": "texture", "name": "leaf.bmp", "file": "leaf.bmp"}]
})J";

std::string dump(const std::string& path)
{
	std::string command = "dump";
	std::string file = path;
	// runDumpCommand takes mutable char pointers, so both arguments are copied into local strings
	// first.
	char* argv[] = {command.data(), file.data()};
	std::ostringstream captured;
	std::streambuf* previous = std::cout.rdbuf(captured.rdbuf());
	const int exitCode = runDumpCommand(2, argv);
	std::cout.rdbuf(previous);
	EXPECT_EQ(exitCode, 0) << captured.str();
	// The first line names the file, which is temporary.
	const std::string output = captured.str();
	// Dropping the first line keeps the temporary path out of the golden comparison.
	return output.substr(output.find('\n') + 1);
}

TEST(DumpFieldsTest, ListsThePayloadsFieldsAsTheGoldenListing)
{
	CTemporaryDirectory folder;
	// The listed header bytes plus 16 pixel bytes 0, 16, …, 240 form the leaf.bmp that pack
	// embeds.
	std::vector<unsigned char> bitmap = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0,
		0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
	for (int i = 0; i < 16; ++i)
		bitmap.push_back(static_cast<unsigned char>(i * 16));
	folder.write("leaf.bmp", bitmap);
	const std::string jsonPath = folder.write("show.json", std::string(Description));
	std::vector<irr::u8> document;
	std::ostringstream log;
	std::string error;
	ASSERT_TRUE(CDocumentPackage::pack(jsonPath, document, log, error)) << error;
	const std::string listing = dump(folder.write("show.vorn", std::vector<unsigned char>(document.begin(), document.end())));

	// The listing must equal the stored golden file dump-fields.txt.
	CGoldenFile::expectEqual("dump-fields.txt", listing);
}

TEST(DumpFieldsTest, AFieldPastItsRecordIsAnErrorWithItsOffset)
{
	// A timer behaviour (type 111) whose payload stops inside its interval.
	CTemporaryDirectory folder;
	// Magic, version and four zero flag bytes: the 12-byte file header.
	std::vector<unsigned char> bytes = {'v', 'o', 'r', 'n', '0', '2', '2', '0', 0, 0, 0, 0};
	// Frames content as a 2-byte little-endian tag, a 4-byte little-endian length, then the
	// content.
	const auto chunk = [](std::vector<unsigned char> content, int tag) {
		std::vector<unsigned char> result = {static_cast<unsigned char>(tag), static_cast<unsigned char>(tag >> 8)};
		const std::uint32_t length = static_cast<std::uint32_t>(content.size());
		for (int shift = 0; shift < 32; shift += 8)
			result.push_back(static_cast<unsigned char>(length >> shift));
		result.insert(result.end(), content.begin(), content.end());
		return result;
	};
	// Type "fdyt", id -1, an empty name, then 36 + 1 + 4 bytes, so the node's fields take 53
	// bytes, ending just before the behaviour chunk at 93.
	std::vector<unsigned char> node = {'f', 'd', 'y', 't', 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
	node.resize(node.size() + 36 + 1 + 4, 0);
	// Behaviour chunk 25 with type 111 and only two of the interval's four bytes: its header is at
	// 93, the type at 99, and the interval at 103, the offset of the expected error.
	const std::vector<unsigned char> timer = chunk({111, 0, 0, 0, 0xF4, 0x01}, 25);
	node.insert(node.end(), timer.begin(), timer.end());
	std::vector<unsigned char> scene = {0, 0, 0, 0};
	const std::vector<unsigned char> graph = chunk(chunk(node, 9), 8);
	scene.insert(scene.end(), graph.begin(), graph.end());
	// Wrapped as scene chunk 2, then document chunk 1, with each length taken from the content.
	const std::vector<unsigned char> document = chunk(chunk(scene, 2), 1);
	bytes.insert(bytes.end(), document.begin(), document.end());

	std::string command = "dump";
	std::string file = folder.write("cut.vorn", bytes);
	char* argv[] = {command.data(), file.data()};
	std::ostringstream captured;
	std::streambuf* previous = std::cout.rdbuf(captured.rdbuf());
	// A field running past its record makes dump exit 1.
	EXPECT_EQ(runDumpCommand(2, argv), 1);
	std::cout.rdbuf(previous);
	// The behaviour's type is still listed before the error.
	EXPECT_NE(captured.str().find("behaviour type 111 (Timer)\n"), std::string::npos) << captured.str();
	EXPECT_NE(captured.str().find("error at offset 103: chunk 25: the field \"IntervalMS\" needs 4 bytes, more than the 2 "
								  "left in its record"), std::string::npos) << captured.str();
}

} // namespace
