// The animation functions of the script API act on animated mesh nodes only:
// named loops ("All", "None"), loop mode and speed; anything else is left
// alone without a message.
#include "CScriptApiTest.h"

#include <irrlicht.h>

using namespace irr;
using tandril::test::CScriptApiTest;

namespace
{

// The fixture uses a plain engine animated node with a loop of 5 to 10 and speed 3. Its mesh has
// an animation speed of 12 of its own, so resetting to the mesh's speed is visible.
class AnimationApiTest : public CScriptApiTest
{
protected:
	void SetUp() override
	{
		CScriptApiTest::SetUp();
		scene::ISceneManager* manager = Player->getCurrentSceneManager();
		// A skinned mesh with frames, and an animation speed of its own.
		Mesh = manager->createSkinnedMesh();
		scene::ISkinnedMesh::SJoint* joint = Mesh->addJoint();
		Mesh->addPositionKey(joint)->frame = 0.f;
		scene::ISkinnedMesh::SPositionKey* last = Mesh->addPositionKey(joint);
		last->frame = 40.f;
		last->position = core::vector3df(0, 1, 0);
		Mesh->setAnimationSpeed(12.f);
		Mesh->finalize();
		// The scene manager owns the node. The fixture keeps its own reference only to the mesh,
		// which it drops in TearDown.
		Node = manager->addAnimatedMeshSceneNode(Mesh);
		Node->setName("walker");
		Node->setFrameLoop(5, 10);
		Node->setAnimationSpeed(3.f);
	}

	void TearDown() override
	{
		Mesh->drop();
		CScriptApiTest::TearDown();
	}

	scene::ISkinnedMesh* Mesh = nullptr;
	scene::IAnimatedMeshSceneNode* Node = nullptr;
	const std::string Walker = "local w = tdbGetSceneNodeFromName(\"walker\");\n";
};

TEST_F(AnimationApiTest, NamedLoopsAllAndNoneIgnoringCase)
{
	// The 5 to 10 loop and the later end-frame check both assume the mesh has more than 10 frames.
	ASSERT_GT(Mesh->getFrameCount(), 10u);
	// An unknown name leaves the current loop as it was and logs nothing.
	EXPECT_TRUE(linesOf(Walker + "tdbSetSceneNodeAnimation(w, \"jump\");").empty());
	EXPECT_EQ(Node->getStartFrame(), 5);
	EXPECT_EQ(Node->getEndFrame(), 10);

	EXPECT_TRUE(linesOf(Walker + "tdbSetSceneNodeAnimation(w, \"ALL\");").empty());
	EXPECT_EQ(Node->getStartFrame(), 0);
	// The engine keeps the loop's end inside the mesh's frames.
	EXPECT_EQ(Node->getEndFrame(), s32(Mesh->getFrameCount()) - 1);
	// "All" also puts the speed back to the mesh's own 12, replacing the node's 3.
	EXPECT_FLOAT_EQ(Node->getAnimationSpeed(), 12.f);

	EXPECT_TRUE(linesOf(Walker + "tdbSetSceneNodeAnimation(w, \"none\");").empty());
	EXPECT_EQ(Node->getStartFrame(), 0);
	EXPECT_EQ(Node->getEndFrame(), 0);
}

TEST_F(AnimationApiTest, LoopModeAndSpeed)
{
	EXPECT_TRUE(linesOf(Walker + "tdbSetSceneNodeAnimationLoop(w, false); tdbSetSceneNodeAnimationSpeed(w, 0.5);").empty());
	EXPECT_FALSE(Node->getLoopMode());
	EXPECT_FLOAT_EQ(Node->getAnimationSpeed(), 0.5f);
	EXPECT_TRUE(linesOf(Walker + "tdbSetSceneNodeAnimationLoop(w, true); tdbSetSceneNodeAnimationSpeed(w, 2);").empty());
	EXPECT_TRUE(Node->getLoopMode());
	EXPECT_FLOAT_EQ(Node->getAnimationSpeed(), 2.f);
}

TEST_F(AnimationApiTest, OtherNodesAreLeftAloneAndWrongCallsLogged)
{
	const std::string wrongCount = "Could not set animation, wrong amount of parameters.";
	const std::string invalid = "Could not set animation, provided scene node is invalid.";
	// Each case pairs a call with the lines it should log. Calls on the non-animated "box" node
	// log nothing. A wrong argument count and a first argument that is not a node each log one
	// message.
	const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
		{"tdbSetSceneNodeAnimation(tdbGetSceneNodeFromName(\"box\"), \"None\");", {}},
		{"tdbSetSceneNodeAnimationSpeed(tdbGetSceneNodeFromName(\"box\"), 9);", {}},
		{"tdbSetSceneNodeAnimation(w);", {wrongCount}},
		{"tdbSetSceneNodeAnimationLoop(w, true, 1);", {wrongCount}},
		{"tdbSetSceneNodeAnimationSpeed();", {wrongCount}},
		{"tdbSetSceneNodeAnimation(0, \"None\");", {invalid}},
		{"tdbSetSceneNodeAnimationLoop(\"walker\", false);", {invalid}},
		{"tdbSetSceneNodeAnimationSpeed(null, 1);", {invalid}},
	};
	for (const auto& [code, lines] : cases)
		EXPECT_EQ(linesOf(Walker + code), lines) << code;
	// None of the calls above changed the walker's loop, loop mode or speed from SetUp.
	EXPECT_EQ(Node->getStartFrame(), 5);
	EXPECT_TRUE(Node->getLoopMode());
	EXPECT_FLOAT_EQ(Node->getAnimationSpeed(), 3.f);
}

} // namespace
