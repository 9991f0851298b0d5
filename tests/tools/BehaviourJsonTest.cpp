// JSON forms of the event behaviours' payloads against hand-assembled bytes.
#include "behaviours/EVornBehaviourType.h"
#include "format/CVornTypeRegistry.h"
#include "json/CRecordTypes.h"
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

//! A list chunk with one set-variable action: Name = 1.
CByteBuilder setList(const std::string& name)
{
	CByteBuilder action;
	// Action type 16, then the variable's name and the value string "1".
	action.s32(16).s32(0).string(name).s32(0).s32(0).string("1");
	CByteBuilder list;
	// The outer chunk 29 counts the nested chunk 30's 6-byte header plus the action, so a 20-byte
	// action gives lengths 26 and 20.
	list.chunkHeader(29, std::int32_t(action.size() + 6)).chunkHeader(30, std::int32_t(action.size()));
	return list.append(action.bytes());
}

TEST(BehaviourJsonTest, EventPayloadsReadAsNamedFieldsAndComeBackByteForByte)
{
	struct SCase
	{
		s32 Type;
		CByteBuilder Payload;
		const char* Json;
	};
	// Each case pairs raw payload bytes with the fields they must decode to: key code 32 reads as
	// "Space" while 112 stays a number, key event 1 reads as "Key Left Up" and 0 as "Key Pressed
	// Down".
	const SCase cases[] = {
		{EVBT_ON_CLICK, CByteBuilder().u8(1).u8(0).s32(0).s32(1).append(setList("Hit").bytes()),
			R"({"BoundingBoxTestOnly":true,"NoClickWhenOccluded":false,"Actions":[{"type":"SetOrChangeAVariable"}]})"},
		{EVBT_ON_KEY_PRESS, CByteBuilder().s32(1).s32(32).u8(0).s32(0).s32(0),
			R"({"KeyEvent":"Key Left Up","Key":"Space","OnlyIfCameraActive":false})"},
		{EVBT_ON_KEY_PRESS, CByteBuilder().s32(0).s32(112).u8(1).s32(0).s32(0), R"({"KeyEvent":"Key Pressed Down","Key":112,"OnlyIfCameraActive":true})"},
		{EVBT_TIMER, CByteBuilder().s32(250).s32(0).s32(1).append(setList("Tick").bytes()),
			R"({"IntervalMS":250,"Actions":[{"type":"SetOrChangeAVariable"}]})"},
		{EVBT_ON_COLLIDE, CByteBuilder().s32(1).s32(1).f32(2.5f).s32(12).s32(0).s32(0),
			R"({"TriggeredWhen":"Leaves Radius","NearToWhat":"A scene node","Distance":2.5,"NearNodeId":12})"},
	};
	CNoFiles files;
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Json);
		CRecordDecoder decoder(c.Payload.bytes());
		const json decoded = decoder.decodeRecord(EVRF_BEHAVIOUR, u32(c.Type));
		const json expected = json::parse(c.Json);
		// Only keys named in the expected JSON are checked, and of an action list only the first
		// action's type is compared.
		for (const auto& item : expected.items())
		{
			ASSERT_TRUE(decoded.contains(item.key())) << decoded.dump();
			if (item.key() == "Actions")
				EXPECT_EQ(decoded["Actions"][0]["type"], item.value()[0]["type"]) << decoded.dump();
			else
				EXPECT_EQ(decoded[item.key()], item.value()) << decoded.dump();
		}
		CRecordEncoder encoder(decoded, files);
		// Re-encoding the decoded JSON must reproduce the original payload byte for byte.
		EXPECT_EQ(encoder.encodeRecord(EVRF_BEHAVIOUR, u32(c.Type)), c.Payload.bytes());
	}
}

TEST(BehaviourJsonTest, TheFourSingleListEventBehavioursHaveJsonForms)
{
	// Each of the four event types must have an entry in the record-type registry.
	for (s32 type : {EVBT_ON_CLICK, EVBT_ON_COLLIDE, EVBT_TIMER, EVBT_ON_KEY_PRESS})
		EXPECT_NE(tools::CRecordTypes::get().find(EVRF_BEHAVIOUR, u32(type)), nullptr) << type;
}

} // namespace
