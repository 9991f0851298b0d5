// JSON forms of the game-AI behaviour and the shoot action: hand-written
// JSON against hand-assembled bytes, and back again.
#include "json/CJsonText.h"
#include "json/CRecordDecoder.h"
#include "json/CRecordEncoder.h"
#include "actions/ETDActionType.h"
#include "behaviours/EVornBehaviourType.h"
#include "support/CByteBuilder.h"
#include "support/CNoFiles.h"

#include <gtest/gtest.h>

using namespace irr;
using namespace tandril;
using namespace tandril::test;
using namespace tandril::tools;

namespace
{

// Checks both directions: the JSON must encode to exactly the expected bytes, and decoding those
// bytes and then encoding the result again must give the same bytes. This shows the decoder's
// output, which also holds every default, is valid input. The decoded JSON is printed when the
// second comparison fails.
void expectBothWays(E_VORN_RECORD_FAMILY family, u32 type, const char* text, const CByteBuilder& expected)
{
	CNoFiles files;
	const json payload = json::parse(text);
	CRecordEncoder encoder(payload, files);
	const std::vector<u8> bytes = encoder.encodeRecord(family, type);
	EXPECT_EQ(bytes, expected.bytes());
	CRecordDecoder decoder(bytes);
	const json decoded = decoder.decodeRecord(family, type);
	CRecordEncoder again(decoded, files);
	EXPECT_EQ(again.encodeRecord(family, type), bytes) << decoded.dump();
}

CByteBuilder& vec(CByteBuilder& b, f32 x, f32 y, f32 z)
{
	return b.f32(x).f32(y).f32(z);
}

TEST(GameTypesJsonTest, AShootActionWithAndWithoutAShootFromNode)
{
	CByteBuilder plain;
	// Record order is bullet choice, damage, bullet speed, bullet node id and weapon range, then a
	// flag that is 0 when no shoot-from group follows.
	plain.s32(1).s32(5).f32(0.25f).s32(77).f32(300.f).s32(0);
	expectBothWays(EVRF_ACTION, ETAT_SHOOT,
		R"({"Bullet": "Use a scene node clone as bullet", "Damage": 5, "BulletSpeed": 0.25, "BulletNodeId": 77,
		    "WeaponRange": 300})",
		plain);
	CByteBuilder from;
	// Keys left out take their defaults: choice 0, damage 10, speed 0.1, node -1 and range 1000.
	// The flag 1 is followed by node id 12, the boolean as one byte and the rotation vector.
	from.s32(0).s32(10).f32(0.1f).s32(-1).f32(1000.f).s32(1).s32(12).u8(1);
	vec(from, 0.f, 90.f, 0.f);
	expectBothWays(EVRF_ACTION, ETAT_SHOOT,
		R"({"ShootFrom": {"NodeId": 12, "ShootToCameraTarget": true, "AdditionalShootRotation": [0, 90, 0]}})", from);
}

TEST(GameTypesJsonTest, AGameAIWithItsDefaultsAndAnAttackList)
{
	CByteBuilder b;
	// Fields absent from the JSON are still written, with their defaults, so the expected bytes
	// spell out the whole record in order.
	b.s32(1).f32(50.f).f32(200.f).u8(0).s32(100).string("orc").string("player").f32(150.f).s32(500);
	vec(b, 0.f, 0.f, 0.f);
	b.string("").string("walk").string("").string("");
	b.s32(0);
	CByteBuilder shoot;
	// A listed action starts with its type value, 13 here for the shoot action, ahead of its
	// fields.
	shoot.s32(13).s32(0).s32(10).f32(0.1f).s32(-1).f32(80.f).s32(0);
	CByteBuilder list;
	list.chunkHeader(30, s32(shoot.bytes().size())).append(shoot.bytes());
	b.s32(1).chunkHeader(29, s32(list.bytes().size())).append(list.bytes());
	b.s32(0).s32(0).s32(0);
	expectBothWays(EVRF_BEHAVIOUR, EVBT_GAME_AI,
		R"({"Mode": "Stand Still", "Tags": "orc", "AttacksActorsWithTags": "player", "WalkAnimation": "walk",
		    "ActionOnAttack": {"Actions": [{"type": "Shoot", "WeaponRange": 80}]}})",
		b);
}

} // namespace
