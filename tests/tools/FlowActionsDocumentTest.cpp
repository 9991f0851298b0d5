// Documents holding the application and flow actions: unpacked to JSON and
// packed again they come back byte for byte, and played headless with input
// an overlay shows a variable, a final list switches scenes and then quits.
#include "support/CByteBuilder.h"
#include "support/CChildProcess.h"
#include "support/CTemporaryDirectory.h"
#include "support/CVornFixtures.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace tandril::test;
using F = CVornFixtures;
using Bytes = F::Bytes;

namespace
{

std::string readText(const std::string& path)
{
	const std::vector<unsigned char> bytes = CTemporaryDirectory::read(path);
	return std::string(bytes.begin(), bytes.end());
}

Bytes list(const std::vector<Bytes>& actions)
{
	return F::chunk(29, F::join(actions));
}

Bytes action(int type, const std::function<void(CByteBuilder&)>& payload)
{
	CByteBuilder content;
	content.s32(type);
	payload(content);
	return F::chunk(30, content.bytes());
}

Bytes set(const std::string& name, const std::string& value)
{
	return action(16, [&](CByteBuilder& b) { b.s32(0).string(name).s32(0).s32(0).string(value); });
}

Bytes switchTo(const std::string& scene)
{
	return action(10, [&](CByteBuilder& b) { b.string(scene).s32(0); });
}

Bytes quit()
{
	return action(14, [](CByteBuilder& b) { b.s32(0); });
}

//! A 2D sound at full volume.
Bytes playSound(const std::string& file)
{
	return action(5, [&](CByteBuilder& b) {
		b.s32(0).string(file).f32(100.f).f32(-1.f).f32(1.f).u8(1).s32(-1).u8(0).f32(0.f).f32(0.f).f32(0.f);
	});
}

Bytes overlayText(int target, const std::string& text)
{
	return action(15, [&](CByteBuilder& b) { b.s32(0).s32(target).u8(0).string(text); });
}

//! Timer (111): interval, reserved, presence flag, list.
Bytes timer(int interval, const Bytes& actions)
{
	CByteBuilder behaviour;
	behaviour.s32(111).s32(interval).s32(0).s32(1).append(actions);
	return F::chunk(25, behaviour.bytes());
}

//! Key behaviour (112), key down, not only with the camera active.
Bytes keyDown(int code, const Bytes& actions)
{
	CByteBuilder behaviour;
	behaviour.s32(112).s32(0).s32(code).u8(0).s32(0).s32(1).append(actions);
	return F::chunk(25, behaviour.bytes());
}

Bytes dummy(int id, const std::string& name, const Bytes& behaviours)
{
	CByteBuilder payload;
	F::box(payload, {-1, -1, -1}, {1, 1, 1});
	for (int i = 0; i < 16; ++i)
		payload.f32(i % 5 == 0 ? 1.f : 0.f);
	return F::node("fdyt", id, name, {}, {}, {1, 1, 1}, true, 0, F::join({F::chunk(10, payload.bytes()), behaviours}));
}

//! A text overlay in pixels at the top left.
Bytes overlay(int id, const std::string& name)
{
	CByteBuilder b;
	b.s32(0).u8(1).s32(4).s32(4).s32(120).s32(24).u8(1).s32(int(0x80000000u)).string("").string("");
	b.u8(0).u8(1).u8(0).string("empty").string("#fnt_10;Default;Arial;Normal;Normal;False").s32(int(0xFFFFFFFFu));
	b.u8(0).u8(0).s32(0).u8(0).s32(0).u8(0);
	return F::node("f2do", id, name, {}, {}, {1, 1, 1}, true, 0, F::chunk(10, b.bytes()));
}

Bytes camera(int id, const std::string& name)
{
	return F::node("fcam", id, name, {0, 0, -10}, {}, {1, 1, 1}, true, 0, F::cameraPayload({0, 0, 0}, true));
}

//! Every application and flow action in one list.
Bytes everyFlowAction()
{
	return list({
		action(5,
			[](CByteBuilder& b) {
				b.s32(0).string("drip.wav").f32(25.f).f32(400.f).f32(0.5f).u8(0).s32(12).u8(0);
				b.f32(10.f).f32(0.f).f32(-3.f);
			}),
		action(6, [](CByteBuilder& b) { b.s32(0); }),
		action(7, [](CByteBuilder& b) { b.s32(0).string("alert(1)"); }),
		action(8, [](CByteBuilder& b) { b.s32(0).string("http://example.org/").string("_blank"); }),
		switchTo("Hall"),
		quit(),
		overlayText(13, "Score: $score$"),
		action(18, [](CByteBuilder& b) { b.s32(-1).u8(1).s32(0); }),
	});
}

TEST(FlowActionsDocumentTest, UnpackAndPackGiveBackTheSameBytes)
{
	CTemporaryDirectory folder;
	const std::string tandril = std::string(TANDRIL_BINARY_DIR) + "/bin/tandril";
	const Bytes graph = F::root(F::join({camera(1, "eye"), overlay(13, "label"),
		dummy(12, "brain", F::join({timer(500, everyFlowAction()), keyDown(32, list({quit()}))}))}));
	const Bytes bytes = F::document(0, F::settings("Flow"), {F::scene3D("Room", 0xFF000000, {}, {}, graph)});
	const std::string original = folder.write("flow.vorn", std::vector<unsigned char>(bytes.begin(), bytes.end()));

	CChildProcess unpack({tandril, "unpack", original, folder.file("json")}, {}, folder.file("unpack.log"));
	ASSERT_EQ(unpack.wait(30000), 0) << readText(folder.file("unpack.log"));
	const nlohmann::json description = nlohmann::json::parse(std::ifstream(folder.file("json/document.json")));
	const nlohmann::json& actions =
		description["Scenes"][0]["SceneGraph"][0]["children"][2]["behaviours"][0]["Actions"];
	ASSERT_EQ(actions.size(), 8u) << description.dump(1);
	std::vector<std::string> types;
	for (const nlohmann::json& a : actions)
		types.push_back(a["type"]);
	EXPECT_EQ(types, (std::vector<std::string>{"PlaySound", "StopSound", "ExecuteJavaScript", "OpenWebpage",
						 "SwitchToScene", "QuitApplication", "SetOverlayText", "RestartBehaviors"}));
	EXPECT_EQ(actions[4]["SceneName"], "Hall");
	EXPECT_EQ(actions[6]["Text"], "Score: $score$");
	EXPECT_EQ(actions[6]["TargetId"], 13);

	CChildProcess pack({tandril, "pack", folder.file("json/document.json"), "-o", folder.file("again.vorn")}, {},
		folder.file("pack.log"));
	ASSERT_EQ(pack.wait(30000), 0) << readText(folder.file("pack.log"));
	const std::vector<unsigned char> again = CTemporaryDirectory::read(folder.file("again.vorn"));
	EXPECT_EQ(again, std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

//! Room: Space plays a sound and one that does not decode, sets the score and
//! goes to the hall; A runs the final list.
//! Hall: its timer writes the score into the label and goes back.
Bytes playedDocument()
{
	const Bytes toHall = list({playSound("ding.wav"), playSound("broken.wav"), set("Score", "12"), switchTo("Hall")});
	const Bytes final = list({switchTo("Nowhere"), switchTo("Hall"), set("After", "ran"), quit(), set("Late", "too")});
	const Bytes room = F::root(F::join({camera(1, "roomEye"),
		dummy(2, "roomBrain", F::join({keyDown(32, toHall), keyDown(65, final)}))}));
	const Bytes label = list({overlayText(13, "Score: $score$ ($missing$)"), switchTo("Room")});
	const Bytes hall = F::root(F::join({camera(11, "hallEye"), overlay(13, "label"),
		dummy(12, "hallBrain", timer(100, label))}));
	return F::document(0, F::settings("Flow"),
		{F::scene3D("Room", 0xFF000000, {}, {}, room), F::scene3D("Hall", 0xFF202020, {}, {}, hall)}, "",
		{F::embedded(2, "ding.wav", F::wav(22050, 2205)), F::embedded(2, "broken.wav", {1, 2, 3, 4})});
}

TEST(FlowActionsDocumentTest, AnOverlayShowsAVariableAndTheFinalListSwitchesScenesAndQuits)
{
	CTemporaryDirectory folder;
	const Bytes bytes = playedDocument();
	const std::string path = folder.write("flow.vorn", std::vector<unsigned char>(bytes.begin(), bytes.end()));
	const std::string input = folder.write("input.json", std::string(R"([
		{"frame": 10, "event": "keydown", "key": "Space"},
		{"frame": 11, "event": "keyup", "key": "Space"},
		{"frame": 60, "event": "keydown", "key": "A"},
		{"frame": 61, "event": "keyup", "key": "A"}
	])"));
	CChildProcess run({std::string(TANDRIL_BINARY_DIR) + "/bin/tandril", "run", path, "--frames", "200", "--size",
						  "160x120", "--input", input, "--report", folder.file("state.json")},
		{"DISPLAY="}, folder.file("run.log"));
	const int code = run.wait(120000);
	const std::string log = readText(folder.file("run.log"));
	ASSERT_EQ(code, 0) << log;
	const nlohmann::json report = nlohmann::json::parse(std::ifstream(folder.file("state.json")));

	// The quit action ended the run in the frame of the A press.
	EXPECT_LT(report["frames"].get<int>(), 200);
	EXPECT_GE(report["frames"].get<int>(), 61);
	EXPECT_NE(log.find("the presentation closed its window"), std::string::npos) << log;
	EXPECT_EQ(report["scene"], "Hall");
	EXPECT_EQ(report["camera"], "hallEye");

	// The hall's label got the score while the hall ran; an unknown name
	// stays as written.
	std::string shown = "(no label)";
	for (const nlohmann::json& node : report["nodes"])
		if (node["name"] == "label")
			shown = node.value("text", "(no text)");
	EXPECT_EQ(shown, "Score: 12 ($missing$)");

	// The actions after the switch and after the quit still ran.
	const nlohmann::json expected = nlohmann::json::parse(R"([
		{"name": "Score", "type": "string", "value": "12"},
		{"name": "After", "type": "string", "value": "ran"},
		{"name": "Late", "type": "string", "value": "too"}
	])");
	EXPECT_EQ(report["variables"], expected) << report["variables"].dump(1);

	// The unknown scene is named on the console and changed nothing.
	bool reported = false;
	for (const nlohmann::json& line : report["console"])
		reported = reported || line.get<std::string>().find("Nowhere") != std::string::npos;
	EXPECT_TRUE(reported) << report["console"].dump(1);

	// A sound that does not decode is named once; the one that does is not.
	int broken = 0;
	int fine = 0;
	for (const nlohmann::json& line : report["console"])
	{
		broken += line.get<std::string>().find("Could not play the sound broken.wav") != std::string::npos;
		fine += line.get<std::string>().find("ding.wav") != std::string::npos;
	}
	EXPECT_EQ(broken, 1) << report["console"].dump(1);
	EXPECT_EQ(fine, 0) << report["console"].dump(1);
}

} // namespace
