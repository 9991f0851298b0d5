// Scripts drive the document's animated mesh node: named ranges of its
// skinned mesh, and its speed and loop as properties, on the player's clock.
#include "CScriptApiTest.h"

#include "nodes/CVornAnimatedMeshSceneNode.h"
#include "scene/CVornSkinnedMesh.h"

#include <irrlicht.h>

using namespace irr;
using namespace tandril;
using tandril::test::CScriptApiTest;

namespace
{

// The fixture builds a skinned mesh with one joint keyed at frames 0 and 40, two named ranges, and
// a node with id 9 named "walker". The node is driven by the player's own timer.
class AnimatedMeshScriptTest : public CScriptApiTest
{
protected:
	void SetUp() override
	{
		CScriptApiTest::SetUp();
		scene::ISceneManager* manager = Player->getCurrentSceneManager();
		scene::ISkinnedMesh* engine = manager->createSkinnedMesh();
		Mesh = new CVornSkinnedMesh(engine);
		engine->drop();
		scene::ISkinnedMesh::SJoint* joint = Mesh->addJoint();
		Mesh->addPositionKey(joint)->frame = 0.f;
		Mesh->addPositionKey(joint)->frame = 40.f;
		Mesh->finalize();
		Mesh->addAnimationRange({"walk", 10.f, 20.f, 0.02f});
		Mesh->addAnimationRange({"wave", 25.f, 30.f, 0.f});
		Node = new CVornAnimatedMeshSceneNode(Mesh, manager->getRootSceneNode(), manager, 9,
											  Player->getDevice()->getTimer());
		Node->setName("walker");
		Node->setAutomaticCulling(scene::EAC_OFF);
		// The node stays in the scene as a child of the root, so Node remains usable after this
		// drop. The mesh is released in TearDown.
		Node->drop();
	}

	void TearDown() override
	{
		Mesh->drop();
		CScriptApiTest::TearDown();
	}

	CVornSkinnedMesh* Mesh = nullptr;
	CVornAnimatedMeshSceneNode* Node = nullptr;
	const std::string Walker = "local w = tdbGetSceneNodeFromName(\"walker\");\n";
};

TEST_F(AnimatedMeshScriptTest, NamedRangesPlayOnThePlayersClock)
{
	struct SCase
	{
		const char* Name;
		s32 Start, End;
		f32 Speed;
	};
	// "WAVE" matches "wave" regardless of case. Names with no range give a loop of 0 to 0. The
	// speed stays at walk's 0.02 throughout, because wave's speed of 0 and the unknown names leave
	// it unchanged.
	const SCase cases[] = {{"walk", 10, 20, 0.02f}, {"WAVE", 25, 30, 0.02f}, {"none", 0, 0, 0.02f},
						   {"run", 0, 0, 0.02f}};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		EXPECT_TRUE(linesOf(Walker + "tdbSetSceneNodeAnimation(w, \"" + c.Name + "\");").empty());
		EXPECT_EQ(Node->getStartFrame(), c.Start);
		EXPECT_EQ(Node->getEndFrame(), c.End);
		EXPECT_FLOAT_EQ(Node->getAnimationSpeed(), c.Speed);
	}

	// Walking at 0.02 frames per millisecond: each frame of the player's
	// clock moves the node on by its elapsed time.
	linesOf(Walker + "tdbSetSceneNodeAnimation(w, \"walk\");");
	const u32 begin = Node->getBeginFrameTime();
	for (int i = 0; i < 6; ++i)
		frame();
	const u32 elapsed = Player->getDevice()->getTimer()->getTime() - begin;
	ASSERT_GT(elapsed, 0u);
	// The walk loop spans 10 frames at 0.02 frames per millisecond, which is 500 ms, so the frame
	// wraps every 500 ms. For example, 120 ms elapsed gives 10 + 2.4 = 12.4.
	EXPECT_FLOAT_EQ(Node->getFrameNr(), 10.f + f32(elapsed % 500) * 0.02f);
}

TEST_F(AnimatedMeshScriptTest, PropertiesSetSpeedAndLoopAndLeaveIdAndCulling)
{
	EXPECT_TRUE(linesOf(Walker + "tdbSetSceneNodeProperty(w, \"FramesPerSecond\", 25);"
								 "tdbSetSceneNodeProperty(w, \"Looping\", false);"
								 "tdbSetSceneNodeProperty(w, \"Animation\", \"wave\");")
					.empty());
	// 25 frames per second is 25 / 1000 = 0.025 frames per millisecond.
	EXPECT_FLOAT_EQ(Node->getAnimationSpeed(), 0.025f);
	EXPECT_FALSE(Node->getLoopMode());
	EXPECT_EQ(Node->getStartFrame(), 25);
	EXPECT_EQ(Node->getEndFrame(), 30);
	// The id and the culling mode set in SetUp are not touched by the property calls.
	EXPECT_EQ(Node->getID(), 9);
	EXPECT_EQ(Node->getAutomaticCulling(), u32(scene::EAC_OFF));
	EXPECT_EQ(linesOf(Walker + "print(tdbGetSceneNodeProperty(w, \"Animation\"));"),
			  std::vector<std::string>{"wave"});
}

} // namespace
