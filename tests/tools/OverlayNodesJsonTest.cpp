// The JSON forms of the overlay, hotspot and 3D sound nodes: hand-written
// payloads give bytes assembled by hand from the field tables; a whole
// description naming its pictures and sound by file packs, unpacks and packs
// again to the same bytes; inspect shows the nodes' properties.
#include "inspect/CInspectCommand.h"
#include "json/CDocumentPackage.h"
#include "json/CJsonText.h"
#include "json/CRecordDecoder.h"
#include "json/CRecordEncoder.h"
#include "nodes/EVornNodeType.h"
#include "support/CNoFiles.h"
#include "support/CByteBuilder.h"
#include "support/CTemporaryDirectory.h"
#include "support/CVornFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>

using namespace irr;
using namespace tandril;
using namespace tandril::test;
using namespace tandril::tools;
using F = CVornFixtures;

namespace
{

// One node type's hand-written JSON payload and the bytes that must be encoded from it. Type is
// passed to both the encoder and the decoder, and Name labels the case in failure traces.
struct SPayloadCase
{
	const char* Name;
	u32 Type;
	const char* Json;
	F::Bytes Bytes;
};

// Field order follows the node's binary layout. The JSON gives no hover colours, so the two
// colours written here are the ones the encoder must produce when they are absent.
F::Bytes overlayBytes()
{
	CByteBuilder b;
	// PixelMode true is written as 1, followed by the rectangle X, Y, Width and Height of 10, 20,
	// 64 and 32.
	b.s32(0).u8(1).s32(10).s32(20).s32(64).s32(32); // reserved, pixel mode, rectangle
	b.u8(0).s32(s32(0x80112233)); // no background, its colour
	b.string("button.tga").string("hover.tga").u8(1); // image, hover image, keep aspect ratio
	// DrawText true becomes 1 and Alignment 0 becomes 0, followed by the text and the font
	// description as plain strings.
	b.u8(1).u8(0).string("Go").string("#fnt_12;Default;Courier New;Normal;Bold;False"); // text, top left
	b.s32(s32(0xFFFFFF00)).u8(1); // text colour, hover on
	// The 0 at the start is HoverSetTextColor false from the JSON, and the final 1 is
	// HoverShowImage true.
	b.u8(0).s32(s32(0xFF808080)).u8(1).s32(s32(0x80C8C8C8)).u8(1); // hover colours, hover image
	return b.bytes();
}

// A bounding box, width and height, then chunk 3 holding the settings; the settings in turn end
// with the script and the scene as nested chunks 6 and 4.
F::Bytes hotspotBytes()
{
	CByteBuilder settings;
	// Only the caption and image come from the JSON; the two zero floats, the -1, the empty string
	// and the 0 byte are what the encoder writes for the settings fields the payload leaves out.
	settings.string("door").string("spot.tga").f32(0.f).f32(0.f).s32(-1).string("").u8(0);
	CByteBuilder script;
	script.string("go()");
	CByteBuilder scene;
	scene.string("Hall");
	// ExecuteJScript becomes chunk 6 and GotoScene chunk 4, with the script chunk first.
	settings.append(F::chunk(6, script.bytes())).append(F::chunk(4, scene.bytes()));
	CByteBuilder b;
	// The payload gives no box, so this unit box is what the encoder must write by itself.
	F::box(b, {-1, -1, -1}, {1, 1, 1});
	b.s32(24).s32(16).append(F::chunk(3, settings.bytes()));
	return b.bytes();
}

// PlayMode "random" is written as 1. MaxTimeMsInterval (3000) comes before MinTimeMsInterval
// (1500). The 0 byte after the mode and the trailing 0 belong to fields the JSON does not give.
F::Bytes soundBytes()
{
	CByteBuilder b;
	F::box(b, {-2.5f, -2.5f, -2.5f}, {2.5f, 2.5f, 2.5f});
	b.string("hum.wav").f32(40.f).f32(500.f).s32(1).u8(0).s32(3000).s32(1500).f32(0.5f).u8(1).s32(0);
	return b.bytes();
}

// Each payload is checked three ways: JSON to bytes, bytes back to JSON, and that JSON to the same
// bytes again.
TEST(OverlayNodesJsonTest, HandWrittenPayloadsGiveHandAssembledBytesAndBack)
{
	const SPayloadCase cases[] = {
		{"f2do", EVNT_2D_OVERLAY,
			R"j({"PixelMode": true, "PixelRect": {"X": 10, "Y": 20, "Width": 64, "Height": 32},
				"DrawBackground": false, "BackgroundColor": "#80112233", "Image": "button.tga",
				"HoverImage": "hover.tga", "KeepAspectRatio": true, "DrawText": true, "Alignment": 0, "Text": "Go",
				"FontDescription": "#fnt_12;Default;Courier New;Normal;Bold;False", "TextColor": "#FFFFFF00",
				"HoverAnimate": true, "HoverSetTextColor": false, "HoverShowImage": true})j",
			overlayBytes()},
		{"hspt", EVNT_HOTSPOT,
			R"j({"Width": 24, "Height": 16, "Settings": {"Caption": "door", "Image": "spot.tga",
				"ExecuteJScript": {"JScript": "go()"}, "GotoScene": {"Scene": "Hall"}}})j",
			hotspotBytes()},
		{"f3ds", EVNT_3D_SOUND,
			R"j({"SoundFileName": "hum.wav", "MinDistance": 40, "MaxDistance": 500, "PlayMode": "random",
				"MaxTimeMsInterval": 3000, "MinTimeMsInterval": 1500, "Volume": 0.5, "PlayAs2D": true})j",
			soundBytes()},
	};
	// The payloads name button.tga, spot.tga and hum.wav, but the hand-built bytes show these
	// going into the record only as strings.
	CNoFiles assets;
	for (const SPayloadCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		const json given = json::parse(c.Json);
		CRecordEncoder encoder(given, assets);
		const std::vector<u8> bytes = encoder.encodeRecord(EVRF_NODE, c.Type);
		EXPECT_EQ(bytes, c.Bytes);

		CRecordDecoder decoder(bytes);
		const json decoded = decoder.decodeRecord(EVRF_NODE, c.Type);
		// Every field the description gave comes back as given.
		for (auto field = given.begin(); field != given.end(); ++field)
			if (!field.value().is_object())
				EXPECT_EQ(decoded[field.key()], field.value()) << field.key();
		// The decoded JSON also carries the defaulted fields and the nested objects that the loop
		// above skips. Re-encoding to the same bytes checks all of those at once.
		CRecordEncoder again(decoded, assets);
		EXPECT_EQ(again.encodeRecord(EVRF_NODE, c.Type), bytes);
	}
}

//! A scene with a captioned button, a hotspot and a sound node whose
//! pictures and sound are embedded from files.
std::string writeDescription(const CTemporaryDirectory& folder)
{
	// The assets sit in art/ and audio/ under the description's folder and are reached through
	// EmbeddedFiles. The node payloads name them only by their embedded names. Returns the path of
	// show.json.
	std::filesystem::create_directories(folder.file("art"));
	std::filesystem::create_directories(folder.file("audio"));
	folder.write("art/button.tga", F::tga(16, 8, 0x2040C0));
	folder.write("art/hover.tga", F::tga(16, 8, 0xC04020));
	folder.write("art/spot.tga", F::tga(8, 8, 0x20C020));
	folder.write("audio/hum.wav", F::wav(22050, 2205));
	return folder.write("show.json", std::string(R"({
		"Scenes": [{"SceneType": "3d", "Name": "Hall", "SceneGraph": [{"children": [
			{"type": "f2do", "name": "Button", "payload": {"PixelMode": true,
				"PixelRect": {"X": 10, "Y": 20, "Width": 64, "Height": 32}, "Image": "button.tga",
				"HoverImage": "hover.tga", "HoverAnimate": true, "HoverShowImage": true, "DrawText": true,
				"Text": "Go"}},
			{"type": "hspt", "name": "Spot", "payload": {"Width": 16, "Height": 12,
				"Settings": {"Caption": "door", "Image": "spot.tga"}}},
			{"type": "f3ds", "name": "Hum", "position": [10, 0, 0], "payload": {"SoundFileName": "hum.wav",
				"PlayMode": "play_once", "Volume": 0.25}}
		]}]}],
		"EmbeddedFiles": [
			{"kind": "texture", "name": "button.tga", "file": "art/button.tga"},
			{"kind": "texture", "name": "hover.tga", "file": "art/hover.tga"},
			{"kind": "texture", "name": "spot.tga", "file": "art/spot.tga"},
			{"kind": "sound", "name": "hum.wav", "file": "audio/hum.wav"}
		]
	})"));
}

// Pack, unpack, check the unpacked nodes and files, write them all to a fresh folder, and pack
// again; the second document must match the first byte for byte.
TEST(OverlayNodesJsonTest, DescriptionWithFilesPacksUnpacksAndPacksToTheSameBytes)
{
	CTemporaryDirectory folder;
	const std::string path = writeDescription(folder);
	std::ostringstream log;
	std::string error;
	std::vector<u8> document;
	ASSERT_TRUE(CDocumentPackage::pack(path, document, log, error)) << error;

	json description;
	std::map<std::string, std::vector<u8>> files;
	std::vector<std::string> warnings;
	ASSERT_TRUE(CDocumentPackage::unpack(document, false, description, files, warnings, error)) << error;
	EXPECT_TRUE(warnings.empty());
	// The nodes must come back in the order they were given: button, hotspot, sound.
	const json& nodes = description["Scenes"][0]["SceneGraph"][0]["children"];
	ASSERT_EQ(nodes.size(), 3u);
	EXPECT_EQ(nodes[0]["payload"]["Image"], "button.tga");
	EXPECT_EQ(nodes[0]["payload"]["HoverImage"], "hover.tga");
	EXPECT_EQ(nodes[0]["payload"]["Text"], "Go");
	EXPECT_EQ(nodes[1]["payload"]["Settings"]["Image"], "spot.tga");
	EXPECT_EQ(nodes[1]["payload"]["Height"], 12);
	EXPECT_EQ(nodes[2]["payload"]["SoundFileName"], "hum.wav");
	EXPECT_EQ(nodes[2]["payload"]["PlayMode"], "play_once");
	// The embedded files come back as the files they were made from.
	const std::pair<const char*, const char*> embedded[] = {{"textures/button.tga", "art/button.tga"},
		{"textures/hover.tga", "art/hover.tga"}, {"textures/spot.tga", "art/spot.tga"},
		{"sounds/hum.wav", "audio/hum.wav"}};
	// Unpacked files are keyed by kind, under textures/ or sounds/, not by the art/ and audio/
	// paths they were packed from.
	for (const auto& [unpacked, original] : embedded)
	{
		ASSERT_EQ(files.count(unpacked), 1u) << unpacked;
		EXPECT_EQ(files[unpacked], CTemporaryDirectory::read(folder.file(original))) << unpacked;
	}

	CTemporaryDirectory again;
	// Both folders must exist before writing, because every unpacked file name includes one of
	// them.
	std::filesystem::create_directories(again.file("textures"));
	std::filesystem::create_directories(again.file("sounds"));
	for (const auto& [name, content] : files)
		again.write(name, content);
	// The unpacked description is written as the new description file. Repacking from this folder
	// must find every embedded file at its textures/ or sounds/ path.
	const std::string repacked = again.write("document.json", description.dump(1, '\t'));
	std::vector<u8> second;
	ASSERT_TRUE(CDocumentPackage::pack(repacked, second, log, error)) << error;
	// Equality also shows that the description's file name, its tab indentation and the new folder
	// layout leave no trace in the packed bytes.
	EXPECT_EQ(second, document);
}

TEST(OverlayNodesJsonTest, InspectShowsTheNodesProperties)
{
	CTemporaryDirectory folder;
	std::ostringstream log;
	std::string error;
	std::vector<u8> document;
	ASSERT_TRUE(CDocumentPackage::pack(writeDescription(folder), document, log, error)) << error;
	// runInspectCommand takes mutable char pointers, so each argument is kept in a string and
	// passed through data(); the first argument is the command name.
	std::string inspected = "inspect", path = folder.write("show.vorn", document), asJson = "--json";
	char* argv[] = {inspected.data(), path.data(), asJson.data()};
	std::ostringstream out, err;
	// The report is captured from std::cout and parsed below. Both streams are restored before any
	// assertion can return early, so later tests write to the real streams.
	std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
	std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
	const int code = runInspectCommand(3, argv);
	std::cout.rdbuf(oldOut);
	std::cerr.rdbuf(oldErr);
	ASSERT_EQ(code, 0) << err.str();
	const json report = json::parse(out.str());
	const json& nodes = report["scenes"][0]["nodes"];
	ASSERT_EQ(nodes.size(), 3u);
	const json& button = nodes[0]["payload"]["properties"];
	EXPECT_EQ(button["Image"], "button.tga");
	EXPECT_EQ(button["Text"], "Go");
	// Inspect labels its properties in its own terms: PixelRect's X of 10 appears as "Pos X
	// (pixels)".
	EXPECT_EQ(button["Pos X (pixels)"], 10);
	EXPECT_EQ(button["OnHover Image"], "hover.tga");
	const json& spot = nodes[1]["payload"]["properties"];
	EXPECT_EQ(spot["Caption"], "door");
	EXPECT_EQ(spot["Image"], "spot.tga");
	EXPECT_EQ(spot["Height (pixels)"], 12);
	const json& hum = nodes[2]["payload"]["properties"];
	EXPECT_EQ(hum["SoundFileName"], "hum.wav");
	EXPECT_EQ(hum["PlayMode"], "play_once");
	// A Volume of 0.25 in the description is reported as 25.
	EXPECT_EQ(hum["Volume"], 25);
}

} // namespace
