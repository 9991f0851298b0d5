// A skinned character the distribution ships (minetest-data's player model):
// packed with two named ranges, played by the player on a manual clock, its
// skin moves between frames, differently in the two ranges, and the same in
// two runs; inspect lists its ranges.
#include "json/CDocumentPackage.h"
#include "nodes/CVornAnimatedMeshSceneNode.h"
#include "platform/CManualClock.h"
#include "player/CPlayer.h"
#include "scene/CVornSkinnedMesh.h"
#include "support/CChildProcess.h"
#include "support/CMemoryPresentation.h"
#include "support/CTemporaryDirectory.h"
#include "support/CVornFixtures.h"

#include <gtest/gtest.h>
#include <irrlicht.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

using namespace irr;
using namespace tandril;
using namespace tandril::test;
using namespace tandril::tools;
using F = CVornFixtures;

namespace
{

// The model installed by the minetest-data package. The tests skip when it is absent.
const char CharacterPath[] = "/usr/share/games/minetest/games/minetest_game/mods/player_api/models/character.b3d";

//! The character's ranges as the game names them (frames of its file).
const char Description[] = R"({"StartSceneIndex": 0, "EmbeddedFiles": [
	{"kind": "mesh", "name": "hero", "file": {"path": "character.b3d",
		"animations": [{"Name": "stand", "FirstFrame": 0, "LastFrame": 79, "Speed": 0.03},
			{"Name": "walk", "FirstFrame": 168, "LastFrame": 187, "Speed": 0.03}]}}],
	"Scenes": [{"SceneType": "3d", "Name": "Yard", "SceneGraph": [{"children": [
		{"type": "fcam", "name": "eye", "position": [0, 10, -30], "payload": {"Target": [0, 10, 0], "Active": true}},
		{"type": "fanm", "name": "hero", "payload": {"Mesh": "hero", "Looping": true}}]}]}]})";

//! The posed skin: every vertex of the node's mesh at its current frame.
std::vector<core::vector3df> skin(CVornAnimatedMeshSceneNode* node)
{
	// Takes the mesh for the node's current frame within its start and end frames, at detail level
	// 255. A null mesh gives an empty list.
	std::vector<core::vector3df> out;
	scene::IMesh* mesh =
		node->getMesh()->getMesh(s32(node->getFrameNr()), 255, node->getStartFrame(), node->getEndFrame());
	for (u32 b = 0; mesh && b < mesh->getMeshBufferCount(); ++b)
		for (u32 v = 0; v < mesh->getMeshBuffer(b)->getVertexCount(); ++v)
			out.push_back(mesh->getMeshBuffer(b)->getPosition(v));
	return out;
}

class RealCharacterTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// GTEST_SKIP in SetUp stops each test before its body runs.
		if (!std::filesystem::is_regular_file(CharacterPath))
			GTEST_SKIP() << CharacterPath << " is missing: scripts/setup-deps installs minetest-data";
		std::ifstream in(CharacterPath, std::ios::binary);
		const std::vector<unsigned char> model((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		// The model is written beside doc.json because the description names it by the relative
		// path character.b3d.
		Folder.write("character.b3d", model);
		DescriptionPath = Folder.write("doc.json", std::string(Description));
		std::ostringstream log;
		std::string error;
		// Packs the description and its model into Document in memory. Both play and the inspect
		// test start from these bytes.
		ASSERT_TRUE(CDocumentPackage::pack(DescriptionPath, Document, log, error)) << error;
	}

	//! The skins after each of the given frame counts of a range played from
	//! the start of a new run.
	std::vector<std::vector<core::vector3df>> play(const char* range, std::initializer_list<int> frameCounts)
	{
		// Each call builds a fresh presentation, clock and player, so every run starts from the
		// first frame and separate runs can be compared.
		const CMemoryPresentation presentation(Document);
		CManualClock* clock = new CManualClock(1000, 5000);
		SPlayerEnvironment environment;
		environment.Clock = clock;
		CPlayer* player = new CPlayer(presentation.get(), false, true, nullptr, environment);
		std::vector<std::vector<core::vector3df>> skins;
		scene::ISceneManager* manager = player->getCurrentSceneManager();
		EXPECT_NE(manager, nullptr);
		auto* hero =
			dynamic_cast<CVornAnimatedMeshSceneNode*>(manager ? manager->getSceneNodeFromName("hero") : nullptr);
		EXPECT_NE(hero, nullptr);
		if (hero)
		{
			auto* mesh = dynamic_cast<CVornSkinnedMesh*>(hero->getMesh());
			EXPECT_NE(mesh, nullptr);
			// Seven or more joints show that a skeleton drives the skin. The inspect test expects
			// exactly seven.
			EXPECT_GE(mesh ? mesh->getEngineMesh()->getJointCount() : 0u, 7u) << "a skeleton drives the skin";
			// Setting "Animation" through attributes selects the named range, as a document would,
			// and findCurrentNamedAnimation confirms the choice.
			io::IAttributes* attributes = player->getDevice()->getFileSystem()->createEmptyAttributes();
			attributes->addString("Animation", range);
			hero->deserializeAttributes(attributes);
			attributes->drop();
			const SNamedAnimationRange* current = hero->findCurrentNamedAnimation();
			EXPECT_TRUE(current && current->Name == range);
			int played = 0;
			// The counts are running totals: {1, 10, 20} draws 1 frame, then 9 more, then 10 more,
			// and the clock advances by 16 before each frame.
			for (int count : frameCounts)
			{
				for (; played < count; ++played)
				{
					clock->advance(16);
					player->drawFrame();
				}
				skins.push_back(skin(hero));
			}
		}
		// The player is deleted before the clock it was given is dropped.
		delete player;
		clock->drop();
		return skins;
	}

	CTemporaryDirectory Folder;
	std::string DescriptionPath;
	std::vector<u8> Document;
};

TEST_F(RealCharacterTest, TheSkinMovesInBothRangesDifferentlyAndTheSameOnEveryRun)
{
	// Both ranges use the same counts, so their poses after 10 frames can be compared.
	const auto walk = play("walk", {1, 10, 20});
	const auto stand = play("stand", {1, 10, 20});
	ASSERT_EQ(walk.size(), 3u);
	ASSERT_EQ(stand.size(), 3u);
	EXPECT_NE(walk[0], walk[1]) << "the walk moves the skin";
	EXPECT_NE(walk[1], walk[2]);
	EXPECT_NE(stand[0], stand[2]) << "standing breathes";
	EXPECT_NE(walk[1], stand[1]) << "two ranges, two poses";
	// A third, separate run must give exactly the same walk skins, since the manual clock makes
	// every run advance the same way.
	EXPECT_EQ(play("walk", {1, 10, 20}), walk) << "the same frames on a second run";
}

TEST_F(RealCharacterTest, InspectListsTheNamedRanges)
{
	const std::string document = Folder.write("hero.tdoc", Document);
	const std::string output = Folder.path() + "/inspect.json";
	// Runs the tool as a child process, with its JSON going to inspect.json.
	CChildProcess process({std::string(TANDRIL_BINARY_DIR) + "/bin/tandril", "inspect", document, "--json"}, {},
		output);
	ASSERT_EQ(process.wait(60000), 0);
	std::ifstream in(output);
	const nlohmann::json report = nlohmann::json::parse(in);
	const nlohmann::json& hero = report["embeddedFiles"][0];
	EXPECT_EQ(hero["name"], "hero");
	// The walk's frames must be the description's 168 and 187, reported as numbers.
	EXPECT_EQ(hero["joints"], 7);
	ASSERT_EQ(hero["animations"].size(), 2u);
	EXPECT_EQ(hero["animations"][1]["name"], "walk");
	EXPECT_EQ(hero["animations"][1]["firstFrame"], 168.0);
	EXPECT_EQ(hero["animations"][1]["lastFrame"], 187.0);
}

} // namespace
