#ifndef TANDRIL_GAMES_CVORNANIMATORGAMEAI_H
#define TANDRIL_GAMES_CVORNANIMATORGAMEAI_H

#include "behaviours/CVornActionListField.h"
#include "behaviours/CVornAnimator.h"
#include "format/SVornCreation.h"
#include "scene/IVornCollisionWorldUser.h"

#include <irrString.h>
#include <line3d.h>
#include <vector3d.h>

#include <random>

namespace irr::scene
{
class ITriangleSelector;
}

namespace tandril
{

//! Makes its node an actor of a small game (type 113): it has health and
//! tags, stands or patrols, notices actors it attacks, walks to them, runs
//! its attack list at them, takes damage and dies.
class CVornAnimatorGameAI : public CVornAnimator, public IVornCollisionWorldUser
{
public:
	enum EMode
	{
		EM_PLAYER = 0,
		EM_STAND_STILL = 1,
		EM_RANDOMLY_PATROL = 2
	};

	enum EState
	{
		ES_IDLE = 0,
		ES_MOVING = 1,
		ES_ATTACKING = 2,
		ES_DEAD = 3
	};

	enum EAnimation
	{
		EA_STAND = 0,
		EA_WALK,
		EA_DIE,
		EA_ATTACK
	};

	//! Literals of the "Mode" attribute, null-terminated.
	static const irr::c8* const ModeNames[];
	//! An attack lasts this long when no animation says otherwise (ms).
	static constexpr irr::s32 DefaultAttackDuration = 500;
	//! The attack range without a shoot action in the attack list.
	static constexpr irr::f32 DefaultAttackRange = 1000.f;
	//! A long frame moves and turns the actor as if it had lasted this long.
	static constexpr irr::u32 LongestStep = 500;

	//! node (may be null) is taken at once, as if the first pass had it.
	CVornAnimatorGameAI(irr::scene::ISceneManager* manager, irr::scene::ISceneNode* node = nullptr);
	~CVornAnimatorGameAI() override;

	// ISceneNodeAnimator
	void animateNode(irr::scene::ISceneNode* node, irr::u32 timeMs) override;
	irr::scene::ISceneNodeAnimator* createClone(irr::scene::ISceneNode* node,
		irr::scene::ISceneManager* newManager = 0) override;
	irr::scene::ESCENE_NODE_ANIMATOR_TYPE getType() const override;
	void serializeAttributes(irr::io::IAttributes* out, irr::io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(irr::io::IAttributes* in, irr::io::SAttributeReadWriteOptions* options = 0) override;

	// IVornBehaviour: forgets the node; state and health stay.
	void restart() override;

	// IVornSerializationSupport
	void describe(IVornRecordFields& fields) override;

	//! The factory of the type registry.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	// IVornCollisionWorldUser
	void setCollisionWorld(irr::scene::ITriangleSelector* world) override;

	//! Holds selector (may be null) with a reference for line-of-sight tests.
	void setWorldTriangleSelector(irr::scene::ITriangleSelector* selector);
	irr::scene::ITriangleSelector* getWorldTriangleSelector() const { return World; }

	//! Takes amount from the health of the actor node; runs the hit list, or
	//! at 0 the death list and the die animation. A dead actor takes none.
	void takeDamage(irr::s32 amount, irr::scene::ISceneNode* node);
	bool isAlive() const { return Health > 0; }
	//! True only while the attack list runs.
	bool isInAttackAction() const { return InAttackAction; }
	//! From this actor's box centre to its target's, taken when an attack starts.
	const irr::core::line3df& getAimLine() const { return AimLine; }

	//! The game-AI behaviour of node, or null.
	static CVornAnimatorGameAI* of(const irr::scene::ISceneNode* node);

	irr::s32 getMode() const { return Mode; }
	void setMode(irr::s32 mode) { Mode = mode; }
	irr::f32 getMovementSpeed() const { return MovementSpeed; }
	void setMovementSpeed(irr::f32 speed) { MovementSpeed = speed; }
	irr::f32 getActivationRadius() const { return ActivationRadius; }
	void setActivationRadius(irr::f32 radius) { ActivationRadius = radius; }
	bool getCanFly() const { return CanFly; }
	void setCanFly(bool canFly) { CanFly = canFly; }
	irr::s32 getHealth() const { return Health; }
	void setHealth(irr::s32 health) { Health = health; }
	const irr::core::stringc& getTags() const { return Tags; }
	void setTags(const irr::c8* tags) { Tags = tags; }
	const irr::core::stringc& getAttacksActorsWithTags() const { return AttacksActorsWithTags; }
	void setAttacksActorsWithTags(const irr::c8* tags) { AttacksActorsWithTags = tags; }
	irr::f32 getPatrolRadius() const { return PatrolRadius; }
	void setPatrolRadius(irr::f32 radius) { PatrolRadius = radius; }
	irr::s32 getTurnTime() const { return TurnTime; }
	const irr::core::vector3df& getAdditionalRotationForLooking() const { return AdditionalRotationForLooking; }
	void setAdditionalRotationForLooking(const irr::core::vector3df& r) { AdditionalRotationForLooking = r; }
	const irr::core::stringc& getAnimationName(EAnimation kind) const { return AnimationNames[kind]; }
	void setAnimationName(EAnimation kind, const irr::c8* name) { AnimationNames[kind] = name; }
	CVornActionListField& getActionOnAttack() { return ActionOnAttack; }
	CVornActionListField& getActionOnActivate() { return ActionOnActivate; }
	CVornActionListField& getActionOnHit() { return ActionOnHit; }
	CVornActionListField& getActionOnDie() { return ActionOnDie; }

	irr::s32 getState() const { return State; }
	irr::scene::ISceneNode* getNode() const { return Node; }
	const irr::core::vector3df& getPatrolCentre() const { return PatrolCentre; }
	const irr::core::vector3df& getMoveTarget() const { return MoveTarget; }
	irr::s32 getAttackDuration() const { return AttackDuration; }
	irr::scene::ISceneNode* getAttackTarget() const { return AttackTarget; }

	//! Reach radius of a node: its box's horizontal diagonal; 10 without one.
	static irr::f32 getReachRadius(irr::scene::ISceneNode* node);
	//! The weapon range of the first shoot action of the attack list.
	irr::f32 getAttackRange() const;
	//! The nearest live actor in reach whose tags hold what this one attacks;
	//! searches at most once per 500 to 1499 ms (null in between).
	irr::scene::ISceneNode* findTarget(irr::u32 now, const irr::core::vector3df& pos);
	//! No world triangle facing the segment between the two box centres.
	bool hasLineOfSight(irr::scene::ISceneNode* target) const;
	//! Plays a named range of the node's skinned mesh; the range's length in
	//! milliseconds, 0 when the node cannot play it.
	irr::s32 playAnimation(EAnimation kind);
	//! The same for another node (a damaged node the actor has not taken yet).
	irr::s32 playAnimation(irr::scene::ISceneNode* node, EAnimation kind) const;

private:
	void takeNode(irr::scene::ISceneNode* node);
	void animateState(irr::u32 now);
	//! For the authoring tool: animation names from the ranges of the
	//! node's mesh whose names hold "stand", "walk"/"run", "die", "attack"/"shoot".
	void guessAnimationNames();
	void animateMoving(irr::u32 now, irr::u32 dt, const irr::core::vector3df& pos);
	void animateAttacking(irr::u32 now, irr::u32 dt);
	void animateIdle(irr::u32 now, const irr::core::vector3df& pos);
	void startMove(const irr::core::vector3df& point, const irr::core::vector3df& pos, irr::u32 now);
	void startAttack(irr::scene::ISceneNode* target, const irr::core::vector3df& point,
		const irr::core::vector3df& pos, irr::u32 now);
	void patrol(irr::u32 now, const irr::core::vector3df& pos);
	void turnTowards(irr::u32 elapsed, const irr::core::vector3df& goal, irr::s32 turnTime);
	void searchBelow(irr::scene::ISceneNode* node, const irr::core::vector3df& pos, irr::f32& best,
		irr::scene::ISceneNode*& result) const;
	//! The next value of the scene's random sequence, 0 to 999 (of the
	//! actor's own without a scene extension).
	irr::u32 nextRandom();
	//! Runs a list with current as current node; forgets the node when the
	//! list removed it from the scene. Callers hold a reference to this
	//! behaviour, which the list may release by removing the node.
	void run(const CVornActionListField& list, irr::scene::ISceneNode* current);

	irr::s32 Mode = EM_RANDOMLY_PATROL;
	irr::f32 MovementSpeed = 50.f;
	irr::f32 ActivationRadius = 200.f;
	bool CanFly = false;
	irr::s32 Health = 100;
	irr::core::stringc Tags = "anyactor";
	irr::core::stringc AttacksActorsWithTags = "anyactor";
	irr::f32 PatrolRadius = 150.f;
	irr::s32 TurnTime = 500;
	irr::core::vector3df AdditionalRotationForLooking;
	irr::core::stringc AnimationNames[4];
	CVornActionListField ActionOnAttack;
	CVornActionListField ActionOnActivate;
	CVornActionListField ActionOnHit;
	CVornActionListField ActionOnDie;

	irr::s32 State = ES_IDLE;
	irr::scene::ISceneNode* Node = nullptr;
	irr::scene::ITriangleSelector* World = nullptr;
	irr::u32 LastTime = 0;
	irr::core::vector3df PatrolCentre;
	irr::u32 NextTargetSearchTime = 0;
	irr::u32 LastPatrolTime = 0;
	irr::core::vector3df MoveTarget;
	irr::core::vector3df MoveStart;
	irr::u32 StateStartTime = 0;
	irr::s32 StateElapsed = 0;
	irr::s32 AttackDuration = 0;
	irr::scene::ISceneNode* AttackTarget = nullptr;
	bool AttackActionsDone = false;
	bool Activated = false;
	bool InAttackAction = false;
	irr::core::line3df AimLine;
	std::minstd_rand Random;
};

} // namespace tandril

#endif
