// A published document whose click and key behaviours run scene-node
// actions, played headless by `tandril run` with timed input: a click hides
// the clicked node, a key starts a timed move, turn and scale of another, and
// an action aimed at a node that does not exist only leaves a log line.
#include "support/CByteBuilder.h"
#include "support/CChildProcess.h"
#include "support/CSceneNodeActionPayloads.h"
#include "support/CTemporaryDirectory.h"
#include "support/CVornFixtures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

using namespace tandril::test;
using F = CVornFixtures;
using P = CSceneNodeActionPayloads;
using Bytes = F::Bytes;

namespace
{

Bytes list(const std::vector<Bytes>& actions)
{
	return F::chunk(29, F::join(actions));
}

//! Click (107): bounding box only, no occlusion test, reserved, flag, list.
Bytes click(const Bytes& actions)
{
	CByteBuilder behaviour;
	behaviour.s32(107).u8(1).u8(0).s32(0).s32(1).append(actions);
	return F::chunk(25, behaviour.bytes());
}

//! Key (112) pressed down: key code, only-if-camera-active, reserved, flag, list.
Bytes keyDown(int code, const Bytes& actions)
{
	CByteBuilder behaviour;
	behaviour.s32(112).s32(0).s32(code).u8(1).s32(0).s32(1).append(actions);
	return F::chunk(25, behaviour.bytes());
}

Bytes document()
{
	const Bytes quad = F::meshPayload({F::quad(1, 0, "")});
	// Clicking the box hides the box itself.
	const Bytes hide = list({P::visibility(0, -1, true)});
	// Space moves the mover up by 4 over half a second, turns and scales it,
	// and aims one action at id 99, which no node has.
	const Bytes start = list({P::position(1, 3, false, {0, 4, 0}, false, -1, 500),
		P::rotation(1, 3, false, {0, 90, 0}, 500), P::scale(0, 3, false, {2, 2, 2}), P::visibility(0, 99, false)});
	CByteBuilder dummy;
	F::box(dummy, {-1, -1, -1}, {1, 1, 1});
	for (int i = 0; i < 16; ++i)
		dummy.f32(i % 5 == 0 ? 1.f : 0.f);
	const Bytes graph = F::root(F::join({
		F::node("fcam", 1, "eye", {0, 0, -10}, {}, {1, 1, 1}, true, 0, F::cameraPayload({0, 0, 0}, true)),
		F::node("fmsh", 2, "box", {}, {}, {1, 1, 1}, true, 0, F::join({quad, click(hide)})),
		F::node("fmsh", 3, "mover", {5, 0, 0}, {}, {1, 1, 1}, true, 0, quad),
		F::node("fdyt", 4, "brain", {}, {}, {1, 1, 1}, true, 0, F::join({F::chunk(10, dummy.bytes()), keyDown(32, start)})),
	}));
	return F::document(0, F::settings("Actions"), {F::scene3D("Room", 0xFF000000, {}, {}, graph)});
}

class PlayedSceneNodeActionsTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		const Bytes bytes = document();
		const std::string source =
			Folder.write("actions.vorn", std::vector<unsigned char>(bytes.begin(), bytes.end()));
		Program = Folder.file("actions");
		CChildProcess publish({Bin + "tandril", "publish", "--player", Bin + "tandril-player", source, "-o", Program});
		ASSERT_EQ(publish.wait(60000), 0);
		Input = Folder.write("input.json", std::string(R"([
			{"frame": 10, "event": "mousedown", "button": "left", "x": 80, "y": 60},
			{"frame": 11, "event": "mouseup", "button": "left", "x": 80, "y": 60},
			{"frame": 20, "event": "keydown", "key": "Space"},
			{"frame": 21, "event": "keyup", "key": "Space"}
		])"));
	}

	//! The report after frames frames.
	nlohmann::json play(int frames)
	{
		const std::string report = Folder.file("report" + std::to_string(frames) + ".json");
		CChildProcess run({Bin + "tandril", "run", Program, "--frames", std::to_string(frames), "--size", "160x120",
							  "--input", Input, "--report", report},
			{"DISPLAY="});
		EXPECT_EQ(run.wait(120000), 0);
		return nlohmann::json::parse(std::ifstream(report));
	}

	static const nlohmann::json& node(const nlohmann::json& report, const std::string& name)
	{
		for (const nlohmann::json& entry : report["nodes"])
			if (entry["name"] == name)
				return entry;
		static const nlohmann::json none;
		ADD_FAILURE() << "no node " << name;
		return none;
	}

	CTemporaryDirectory Folder;
	const std::string Bin = std::string(TANDRIL_BINARY_DIR) + "/bin/";
	std::string Program;
	std::string Input;
};

TEST_F(PlayedSceneNodeActionsTest, AClickHidesANodeAndAKeyStartsATimedMoveOnThePlayersClock)
{
	// Before the click and the key: all as stored.
	const nlohmann::json early = play(8);
	EXPECT_EQ(node(early, "box")["visible"], true);
	EXPECT_EQ(node(early, "mover")["position"], nlohmann::json::parse("[5.0, 0.0, 0.0]"));

	// Some frames into the half-second move: on its way up, the box hidden.
	const nlohmann::json during = play(36);
	EXPECT_EQ(node(during, "box")["visible"], false);
	const double y = node(during, "mover")["position"][1].get<double>();
	EXPECT_GT(y, 0.5);
	EXPECT_LT(y, 3.5);
	EXPECT_EQ(node(during, "mover")["position"][0], 5.0);

	// Long after: the move ended exactly at its end point.
	const nlohmann::json after = play(90);
	const nlohmann::json expected = nlohmann::json::parse(R"([
		{"name": "eye", "type": "fcam", "position": [0.0, 0.0, -10.0], "visible": true},
		{"name": "box", "type": "fmsh", "position": [0.0, 0.0, 0.0], "visible": false},
		{"name": "mover", "type": "fmsh", "position": [5.0, 4.0, 0.0], "visible": true},
		{"name": "brain", "type": "fdyt", "position": [0.0, 0.0, 0.0], "visible": true}
	])");
	EXPECT_EQ(after["nodes"], expected) << after["nodes"].dump(1);
	EXPECT_EQ(after["scene"], "Room");
	bool logged = false;
	for (const nlohmann::json& line : after["console"])
		logged = logged || line.get<std::string>().find("found no node to act on") != std::string::npos;
	EXPECT_TRUE(logged) << after["console"].dump(1);
}

} // namespace
