// The game-AI behaviour: its state machine on a manual clock, target search,
// line of sight, patrol, damage and death.
#include "actions/CTDActionHandler.h"
#include "support/CBehaviourTest.h"
#include "support/CCountingAction.h"
#include "games/CTDActionShoot.h"
#include "games/CVornAnimatorGameAI.h"
#include "nodes/CVornAnimatedMeshSceneNode.h"
#include "behaviours/CVornAnimatorFollowPath.h"
#include "nodes/CVornMeshSceneNode.h"
#include "nodes/CVornPathSceneNode.h"
#include "platform/CManualClock.h"
#include "scene/CVornSceneManagerExtension.h"
#include "scene/CVornSkinnedMesh.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

using AI = CVornAnimatorGameAI;

// Builds actors on the base fixture's cubes and animated nodes and drives them with its manual
// clock, one frame per pass.
class GameAIBehaviourTest : public CBehaviourTest
{
protected:
	// The node's reference keeps the animator alive after the local drop, so the returned pointer
	// stays valid only while the node keeps the animator.
	AI* actor(scene::ISceneNode* node, s32 mode, const char* tags = "anyactor", const char* attacks = "anyactor")
	{
		AI* ai = new AI(Manager);
		ai->setMode(mode);
		ai->setTags(tags);
		ai->setAttacksActorsWithTags(attacks);
		node->addAnimator(ai);
		ai->drop();
		return ai;
	}

	// Puts a counting list that writes into log in the field; the field holds the only remaining
	// reference.
	void countInto(CVornActionListField& field, SActionLog& log)
	{
		CTDActionHandler* list = countingList(log);
		field.set(list);
		list->drop();
	}

	//! An attack list of a shoot action (range, damage) and a counting action.
	void arm(AI* ai, f32 range, s32 damage, SActionLog& log)
	{
		// The shoot action's weapon range acts as the actor's attack range in these tests. With
		// 100, a target 50 away is attacked and one 150 away is walked to, and a clone armed with
		// 77 reports 77.
		CTDActionHandler* list = countingList(log);
		CTDActionShoot* shoot = new CTDActionShoot();
		shoot->setWeaponRange(range);
		shoot->setDamage(damage);
		list->addAction(shoot);
		shoot->drop();
		ai->getActionOnAttack().set(list);
		list->drop();
	}

	void useWorld(AI* ai, scene::IMeshSceneNode* wall)
	{
		// A triangle selector over the wall's mesh, against which line of sight is tested.
		scene::ITriangleSelector* world = Manager->createTriangleSelector(wall->getMesh(), wall);
		ai->setWorldTriangleSelector(world);
		world->drop();
	}

	void pass(u32 milliseconds)
	{
		// The clock moves first, so the frame that follows animates at the new time.
		advance(milliseconds);
		frame();
	}

	//! An animated mesh node whose skinned mesh has stand, walk, attack and
	//! die ranges.
	CVornAnimatedMeshSceneNode* addAnimated(const char* name, const core::vector3df& position)
	{
		// Two position keys at frames 0 and 100 give the mesh frames for all four ranges; the
		// single triangle supplies the bounding box.
		scene::ISkinnedMesh* engine = Manager->createSkinnedMesh();
		CVornSkinnedMesh* mesh = new CVornSkinnedMesh(engine);
		engine->drop();
		scene::ISkinnedMesh::SJoint* joint = mesh->addJoint();
		mesh->addPositionKey(joint)->frame = 0.f;
		mesh->addPositionKey(joint)->frame = 100.f;
		scene::SSkinMeshBuffer* buffer = mesh->addMeshBuffer();
		for (const core::vector3df& corner :
			{core::vector3df(-1, 0, -1), core::vector3df(1, 2, 1), core::vector3df(0, 2, 0)})
			buffer->Vertices_Standard.push_back(video::S3DVertex(corner, core::vector3df(0, 1, 0), 0xFFFFFFFF, {}));
		for (u16 index : {0, 1, 2})
			buffer->Indices.push_back(index);
		buffer->recalculateBoundingBox();
		mesh->finalize();
		// Only Attack sets the last value, 0.025, which a later test turns into an attack duration
		// of 500 ms.
		mesh->addAnimationRange({"Stand", 0.f, 10.f, 0.f});
		mesh->addAnimationRange({"Walk", 10.f, 30.f, 0.f});
		mesh->addAnimationRange({"Attack", 40.f, 60.f, 0.025f});
		mesh->addAnimationRange({"Die", 70.f, 90.f, 0.f});
		CVornAnimatedMeshSceneNode* node = new CVornAnimatedMeshSceneNode(
			mesh, Manager->getRootSceneNode(), Manager, -1, Device->getTimer(), position);
		mesh->drop();
		node->setName(name);
		node->updateAbsolutePosition();
		// The root scene node holds the node, so dropping the local reference leaves it alive.
		node->drop();
		return node;
	}

	// The names are lower case, yet the tests that call this see the capitalised ranges play: Walk
	// from frame 10 and Die from 70.
	static void name(AI* ai)
	{
		ai->setAnimationName(AI::EA_STAND, "stand");
		ai->setAnimationName(AI::EA_WALK, "walk");
		ai->setAnimationName(AI::EA_ATTACK, "attack");
		ai->setAnimationName(AI::EA_DIE, "die");
	}
};

// Each row rebuilds the scene with an enemy at the origin that stands still and attacks "player"
// tags, and a player-mode target on -z. A target 50 away is attacked, one 150 away is walked to,
// and a wall turns an attack into a walk. The activation radius is strict: 200 is ignored like
// 250. A dead target, tags that differ only in case and an invisible parent are also ignored,
// while "player" among other words still matches.
TEST_F(GameAIBehaviourTest, TheFirstPassAnswersEachSituationWithItsState)
{
	struct SCase
	{
		const char* Name;
		f32 TargetZ; // the enemy stands at the origin, the target on the -z axis
		bool Wall;   // a wall facing the target halfway between them
		s32 TargetHealth;
		const char* TargetTags;
		bool InvisibleParent;
		s32 Expected;
		size_t Activations;
	};
	const SCase cases[] = {
		{"visible in range", -50, false, 100, "the player", false, AI::ES_ATTACKING, 1},
		{"tags after other words", -50, false, 100, "red player one", false, AI::ES_ATTACKING, 1},
		{"visible out of range", -150, false, 100, "the player", false, AI::ES_MOVING, 1},
		{"hidden in range", -50, true, 100, "the player", false, AI::ES_MOVING, 1},
		{"beyond the activation radius", -250, false, 100, "the player", false, AI::ES_IDLE, 0},
		{"exactly at the activation radius", -200, false, 100, "the player", false, AI::ES_IDLE, 0},
		{"dead", -50, false, 0, "the player", false, AI::ES_IDLE, 0},
		{"tags differing in case", -50, false, 100, "the Player", false, AI::ES_IDLE, 0},
		{"under an invisible parent", -50, false, 100, "the player", true, AI::ES_IDLE, 0},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		Manager->getRootSceneNode()->removeAll();
		scene::ISceneNode* enemyNode = addCube("enemy", {0, 0, 0});
		scene::ISceneNode* targetNode = addCube("target", {0, 0, c.TargetZ});
		if (c.InvisibleParent)
		{
			scene::ISceneNode* parent = Manager->addEmptySceneNode();
			parent->setVisible(false);
			targetNode->setParent(parent);
		}
		AI* enemy = actor(enemyNode, AI::EM_STAND_STILL, "enemy", "player");
		AI* target = actor(targetNode, AI::EM_PLAYER, c.TargetTags, "enemy");
		target->setHealth(c.TargetHealth);
		SActionLog attacks, activations;
		arm(enemy, 100, 10, attacks);
		countInto(enemy->getActionOnActivate(), activations);
		if (c.Wall)
			useWorld(enemy, addWall("wall", {0, 0, c.TargetZ / 2}, 20));

		pass(16);
		EXPECT_EQ(enemy->getState(), c.Expected);
		EXPECT_EQ(activations.count(), c.Activations);
		EXPECT_EQ(target->getState(), AI::ES_IDLE); // a player never acts on its own
		if (c.Expected == AI::ES_MOVING)
			EXPECT_EQ(enemy->getMoveTarget(), targetNode->getAbsolutePosition());
		if (c.Expected == AI::ES_ATTACKING)
		{
			EXPECT_EQ(enemy->getAttackTarget(), targetNode);
			EXPECT_EQ(enemy->getAimLine().start, enemyNode->getTransformedBoundingBox().getCenter());
			EXPECT_EQ(enemy->getAimLine().end, targetNode->getTransformedBoundingBox().getCenter());
		}
	}
}

// The attack starts at the first pass. Nothing has fired 200 ms in, and by 300 ms a shot has taken
// 15 of the player's 100 health. The state is still attacking at 450 ms and idle by 550 ms, so the
// shot at half the default duration falls between 225 and 275 ms.
TEST_F(GameAIBehaviourTest, AnAttackShootsAlongItsAimLineAtHalfTimeAndEndsIdle)
{
	scene::ISceneNode* enemyNode = addCube("enemy", {0, 0, 0});
	scene::ISceneNode* playerNode = addCube("player", {0, 0, -50});
	AI* enemy = actor(enemyNode, AI::EM_STAND_STILL, "enemy", "player");
	AI* player = actor(playerNode, AI::EM_PLAYER, "player", "enemy");
	SActionLog attacks, activations;
	arm(enemy, 100, 15, attacks);
	countInto(enemy->getActionOnActivate(), activations);

	pass(16);
	ASSERT_EQ(enemy->getState(), AI::ES_ATTACKING);
	EXPECT_EQ(enemy->getAttackDuration(), AI::DefaultAttackDuration);
	pass(200);
	EXPECT_EQ(attacks.count(), 0u);
	pass(100);
	EXPECT_EQ(attacks.count(), 1u);
	EXPECT_EQ(player->getHealth(), 85);
	// Once the shot has fired, the attack action is over, while the state stays attacking until
	// the duration ends.
	EXPECT_FALSE(enemy->isInAttackAction());
	pass(150);
	EXPECT_EQ(enemy->getState(), AI::ES_ATTACKING);
	pass(100);
	EXPECT_EQ(enemy->getState(), AI::ES_IDLE);
	EXPECT_EQ(attacks.count(), 1u);

	// The next search (500 to 1499 ms after the first) starts the next attack;
	// the activation list ran only for the first target.
	for (int i = 0; i < 12 && enemy->getState() == AI::ES_IDLE; ++i)
		pass(100);
	EXPECT_EQ(enemy->getState(), AI::ES_ATTACKING);
	EXPECT_EQ(activations.count(), 1u);
}

TEST_F(GameAIBehaviourTest, AMoveWalksAtItsSpeedTurnsAndStopsWithinReach)
{
	scene::ISceneNode* enemyNode = addCube("enemy", {0, 0, 0});
	scene::ISceneNode* playerNode = addCube("player", {0, 0, -150});
	AI* enemy = actor(enemyNode, AI::EM_STAND_STILL, "enemy", "player");
	actor(playerNode, AI::EM_PLAYER, "player", "enemy");
	SActionLog attacks;
	arm(enemy, 100, 10, attacks);

	pass(16);
	ASSERT_EQ(enemy->getState(), AI::ES_MOVING);
	pass(500);
	// From 0 to -25 in 500 ms: 0.05 units per ms at the default speed, straight along -z.
	EXPECT_NEAR(enemyNode->getPosition().Z, -25.f, 1e-3f);
	EXPECT_NEAR(enemyNode->getPosition().X, 0.f, 1e-4f);
	// A turn time of 500 ms has passed: it faces -z.
	core::vector3df facing(0, 0, 1);
	core::matrix4 turn;
	turn.setRotationDegrees(enemyNode->getRotation());
	turn.rotateVect(facing);
	EXPECT_TRUE(facing.equals(core::vector3df(0, 0, -1), 1e-3f)) << facing.X << " " << facing.Y << " " << facing.Z;
	// A long frame counts as 500 ms.
	pass(5000);
	// Capped at 500 ms, the 5000 ms frame moves it only 25 more: -25 - 25 = -50.
	EXPECT_NEAR(enemyNode->getPosition().Z, -50.f, 1e-3f);
	// It walks on until the player is within reach, then goes idle. Reach comes from
	// getReachRadius of its node, with 5 units of slack.
	for (int i = 0; i < 40 && enemy->getState() == AI::ES_MOVING; ++i)
		pass(100);
	EXPECT_EQ(enemy->getState(), AI::ES_IDLE);
	EXPECT_LT(enemyNode->getPosition().getDistanceFrom(playerNode->getPosition()), AI::getReachRadius(enemyNode) + 5.f);
}

// After 100 ms of moving, the node is put back where it started; on the next pass no progress is
// seen, and the actor gives up the move and goes idle.
TEST_F(GameAIBehaviourTest, AnActorHeldInPlaceCountsAsStuck)
{
	scene::ISceneNode* enemyNode = addCube("enemy", {0, 0, 0});
	actor(addCube("player", {0, 0, -150}), AI::EM_PLAYER, "player", "enemy");
	AI* enemy = actor(enemyNode, AI::EM_STAND_STILL, "enemy", "player");
	SActionLog attacks;
	arm(enemy, 100, 10, attacks);
	pass(16);
	ASSERT_EQ(enemy->getState(), AI::ES_MOVING);
	pass(100);
	enemyNode->setPosition({0, 0, 0});
	enemyNode->updateAbsolutePosition();
	pass(100);
	EXPECT_EQ(enemy->getState(), AI::ES_IDLE);
}

// At speed zero, 2000 ms of moving leaves the node at the origin, and the stuck check of the
// previous test does not end the move.
TEST_F(GameAIBehaviourTest, AtSpeedZeroAMoveNeverEndsNorCountsAsStuck)
{
	scene::ISceneNode* enemyNode = addCube("enemy", {0, 0, 0});
	actor(addCube("player", {0, 0, -150}), AI::EM_PLAYER, "player", "enemy");
	AI* enemy = actor(enemyNode, AI::EM_STAND_STILL, "enemy", "player");
	enemy->setMovementSpeed(0.f);
	SActionLog attacks;
	arm(enemy, 100, 10, attacks);
	for (int i = 0; i < 20; ++i)
		pass(100);
	EXPECT_EQ(enemy->getState(), AI::ES_MOVING);
	EXPECT_EQ(enemyNode->getPosition(), core::vector3df(0, 0, 0));
}

// Patrol points keep the centre's height and lie within half the patrol radius on X and Z, 50 for
// a radius of 100. Patrolling needs neither an activation radius nor a speed, and the other modes
// stay idle. The trace labels each row as mode times 1000 plus speed.
TEST_F(GameAIBehaviourTest, PatrolPicksPointsAroundTheCentreOnlyInPatrolMode)
{
	struct SCase
	{
		s32 Mode;
		f32 ActivationRadius;
		f32 Speed;
		bool Patrols;
	};
	const SCase cases[] = {{AI::EM_RANDOMLY_PATROL, 200, 50, true}, {AI::EM_RANDOMLY_PATROL, 0, 50, true},
		{AI::EM_RANDOMLY_PATROL, 200, 0, true}, {AI::EM_STAND_STILL, 200, 50, false}, {AI::EM_PLAYER, 200, 50, false}};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Mode * 1000 + c.Speed);
		Manager->getRootSceneNode()->removeAll();
		scene::ISceneNode* node = addCube("walker", {10, 5, 20});
		AI* ai = actor(node, c.Mode);
		ai->setActivationRadius(c.ActivationRadius);
		ai->setMovementSpeed(c.Speed);
		ai->setPatrolRadius(100);
		pass(16);
		if (!c.Patrols)
		{
			EXPECT_EQ(ai->getState(), AI::ES_IDLE);
			continue;
		}
		ASSERT_EQ(ai->getState(), AI::ES_MOVING);
		const core::vector3df point = ai->getMoveTarget();
		EXPECT_EQ(ai->getPatrolCentre(), core::vector3df(10, 5, 20));
		EXPECT_FLOAT_EQ(point.Y, 5.f);
		EXPECT_LE(std::abs(point.X - 10.f), 50.f);
		EXPECT_LE(std::abs(point.Z - 20.f), 50.f);
	}
}

//! Where two patrolling actors standing at the same place first walk to, in
//! a new scene of their own.
std::vector<core::vector3df> firstPatrolPoints(IrrlichtDevice* device, CManualClock* clock)
{
	// A scene manager of its own, fed by the shared manual clock; both actors keep the default
	// mode, which patrols, and start at the same place.
	scene::ISceneManager* manager = device->getSceneManager()->createNewSceneManager(false);
	CVornSceneManagerExtension::attach(manager, clock);
	std::vector<AI*> actors;
	for (int i = 0; i < 2; ++i)
	{
		scene::ISceneNode* node = manager->addEmptySceneNode();
		AI* ai = new AI(manager);
		ai->setActivationRadius(0);
		ai->setPatrolRadius(1000);
		node->addAnimator(ai);
		ai->drop();
		actors.push_back(ai);
	}
	clock->advance(16);
	// The new scene's root is animated directly at the clock's time.
	manager->getRootSceneNode()->OnAnimate(clock->getVirtualTime());
	std::vector<core::vector3df> points;
	for (AI* ai : actors)
	{
		EXPECT_EQ(ai->getState(), AI::ES_MOVING);
		points.push_back(ai->getMoveTarget());
	}
	manager->drop();
	return points;
}

// The two actors get different points, and a second scene, built later on the same clock, gets the
// same pair again.
TEST_F(GameAIBehaviourTest, ActorsOfAScenePatrolApartAndEveryRunAlike)
{
	const std::vector<core::vector3df> first = firstPatrolPoints(Device, Clock);
	ASSERT_EQ(first.size(), 2u);
	EXPECT_NE(first[0], first[1]);
	// A new scene (a second run of the document) starts its sequence anew.
	EXPECT_EQ(firstPatrolPoints(Device, Clock), first);
}

TEST_F(GameAIBehaviourTest, DamageRunsTheHitListAndAKillTheDeathListOnceWithTheDieAnimation)
{
	// Damage of 30 from 100 leaves 70 and runs the hit list once. The next 150 would go below
	// zero, but health stops at 0, and the death list runs once with the soldier as its current
	// node. The Die range, 70 to 90, then plays without looping.
	CVornAnimatedMeshSceneNode* node = addAnimated("soldier", {0, 0, 0});
	AI* soldier = actor(node, AI::EM_RANDOMLY_PATROL, "soldier", "player");
	name(soldier);
	SActionLog hits, deaths;
	countInto(soldier->getActionOnHit(), hits);
	countInto(soldier->getActionOnDie(), deaths);
	pass(16);
	ASSERT_EQ(soldier->getState(), AI::ES_MOVING); // patrolling
	EXPECT_EQ(node->getStartFrame(), 10);
	EXPECT_TRUE(node->getLoopMode());

	soldier->takeDamage(30, node);
	EXPECT_EQ(soldier->getHealth(), 70);
	EXPECT_EQ(hits.count(), 1u);
	EXPECT_EQ(soldier->getState(), AI::ES_MOVING);

	soldier->takeDamage(150, node);
	EXPECT_EQ(soldier->getHealth(), 0);
	EXPECT_FALSE(soldier->isAlive());
	EXPECT_EQ(soldier->getState(), AI::ES_DEAD);
	EXPECT_EQ(deaths.count(), 1u);
	ASSERT_EQ(deaths.CurrentNodes.size(), 1u);
	EXPECT_EQ(deaths.CurrentNodes[0], "soldier");
	EXPECT_EQ(node->getStartFrame(), 70);
	EXPECT_EQ(node->getEndFrame(), 90);
	EXPECT_FALSE(node->getLoopMode());

	// Dead: no more damage, lists, moves or animation changes, even after a
	// restart.
	const core::vector3df where = node->getPosition();
	soldier->takeDamage(10, node);
	soldier->restart();
	for (int i = 0; i < 30; ++i)
		pass(100);
	EXPECT_EQ(soldier->getState(), AI::ES_DEAD);
	EXPECT_EQ(hits.count(), 1u);
	EXPECT_EQ(deaths.count(), 1u);
	EXPECT_EQ(node->getPosition(), where);
	EXPECT_EQ(node->getStartFrame(), 70);

	// Nobody targets it any more.
	AI* other = actor(addCube("other", {0, 0, -30}), AI::EM_STAND_STILL, "player", "soldier");
	pass(16);
	EXPECT_EQ(other->getState(), AI::ES_IDLE);
}

TEST_F(GameAIBehaviourTest, TheAttackRangeSetsTheAttackDuration)
{
	CVornAnimatedMeshSceneNode* node = addAnimated("soldier", {0, 0, 0});
	AI* soldier = actor(node, AI::EM_STAND_STILL, "soldier", "player");
	name(soldier);
	actor(addCube("player", {0, 0, -40}), AI::EM_PLAYER, "player", "soldier");
	SActionLog attacks;
	arm(soldier, 100, 10, attacks);
	pass(16);
	ASSERT_EQ(soldier->getState(), AI::ES_ATTACKING);
	// Frames 40 to 60 at 0.025: 20 x 0.025 x 1000.
	EXPECT_EQ(soldier->getAttackDuration(), 500);
	EXPECT_EQ(node->getStartFrame(), 40);
	EXPECT_FALSE(node->getLoopMode());
	// At the 250 ms pass exactly half of the 500 ms has passed and nothing has fired; the next
	// pass, 266 ms in, fires.
	pass(250);
	EXPECT_EQ(attacks.count(), 0u);
	pass(16);
	EXPECT_EQ(attacks.count(), 1u);
}

TEST_F(GameAIBehaviourTest, AnUnknownAnimationNameFreezesTheNodeOnFrameZero)
{
	// A name that matches no range sets frames 0 to 0 without looping; playAnimation returns 0 for
	// it, and also for a node without animation ranges.
	CVornAnimatedMeshSceneNode* node = addAnimated("soldier", {0, 0, 0});
	AI* soldier = actor(node, AI::EM_STAND_STILL);
	soldier->setAnimationName(AI::EA_DIE, "explode");
	pass(16);
	EXPECT_EQ(soldier->playAnimation(AI::EA_DIE), 0);
	EXPECT_EQ(node->getStartFrame(), 0);
	EXPECT_EQ(node->getEndFrame(), 0);
	EXPECT_FALSE(node->getLoopMode());
	// A plain mesh node plays nothing.
	AI* plain = actor(addCube("box", {5, 0, 0}), AI::EM_STAND_STILL);
	EXPECT_EQ(plain->playAnimation(AI::EA_ATTACK), 0);
}

TEST_F(GameAIBehaviourTest, TwoDefaultActorsFindEachOtherButNeverThemselves)
{
	// Both default to the tag "anyactor" and attack "anyactor". a and b, 150 apart, attack each
	// other, while alone, 1000 away, has no one within its activation radius and does not pick
	// itself.
	AI* a = actor(addCube("a", {0, 0, 0}), AI::EM_STAND_STILL);
	AI* b = actor(addCube("b", {0, 0, 150}), AI::EM_STAND_STILL);
	AI* alone = actor(addCube("alone", {1000, 0, 0}), AI::EM_STAND_STILL);
	pass(16);
	EXPECT_EQ(a->getState(), AI::ES_ATTACKING);
	EXPECT_EQ(b->getState(), AI::ES_ATTACKING);
	EXPECT_EQ(a->getAttackTarget()->getName(), std::string("b"));
	EXPECT_EQ(alone->getState(), AI::ES_IDLE);
}

TEST_F(GameAIBehaviourTest, BadSettingsNeitherCrashNorHang)
{
	// No target, no world, no lists; speed 0, negative or not a number;
	// attack range 0; huge patrol radius; no node at all.
	const f32 speeds[] = {0.f, -50.f, std::nanf(""), 1e30f};
	for (f32 speed : speeds)
	{
		Manager->getRootSceneNode()->removeAll();
		scene::ISceneNode* node = addCube("lonely", {0, 0, 0});
		AI* ai = actor(node, AI::EM_RANDOMLY_PATROL);
		ai->setMovementSpeed(speed);
		ai->setPatrolRadius(1e30f);
		AI* player = actor(addCube("player", {0, 0, -20}), AI::EM_STAND_STILL);
		SActionLog log;
		arm(player, 0, 10, log);
		for (int i = 0; i < 50; ++i)
			pass(100);
		// With an attack range of 0, the armed actor does not attack the wandering one 20 away.
		EXPECT_NE(player->getState(), AI::ES_ATTACKING);
	}
	AI* unattached = new AI(Manager);
	// With no node, animateNode and takeDamage do nothing, and health stays 100.
	unattached->animateNode(nullptr, 100);
	unattached->takeDamage(10, nullptr);
	EXPECT_EQ(unattached->getHealth(), 100);
	unattached->drop();
	AI* managerless = new AI(nullptr);
	scene::ISceneNode* node = addCube("orphan", {0, 0, 0});
	// Without a scene manager, the actor stays idle.
	managerless->animateNode(node, 100);
	EXPECT_EQ(managerless->getState(), AI::ES_IDLE);
	managerless->drop();
}

// The clone copies health after the damage (40 - 10 = 30), both tag lists and the attack range. It
// gets its own attack list object and starts idle.
TEST_F(GameAIBehaviourTest, AClonedActorKeepsItsSettingsAndHealthButStartsAfresh)
{
	scene::ISceneNode* node = addCube("origin", {0, 0, 0});
	AI* ai = actor(node, AI::EM_STAND_STILL, "a", "b");
	ai->setHealth(40);
	SActionLog log;
	arm(ai, 77, 5, log);
	ai->takeDamage(10, node);
	scene::ISceneNodeAnimator* copy = ai->createClone(node, Manager);
	AI* clone = dynamic_cast<AI*>(copy);
	ASSERT_NE(clone, nullptr);
	EXPECT_EQ(clone->getHealth(), 30);
	EXPECT_EQ(clone->getTags(), "a");
	EXPECT_EQ(clone->getAttacksActorsWithTags(), "b");
	EXPECT_FLOAT_EQ(clone->getAttackRange(), 77.f);
	EXPECT_NE(clone->getActionOnAttack().get(), ai->getActionOnAttack().get());
	EXPECT_EQ(clone->getState(), AI::ES_IDLE);
	copy->drop();
}

TEST_F(GameAIBehaviourTest, AttributesTrimTheAttackedTagsOnly)
{
	// Mode is written as its display name, and TurnTime is not written. Deserializing trims
	// whitespace only from the attacked tags: " red " is kept as it is, but " \tblue\r\n" becomes
	// "blue".
	AI* ai = actor(addCube("x", {0, 0, 0}), AI::EM_RANDOMLY_PATROL);
	io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes();
	ai->serializeAttributes(attributes);
	EXPECT_STREQ(attributes->getAttributeAsString("Mode").c_str(), "Randomly Patrol");
	EXPECT_TRUE(attributes->existsAttribute("PatrolRadius"));
	EXPECT_FALSE(attributes->existsAttribute("TurnTime"));
	attributes->setAttribute("Mode", "Stand Still");
	attributes->setAttribute("Tags", " red ");
	attributes->setAttribute("AttacksActorsWithTags", " \tblue\r\n");
	attributes->setAttribute("Health", 7);
	ai->deserializeAttributes(attributes);
	attributes->drop();
	EXPECT_EQ(ai->getMode(), AI::EM_STAND_STILL);
	EXPECT_EQ(ai->getTags(), " red ");
	EXPECT_EQ(ai->getAttacksActorsWithTags(), "blue");
	EXPECT_EQ(ai->getHealth(), 7);
}

} // namespace

namespace
{

TEST_F(GameAIBehaviourTest, OnlyTheAuthoringToolGuessesAnimationNamesFromTheRanges)
{
	for (bool editor : {false, true})
	{
		SCOPED_TRACE(editor);
		// Names are guessed only in editor mode; outside it they stay empty. There is no one to
		// attack, so the actor is idle either way.
		setEditorMode(editor);
		Manager->getRootSceneNode()->removeAll();
		CVornAnimatedMeshSceneNode* node = addAnimated("soldier", {0, 0, 0});
		// Besides "Stand", "Walk", "Attack", "Die", which the case-sensitive
		// test passes over; a later match overwrites an earlier one.
		auto* mesh = dynamic_cast<CVornSkinnedMesh*>(node->getMesh());
		ASSERT_NE(mesh, nullptr);
		// Each added range spans frames 0 to 5. For EA_WALK, "walk" matches first and "run fast"
		// then replaces it.
		for (const char* name : {"idle stand", "walk", "run fast", "shoot", "die back"})
			mesh->addAnimationRange({name, 0.f, 5.f, 0.f});
		AI* ai = actor(node, AI::EM_STAND_STILL);
		pass(16);
		EXPECT_EQ(ai->getAnimationName(AI::EA_STAND), editor ? "idle stand" : "");
		EXPECT_EQ(ai->getAnimationName(AI::EA_WALK), editor ? "run fast" : "");
		EXPECT_EQ(ai->getAnimationName(AI::EA_ATTACK), editor ? "shoot" : "");
		EXPECT_EQ(ai->getAnimationName(AI::EA_DIE), editor ? "die back" : "");
		EXPECT_EQ(ai->getState(), AI::ES_IDLE);
	}
}

TEST_F(GameAIBehaviourTest, ADeathListThatRemovesTheNodeEndsThePassSafely)
{
	// The death list removes the node inside takeDamage, outside any pass. The node is gone, and
	// the following pass must run without it.
	scene::ISceneNode* node = addCube("victim", {0, 0, 0});
	AI* victim = actor(node, AI::EM_STAND_STILL, "victim", "none");
	SActionLog deaths;
	CTDActionHandler* list = new CTDActionHandler(nullptr, nullptr);
	CCountingAction* remover = new CCountingAction(deaths, [](scene::ISceneNode* current) { current->remove(); });
	list->addAction(remover);
	remover->drop();
	victim->getActionOnDie().set(list);
	list->drop();
	pass(16);
	victim->takeDamage(500, node);
	EXPECT_EQ(deaths.count(), 1u);
	EXPECT_EQ(Manager->getSceneNodeFromName("victim"), nullptr);
	pass(16);

	// An attack list that deletes the attacker itself, as actions do during
	// the animation pass: through the deletion queue.
	scene::ISceneNode* attackerNode = addCube("attacker", {0, 0, 0});
	AI* attacker = actor(attackerNode, AI::EM_STAND_STILL, "a", "target");
	actor(addCube("target", {0, 0, -20}), AI::EM_PLAYER, "target", "a");
	SActionLog attacks;
	list = new CTDActionHandler(nullptr, nullptr);
	scene::ISceneManager* manager = Manager;
	remover =
		new CCountingAction(attacks, [manager](scene::ISceneNode* current) { manager->addToDeletionQueue(current); });
	list->addAction(remover);
	remover->drop();
	attacker->getActionOnAttack().set(list);
	list->drop();
	for (int i = 0; i < 10; ++i)
		pass(100);
	// Only one attack runs, because the attacker's node goes through the deletion queue after the
	// first.
	EXPECT_EQ(attacks.count(), 1u);
	EXPECT_EQ(Manager->getSceneNodeFromName("attacker"), nullptr);
}

} // namespace

namespace
{

// The guard follows the path from -100 to 100 on X over 4000 ms, with an activation radius of 50.
// The player stands 60 along X and 30 down -z.
TEST_F(GameAIBehaviourTest, AGuardPatrollingAlongAPathAttacksOnlyOnceItComesNear)
{
	auto* beat = new CVornPathSceneNode(Manager->getRootSceneNode(), Manager, -1, {0, 0, 0});
	beat->drop();
	beat->setName("beat");
	beat->setPoints({{-100, 0, 0}, {0, 0, 0}, {100, 0, 0}});
	beat->updateAbsolutePosition();
	scene::ISceneNode* guardNode = addCube("guard", {-100, 0, 0});
	auto* walk = new CVornAnimatorFollowPath(Manager);
	walk->setPathToFollow("beat");
	walk->setTimeNeeded(4000);
	guardNode->addAnimator(walk);
	walk->drop();
	AI* guard = actor(guardNode, AI::EM_STAND_STILL, "guard", "player");
	guard->setActivationRadius(50);
	SActionLog attacks;
	arm(guard, 100, 10, attacks);
	AI* player = actor(addCube("player", {60, 0, -30}), AI::EM_PLAYER, "player", "guard");

	// After each pass this holds the guard's X, so at loop exit it is the position on the pass
	// where it stopped being idle.
	f32 noticedAt = 0;
	for (int i = 0; i < 40 && guard->getState() == AI::ES_IDLE; ++i)
	{
		pass(100);
		noticedAt = guardNode->getAbsolutePosition().X;
	}
	// The player is within 50 once (60 - x)² + 30² < 50², that is once x > 20, which is the bound
	// checked next.
	ASSERT_EQ(guard->getState(), AI::ES_ATTACKING);
	// It walked the path until the player was within its activation radius
	// (searches come 500 to 1499 ms apart, so a little later than that).
	EXPECT_GT(noticedAt, 60.f - 40.f);
	for (int i = 0; i < 10; ++i)
		pass(100);
	EXPECT_GE(attacks.count(), 1u);
	EXPECT_LT(player->getHealth(), 100);
}

} // namespace
