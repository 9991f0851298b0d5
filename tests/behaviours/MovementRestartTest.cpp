// Restarting every behaviour of a node in list order, as the
// restart-behaviours action does: only the texture animation starts again;
// the other movement behaviours go on as if nothing happened.
#include "support/CBehaviourTest.h"
#include "behaviours/CVornAnimatorAnimateTextures.h"
#include "behaviours/CVornAnimatorFlyCircle.h"
#include "behaviours/CVornAnimatorFlyStraight.h"
#include "behaviours/CVornAnimatorFollowPath.h"
#include "behaviours/CVornAnimatorRotation.h"
#include "nodes/CVornMeshSceneNode.h"
#include "nodes/CVornPathSceneNode.h"
#include "platform/CManualClock.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

class MovementRestartTest : public CBehaviourTest
{
protected:
	//! Restarts each behaviour of node in list order.
	static void restartAll(scene::ISceneNode* node)
	{
		for (scene::ISceneNodeAnimator* animator : node->getAnimators())
			if (auto* behaviour = dynamic_cast<IVornBehaviour*>(animator))
				behaviour->restart();
	}

	static void expectNear(const core::vector3df& actual, const core::vector3df& expected)
	{
		EXPECT_NEAR(actual.X, expected.X, 1e-3f);
		EXPECT_NEAR(actual.Y, expected.Y, 1e-3f);
		EXPECT_NEAR(actual.Z, expected.Z, 1e-3f);
	}
};

TEST_F(MovementRestartTest, OnlyTheTextureAnimationStartsAgain)
{
	auto* path = new CVornPathSceneNode(Manager->getRootSceneNode(), Manager, -1, {0, 0, 0});
	path->drop();
	path->setName("route");
	path->setPoints({{0, 0, 0}, {0, 0, 100}});
	// Tangents equal to the segment: a straight line at constant speed.
	path->setTightness(1.f);
	std::vector<video::ITexture*> textures;
	for (const char* name : {"r0", "r1"})
		textures.push_back(Device->getVideoDriver()->addTexture(core::dimension2du(2, 2), name));

	// Each behaviour on a node of its own, so that each one's effect shows.
	CVornMeshSceneNode* turning = addCube("turning", {0, 0, 0});
	auto* rotation = new CVornAnimatorRotation(Manager);
	rotation->setRotation({0, 1, 0});
	CVornMeshSceneNode* flying = addCube("flying", {0, 0, 0});
	auto* straight = new CVornAnimatorFlyStraight(Manager, {0, 0, 0}, {100, 0, 0}, 1000, false, 1000);
	CVornMeshSceneNode* following = addCube("following", {0, 0, 0});
	auto* follow = new CVornAnimatorFollowPath(Manager);
	follow->setPathToFollow("route");
	follow->setTimeNeeded(1000);
	CVornMeshSceneNode* textured = addCube("textured", {0, 0, 0});
	auto* animation = new CVornAnimatorAnimateTextures(Manager);
	animation->setMaterialMode(CVornAnimatorAnimateTextures::EMM_ALL_MATERIALS);
	animation->setTimePerFrame(300);
	animation->setLoop(false);
	animation->setTextures(textures);
	// The circle shares a node with the texture animation: one list of two.
	auto* circle = new CVornAnimatorFlyCircle(Manager);
	for (auto [node, animator] : std::initializer_list<std::pair<scene::ISceneNode*, scene::ISceneNodeAnimator*>>{
			 {turning, rotation}, {flying, straight}, {following, follow}, {textured, circle}, {textured, animation}})
	{
		node->addAnimator(animator);
		animator->drop();
	}
	frame();
	advance(400);
	frame();
	const core::vector3df circleAt400 = textured->getPosition();
	EXPECT_EQ(textured->getMaterial(0).TextureLayer[0].Texture, textures[1]);

	for (scene::ISceneNode* node : {turning, flying, following, textured})
		restartAll(node);
	frame();
	// Same time, same places: nothing but the texture animation noticed.
	expectNear(turning->getRotation(), {0, 40, 0});
	expectNear(flying->getPosition(), {40, 0, 0});
	expectNear(following->getPosition(), {0, 0, 40});
	expectNear(textured->getPosition(), circleAt400);
	EXPECT_EQ(textured->getMaterial(0).TextureLayer[0].Texture, textures[0]);
	advance(300);
	frame();
	expectNear(turning->getRotation(), {0, 70, 0});
	expectNear(flying->getPosition(), {70, 0, 0});
	EXPECT_EQ(textured->getMaterial(0).TextureLayer[0].Texture, textures[1]);
}

} // namespace
