// JSON forms of the scene-node actions: hand-written JSON against payloads
// assembled by hand from the field tables, and back again.
#include "actions/ETDActionType.h"
#include "json/CJsonText.h"
#include "json/CRecordDecoder.h"
#include "json/CRecordEncoder.h"
#include "support/CByteBuilder.h"
#include "support/CNoFiles.h"

#include <gtest/gtest.h>

using namespace irr;
using namespace tandril;
using namespace tandril::test;
using namespace tandril::tools;

namespace
{

// Appends x, y and z as three f32 fields and returns the builder, so the chain can go on, as the
// cases below do with .u8 and .s32.
CByteBuilder& vector3(CByteBuilder& out, f32 x, f32 y, f32 z)
{
	return out.f32(x).f32(y).f32(z);
}

TEST(SceneNodeActionJsonTest, EveryActionByNameAgainstItsPayload)
{
	// One action: its type, the JSON a user would write, and its expected payload, built field by
	// field after construction.
	struct SCase
	{
		ETDActionType Type;
		const char* Json;
		CByteBuilder Bytes;
	};
	std::vector<SCase> cases;
	{
		SCase c{ETAT_MAKE_SCENE_NODE_INVISIBLE, R"({"VisibilityChange": "Make Invisible", "TargetId": 12})", {}};
		c.Bytes.s32(0).s32(12).u8(0).s32(0);
		cases.push_back(c);
	}
	{
		SCase c{ETAT_CHANGE_SCENE_NODE_POSITION,
			R"({"PositionMode": "Move by a vector", "UseCurrentNode": true, "Vector": [0, 0, 5], "TimeMs": 1500})", {}};
		// TargetId is absent here and in the scale case, and both payloads hold -1 in that slot.
		c.Bytes.s32(1).s32(-1).u8(1);
		// With TimeMs given, the payload ends with s32(1) and then the time, 1500; without it, as
		// in the cases below, it ends with a single s32(0).
		vector3(c.Bytes, 0, 0, 5).u8(0).s32(-1).s32(1).s32(1500);
		cases.push_back(c);
	}
	{
		SCase c{ETAT_CHANGE_SCENE_NODE_POSITION,
			R"({"PositionMode": "Set relative to a scene node", "TargetId": 10, "RelativeId": 11})", {}};
		c.Bytes.s32(2).s32(10).u8(0);
		// There is no Vector in the JSON, yet its three zero floats still take their place in the
		// payload.
		vector3(c.Bytes, 0, 0, 0).u8(0).s32(11).s32(0);
		cases.push_back(c);
	}
	{
		SCase c{ETAT_CHANGE_SCENE_NODE_ROTATION,
			R"({"RotationMode": "Rotate by the rotation", "TargetId": 14, "Vector": [0, 90, 0], "TimeMs": 2000})", {}};
		c.Bytes.s32(1).s32(14).u8(0);
		vector3(c.Bytes, 0, 90, 0).s32(1).s32(2000);
		cases.push_back(c);
	}
	{
		SCase c{ETAT_CHANGE_SCENE_NODE_SCALE, R"({"ScaleMode": "Scale by the vector", "Vector": [2, 2, 2]})", {}};
		c.Bytes.s32(1).s32(-1).u8(0);
		vector3(c.Bytes, 2, 2, 2).s32(0);
		cases.push_back(c);
	}
	{
		SCase c{ETAT_CHANGE_SCENE_NODE_TEXTURE, R"({"TargetId": 15, "Texture": ""})", {}};
		c.Bytes.s32(0).s32(15).u8(0).string("").s32(0);
		cases.push_back(c);
	}
	{
		SCase c{ETAT_SET_SCENE_NODE_ANIMATION, R"({"TargetId": 16, "Loop": true, "AnimationName": "walk"})", {}};
		c.Bytes.s32(16).u8(0).u8(1).string("walk").s32(0);
		cases.push_back(c);
	}
	{
		SCase c{ETAT_SET_ACTIVE_CAMERA, R"({"CameraId": 17})", {}};
		c.Bytes.s32(17).s32(0);
		cases.push_back(c);
	}
	{
		SCase c{ETAT_SET_CAMERA_TARGET, R"({"PositionMode": "Set fixed 3D Position", "TargetId": 18, "Vector": [1, 2, 3]})",
			{}};
		c.Bytes.s32(0).s32(18).u8(0);
		vector3(c.Bytes, 1, 2, 3).u8(0).s32(-1).s32(0);
		cases.push_back(c);
	}
	CNoFiles files;
	for (const SCase& c : cases)
	{
		// Every case runs the same assertions, so this names the failing one.
		SCOPED_TRACE(c.Json);
		// The encoder reads the JSON it is given while it encodes.
		const json written = json::parse(c.Json);
		CRecordEncoder encoder(written, files);
		const std::vector<u8> bytes = encoder.encodeRecord(EVRF_ACTION, u32(c.Type));
		EXPECT_EQ(bytes, c.Bytes.bytes());
		// Decodes the bytes and encodes the result again; comparing bytes rather than JSON lets
		// the decoded form spell out defaults that the written JSON left out.
		CRecordDecoder decoder(bytes);
		const json decoded = decoder.decodeRecord(EVRF_ACTION, u32(c.Type));
		CRecordEncoder again(decoded, files);
		EXPECT_EQ(again.encodeRecord(EVRF_ACTION, u32(c.Type)), bytes);
	}
}

// A flag of 1 before the time gives TimeMs 700; a flag of 0 with no time after it leaves the key
// out rather than setting it to 0.
TEST(SceneNodeActionJsonTest, AnAnimatedMoveShowsItsTimeAndAnInstantOneDoesNot)
{
	CByteBuilder animated;
	animated.s32(0).s32(-1).u8(0);
	vector3(animated, 0, 0, 0).u8(0).s32(-1).s32(1).s32(700);
	CRecordDecoder decoder(animated.bytes());
	const json decoded = decoder.decodeRecord(EVRF_ACTION, ETAT_CHANGE_SCENE_NODE_POSITION);
	EXPECT_EQ(decoded["TimeMs"], 700);

	CByteBuilder instant;
	instant.s32(0).s32(-1).u8(0);
	vector3(instant, 0, 0, 0).u8(0).s32(-1).s32(0);
	CRecordDecoder instantDecoder(instant.bytes());
	EXPECT_FALSE(instantDecoder.decodeRecord(EVRF_ACTION, ETAT_CHANGE_SCENE_NODE_POSITION).contains("TimeMs"));
}

} // namespace
