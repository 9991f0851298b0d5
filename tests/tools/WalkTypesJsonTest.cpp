// JSON forms of the collision response and the two camera controllers:
// hand-written JSON against hand-assembled bytes, the defaults standing in
// for what the JSON leaves out, and back again.
#include "json/CJsonText.h"
#include "json/CRecordDecoder.h"
#include "json/CRecordEncoder.h"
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

// Each case is encoded from its JSON and compared with bytes built by hand, then decoded and
// encoded again. The comparison is on bytes, so the decoded JSON need only encode the same as the
// hand-written JSON, not read the same.
TEST(WalkTypesJsonTest, EachPayloadByNameWithTheDefaultsForWhatIsLeftOut)
{
	const struct
	{
		const char* Case;
		s32 Type;
		const char* Json;
		// These are the expected payloads. The defaults case differs from the first only in the
		// first three floats and the last, which are the two fields the first case's JSON sets.
		CByteBuilder Bytes;
	} cases[] = {
		{"collision response", EVBT_COLLISION_RESPONSE, R"({"Size": [4, 10, 4], "SlidingSpeed": 0.001})",
			CByteBuilder().f32(4).f32(10).f32(4).f32(0).f32(-1).f32(0).f32(0).f32(3).f32(0).f32(0).f32(0).f32(0).f32(0.001f)},
		{"collision response, defaults", EVBT_COLLISION_RESPONSE, "{}",
			CByteBuilder().f32(6).f32(12).f32(6).f32(0).f32(-1).f32(0).f32(0).f32(3).f32(0).f32(0).f32(0).f32(0).f32(0.0005f)},
		{"first person", EVBT_CAMERA_FPS, R"({"MoveSpeed": 0.2, "NoVerticalMovement": true, "LookOnlyWhenMouseDown": 1})",
			CByteBuilder().f32(88).f32(0.2f).f32(300).f32(4).u8(1).s32(1)},
		{"model viewer", EVBT_CAMERA_MODEL_VIEWER, R"({"Radius": 40})",
			CByteBuilder().f32(40).f32(300).u8(0).s32(1)},
	};
	CNoFiles files;
	for (const auto& c : cases)
	{
		// Names the case in any failure message, since all cases share one loop.
		SCOPED_TRACE(c.Case);
		const json payload = json::parse(c.Json);
		CRecordEncoder encoder(payload, files);
		const std::vector<u8> encoded = encoder.encodeRecord(EVRF_BEHAVIOUR, c.Type);
		EXPECT_EQ(encoded, c.Bytes.bytes());
		CRecordDecoder decoder(encoded);
		const json decoded = decoder.decodeRecord(EVRF_BEHAVIOUR, c.Type);
		CRecordEncoder again(decoded, files);
		EXPECT_EQ(again.encodeRecord(EVRF_BEHAVIOUR, c.Type), encoded);
	}
}

TEST(WalkTypesJsonTest, AWrongKindOfValueIsAClearError)
{
	CNoFiles files;
	const json payload = json::parse(R"({"Gravity": "down"})");
	CRecordEncoder encoder(payload, files);
	// A string given for Gravity makes the encoder throw CJsonError rather than return bytes.
	EXPECT_THROW(encoder.encodeRecord(EVRF_BEHAVIOUR, EVBT_COLLISION_RESPONSE), CJsonError);
}

} // namespace
