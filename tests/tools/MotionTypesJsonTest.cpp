// JSON forms of the path node and the straight, path and texture movement
// behaviours against hand-assembled bytes and back, and what inspect shows
// of them in a document.
#include "inspect/CInspectCommand.h"
#include "json/CJsonText.h"
#include "json/CRecordDecoder.h"
#include "json/CRecordEncoder.h"
#include "behaviours/EVornBehaviourType.h"
#include "nodes/EVornNodeType.h"
#include "support/CByteBuilder.h"
#include "support/CNoFiles.h"
#include "support/CTemporaryDirectory.h"
#include "support/CVornFixtures.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

using namespace irr;
using namespace tandril;
using namespace tandril::test;
using namespace tandril::tools;
using F = CVornFixtures;

namespace
{

//! Encodes text, compares with expected, decodes and encodes again; the
//! decoded JSON is returned.
json expectBothWays(E_VORN_RECORD_FAMILY family, u32 type, const char* text, const CByteBuilder& expected)
{
	// The second encode of the decoded JSON must give the same bytes as the first, so a field the
	// decoder drops or renames fails here even when the first comparison passes.
	CNoFiles files;
	const json payload = json::parse(text);
	CRecordEncoder encoder(payload, files);
	const std::vector<u8> bytes = encoder.encodeRecord(family, type);
	EXPECT_EQ(bytes, expected.bytes());
	CRecordDecoder decoder(bytes);
	const json decoded = decoder.decodeRecord(family, type);
	CRecordEncoder again(decoded, files);
	EXPECT_EQ(again.encodeRecord(family, type), bytes);
	return decoded;
}

TEST(MotionTypesJsonTest, PathIsItsBoxSettingsAndPointList)
{
	CByteBuilder bytes;
	// The encoder writes a box the JSON never mentions; both cases here expect the same corners
	// (0,0,0) and (20,5,5), whatever points are given.
	bytes.f32(0).f32(0).f32(0).f32(20).f32(5).f32(5); // the new path's box
	// Tightness 0.25, the closed flag as a single byte, an s32 0 that no JSON key sets, then the
	// point count 2 ahead of three floats per point.
	bytes.f32(0.25f).u8(1).s32(0).s32(2);
	bytes.f32(1).f32(2).f32(3).f32(4).f32(5).f32(6);
	const json decoded = expectBothWays(EVRF_NODE, EVNT_PATH,
		R"({"Tightness": 0.25, "IsClosedCircle": true, "Points": [[1, 2, 3], [4, 5, 6]]})", bytes);
	EXPECT_EQ(decoded["Points"], json::parse("[[1, 2, 3], [4, 5, 6]]"));

	CByteBuilder empty;
	// With only Points given, tightness falls back to 0.5 and the closed flag to 0, and the empty
	// list still writes its count 0.
	empty.f32(0).f32(0).f32(0).f32(20).f32(5).f32(5).f32(0.5f).u8(0).s32(0).s32(0);
	expectBothWays(EVRF_NODE, EVNT_PATH, R"({"Points": []})", empty);
}

TEST(MotionTypesJsonTest, FlyStraightIsItsLineTimeAndLoop)
{
	CByteBuilder bytes;
	// The start (0,0,0) is written though the JSON gives only End; TimeForWay is an s32 and Loop a
	// single byte.
	bytes.f32(0).f32(0).f32(0).f32(10).f32(0).f32(0).s32(1000).u8(0);
	expectBothWays(EVRF_BEHAVIOUR, EVBT_FLY_STRAIGHT, R"({"End": [10, 0, 0], "TimeForWay": 1000, "Loop": false})",
		bytes);
}

TEST(MotionTypesJsonTest, FollowPathNamesItsPathAndCamera)
{
	CByteBuilder bytes;
	// The keys come out in this order: time, look flag, path name, rotation, WhenEndReached as the
	// byte 2, camera name, then a trailing s32 0 that no key sets.
	bytes.s32(3000).u8(1).string("route").u8(1).f32(0).f32(90).f32(0).u8(2).string("eye").s32(0);
	expectBothWays(EVRF_BEHAVIOUR, EVBT_FOLLOW_PATH,
		R"({"TimeNeeded": 3000, "LookIntoMovementDirection": true, "PathToFollow": "route",
			"AdditionalRotation": [0, 90, 0], "WhenEndReached": 2, "Camera": "eye"})",
		bytes);
}

TEST(MotionTypesJsonTest, AnimateTexturesListsItsTextureNames)
{
	CByteBuilder bytes;
	// MaterialMode given by its text becomes the leading s32 0; after TimePerFrame come an s32 0
	// and a byte 1 that no key sets, then the texture count 2 and the names.
	bytes.s32(0).s32(250).s32(0).u8(1).s32(2).string("a.tga").string("b.tga");
	const json decoded = expectBothWays(EVRF_BEHAVIOUR, EVBT_ANIMATE_TEXTURES,
		R"({"MaterialMode": "Change all materials of node", "TimePerFrame": 250, "Textures": ["a.tga", "b.tga"]})",
		bytes);
	EXPECT_EQ(decoded["Textures"], json::parse(R"(["a.tga", "b.tga"])"));
}

// The result of one in-process inspect run: exit code and the captured standard output and error.
struct SRun
{
	int Code;
	std::string Out;
	std::string Err;
};

// Puts "inspect" in argv's first slot, as a command line would, and swaps the std::cout and
// std::cerr buffers so the command's output lands in strings.
SRun inspect(const std::vector<std::string>& arguments)
{
	std::vector<std::string> all = {"inspect"};
	all.insert(all.end(), arguments.begin(), arguments.end());
	std::vector<char*> argv;
	// The char pointers point into the strings of all, which stays alive until the function
	// returns, after the command has run.
	for (std::string& argument : all)
		argv.push_back(argument.data());
	std::ostringstream out, err;
	std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
	std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
	const int code = runInspectCommand(int(argv.size()), argv.data());
	// The old buffers go back before out and err are destroyed; otherwise later output would write
	// into freed stream buffers.
	std::cout.rdbuf(oldOut);
	std::cerr.rdbuf(oldErr);
	return {code, out.str(), err.str()};
}

TEST(MotionTypesJsonTest, InspectShowsThePathAndTheMovementBehaviours)
{
	CByteBuilder path;
	// A path from (0,0,0) to (10,0,0): tightness 0.5, open, two points.
	F::box(path, {0, 0, 0}, {10, 0, 0});
	path.f32(0.5f).u8(0).s32(0).s32(2).f32(0).f32(0).f32(0).f32(10).f32(0).f32(0);
	CByteBuilder straight;
	// Each behaviour chunk's bytes start with an s32 ahead of a payload laid out as in the tests
	// above; this one moves to (0,5,0) in 500 with the loop byte set.
	straight.s32(101).f32(0).f32(0).f32(0).f32(0).f32(5).f32(0).s32(500).u8(1);
	CByteBuilder follow;
	follow.s32(106).s32(2000).u8(0).string("route").u8(1).f32(0).f32(0).f32(0).u8(1).string("").s32(0);
	CByteBuilder textures;
	// The texture name matches the file the document embeds below, so inspect finds it.
	textures.s32(109).s32(1).s32(100).s32(0).u8(1).s32(1).string("red.tga");
	// One scene whose root holds the path node "route" and the mesh node "mover", which carries
	// the three behaviour chunks in this order.
	const F::Bytes room = F::scene3D("Room", 0xFF000000, {0, 0, -10}, {},
		F::root(F::join({F::node("fpth", 4, "route", {}, {}, {1, 1, 1}, true, 0, F::chunk(10, path.bytes())),
			F::node("fmsh", 5, "mover", {}, {}, {1, 1, 1}, true, 0,
				F::join({F::meshPayload({F::quad(1, 0, "")}), F::chunk(25, straight.bytes()), F::chunk(25, follow.bytes()),
					F::chunk(25, textures.bytes())}))})));
	CTemporaryDirectory directory;
	const std::string file = directory.write("motion.vorn",
		F::document(0, F::settings("Motion"), {room}, "", {F::embedded(1, "red.tga", F::tga(2, 2, 0xFF0000))}));
	const SRun run = inspect({file, "--json"});
	ASSERT_EQ(run.Code, 0) << run.Err;
	const json report = json::parse(run.Out);
	const json& nodes = report["scenes"][0]["nodes"];
	ASSERT_EQ(nodes.size(), 2u) << run.Out;
	EXPECT_EQ(nodes[0]["type"], "fpth");
	// Inspect uses its own keys, not the encoder's: lowercase tightness, closed and points here.
	EXPECT_EQ(nodes[0]["payload"]["tightness"], 0.5) << nodes[0].dump();
	EXPECT_EQ(nodes[0]["payload"]["closed"], false);
	EXPECT_EQ(nodes[0]["payload"]["points"].size(), 2u);
	const json& behaviours = nodes[1]["behaviours"];
	ASSERT_EQ(behaviours.size(), 3u) << nodes[1].dump();
	EXPECT_EQ(behaviours[0]["kind"], "FlyStraight");
	EXPECT_EQ(behaviours[0]["settings"]["TimeForWay"], 500);
	EXPECT_EQ(behaviours[1]["kind"], "FollowPath");
	// FollowPath's time shows under "TimeNeeded(ms)", and its WhenEndReached byte 1 is shown by
	// name as "Stop".
	EXPECT_EQ(behaviours[1]["settings"]["TimeNeeded(ms)"], 2000);
	EXPECT_EQ(behaviours[1]["settings"]["PathToFollow"], "route");
	EXPECT_EQ(behaviours[1]["settings"]["WhenEndReached"], "Stop");
	EXPECT_EQ(behaviours[2]["kind"], "AnimateTextures");
	EXPECT_EQ(behaviours[2]["settings"]["TimePerFrame"], 100);
	// The leading s32 1 of this texture payload reads as "Change material with index", where the 0
	// in the round-trip test was "Change all materials of node".
	EXPECT_EQ(behaviours[2]["settings"]["Change which material"], "Change material with index");
}

} // namespace
