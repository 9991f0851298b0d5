// The shoot action: the shot line from the camera, a chosen node or an
// attacking actor, direct hits, and bullet clones with their hit test.
#include "actions/CTDActionHandler.h"
#include "support/CBehaviourTest.h"
#include "behaviours/CVornAnimatorFlyStraight.h"
#include "games/CTDActionShoot.h"
#include "games/CVornAnimatorGameAI.h"
#include "nodes/CVornCameraSceneNode.h"
#include "nodes/CVornMeshSceneNode.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

using AI = CVornAnimatorGameAI;

class ShootActionTest : public CBehaviourTest
{
protected:
	// The cube node takes its own reference to the animator, so dropping the local one leaves the
	// AI alive as long as the node. The returned pointer is borrowed.
	AI* actor(const char* name, const core::vector3df& position, s32 health = 100)
	{
		scene::ISceneNode* node = addCube(name, position);
		AI* ai = new AI(Manager);
		ai->setMode(AI::EM_PLAYER);
		ai->setHealth(health);
		node->addAnimator(ai);
		ai->drop();
		return ai;
	}

	// Only the scene manager is set in the context. With no current node given, the root acts as
	// the current node, so the shot comes from the active camera.
	void fire(CTDActionShoot& shoot, scene::ISceneNode* current = nullptr)
	{
		STDActionContext context;
		context.SceneManager = Manager;
		shoot.execute(current ? current : Manager->getRootSceneNode(), context);
	}

	void pass(u32 milliseconds)
	{
		advance(milliseconds);
		frame();
	}

	//! The bullet clones under the root (nodes without a name).
	size_t bullets() const
	{
		// Clones are counted by their empty name, which works because every node these tests add
		// themselves is given a name.
		size_t count = 0;
		for (scene::ISceneNode* child : Manager->getRootSceneNode()->getChildren())
			if (std::string(child->getName()).empty())
				++count;
		return count;
	}
};

// Each hit costs 10 health. In "nearer of two", the actor at z 10 is 30 units from the camera and
// is hit, while the one at z 30 behind it keeps 100. In "beyond the range", the range is 20
// against a distance of 30.
TEST_F(ShootActionTest, ADirectHitFromTheCameraDamagesTheNearestLiveActorOnTheLine)
{
	// The camera stands at z = -20 and looks along +z.
	struct SCase
	{
		const char* Name;
		std::vector<core::vector3df> Actors;
		std::vector<s32> Health;
		f32 Range;
		bool Wall; // facing the camera at z = 0, covering the line
		std::vector<s32> Expected;
	};
	const SCase cases[] = {
		{"nearer of two", {{0, 0, 30}, {0, 0, 10}}, {100, 100}, 1000, false, {100, 90}},
		{"dead one passed over", {{0, 0, 10}, {0, 0, 30}}, {0, 100}, 1000, false, {0, 90}},
		{"beyond the range", {{0, 0, 10}}, {100}, 20, false, {100}},
		{"behind a wall", {{0, 0, 10}}, {100}, 1000, true, {100}},
		{"beside the line", {{10, 0, 10}}, {100}, 1000, false, {100}},
		{"in front of a wall", {{0, 0, -5}}, {100}, 1000, true, {90}},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		// Removing everything also removes the previous camera, so every case builds a fresh
		// camera and fresh actors under an empty root.
		Manager->getRootSceneNode()->removeAll();
		Camera = new CVornCameraSceneNode(Manager->getRootSceneNode(), Manager, 1, {0, 0, -20}, {0, 0, 0});
		Manager->setActiveCamera(Camera);
		Camera->drop();
		frame();
		std::vector<AI*> actors;
		for (size_t i = 0; i < c.Actors.size(); ++i)
			actors.push_back(actor(("actor" + std::to_string(i)).c_str(), c.Actors[i], c.Health[i]));
		if (c.Wall)
		{
			// The wall reaches the shot only through the actors' world triangle selectors, which
			// are set just in the wall cases.
			CVornMeshSceneNode* wall = addWall("wall", {0, 0, 0}, 20);
			scene::ITriangleSelector* world = Manager->createTriangleSelector(wall->getMesh(), wall);
			for (AI* ai : actors)
				ai->setWorldTriangleSelector(world);
			world->drop();
		}
		CTDActionShoot shoot;
		shoot.setWeaponRange(c.Range);
		// An actor at z -5 lies in front of the wall at z 0 and is still hit; one at z 10 behind
		// the wall is not.
		fire(shoot);
		for (size_t i = 0; i < actors.size(); ++i)
			EXPECT_EQ(actors[i]->getHealth(), c.Expected[i]) << i;
	}
}

TEST_F(ShootActionTest, TheShooterIsNeverHit)
{
	// The camera is an actor itself; a chosen node is skipped as well.
	AI* cameraActor = new AI(Manager);
	cameraActor->setMode(AI::EM_PLAYER);
	Camera->addAnimator(cameraActor);
	cameraActor->drop();
	AI* target = actor("target", {0, 0, 10});
	CTDActionShoot shoot;
	// With the camera as the current node, its own actor is skipped and the first actor along its
	// line, the target, loses 10.
	fire(shoot, Camera);
	EXPECT_EQ(cameraActor->getHealth(), 100);
	EXPECT_EQ(target->getHealth(), 90);

	AI* gun = actor("gun", {-20, 0, 10});
	Manager->getSceneNodeFromName("gun")->setID(50);
	shoot.setShootFromNodeId(50);
	// The gun at (-20, 0, 10) shoots along its +x axis through the target at (0, 0, 10). The gun
	// is skipped, and the target drops from 90 to 80.
	fire(shoot);
	EXPECT_EQ(gun->getHealth(), 100);
	EXPECT_EQ(target->getHealth(), 80);
}

// The gun stands at x -30. "ahead" lies 30 units along its unturned +x axis, and "above" lies 20
// units along +y, which is where +x points after a 90 degree turn about z.
TEST_F(ShootActionTest, AChosenNodeShootsAlongItsTurnedAxisOrAtTheCameraTarget)
{
	scene::ISceneNode* gun = addCube("gun", {-30, 0, 10});
	gun->setID(50);
	AI* ahead = actor("ahead", {0, 0, 10});    // on the gun's +x axis
	AI* above = actor("above", {-30, 20, 10}); // on the axis turned by 90 degrees about z
	CTDActionShoot shoot;
	shoot.setShootFromNodeId(50);
	fire(shoot);
	EXPECT_EQ(ahead->getHealth(), 90);
	EXPECT_EQ(above->getHealth(), 100);

	shoot.setAdditionalShootRotation({0, 0, 90});
	// After the turn, only "above" is hit; "ahead" stays at 90 from the first shot.
	fire(shoot);
	EXPECT_EQ(ahead->getHealth(), 90);
	EXPECT_EQ(above->getHealth(), 90);

	// Aiming at what the camera looks at: the camera sees "ahead" at z 10.
	shoot.setShootToCameraTarget(true);
	fire(shoot);
	EXPECT_EQ(ahead->getHealth(), 80);
	EXPECT_EQ(above->getHealth(), 90);
}

TEST_F(ShootActionTest, ABulletFliesAtItsSpeedAndHitsTheFirstActorItTouches)
{
	// The original is hidden and placed away from the line. The test expects each clone to be
	// visible, to have id -1 and to carry one straight-flight animator.
	scene::ISceneNode* original = addCube("bullet", {0, 100, 0}, 0.5f);
	original->setID(77);
	original->setVisible(false);
	struct SCase
	{
		const char* Name;
		std::vector<core::vector3df> Actors;
		f32 Speed;
		u32 FlightTime;
		std::vector<s32> Expected;
	};
	// The line runs from the camera at z -20 to z 80 (range 100).
	const SCase cases[] = {
		{"hit", {{0, 0, 10}}, 0.1f, 1000, {90}},
		{"miss", {{10, 0, 10}}, 0.1f, 1000, {100}},
		{"past the range", {{0, 0, 90}}, 0.1f, 1000, {100}},
		{"speed zero", {{0, 0, 10}}, 0.f, 100, {90}},
		{"two at once, only the first", {{0, 0, 10}, {0, 0.5f, 10}}, 0.1f, 1000, {90, 100}},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		std::vector<AI*> actors;
		for (size_t i = 0; i < c.Actors.size(); ++i)
			actors.push_back(actor(("actor" + std::to_string(i)).c_str(), c.Actors[i]));
		CTDActionShoot shoot;
		shoot.setBullet(CTDActionShoot::EB_NODE_CLONE);
		shoot.setBulletNodeId(77);
		shoot.setBulletSpeed(c.Speed);
		shoot.setWeaponRange(100);
		fire(shoot);
		ASSERT_EQ(bullets(), 1u);
		scene::ISceneNode* bullet = nullptr;
		for (scene::ISceneNode* child : Manager->getRootSceneNode()->getChildren())
			if (std::string(child->getName()).empty())
				bullet = child;
		EXPECT_TRUE(bullet->isVisible());
		EXPECT_EQ(bullet->getID(), -1);
		ASSERT_EQ(bullet->getAnimators().size(), 1u);
		auto* flyer = dynamic_cast<CVornAnimatorFlyStraight*>(*bullet->getAnimators().begin());
		ASSERT_NE(flyer, nullptr);
		EXPECT_EQ(u32(flyer->getTimeForWay()), c.FlightTime);
		// Time advances in 10 ms steps until the clone has gone, or until 100 ms past the planned
		// flight time.
		for (u32 t = 0; t < c.FlightTime + 100 && bullets() > 0; t += 10)
			pass(10);
		// The expectation that follows is that a clone is removed at the end of its flight whether
		// or not it hit an actor.
		frame();
		EXPECT_EQ(bullets(), 0u);
		for (size_t i = 0; i < actors.size(); ++i)
			EXPECT_EQ(actors[i]->getHealth(), c.Expected[i]) << i;
		// The actors are removed by name because the next case creates new ones under the same
		// names.
		for (size_t i = 0; i < actors.size(); ++i)
			Manager->getSceneNodeFromName(("actor" + std::to_string(i)).c_str())->remove();
	}
}

TEST_F(ShootActionTest, RangesBeyondAnyNumberAreClampedForTheShot)
{
	// The camera at z -20 looks along +z at an actor at z 10.
	scene::ISceneNode* original = addCube("bullet", {0, 100, 0}, 0.5f);
	original->setID(77);
	const f32 inf = std::numeric_limits<f32>::infinity();
	struct SCase
	{
		const char* Name;
		f32 Range;
		f32 ShotRange;
		s32 Health;
		u32 FlightTime;
	};
	// No speed is set here, so "in range" shows the default: 1000 units over 10000 ms is 0.1 per
	// ms. Clamped ranges saturate the flight time at the largest s32. Minus infinity clamps to
	// -MaxRange and misses the target ahead. Not a number becomes range 0, with no hit and no
	// flight time.
	const SCase cases[] = {
		{"infinity", inf, CTDActionShoot::MaxRange, 90, 2147483647u},
		{"beyond the longest shot", 1e30f, CTDActionShoot::MaxRange, 90, 2147483647u},
		{"minus infinity shoots backwards", -inf, -CTDActionShoot::MaxRange, 100, 2147483647u},
		{"not a number", std::nanf(""), 0.f, 100, 0u},
		{"in range", 1000.f, 1000.f, 90, 10000u},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		AI* target = actor("target", {0, 0, 10});
		CTDActionShoot shoot;
		shoot.setWeaponRange(c.Range);
		// Only the range used for the shot is clamped. The weapon range stays what was set.
		EXPECT_EQ(shoot.getShotRange(), c.ShotRange);
		fire(shoot);
		EXPECT_EQ(target->getHealth(), c.Health);

		shoot.setBullet(CTDActionShoot::EB_NODE_CLONE);
		shoot.setBulletNodeId(77);
		fire(shoot);
		scene::ISceneNode* bullet = nullptr;
		for (scene::ISceneNode* child : Manager->getRootSceneNode()->getChildren())
			if (std::string(child->getName()).empty())
				bullet = child;
		ASSERT_NE(bullet, nullptr);
		ASSERT_EQ(bullet->getAnimators().size(), 1u);
		auto* flyer = dynamic_cast<CVornAnimatorFlyStraight*>(*bullet->getAnimators().begin());
		ASSERT_NE(flyer, nullptr);
		EXPECT_EQ(u32(flyer->getTimeForWay()), c.FlightTime);
		// Time never advances here, so each clone would stay in the scene; it is removed by hand
		// before the next case.
		bullet->remove();
		Manager->getSceneNodeFromName("target")->remove();
	}
}

TEST_F(ShootActionTest, WithoutWhatItNeedsNoShotIsFired)
{
	AI* target = actor("target", {0, 0, 10});
	CTDActionShoot shoot;
	STDActionContext none;
	// A context without a scene manager, or a null current node, must not fire at all.
	shoot.execute(Manager->getRootSceneNode(), none);
	STDActionContext context;
	context.SceneManager = Manager;
	shoot.execute(nullptr, context);
	EXPECT_EQ(target->getHealth(), 100);

	// Bullet mode without a bullet node, or with an id that names none.
	shoot.setBullet(CTDActionShoot::EB_NODE_CLONE);
	fire(shoot);
	shoot.setBulletNodeId(4242);
	fire(shoot);
	EXPECT_EQ(bullets(), 0u);
	// An unknown bullet kind shoots nothing.
	shoot.setBullet(7);
	// Bullet kind 7 is neither direct hit nor clone, and the target keeps its full health.
	fire(shoot);
	EXPECT_EQ(target->getHealth(), 100);

	// A shoot-from id naming no node falls back to the camera; without an
	// active camera nothing happens.
	shoot.setBullet(CTDActionShoot::EB_DIRECT_HIT);
	shoot.setShootFromNodeId(4242);
	fire(shoot);
	// Node id 4242 names no node, so the shot comes from the camera and the target takes 10.
	EXPECT_EQ(target->getHealth(), 90);
	Manager->setActiveCamera(nullptr);
	fire(shoot);
	EXPECT_EQ(target->getHealth(), 90);
}

TEST_F(ShootActionTest, AttributesNameTheNodesAndReadIdsOrNames)
{
	scene::ISceneNode* gun = addCube("gun", {0, 0, 0});
	gun->setID(50);
	CTDActionShoot shoot;
	io::IAttributes* out = Device->getFileSystem()->createEmptyAttributes();
	shoot.writeAttributes(out, Manager);
	// With the default settings, the bullet-node and camera-target attributes are left out, and
	// the shoot-from node is written as the literal for the current AI or camera.
	EXPECT_STREQ(out->getAttributeAsString("Bullet").c_str(), "Directly hit, no bullet");
	EXPECT_FALSE(out->existsAttribute("Which SceneNode as Bullet"));
	EXPECT_STREQ(out->getAttributeAsString("Shoot from which SceneNode").c_str(), "[the current AI or camera]");
	EXPECT_FALSE(out->existsAttribute("Shoot to camera target"));
	out->drop();

	io::IAttributes* in = Device->getFileSystem()->createEmptyAttributes();
	in->addEnum("Bullet", "Use a scene node clone as bullet", CTDActionShoot::BulletNames);
	// Node references are given as id strings. They are read as ids here and written back as node
	// names where a node has that id.
	in->addString("Which SceneNode as Bullet", "77");
	in->addFloat("BulletSpeed", 0.5f);
	in->addString("Shoot from which SceneNode", "50");
	in->addBool("Shoot to camera target", true);
	shoot.readAttributes(in, Manager);
	in->drop();
	EXPECT_EQ(shoot.getBullet(), CTDActionShoot::EB_NODE_CLONE);
	EXPECT_EQ(shoot.getBulletNodeId(), 77);
	EXPECT_FLOAT_EQ(shoot.getBulletSpeed(), 0.5f);
	EXPECT_EQ(shoot.getShootFromNodeId(), 50);
	EXPECT_TRUE(shoot.getShootToCameraTarget());

	out = Device->getFileSystem()->createEmptyAttributes();
	shoot.writeAttributes(out, Manager);
	EXPECT_STREQ(out->getAttributeAsString("Shoot from which SceneNode").c_str(), "gun");
	EXPECT_TRUE(out->getAttributeAsBool("Shoot to camera target"));
	// With camera targeting on, the additional rotation is not written.
	EXPECT_FALSE(out->existsAttribute("Additional Shoot Rotation"));
	out->drop();

	// The name of the node keeps the id; the "current" literal clears it.
	in = Device->getFileSystem()->createEmptyAttributes();
	in->addString("Shoot from which SceneNode", "gun");
	shoot.readAttributes(in, Manager);
	EXPECT_EQ(shoot.getShootFromNodeId(), 50);
	in->setAttribute("Shoot from which SceneNode", "[the current AI or camera]");
	shoot.readAttributes(in, Manager);
	EXPECT_EQ(shoot.getShootFromNodeId(), -1);
	in->drop();

	// The clone is checked through the ITDAction interface that clone returns, and it must keep
	// the bullet node id and speed.
	ITDAction* copy = shoot.clone();
	auto* clone = dynamic_cast<CTDActionShoot*>(copy);
	ASSERT_NE(clone, nullptr);
	EXPECT_EQ(clone->getBulletNodeId(), 77);
	EXPECT_FLOAT_EQ(clone->getBulletSpeed(), 0.5f);
	copy->drop();
}

} // namespace
