// The animated mesh node's JSON form: hand-written JSON gives the bytes
// assembled by hand, and those bytes decode to the same JSON.
#include "json/CJsonText.h"
#include "json/CRecordDecoder.h"
#include "json/CRecordEncoder.h"
#include "nodes/EVornNodeType.h"
#include "support/CNoFiles.h"
#include "support/CByteBuilder.h"
#include "support/CVornFixtures.h"

#include <gtest/gtest.h>

using namespace irr;
using namespace tandril;
using namespace tandril::test;
using namespace tandril::tools;
using F = CVornFixtures;

namespace
{

TEST(AnimatedMeshJsonTest, HandWrittenPayloadGivesHandAssembledBytesAndBack)
{
	const json payload = json::parse(R"({"StartFrame": 5, "EndFrame": 10, "FramesPerSecond": 0.025,
		"JointMode": 2, "Looping": false, "Mesh": "walker.b3d"})");
	CNoFiles assets;
	CRecordEncoder encoder(payload, assets);
	CByteBuilder expected;
	// The record opens with the default bounding box of -1 to 1; the payload's fields follow in
	// encoder order, with Looping false as the byte 0 and the mesh name last.
	F::box(expected, {-1, -1, -1}, {1, 1, 1});
	expected.u8(0).s32(0).s32(5).s32(10).f32(0.025f).u8(2).u8(0).s32(0).string("walker.b3d");
	const std::vector<u8> bytes = encoder.encodeRecord(EVRF_NODE, EVNT_ANIMATED_MESH);
	EXPECT_EQ(bytes, expected.bytes());

	// Decoding the encoder's own bytes checks the reverse direction.
	CRecordDecoder decoder(bytes);
	const json decoded = decoder.decodeRecord(EVRF_NODE, EVNT_ANIMATED_MESH);
	// FramesPerSecond is left out of these exact checks; that its float survives is shown only by
	// the byte comparison at the end.
	EXPECT_EQ(decoded["StartFrame"], 5);
	EXPECT_EQ(decoded["EndFrame"], 10);
	EXPECT_EQ(decoded["JointMode"], 2);
	EXPECT_EQ(decoded["Looping"], false);
	EXPECT_EQ(decoded["Mesh"], "walker.b3d");
	// Re-encoding the decoded JSON must give the very same bytes, so nothing is lost or reordered
	// in the round trip.
	CRecordEncoder again(decoded, assets);
	EXPECT_EQ(again.encodeRecord(EVRF_NODE, EVNT_ANIMATED_MESH), bytes);
}

} // namespace
