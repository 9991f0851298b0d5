// A published document whose timer and key behaviours run nested set and if
// lists, played headless by `tandril run` with timed input: the variables at
// the end are exactly what the actions' rules give.
#include "support/CByteBuilder.h"
#include "support/CChildProcess.h"
#include "support/CTemporaryDirectory.h"
#include "support/CVornFixtures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

using namespace tandril::test;
using F = CVornFixtures;
using Bytes = F::Bytes;

namespace
{

Bytes list(const std::vector<Bytes>& actions)
{
	return F::chunk(29, F::join(actions));
}

//! Set-or-change (16): version, name, operation, value type, value.
Bytes set(const std::string& name, int operation, int valueType, const std::string& value)
{
	CByteBuilder action;
	action.s32(16).s32(0).string(name).s32(operation).s32(valueType).string(value);
	return F::chunk(30, action.bytes());
}

//! If (17) on a literal, with its nested list.
Bytes when(const std::string& name, int condition, const std::string& value, const Bytes& nested)
{
	CByteBuilder action;
	action.s32(17).s32(0).string(name).s32(condition).s32(0).string(value).s32(1).append(nested);
	return F::chunk(30, action.bytes());
}

//! Timer (111): interval, reserved, presence flag, list.
Bytes timer(int interval, const Bytes& actions)
{
	CByteBuilder behaviour;
	behaviour.s32(111).s32(interval).s32(0).s32(1).append(actions);
	return F::chunk(25, behaviour.bytes());
}

//! Key behaviour (112): key event (0 down, 1 up), key code, only-if-camera-active, reserved, flag, list.
Bytes key(int keyEvent, int code, const Bytes& actions)
{
	CByteBuilder behaviour;
	behaviour.s32(112).s32(keyEvent).s32(code).u8(1).s32(0).s32(1).append(actions);
	return F::chunk(25, behaviour.bytes());
}

Bytes document()
{
	enum
	{
		Equal = 0,
		Bigger = 2,
		Smaller = 3
	};
	enum
	{
		Set = 0,
		Add = 1,
		DivideInteger = 4
	};
	// Every second: count, and at the second tick go two conditions deep.
	const Bytes deepest = list({set("Deep", Add, 0, "0.5")});
	const Bytes second = list({set("Phase", Set, 0, "two"), when("Phase", Equal, "two", deepest)});
	const Bytes ticking = list({set("Ticks", Add, 0, "1"), when("Ticks", Equal, "2", second)});
	// Space: score once the clock has ticked, label a low score; before the
	// first tick, note the early press.
	const Bytes low = list({set("Label", Set, 0, "low")});
	const Bytes scoring = list({set("Score", Add, 0, "2.5"), when("Score", Smaller, "5", low)});
	const Bytes space = list({when("Ticks", Bigger, "0", scoring), when("Ticks", Smaller, "1", list({set("Early", Set, 0, "yes")}))});
	// Releasing A halves the score into an integer.
	const Bytes halve = list({set("Half", Set, 1, "score"), set("Half", DivideInteger, 0, "2")});

	CByteBuilder dummy;
	F::box(dummy, {-1, -1, -1}, {1, 1, 1});
	for (int i = 0; i < 16; ++i)
		dummy.f32(i % 5 == 0 ? 1.f : 0.f);
	const Bytes graph = F::root(F::join({
		F::node("fcam", 1, "eye", {0, 0, -10}, {}, {1, 1, 1}, true, 0, F::cameraPayload({0, 0, 0}, true)),
		F::node("fdyt", 2, "brain", {}, {}, {1, 1, 1}, true, 0,
			F::join({F::chunk(10, dummy.bytes()), timer(1000, ticking), key(0, 32, space), key(1, 65, halve)})),
	}));
	return F::document(0, F::settings("Variables"), {F::scene3D("Room", 0xFF000000, {}, {}, graph)});
}

TEST(PlayedVariablesTest, TimerAndKeyListsChangeTheVariablesAsTheirRulesSay)
{
	CTemporaryDirectory folder;
	const Bytes bytes = document();
	const std::string path = folder.write("variables.vorn", std::vector<unsigned char>(bytes.begin(), bytes.end()));
	// 60 frames a second: the timer fires in frames 61, 122 and 183 (the
	// first frame more than a second after the last firing).
	const std::string input = folder.write("input.json", std::string(R"([
		{"frame": 30, "event": "keydown", "key": "Space"},
		{"frame": 31, "event": "keyup", "key": "Space"},
		{"frame": 70, "event": "keydown", "key": "Space"},
		{"frame": 71, "event": "keyup", "key": "Space"},
		{"frame": 90, "event": "keydown", "key": "Space"},
		{"frame": 91, "event": "keyup", "key": "Space"},
		{"frame": 130, "event": "keydown", "key": "A"},
		{"frame": 131, "event": "keyup", "key": "A"}
	])"));
	CChildProcess run({std::string(TANDRIL_BINARY_DIR) + "/bin/tandril", "run", path, "--frames", "200", "--size",
						  "160x120", "--input", input, "--report", folder.file("state.json")},
		{"DISPLAY="});
	ASSERT_EQ(run.wait(120000), 0);
	const nlohmann::json report = nlohmann::json::parse(std::ifstream(folder.file("state.json")));
	ASSERT_EQ(report["frames"], 200);

	// In the order of first use. Frame 30: Ticks is created by the test
	// that reads it (integer 0), so only the early branch runs. Frame 61:
	// Ticks becomes the float 1. Frames 70 and 90: 2.5 twice, labelled low
	// only the first time. Frame 122: Ticks 2 runs both nested levels; the
	// texts "two" compare as texts. Frame 130: Half takes Score's float 5
	// and integer-divides it by 2. Frame 183: Ticks 3.
	const nlohmann::json expected = nlohmann::json::parse(R"([
		{"name": "Ticks", "type": "float", "value": 3.0},
		{"name": "Early", "type": "string", "value": "yes"},
		{"name": "Score", "type": "float", "value": 5.0},
		{"name": "Label", "type": "string", "value": "low"},
		{"name": "Phase", "type": "string", "value": "two"},
		{"name": "Deep", "type": "float", "value": 0.5},
		{"name": "Half", "type": "integer", "value": 2}
	])");
	EXPECT_EQ(report["variables"], expected) << report["variables"].dump(1);
}

} // namespace
