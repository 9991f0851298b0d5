// JSON forms of the light, billboard and movement types: hand-written JSON
// against hand-assembled bytes, and back again.
#include "json/CJsonText.h"
#include "json/CRecordDecoder.h"
#include "json/CRecordEncoder.h"
#include "behaviours/EVornBehaviourType.h"
#include "nodes/EVornNodeType.h"
#include "support/CByteBuilder.h"
#include "support/CNoFiles.h"

#include <gtest/gtest.h>

using namespace irr;
using namespace tandril;
using namespace tandril::test;
using namespace tandril::tools;

namespace
{

// The same round trip as in the motion types test, but fixed to the node family and returning
// nothing.
void expectBothWays(u32 type, const char* text, const CByteBuilder& expected)
{
	const json payload = json::parse(text);
	CNoFiles files;
	CRecordEncoder encoder(payload, files);
	const std::vector<u8> bytes = encoder.encodeRecord(EVRF_NODE, type);
	EXPECT_EQ(bytes, expected.bytes());
	CRecordDecoder decoder(bytes);
	const json decoded = decoder.decodeRecord(EVRF_NODE, type);
	CRecordEncoder again(decoded, files);
	EXPECT_EQ(again.encodeRecord(EVRF_NODE, type), bytes);
}

TEST(MovementTypesJsonTest, LightPayloadByNameAndItsDefaults)
{
	CByteBuilder bytes;
	// With no Box key, the box is written as ±3.3333333 on every axis.
	bytes.f32(-3.3333333f).f32(-3.3333333f).f32(-3.3333333f).f32(3.3333333f).f32(3.3333333f).f32(3.3333333f);
	// LightType given by name is written as an s32.
	bytes.s32(2);
	bytes.f32(0.5f).f32(0.25f).f32(0.f).f32(1.f);
	const f32 a = 128.f / 255.f;
	// The second colour is absent from the JSON and is written as (1,1,1, 0.7a+0.3), with a =
	// 128/255 ≈ 0.502, giving about 0.651.
	bytes.f32(1.f).f32(1.f).f32(1.f).f32(0.7f * a + 0.3f);
	// A flag byte of 1 that no JSON key sets.
	bytes.u8(1);
	bytes.f32(0.f).f32(-1.f).f32(0.f);
	bytes.f32(50.f);
	expectBothWays(EVNT_LIGHT,
		R"({"LightType": "Directional", "DiffuseColor": [0.5, 0.25, 0, 1], "Direction": [0, -1, 0], "Radius": 50})",
		bytes);
}

} // namespace

namespace
{

TEST(MovementTypesJsonTest, BillboardPayloadWithItsFlagBits)
{
	CByteBuilder bytes;
	bytes.f32(-1.f).f32(-1.f).f32(-1.f).f32(1.f).f32(1.f).f32(1.f);
	// Width 8 comes from the JSON; the following 10 is written though no key gives it.
	bytes.f32(8.f).f32(10.f);
	// Flags is written as a single byte, not an s32.
	bytes.u8(2);
	expectBothWays(EVNT_BILLBOARD,
		R"({"Box": {"MinEdge": [-1, -1, -1], "MaxEdge": [1, 1, 1]}, "Width": 8, "Flags": 2})", bytes);
}

} // namespace
namespace
{

TEST(MovementTypesJsonTest, RotationBehaviourIsItsRate)
{
	CByteBuilder bytes;
	bytes.f32(0.f).f32(0.5f).f32(0.f);
	const json behaviour = json::parse(R"({"Rotation": [0, 0.5, 0]})");
	CNoFiles files;
	CRecordEncoder encoder(behaviour, files);
	const std::vector<u8> encoded = encoder.encodeRecord(EVRF_BEHAVIOUR, EVBT_ROTATION);
	EXPECT_EQ(encoded, bytes.bytes());
	CRecordDecoder decoder(encoded);
	// Only the Rotation key is compared after decoding, not a second encode.
	EXPECT_EQ(decoder.decodeRecord(EVRF_BEHAVIOUR, EVBT_ROTATION)["Rotation"], json::parse("[0, 0.5, 0]"));
}

} // namespace

namespace
{

TEST(MovementTypesJsonTest, FlyCircleIsCentreAxisRadiusAndSpeed)
{
	CByteBuilder bytes;
	// Only Center and Radius are given: the axis (0,1,0) and the 0.001 after the radius come from
	// values no key sets.
	bytes.f32(1.f).f32(2.f).f32(3.f).f32(0.f).f32(1.f).f32(0.f).f32(5.f).f32(0.001f);
	const json behaviour = json::parse(R"({"Center": [1, 2, 3], "Radius": 5})");
	CNoFiles files;
	CRecordEncoder encoder(behaviour, files);
	const std::vector<u8> encoded = encoder.encodeRecord(EVRF_BEHAVIOUR, EVBT_FLY_CIRCLE);
	EXPECT_EQ(encoded, bytes.bytes());
	CRecordDecoder decoder(encoded);
	const json decoded = decoder.decodeRecord(EVRF_BEHAVIOUR, EVBT_FLY_CIRCLE);
	EXPECT_EQ(decoded["Radius"], 5.0);
	EXPECT_EQ(decoded["Center"], json::parse("[1, 2, 3]"));
}

} // namespace
