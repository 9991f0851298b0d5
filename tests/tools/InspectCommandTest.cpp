/*
 * Runs the inspect command in-process on documents assembled byte by byte from fixture helpers and
 * written to temporary folders, then checks its exit code, its captured output and its error text.
 * The JSON report is parsed and checked field by field, and the text form is searched for key
 * lines. Both forms of two documents are also compared byte for byte with checked listings. Exit
 * code 0 means a report was printed, 1 a file that does not load or loads damaged, and 2 wrong
 * arguments.
 */
#include "inspect/CInspectCommand.h"
#include "player/SExecutableTrailer.h"
#include "support/CGoldenFile.h"
#include "support/CTemporaryDirectory.h"
#include "support/CVornFixtures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using nlohmann::json;
using tandril::SExecutableTrailer;
using tandril::test::CByteBuilder;
using tandril::test::CGoldenFile;
using tandril::test::CTemporaryDirectory;
using F = tandril::test::CVornFixtures;
using Bytes = F::Bytes;

namespace
{

// Exit code and everything the command printed to standard output and standard error.
struct SRun
{
	int Code;
	std::string Out;
	std::string Err;
};

// Builds argv with "inspect" as the program name followed by the arguments, and points cout and
// cerr at string streams for the call, restoring both before returning.
SRun inspect(const std::vector<std::string>& arguments)
{
	std::vector<std::string> all = {"inspect"};
	all.insert(all.end(), arguments.begin(), arguments.end());
	std::vector<char*> argv;
	// The pointers point into the strings of all, which is not resized afterwards and outlives the
	// call, so they stay valid.
	for (std::string& argument : all)
		argv.push_back(argument.data());
	std::ostringstream out, err;
	std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
	std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
	const int code = tandril::tools::runInspectCommand(int(argv.size()), argv.data());
	std::cout.rdbuf(oldOut);
	std::cerr.rdbuf(oldErr);
	return {code, out.str(), err.str()};
}

//! A 3D scene with a textured mesh, a camera and a dummy node holding a
//! child of an unknown type; a panorama with its box; an embedded texture.
Bytes handWrittenDocument()
{
	CByteBuilder group21;
	// Seven 32-bit values and four one-byte flags; the report shows them as target21 [800, 600, 2,
	// 32, 0, 24, 0] and target21Flags [true, false, false, true].
	group21.s32(800).s32(600).s32(2).s32(32).s32(0).s32(24).s32(0).u8(1).u8(0).u8(0).u8(1);
	CByteBuilder settings;
	settings.s32(3).string("Gallery");
	CByteBuilder dummy;
	F::box(dummy, {-1, -1, -1}, {1, 1, 1});
	// After the box come ones at indexes 0, 5, 10 and 15, the diagonal of a 4 by 4 matrix, giving
	// an identity matrix.
	for (int i = 0; i < 16; ++i)
		dummy.f32(i % 5 == 0 ? 1.f : 0.f);
	// A node of an unknown kind whose mesh child, hidden and without collision, has to end up
	// under the group node in the report.
	const Bytes unknownChild = F::node("zzzz", 40, "unknown", {}, {}, {1, 1, 1}, true, 0,
		F::node("fmsh", 41, "orphan", {0, 1, 0}, {}, {1, 1, 1}, false, 0, F::meshPayload({F::quad(1, 0, "")}, false)));
	const Bytes hall = F::scene3D("Hall", 0xFF336699, {0, 1.5f, -10}, {0, 1.5f, 0},
		F::root(F::join({
					F::node("fmsh", 7, "painting", {1, 2, 3}, {0, 45, 0}, {2, 2, 2}, true, 1,
						F::join({F::meshPayload({F::quad(1, 0, "red.tga")}), F::material("red.tga")})),
					F::node("fcam", 8, "eye", {0, 1.5f, -10}, {}, {1, 1, 1}, true, 0,
						F::cameraPayload({0, 1.5f, 0}, true, 1.0f)),
					F::node("fdyt", 9, "group", {}, {}, {1, 1, 1}, true, 0,
						F::join({F::chunk(10, dummy.bytes()), unknownChild})),
				}),
			0.2f));
	const Bytes pano = F::panorama("Outside", 0xFF000000, "red.tga",
		F::root(F::node("fmsh", 1, "box", {}, {}, {1, 1, 1}, true, 0, F::meshPayload({F::quad(50, 50, "")}))));
	// The settings chunk holds the title and group 21 only, so group 36 keeps its defaults. The
	// script text has 8 characters, and there are two embedded files: a 2 by 2 texture and a
	// sound.
	return F::document(0, F::chunk(20, F::join({settings.bytes(), F::chunk(21, group21.bytes())})), {hall, pano},
		"print(1)", {F::embedded(1, "red.tga", F::tga(2, 2, 0xFF0000)), F::embedded(2, "click.wav", {1, 2, 3, 4})});
}

TEST(InspectCommandTest, ShowsEveryFieldOfAHandWrittenDocumentAsJson)
{
	CTemporaryDirectory directory;
	const std::string path = directory.write("gallery.vorn", handWrittenDocument());
	const SRun run = inspect({path, "--json"});
	ASSERT_EQ(run.Code, 0) << run.Err;
	const json report = json::parse(run.Out);

	EXPECT_EQ(report["result"], 0);
	EXPECT_EQ(report["source"]["kind"], "document");
	EXPECT_EQ(report["title"], "Gallery");
	EXPECT_EQ(report["settings"]["settingsValue"], 3);
	EXPECT_EQ(report["settings"]["target21"], json({800, 600, 2, 32, 0, 24, 0}));
	EXPECT_EQ(report["settings"]["target21Flags"], json({true, false, false, true}));
	EXPECT_EQ(report["settings"]["target36"], json({640, 480, 5, 16, 0, 16, 0})) << "absent groups keep their defaults";
	EXPECT_EQ(report["startScene"]["name"], "Hall");
	// The length of "print(1)".
	EXPECT_EQ(report["globalScriptBytes"], 8);

	ASSERT_EQ(report["embeddedFiles"].size(), 2u);
	EXPECT_EQ(report["embeddedFiles"][0]["name"], "red.tga");
	EXPECT_EQ(report["embeddedFiles"][0]["kind"], json({"texture"}));
	// 18 bytes of TGA header plus 2 by 2 pixels at 3 bytes each.
	EXPECT_EQ(report["embeddedFiles"][0]["size"], 18 + 12);
	EXPECT_EQ(report["embeddedFiles"][0]["registered"], true);
	EXPECT_EQ(report["embeddedFiles"][1]["kind"], json({"sound"}));
	EXPECT_EQ(report["embeddedFiles"][1]["registered"], false) << "no sound engine";

	ASSERT_EQ(report["scenes"].size(), 2u);
	const json& hall = report["scenes"][0];
	EXPECT_EQ(hall["type"], "3D");
	EXPECT_EQ(hall["name"], "Hall");
	// The background colour is reported as a hexadecimal string.
	EXPECT_EQ(hall["background"], "0xFF336699");
	EXPECT_NEAR(hall["ambientLight"][0].get<double>(), 0.2, 1e-6);
	EXPECT_EQ(hall["defaultCamera"]["position"], json({0, 1.5, -10}));
	EXPECT_EQ(hall["defaultCamera"]["target"], json({0, 1.5, 0}));
	ASSERT_EQ(hall["nodes"].size(), 3u);

	const json& painting = hall["nodes"][0];
	EXPECT_EQ(painting["type"], "fmsh");
	EXPECT_EQ(painting["id"], 7);
	EXPECT_EQ(painting["name"], "painting");
	EXPECT_EQ(painting["position"], json({1, 2, 3}));
	EXPECT_EQ(painting["rotation"], json({0, 45, 0}));
	EXPECT_EQ(painting["scale"], json({2, 2, 2}));
	EXPECT_EQ(painting["visible"], true);
	EXPECT_EQ(painting["materials"], 1);
	// One quad gives 4 vertices and 6 indices, two triangles.
	EXPECT_EQ(painting["payload"]["mesh"], json({{"buffers", 1}, {"vertices", 4}, {"indices", 6}}));
	EXPECT_EQ(painting["payload"]["collision"], true);

	const json& eye = hall["nodes"][1];
	EXPECT_EQ(eye["type"], "fcam");
	EXPECT_EQ(eye["payload"]["active"], true);
	EXPECT_EQ(eye["payload"]["target"], json({0, 1.5, 0}));
	EXPECT_EQ(eye["payload"]["aspectRatio"], "automatic");

	const json& group = hall["nodes"][2];
	EXPECT_EQ(group["type"], "fdyt");
	ASSERT_EQ(group["children"].size(), 1u) << "the unknown node's child joins its nearest created ancestor";
	EXPECT_EQ(group["children"][0]["name"], "orphan");
	EXPECT_EQ(group["children"][0]["visible"], false);
	EXPECT_EQ(group["children"][0]["payload"]["collision"], false);

	const json& pano = report["scenes"][1];
	EXPECT_EQ(pano["type"], "panorama");
	EXPECT_EQ(pano["name"], "Outside");
	EXPECT_EQ(pano["box"], "box");
	EXPECT_EQ(pano["texture"], "red.tga");
	EXPECT_EQ(pano["storedValues"], json({32, 32, 1, 100, true}));
}

TEST(InspectCommandTest, ReadsTheDocumentInsideAPresentationProgramAndPrintsText)
{
	CTemporaryDirectory directory;
	const Bytes document = handWrittenDocument();
	// The document follows 300 bytes of filler, and the trailer appended at the end gives its
	// offset and size.
	Bytes program(300, 0x90);
	program.insert(program.end(), document.begin(), document.end());
	SExecutableTrailer trailer;
	trailer.Magic = SExecutableTrailer::MagicValue;
	trailer.DocumentOffset = 300;
	trailer.DocumentSize = unsigned(document.size());
	unsigned char encoded[SExecutableTrailer::Size];
	trailer.encode(encoded);
	program.insert(program.end(), encoded, encoded + sizeof(encoded));
	const std::string path = directory.write("gallery", program);

	// Without --json the report is printed as text, with lines such as kind: "presentation
	// program" and offset: 300.
	const SRun run = inspect({path});
	ASSERT_EQ(run.Code, 0) << run.Err;
	EXPECT_NE(run.Out.find("kind: \"presentation program\""), std::string::npos) << run.Out;
	EXPECT_NE(run.Out.find("offset: 300"), std::string::npos);
	EXPECT_NE(run.Out.find("title: \"Gallery\""), std::string::npos);
	EXPECT_NE(run.Out.find("name: \"painting\""), std::string::npos);
}

TEST(InspectCommandTest, FailsWithTheReasonForWhatDoesNotLoad)
{
	CTemporaryDirectory directory;
	struct SCase
	{
		const char* Name;
		Bytes Content;
		const char* Reason;
	};
	const SCase cases[] = {
		{"new.vorn", CByteBuilder().header("vorn", "0300").bytes(), "newer"},
		{"notes.txt", Bytes(100, 'x'), "no trailer"},
		{"chunkless.vorn", CByteBuilder().header("vorn", "0220").chunkHeader(12, 0).bytes(), "not a document"},
	};
	for (const SCase& c : cases)
	{
		const SRun run = inspect({directory.write(c.Name, c.Content)});
		EXPECT_EQ(run.Code, 1) << c.Name;
		EXPECT_NE(run.Err.find(c.Reason), std::string::npos) << c.Name << ": " << run.Err;
	}
	// A path with no file also fails with exit code 1, while a wrong argument count, none or two,
	// gives 2.
	const SRun missing = inspect({directory.file("absent")});
	EXPECT_EQ(missing.Code, 1);
	EXPECT_NE(missing.Err.find("cannot open"), std::string::npos) << missing.Err;
	EXPECT_EQ(inspect({}).Code, 2);
	EXPECT_EQ(inspect({"a", "b"}).Code, 2);
}

} // namespace

namespace
{

//! A mesh with a click, a key and a timer behaviour, and a record of a
//! behaviour kind the player does not have.
Bytes behaviourDocument()
{
	CByteBuilder emptyList;
	emptyList.chunkHeader(29, 0);
	CByteBuilder click;
	// Type 107 is reported as OnClick, and the two bytes are its two booleans. The final 1 says a
	// list chunk follows, here the empty one reported as [].
	click.s32(107).u8(1).u8(0).s32(0).s32(1).append(emptyList.bytes());
	// Key Up: if Score equals 3, set Score to 0.
	CByteBuilder set;
	set.s32(16).s32(0).string("Score").s32(0).s32(0).string("0");
	CByteBuilder inner;
	// The outer list's length counts the inner chunk's 6-byte header as well as the action bytes;
	// this list is the nested Action of the condition.
	inner.chunkHeader(29, std::int32_t(set.size() + 6)).chunkHeader(30, std::int32_t(set.size())).append(set.bytes());
	CByteBuilder condition;
	// Type 17 compares Score with "3", and the 1 before inner says an action list follows.
	condition.s32(17).s32(0).string("Score").s32(0).s32(0).string("3").s32(1).append(inner.bytes());
	CByteBuilder key;
	// The values after type 112 are reported as KeyEvent "Key Left Up" and Key "Up"; the final 1
	// announces the list chunk that follows.
	key.s32(112).s32(1).s32(38).u8(1).s32(0).s32(1);
	key.chunkHeader(29, std::int32_t(condition.size() + 6)).chunkHeader(30, std::int32_t(condition.size()));
	key.append(condition.bytes());
	CByteBuilder timer;
	// Interval 750 ms; the last 0 says no list follows, so Action is reported as null.
	timer.s32(111).s32(750).s32(0).s32(0);
	CByteBuilder rotation;
	rotation.s32(100).f32(0).f32(1).f32(0);
	// Each behaviour sits in its own chunk 25, in the order the report lists them.
	const Bytes behaviours = F::join({F::chunk(25, click.bytes()), F::chunk(25, key.bytes()),
		F::chunk(25, rotation.bytes()), F::chunk(25, timer.bytes())});
	const Bytes room = F::scene3D("Room", 0xFF000000, {0, 0, -10}, {},
		F::root(F::node("fmsh", 3, "button", {}, {}, {1, 1, 1}, true, 0,
			F::join({F::meshPayload({F::quad(1, 0, "")}), behaviours}))));
	return F::document(0, F::settings("Behaviours"), {room});
}

TEST(InspectCommandTest, ShowsEachNodesBehavioursWithTheirSettingsAndLists)
{
	CTemporaryDirectory directory;
	const std::string path = directory.write("behaviours.vorn", behaviourDocument());
	const SRun run = inspect({path, "--json"});
	ASSERT_EQ(run.Code, 0) << run.Err;
	const json report = json::parse(run.Out);
	const json& button = report["scenes"][0]["nodes"][0];
	ASSERT_EQ(button["behaviours"].size(), 4u);

	const json& click = button["behaviours"][0];
	EXPECT_EQ(click["type"], 107);
	EXPECT_EQ(click["kind"], "OnClick");
	EXPECT_EQ(click["settings"]["BoundingBoxTestOnly"], true);
	EXPECT_EQ(click["settings"]["NoClickWhenOccluded"], false);
	EXPECT_EQ(click["settings"]["Action"], json::array()) << "an empty list";

	const json& key = button["behaviours"][1];
	EXPECT_EQ(key["kind"], "OnKeyPress");
	EXPECT_EQ(key["settings"]["KeyEvent"], "Key Left Up");
	EXPECT_EQ(key["settings"]["Key"], "Up");
	EXPECT_FALSE(key["settings"].contains("OnlyIfCameraActive")) << "shown for cameras only";
	const json& actions = key["settings"]["Action"];
	ASSERT_EQ(actions.size(), 1u);
	EXPECT_EQ(actions[0]["type"], 17);
	EXPECT_EQ(actions[0]["settings"]["VariableName"], "Score");
	EXPECT_EQ(actions[0]["settings"]["Value"], "3");
	const json& nested = actions[0]["settings"]["Action"];
	ASSERT_EQ(nested.size(), 1u);
	EXPECT_EQ(nested[0]["type"], 16);
	EXPECT_EQ(nested[0]["settings"]["VariableName"], "Score");
	EXPECT_EQ(nested[0]["settings"]["Value"], "0");

	const json& rotation = button["behaviours"][2];
	EXPECT_EQ(rotation["kind"], "Rotation");
	// Vector settings are printed as text with six decimals per component.
	EXPECT_EQ(rotation["settings"]["Rotation"], "0.000000, 1.000000, 0.000000");

	const json& timer = button["behaviours"][3];
	EXPECT_EQ(timer["kind"], "Timer");
	EXPECT_EQ(timer["settings"]["IntervalMS"], 750);
	EXPECT_EQ(timer["settings"]["Action"], nullptr) << "no list";

	const SRun text = inspect({path});
	ASSERT_EQ(text.Code, 0) << text.Err;
	EXPECT_NE(text.Out.find("kind: \"OnKeyPress\""), std::string::npos) << text.Out;
	EXPECT_NE(text.Out.find("IntervalMS: 750"), std::string::npos) << text.Out;
}

} // namespace

namespace
{

//! A scene whose root holds count dummy nodes, each the only child of the
//! one before.
Bytes nestedDocument(int count)
{
	// Built from the innermost node outwards: for count 3, node 3 is empty, node 2 holds node 3,
	// and node 1, under the root, holds node 2.
	Bytes nodes;
	for (int level = count; level > 0; --level)
		nodes = F::node("zzzz", level, "n", {}, {}, {1, 1, 1}, true, 0, nodes);
	return F::document(0, F::settings("Deep"),
		{F::scene3D("Deep", 0xFF000000, {0, 0, -10}, {}, F::root(nodes))});
}

// Takes its own copy and shrinks it, dropping every byte from size on.
Bytes cutTo(Bytes bytes, std::size_t size)
{
	bytes.resize(size);
	return bytes;
}

TEST(InspectCommandTest, ReportsADamagedDocumentWithTheFirstPlaceAndFails)
{
	CTemporaryDirectory directory;
	const Bytes intact = handWrittenDocument();
	struct SCase
	{
		const char* Name;
		Bytes Content;
		//! Empty for an intact document.
		std::string Damage;
	};
	const SCase cases[] = {
		{"intact", intact, ""},
		{"nestedAsDeepAsRead", nestedDocument(250), ""},
		{"cutInTheMiddle", cutTo(intact, intact.size() / 2),
			"runs past the end of the document at " + std::to_string(intact.size() / 2) + "; read as far as it goes"},
		{"cutInsideAField", cutTo(handWrittenDocument(), 20), "offset 12: chunk 1 of length"},
		{"nestedTooDeep", nestedDocument(300), "node records nested deeper than 256 levels skipped"},
	};
	for (const SCase& c : cases)
	{
		const SRun run = inspect({directory.write(c.Name, c.Content), "--json"});
		// Cases with no damage text must load cleanly: exit 0, no damaged message and no damage
		// entry in the report.
		if (c.Damage.empty())
		{
			EXPECT_EQ(run.Code, 0) << c.Name << ": " << run.Err;
			EXPECT_EQ(run.Err.find("damaged"), std::string::npos) << c.Name << ": " << run.Err;
			EXPECT_FALSE(json::parse(run.Out).contains("damage")) << c.Name;
			continue;
		}
		// A damaged document still prints its report with result 0 but exits with 1. The error and
		// damage.first both carry the first problem, and damage.count is at least one.
		EXPECT_EQ(run.Code, 1) << c.Name;
		EXPECT_NE(run.Err.find("damaged, loaded as far as it goes: offset "), std::string::npos) << c.Name << ": " << run.Err;
		EXPECT_NE(run.Err.find(c.Damage), std::string::npos) << c.Name << ": " << run.Err;
		const json report = json::parse(run.Out);
		EXPECT_EQ(report["result"], 0) << c.Name;
		EXPECT_NE(report["damage"]["first"].get<std::string>().find(c.Damage), std::string::npos) << c.Name;
		EXPECT_GE(report["damage"]["count"].get<int>(), 1) << c.Name;
	}
}

} // namespace

//! The report is printed as it walks the document; these listings, checked
//! by hand, hold every byte of both forms for two scenes, nested nodes of
//! several kinds and behaviours with nested action lists.
TEST(InspectCommandTest, PrintsBothFormsByteForByteAsTheCheckedListings)
{
	struct SCase
	{
		const char* Name;
		Bytes Document;
		bool Json;
	};
	const SCase cases[] = {
		{"inspect-gallery.txt", handWrittenDocument(), false},
		{"inspect-gallery.json", handWrittenDocument(), true},
		{"inspect-behaviours.txt", behaviourDocument(), false},
		{"inspect-behaviours.json", behaviourDocument(), true},
	};
	for (const SCase& c : cases)
	{
		CTemporaryDirectory directory;
		const std::string path = directory.write("document.vorn", c.Document);
		const SRun run = c.Json ? inspect({path, "--json"}) : inspect({path});
		ASSERT_EQ(run.Code, 0) << run.Err;
		// The temporary folder's name differs from run to run.
		std::string listing = run.Out;
		// The listing contains the path, which is swapped for a fixed name; std::string::replace
		// throws std::out_of_range if find returns npos.
		listing.replace(listing.find(path), path.size(), "document.vorn");

		// Compared with the checked listing stored under the case's name.
		CGoldenFile::expectEqual(c.Name, listing);
	}
}
