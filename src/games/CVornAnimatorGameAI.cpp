/*
 * Runs a node as a game actor, one pass per frame. animateNode takes the node, then animateState
 * dispatches on State. Idle actors search for a live actor with matching tags, run the activation
 * list once, and then either attack (target within range and in sight) or walk towards it.
 * Patrolling actors with no target walk to random points around PatrolCentre. Moving steps towards
 * MoveTarget until it is within reach or the actor stalls; attacking runs the attack list halfway
 * through AttackDuration. takeDamage lowers Health and ends in ES_DEAD, which animateState
 * ignores. Action lists may remove nodes, so grab/drop pairs keep this behaviour and nodes alive
 * around them.
 */
#include "games/CVornAnimatorGameAI.h"

#include "actions/CTDActionHandler.h"
#include "actions/ETDActionType.h"
#include "behaviours/EVornBehaviourType.h"
#include "format/IVornRecordFields.h"
#include "games/CTDActionShoot.h"
#include "nodes/EVornNodeType.h"
#include "scene/CVornAnimatorLookup.h"
#include "scene/CVornCollision.h"
#include "scene/CVornSceneManagerExtension.h"
#include "scene/CVornSceneTree.h"
#include "scene/CVornSkinnedMesh.h"

#include <IAnimatedMeshSceneNode.h>
#include <IAttributes.h>
#include <ISceneManager.h>
#include <ITriangleSelector.h>
#include <quaternion.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

using namespace irr;

namespace tandril
{

namespace
{

// Indexed by EAnimation, so its order must stay EA_STAND, EA_WALK, EA_DIE, EA_ATTACK; the loops
// over 4 in the serialization methods rely on it.
const c8* const AnimationAttributes[] = {"StandAnimation", "WalkAnimation", "DieAnimation", "AttackAnimation"};

// Pairs each Mode literal with its value for describe; the null entry ends the table.
const SVornEnumValue ModeValues[] = {{"This is the Player", CVornAnimatorGameAI::EM_PLAYER},
	{"Stand Still", CVornAnimatorGameAI::EM_STAND_STILL},
	{"Randomly Patrol", CVornAnimatorGameAI::EM_RANDOMLY_PATROL}, {nullptr, 0}};

//! The named ranges of the node's mesh when it is an animated mesh node
//! with a skinned mesh that carries them; null otherwise.
const CVornSkinnedMesh* rangesOf(scene::ISceneNode* node, bool documentNodesOnly)
{
	if (!node)
		return nullptr;
	const u32 type = u32(node->getType());
	// With documentNodesOnly, only the document's own animated-mesh node type passes; otherwise
	// the engine's animated mesh node passes as well.
	if (type != EVNT_ANIMATED_MESH && (documentNodesOnly || type != u32(scene::ESNT_ANIMATED_MESH)))
		return nullptr;
	// The static_cast relies on the type check above.
	scene::IAnimatedMesh* mesh = static_cast<scene::IAnimatedMeshSceneNode*>(node)->getMesh();
	if (!mesh || mesh->getMeshType() != scene::EAMT_SKINNED)
		return nullptr;
	return dynamic_cast<const CVornSkinnedMesh*>(mesh);
}

} // namespace

const c8* const CVornAnimatorGameAI::ModeNames[] = {"This is the Player", "Stand Still", "Randomly Patrol", nullptr};

// Taking the node at once sets PatrolCentre and LastTime before the first animateNode.
CVornAnimatorGameAI::CVornAnimatorGameAI(scene::ISceneManager* manager, scene::ISceneNode* node)
	: CVornAnimator(manager)
{
	takeNode(node);
}

// Releases the reference that setWorldTriangleSelector took.
CVornAnimatorGameAI::~CVornAnimatorGameAI()
{
	if (World)
		World->drop();
}

CVornAnimatorGameAI* CVornAnimatorGameAI::of(const scene::ISceneNode* node)
{
	return dynamic_cast<CVornAnimatorGameAI*>(CVornAnimatorLookup::getAnimatorOfType(node, EVBT_GAME_AI));
}

void CVornAnimatorGameAI::takeNode(scene::ISceneNode* node)
{
	// PatrolCentre is refreshed first, so the absolute position reflects this frame's transform
	// and not the last one.
	Node = node;
	if (Node)
	{
		Node->updateAbsolutePosition();
		PatrolCentre = Node->getAbsolutePosition();
	}
	// Restarting the clock keeps the first dt from covering the time before the node was taken.
	LastTime = getVirtualTime(SceneManager);
	if (isEditorMode())
		guessAnimationNames();
}

void CVornAnimatorGameAI::guessAnimationNames()
{
	const CVornSkinnedMesh* mesh = rangesOf(Node, false);
	if (!mesh)
		return;
	// Each range is tested against every pattern, so a later matching range overwrites an earlier
	// one, and one name can fill several slots. find returns -1 when the text is absent.
	for (u32 i = 0; i < mesh->getAnimationRangeCount(); ++i)
	{
		const core::stringc& name = mesh->getAnimationRange(i)->Name;
		if (name.find("stand") >= 0)
			AnimationNames[EA_STAND] = name;
		if (name.find("walk") >= 0 || name.find("run") >= 0)
			AnimationNames[EA_WALK] = name;
		if (name.find("die") >= 0)
			AnimationNames[EA_DIE] = name;
		if (name.find("attack") >= 0 || name.find("shoot") >= 0)
			AnimationNames[EA_ATTACK] = name;
	}
}

void CVornAnimatorGameAI::animateNode(scene::ISceneNode* node, u32 now)
{
	// Covers the first pass, a restart and a clone whose node differs.
	if (node != Node)
		takeNode(node);
	if (!SceneManager || isEditorMode() || !Node)
		return;
	// The lists run below may remove the node and with it this behaviour.
	grab();
	animateState(now);
	drop();
}

void CVornAnimatorGameAI::animateState(u32 now)
{
	// Unsigned subtraction: a clock that goes back wraps to a huge value, and the clamp bounds it.
	// Example: a 2000 ms hitch moves the actor as if 500 ms had passed.
	const u32 dt = std::min(now - LastTime, LongestStep);
	LastTime = now;
	const core::vector3df pos = Node->getAbsolutePosition();
	switch (State)
	{
	case ES_MOVING:
		animateMoving(now, dt, pos);
		break;
	case ES_ATTACKING:
		animateAttacking(now, dt);
		break;
	case ES_IDLE:
		animateIdle(now, pos);
		break;
	// ES_DEAD lands here, so a dead actor neither moves nor turns.
	default:
		break;
	}
}

void CVornAnimatorGameAI::animateMoving(u32 now, u32 dt, const core::vector3df& pos)
{
	// Arrival means being within the node's own reach radius of the target.
	if (MoveTarget.getDistanceFrom(pos) < getReachRadius(Node))
	{
		State = ES_IDLE;
		playAnimation(Node, EA_STAND);
		return;
	}
	// MovementSpeed is in units per second. Example: 50 gives 0.05 units per ms.
	const f32 perMs = MovementSpeed / 1000.f;
	// Stall test: the actor stops once the distance it should have covered exceeds twice the
	// distance it actually moved from MoveStart. Example: after 1000 ms at 0.05 per ms it should
	// have covered 50 units, so less than 25 moved ends the walk.
	if (StateElapsed > 2 && perMs * f32(StateElapsed) > 2.f * MoveStart.getDistanceFrom(pos))
		State = ES_IDLE;
	else
	{
		StateElapsed += s32(dt);
		core::vector3df step = MoveTarget - pos;
		// A zero step cannot be given a length, so it is left as zero.
		if (!step.equals(core::vector3df(0.f, 0.f, 0.f), 0.f))
			step.setLength(perMs * f32(dt));
		Node->setPosition(Node->getPosition() + step);
	}
	turnTowards(now - StateStartTime, MoveTarget, TurnTime);
}

void CVornAnimatorGameAI::animateAttacking(u32 now, u32 dt)
{
	StateElapsed += s32(dt);
	// The list runs once, past half the attack. Example: the default 500 ms runs it after 250 ms.
	if (!AttackActionsDone && StateElapsed > AttackDuration / 2)
	{
		InAttackAction = true;
		run(ActionOnAttack, Node);
		InAttackAction = false;
		AttackActionsDone = true;
		// The list may have ended this actor, its attack or its node already.
		if (State != ES_ATTACKING || !Node)
			return;
	}
	if (StateElapsed > AttackDuration)
	{
		State = ES_IDLE;
		return;
	}
	// The turn is capped at the attack's length, so the actor faces its goal before the attack
	// ends.
	turnTowards(now - StateStartTime, MoveTarget, std::min(TurnTime, AttackDuration));
}

void CVornAnimatorGameAI::animateIdle(u32 now, const core::vector3df& pos)
{
	// Player-mode actors never act on their own.
	if (Mode != EM_STAND_STILL && Mode != EM_RANDOMLY_PATROL)
		return;
	// Between searches this is null, which is what lets patrolling go on.
	scene::ISceneNode* target = findTarget(now, pos);
	if (!target)
	{
		if (Mode == EM_RANDOMLY_PATROL)
			patrol(now, pos);
		return;
	}
	const f32 range = getAttackRange();
	// The activation list may remove nodes; the target is held until used.
	target->grab();
	if (!Activated)
	{
		run(ActionOnActivate, Node);
		Activated = true;
	}
	// The activation list may have changed the state, cleared Node, or removed the target from the
	// scene.
	if (State == ES_IDLE && Node && target->getParent())
	{
		const core::vector3df t = target->getAbsolutePosition();
		// The distance must be strictly below the attack range.
		if (t.getDistanceFrom(pos) < range && hasLineOfSight(target))
		{
			AimLine.setLine(Node->getTransformedBoundingBox().getCenter(),
				target->getTransformedBoundingBox().getCenter());
			startAttack(target, t, pos, now);
		}
		else
			startMove(t, pos, now);
	}
	target->drop();
}

void CVornAnimatorGameAI::startMove(const core::vector3df& point, const core::vector3df& pos, u32 now)
{
	State = ES_MOVING;
	MoveTarget = point;
	StateStartTime = now;
	MoveStart = pos;
	StateElapsed = 0;
	AttackDuration = 0;
	playAnimation(Node, EA_WALK);
}

void CVornAnimatorGameAI::startAttack(scene::ISceneNode* target, const core::vector3df& point,
	const core::vector3df& pos, u32 now)
{
	State = ES_ATTACKING;
	MoveTarget = point;
	AttackTarget = target;
	StateStartTime = now;
	MoveStart = pos;
	StateElapsed = 0;
	AttackDuration = DefaultAttackDuration;
	AttackActionsDone = false;
	// A range length of 0 (no mesh, no range, or zero speed) keeps the default duration.
	const s32 length = playAnimation(Node, EA_ATTACK);
	if (length != 0)
		AttackDuration = length;
}

f32 CVornAnimatorGameAI::getReachRadius(scene::ISceneNode* node)
{
	if (!node)
		return 10.f;
	// The extent is the box's full size, and only X and Z count. Example: 6 by 8 gives 10.
	const core::vector3df e = node->getTransformedBoundingBox().getExtent();
	return std::sqrt(e.X * e.X + e.Z * e.Z);
}

f32 CVornAnimatorGameAI::getAttackRange() const
{
	const CTDActionHandler* list = ActionOnAttack.get();
	const ITDAction* shoot = list ? list->getActionOfType(ETAT_SHOOT) : nullptr;
	const CTDActionShoot* weapon = dynamic_cast<const CTDActionShoot*>(shoot);
	// Uses the setting as stored, not getShotRange.
	return weapon ? weapon->getWeaponRange() : DefaultAttackRange;
}

scene::ISceneNode* CVornAnimatorGameAI::findTarget(u32 now, const core::vector3df& pos)
{
	// The negated test also rejects a NaN radius.
	if (!(ActivationRadius > 0.f) || !Node || AttacksActorsWithTags.empty() || !SceneManager)
		return nullptr;
	// A time of 0 means no search has run yet.
	if (NextTargetSearchTime != 0 && now <= NextTargetSearchTime)
		return nullptr;
	f32 best = ActivationRadius;
	scene::ISceneNode* result = nullptr;
	searchBelow(SceneManager->getRootSceneNode(), pos, best, result);
	// The next search comes 500 to 1499 ms later.
	NextTargetSearchTime = now + 500 + nextRandom();
	return result;
}

void CVornAnimatorGameAI::searchBelow(scene::ISceneNode* node, const core::vector3df& pos, f32& best,
	scene::ISceneNode*& result) const
{
	// An invisible node hides its whole subtree; the root itself is tested too.
	if (!node || !node->isVisible())
		return;
	const f32 d = node->getAbsolutePosition().getDistanceFrom(pos);
	// The distance check comes before the behaviour lookup, so nodes out of reach cost no lookup.
	// Strict less-than keeps the first node found, depth first, on a tie.
	if (d < best)
	{
		const CVornAnimatorGameAI* other = of(node);
		// A substring match: Tags must contain the whole AttacksActorsWithTags text.
		if (other && other != this && other->isAlive() && other->Tags.find(AttacksActorsWithTags.c_str()) >= 0)
		{
			best = d;
			result = node;
		}
	}
	for (scene::ISceneNode* child : node->getChildren())
		searchBelow(child, pos, best, result);
}

bool CVornAnimatorGameAI::hasLineOfSight(scene::ISceneNode* target) const
{
	if (!target || !Node)
		return false;
	// With no world to test against, every target counts as visible.
	if (!World || !SceneManager)
		return true;
	const core::line3df segment(target->getTransformedBoundingBox().getCenter(),
		Node->getTransformedBoundingBox().getCenter());
	core::vector3df point;
	core::triangle3df triangle;
	return !CVornCollision::getCollisionPoint(segment, World, point, triangle, true);
}

void CVornAnimatorGameAI::patrol(u32 now, const core::vector3df& pos)
{
	// Bad settings (negative, not a number, enormous) bound the interval
	// instead of wrapping it.
	f64 interval = MovementSpeed == 0.f ? 10000.0 : std::trunc(f64(PatrolRadius) / (f64(MovementSpeed) / 1000.0));
	if (!(interval >= 0.0))
		interval = 0.0;
	interval = std::min(interval, 1e9);
	// The sum is taken in 64 bits so it cannot wrap; a LastPatrolTime of 0 patrols at once.
	if (LastPatrolTime != 0 && u64(now) <= u64(LastPatrolTime) + u64(interval))
		return;
	LastPatrolTime = now;
	// nextRandom gives 0 to 999, so each offset lies in [-0.5, 0.499] × PatrolRadius. The draw
	// order fixes which value of the shared sequence goes to which axis.
	const f32 z = (f32(nextRandom()) / 1000.f - 0.5f) * PatrolRadius;
	const f32 y = (f32(nextRandom()) / 1000.f - 0.5f) * PatrolRadius;
	const f32 x = (f32(nextRandom()) / 1000.f - 0.5f) * PatrolRadius;
	core::vector3df point = PatrolCentre + core::vector3df(x, y, z);
	if (!CanFly)
		point.Y = PatrolCentre.Y;
	// A point already within reach starts no move, and the interval still restarts.
	if (point.getDistanceFrom(pos) >= getReachRadius(Node))
		startMove(point, pos, now);
}

void CVornAnimatorGameAI::turnTowards(u32 elapsed, const core::vector3df& goal, s32 turnTime)
{
	// Cameras are not turned.
	if (!Node || u32(Node->getType()) == EVNT_CAMERA)
		return;
	core::vector3df dir = goal - Node->getAbsolutePosition();
	if (!CanFly)
		dir.Y = 0.f;
	core::matrix4 facing;
	facing.setRotationDegrees(dir.getHorizontalAngle());
	core::matrix4 extra;
	extra.setRotationDegrees(AdditionalRotationForLooking);
	// The extra rotation is applied after the facing rotation, so it corrects the model in its own
	// frame.
	const core::vector3df goalRotation = (facing * extra).getRotationDegrees();

	f32 f = 1.f;
	if (turnTime > 0)
		f = core::clamp(f32(std::min<u64>(elapsed, u64(turnTime))) / f32(turnTime), 0.f, 1.f);
	const core::quaternion from(Node->getRotation() * core::DEGTORAD);
	const core::quaternion to(goalRotation * core::DEGTORAD);
	core::quaternion now;
	now.slerp(from, to, f);
	core::vector3df euler;
	now.toEuler(euler);
	Node->setRotation(euler * core::RADTODEG);
}

s32 CVornAnimatorGameAI::playAnimation(EAnimation kind)
{
	return playAnimation(Node, kind);
}

s32 CVornAnimatorGameAI::playAnimation(scene::ISceneNode* node, EAnimation kind) const
{
	const CVornSkinnedMesh* mesh = rangesOf(node, false);
	if (!mesh)
		return 0;
	scene::IAnimatedMeshSceneNode* animated = static_cast<scene::IAnimatedMeshSceneNode*>(node);
	const SNamedAnimationRange* range = mesh->findAnimationRange(AnimationNames[kind].c_str());
	if (!range)
	{
		// An unknown name leaves the node on frame 0 without looping.
		animated->setFrameLoop(0, 0);
		animated->setLoopMode(false);
		return 0;
	}
	animated->setFrameLoop(s32(range->FirstFrame), s32(range->LastFrame));
	// A speed of 0 keeps the node's current speed, and the length below becomes 0.
	if (range->Speed != 0.f)
		animated->setAnimationSpeed(range->Speed);
	// Only stand and walk loop; die and attack play once.
	animated->setLoopMode(kind == EA_STAND || kind == EA_WALK);
	// Example: frames 0 to 30 at speed 0.02 give 30 × 0.02 × 1000 = 600 ms. Non-finite results
	// give 0.
	const f64 length = (f64(range->LastFrame) - f64(range->FirstFrame)) * f64(range->Speed) * 1000.0;
	return std::isfinite(length) ? s32(core::clamp(length, -2147483647.0, 2147483647.0)) : 0;
}

void CVornAnimatorGameAI::takeDamage(s32 amount, scene::ISceneNode* node)
{
	if (!node || Health <= 0)
		return;
	// Computed in 64 bits so a huge or negative amount cannot overflow. Example: Health 5 and
	// amount 10 clamp to 0, which is death; a negative amount heals.
	const s64 health = s64(Health) - s64(amount);
	Health = s32(core::clamp<s64>(health, 0, 0x7FFFFFFF));
	// The lists may remove the node and with it this behaviour.
	grab();
	node->grab();
	if (Health != 0)
		run(ActionOnHit, node);
	else
	{
		run(ActionOnDie, node);
		State = ES_DEAD;
		// The death position is stored in MoveStart.
		MoveStart = node->getAbsolutePosition();
		StateStartTime = 0;
		StateElapsed = 0;
		AttackDuration = DefaultAttackDuration;
		playAnimation(node, EA_DIE);
	}
	node->drop();
	drop();
}

u32 CVornAnimatorGameAI::nextRandom()
{
	// The scene's sequence: every actor drawing from a generator of its own,
	// started alike, would patrol in step with the others.
	CVornSceneManagerExtension* extension = CVornSceneManagerExtension::get(SceneManager);
	// Either source is reduced modulo 1000.
	return u32((extension ? extension->getRandom()() : Random()) % 1000);
}

void CVornAnimatorGameAI::run(const CVornActionListField& list, scene::ISceneNode* current)
{
	if (!list.get())
		return;
	scene::ISceneNode* node = Node;
	// Held so the pointer compared after the list is still valid.
	if (node)
		node->grab();
	list.execute(current, SceneManager);
	if (node)
	{
		// A node the list removed from the scene is forgotten.
		if (Node == node && !node->getParent())
			Node = nullptr;
		node->drop();
	}
}

void CVornAnimatorGameAI::restart()
{
	// The next animateNode takes the node again, which also resets PatrolCentre.
	Node = nullptr;
	LastTime = getVirtualTime(SceneManager);
}

void CVornAnimatorGameAI::setCollisionWorld(scene::ITriangleSelector* world)
{
	setWorldTriangleSelector(world);
}

void CVornAnimatorGameAI::setWorldTriangleSelector(scene::ITriangleSelector* selector)
{
	// Grabbing before dropping keeps a selector that is passed twice alive.
	if (selector)
		selector->grab();
	if (World)
		World->drop();
	World = selector;
	LastTime = getVirtualTime(SceneManager);
}

scene::ISceneNodeAnimator* CVornAnimatorGameAI::createClone(scene::ISceneNode*, scene::ISceneManager* newManager)
{
	// The node argument is unused: the clone starts on this node and takes its own when
	// animateNode first passes it. Only settings are copied; runtime state such as State, timers
	// and Activated starts fresh.
	CVornAnimatorGameAI* clone = new CVornAnimatorGameAI(newManager ? newManager : SceneManager, Node);
	clone->setWorldTriangleSelector(World);
	clone->Mode = Mode;
	clone->MovementSpeed = MovementSpeed;
	clone->ActivationRadius = ActivationRadius;
	clone->CanFly = CanFly;
	clone->Health = Health;
	clone->Tags = Tags;
	clone->AttacksActorsWithTags = AttacksActorsWithTags;
	clone->PatrolRadius = PatrolRadius;
	clone->AdditionalRotationForLooking = AdditionalRotationForLooking;
	for (int i = 0; i < 4; ++i)
		clone->AnimationNames[i] = AnimationNames[i];
	clone->ActionOnAttack.cloneFrom(ActionOnAttack);
	clone->ActionOnActivate.cloneFrom(ActionOnActivate);
	clone->ActionOnHit.cloneFrom(ActionOnHit);
	clone->ActionOnDie.cloneFrom(ActionOnDie);
	return clone;
}

scene::ESCENE_NODE_ANIMATOR_TYPE CVornAnimatorGameAI::getType() const
{
	return toAnimatorType(EVBT_GAME_AI);
}

void CVornAnimatorGameAI::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	// A document's value outside the literals shows as no literal.
	out->addEnum("Mode", Mode >= EM_PLAYER && Mode <= EM_RANDOMLY_PATROL ? ModeNames[Mode] : "", ModeNames);
	// PatrolRadius is written only in patrol mode.
	if (Mode == EM_RANDOMLY_PATROL)
		out->addFloat("PatrolRadius", PatrolRadius);
	out->addInt("Health", Health);
	out->addFloat("MovementSpeed", MovementSpeed);
	out->addString("Tags", Tags.c_str());
	out->addString("AttacksActorsWithTags", AttacksActorsWithTags.c_str());
	out->addBool("CanFly", CanFly);
	out->addFloat("ActivationRadius", ActivationRadius);

	// Range names are offered only for a node still in this scene.
	std::vector<const c8*> literals;
	// The literals point into the mesh's range names and are used only during this call.
	const bool inScene = Node && SceneManager && CVornSceneTree::contains(SceneManager->getRootSceneNode(), Node);
	if (const CVornSkinnedMesh* mesh = inScene ? rangesOf(Node, true) : nullptr)
	{
		for (u32 i = 0; i < mesh->getAnimationRangeCount(); ++i)
			literals.push_back(mesh->getAnimationRange(i)->Name.c_str());
		literals.push_back("All");
		literals.push_back("None");
	}
	// Without a mesh the list holds just the terminator.
	literals.push_back(nullptr);
	for (int i = 0; i < 4; ++i)
		out->addEnum(AnimationAttributes[i], AnimationNames[i].c_str(), literals.data());

	ActionOnAttack.serialize(out, "ActionOnAttack");
	ActionOnActivate.serialize(out, "ActionOnActivate");
	ActionOnHit.serialize(out, "ActionOnHit");
	ActionOnDie.serialize(out, "ActionOnDie");
	out->addVector3d("AdditionalRotationForLooking", AdditionalRotationForLooking);
}

void CVornAnimatorGameAI::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return;
	// A missing attribute keeps the current value.
	if (in->existsAttribute("Mode"))
		Mode = in->getAttributeAsEnumeration("Mode", ModeNames);
	if (in->existsAttribute("Health"))
		Health = in->getAttributeAsInt("Health");
	if (in->existsAttribute("MovementSpeed"))
		MovementSpeed = in->getAttributeAsFloat("MovementSpeed");
	if (in->existsAttribute("Tags"))
		Tags = in->getAttributeAsString("Tags");
	if (in->existsAttribute("AttacksActorsWithTags"))
		AttacksActorsWithTags = in->getAttributeAsString("AttacksActorsWithTags");
	if (in->existsAttribute("CanFly"))
		CanFly = in->getAttributeAsBool("CanFly");
	if (in->existsAttribute("ActivationRadius"))
		ActivationRadius = in->getAttributeAsFloat("ActivationRadius");
	if (in->existsAttribute("PatrolRadius"))
		PatrolRadius = in->getAttributeAsFloat("PatrolRadius");
	// Trimmed because searchBelow looks for this whole text inside other actors' Tags, so stray
	// whitespace would stop matches.
	AttacksActorsWithTags.trim(" \t\n\r");
	for (int i = 0; i < 4; ++i)
		if (in->existsAttribute(AnimationAttributes[i]))
			AnimationNames[i] = in->getAttributeAsString(AnimationAttributes[i]);
	ActionOnAttack.deserialize(in, "ActionOnAttack");
	ActionOnActivate.deserialize(in, "ActionOnActivate");
	ActionOnHit.deserialize(in, "ActionOnHit");
	ActionOnDie.deserialize(in, "ActionOnDie");
	if (in->existsAttribute("AdditionalRotationForLooking"))
		AdditionalRotationForLooking = in->getAttributeAsVector3d("AdditionalRotationForLooking");
}

IReferenceCounted* CVornAnimatorGameAI::create(const SVornCreation& creation)
{
	// Returns null if allocation fails; the behaviour has no node until its first animateNode.
	return new (std::nothrow) CVornAnimatorGameAI(creation.SceneManager);
}

void CVornAnimatorGameAI::describe(IVornRecordFields& f)
{
	// Each call passes the current value and stores the value it gets back, so this one method
	// serves both directions of the record.
	Mode = f.enumeration("Mode", ModeValues, Mode);
	MovementSpeed = f.float32("MovementSpeed", MovementSpeed);
	ActivationRadius = f.float32("ActivationRadius", ActivationRadius);
	CanFly = f.bool8("CanFly", CanFly);
	Health = f.int32("Health", Health);
	Tags = f.string("Tags", Tags);
	AttacksActorsWithTags = f.string("AttacksActorsWithTags", AttacksActorsWithTags);
	PatrolRadius = f.float32("PatrolRadius", PatrolRadius);
	TurnTime = f.int32("TurnTime", TurnTime);
	AdditionalRotationForLooking = f.vector3("AdditionalRotationForLooking", AdditionalRotationForLooking);
	for (int i = 0; i < 4; ++i)
		AnimationNames[i] = f.string(AnimationAttributes[i], AnimationNames[i]);
	// Occupies the slot between the animation names and the action lists.
	f.reserved();
	f.object("ActionOnAttack", [&] { f.member(ActionOnAttack); });
	f.object("ActionOnActivate", [&] { f.member(ActionOnActivate); });
	f.object("ActionOnHit", [&] { f.member(ActionOnHit); });
	f.object("ActionOnDie", [&] { f.member(ActionOnDie); });
}

} // namespace tandril
