/*
 * Implements a shoot action. On each execution it collects every scene node that carries a game AI
 * animator, picks a firing line and a shooter, sets the line's length to the weapon range and cuts
 * it at the world geometry. With a direct hit, the nearest living actor on the line, other than
 * the shooter, takes the damage. With a node clone, a copy of the chosen node flies the line as a
 * bullet carrying a hit test with the same damage. The fields appear in the document through
 * describe, and in the editor through readAttributes and writeAttributes, where the fields shown
 * depend on the bullet kind and the source node.
 */
#include "games/CTDActionShoot.h"

#include "actions/ETDActionType.h"
#include "behaviours/CVornAnimatorFlyStraight.h"
#include "behaviours/CVornAnimatorOnClick.h"
#include "behaviours/CVornNodeChoice.h"
#include "format/IVornRecordFields.h"
#include "games/CVornAnimatorGameAI.h"
#include "games/CVornProjectileHit.h"

#include <IAttributes.h>
#include <ICameraSceneNode.h>
#include <ISceneManager.h>

#include <algorithm>
#include <cmath>
#include <new>

using namespace irr;

namespace tandril
{

namespace
{

const c8* const BulletNodeAttribute = "Which SceneNode as Bullet";
const c8* const ShootFromAttribute = "Shoot from which SceneNode";
const c8* const CurrentShooterLiteral = "[the current AI or camera]";

// Names for the document's enumeration field; values not listed stay numbers.
const SVornEnumValue BulletValues[] = {{"Directly hit, no bullet", CTDActionShoot::EB_DIRECT_HIT},
	{"Use a scene node clone as bullet", CTDActionShoot::EB_NODE_CLONE}, {nullptr, 0}};

// A zero-length line gives the zero vector instead of being normalised, so scaling it by the range
// leaves the end at the start.
core::vector3df direction(const core::line3df& line)
{
	core::vector3df d = line.end - line.start;
	if (!d.equals(core::vector3df(0.f, 0.f, 0.f), 0.f))
		d.normalize();
	return d;
}

// Depth-first over the whole subtree, including node itself, so actors come out in visiting order.
void collectBelow(scene::ISceneNode* node, core::array<scene::ISceneNode*>& actors)
{
	if (CVornAnimatorGameAI::of(node))
		actors.push_back(node);
	for (scene::ISceneNode* child : node->getChildren())
		collectBelow(child, actors);
}

} // namespace

// Editor literals indexed by the Bullet value and ended by null, as addEnum and
// getAttributeAsEnumeration expect.
const c8* const CTDActionShoot::BulletNames[] = {"Directly hit, no bullet", "Use a scene node clone as bullet",
	nullptr};

s32 CTDActionShoot::getType() const
{
	return ETAT_SHOOT;
}

ITDAction* CTDActionShoot::clone() const
{
	return new CTDActionShoot(*this);
}

core::array<scene::ISceneNode*> CTDActionShoot::collectActors(scene::ISceneNode* root)
{
	core::array<scene::ISceneNode*> actors;
	if (root)
		collectBelow(root, actors);
	return actors;
}

void CTDActionShoot::execute(scene::ISceneNode* current, const STDActionContext& context)
{
	scene::ISceneManager* manager = context.SceneManager;
	if (!current || !manager)
		return;
	// Actors are gathered from the whole scene on every execution, so nodes added or removed since
	// the last shot are taken into account.
	const core::array<scene::ISceneNode*> actors = collectActors(manager->getRootSceneNode());
	core::line3df line;
	scene::ISceneNode* shooter = nullptr;
	if (!chooseLine(current, manager, actors, line, shooter))
		return;
	// Only the chosen line's direction is kept and its length becomes the clamped range: with
	// range 50 the end lies 50 units from the start, and a negative range points it backwards.
	line.end = line.start + direction(line) * getShotRange();
	shortenAtWorld(actors, line);

	if (Bullet == EB_NODE_CLONE)
	{
		fireBullet(manager, line, shooter);
		return;
	}
	// A Bullet value outside the two literals fires nothing.
	if (Bullet != EB_DIRECT_HIT)
		return;
	f32 distance = 0.f;
	scene::ISceneNode* hit = findHit(manager, actors, line, shooter, distance);
	// findHit only returns collected actors, so the hit node always has a game AI animator.
	if (hit)
		CVornAnimatorGameAI::of(hit)->takeDamage(Damage, hit);
}

void CTDActionShoot::fireBullet(scene::ISceneManager* manager, const core::line3df& line,
	const scene::ISceneNode* shooter) const
{
	// An id of -1, or an id that matches no node, fires nothing.
	scene::ISceneNode* original = BulletNodeId != -1 ? manager->getSceneNodeFromId(BulletNodeId) : nullptr;
	if (!original)
		return;
	// The clone belongs to the root node, which holds its only reference.
	scene::ISceneNode* bullet = original->clone(manager->getRootSceneNode(), manager);
	if (!bullet)
		return;
	bullet->setPosition(line.start);
	bullet->updateAbsolutePosition();
	bullet->setVisible(true);
	bullet->setID(-1);
	// With id -1 and no name, the clone cannot be mistaken for the original when BulletNodeId is
	// looked up again.
	bullet->setName("");

	// A speed of (nearly) 0 or not a number flies at 1 unit per millisecond; a
	// negative one at its magnitude, and no flight lasts beyond the clock's range.
	f32 speed = std::fabs(BulletSpeed);
	if (!(speed >= 0.000001f))
		speed = 1.f;
	// A line too long for a float (from a node far out) flies for as long
	// as the clock reaches.
	const f64 flight = f64(f32(line.getLength()) / speed);
	// For example, a 300-unit line at speed 0.5 gives 600 ms; a NaN flight gives 0, and anything
	// larger is capped at the largest s32.
	const f64 time = std::isnan(flight) ? 0.0 : std::min(flight, 2147483647.0);
	CVornAnimatorFlyStraight* flyer = new CVornAnimatorFlyStraight(manager, line.start, line.end,
		u32(time), false, CVornAnimatorFlyStraight::getVirtualTime(manager));
	flyer->setRemoveWhenFinished(true);
	flyer->setAnimateCameraTarget(false);
	flyer->setDeleteNodeWhenFinished(manager);
	CVornProjectileHit* hit = new CVornProjectileHit(shooter, Damage);
	flyer->setProjectileHitTest(hit);
	hit->drop();
	bullet->addAnimator(flyer);
	// addAnimator takes its own reference, so the flyer's creation reference is dropped here.
	flyer->drop();
}

f32 CTDActionShoot::getShotRange() const
{
	// NaN becomes a range of 0 before the clamp; other values, negatives included, are held within
	// plus or minus MaxRange.
	if (std::isnan(WeaponRange))
		return 0.f;
	return core::clamp(WeaponRange, -MaxRange, MaxRange);
}

bool CTDActionShoot::chooseLine(scene::ISceneNode* current, scene::ISceneManager* manager,
	const core::array<scene::ISceneNode*>& actors, core::line3df& line, scene::ISceneNode*& shooter) const
{
	// A set id that matches no node falls through to the camera, not to the AI's aim line, because
	// the AI case needs ShootFromNodeId to be -1.
	scene::ISceneNode* from = ShootFromNodeId != -1 ? manager->getSceneNodeFromId(ShootFromNodeId) : nullptr;
	scene::ICameraSceneNode* camera = manager->getActiveCamera();
	if (from)
	{
		shooter = from;
		line.start = from->getTransformedBoundingBox().getCenter();
		if (ShootToCameraTarget && camera)
		{
			// A ray from the camera is cut at the world and at the first actor it hits, leaving
			// out the source node; the shot then runs from the source node's box centre to that
			// point.
			core::line3df ray(camera->getAbsolutePosition(), camera->getAbsolutePosition());
			ray.end = ray.start + direction(core::line3df(camera->getAbsolutePosition(), camera->getTarget())) * getShotRange();
			shortenAtWorld(actors, ray);
			f32 distance = 0.f;
			if (findHit(manager, actors, ray, from, distance))
				ray.end = ray.start + direction(ray) * distance;
			line.end = ray.end;
			return true;
		}
		// The shot leaves along the local X axis, turned first by AdditionalShootRotation and then
		// by the node's rotation and scale; execute later normalises it, so scale does not change
		// the range.
		core::vector3df axis(1.f, 0.f, 0.f);
		core::matrix4 extra;
		extra.setRotationDegrees(AdditionalShootRotation);
		extra.rotateVect(axis);
		// The node's rotation and scale, without its translation.
		core::matrix4 turn = from->getAbsoluteTransformation();
		turn.setTranslation(core::vector3df(0.f, 0.f, 0.f));
		turn.transformVect(axis);
		line.end = line.start + axis;
		return true;
	}
	if (ShootFromNodeId == -1)
	{
		const CVornAnimatorGameAI* actor = CVornAnimatorGameAI::of(current);
		// An attacking actor fires along its own aim line; otherwise the active camera's line to
		// its target is used, and without a camera nothing is fired.
		if (actor && actor->isInAttackAction())
		{
			line = actor->getAimLine();
			shooter = current;
			return true;
		}
	}
	if (!camera)
		return false;
	line.setLine(camera->getAbsolutePosition(), camera->getTarget());
	shooter = camera;
	return true;
}

void CTDActionShoot::shortenAtWorld(const core::array<scene::ISceneNode*>& actors, core::line3df& line) const
{
	if (actors.empty())
		return;
	// The world selector is taken from the first actor only.
	scene::ITriangleSelector* world = CVornAnimatorGameAI::of(actors[0])->getWorldTriangleSelector();
	if (!world)
		return;
	const f32 wall = CVornAnimatorOnClick::getWorldOcclusionDistance(line, world);
	// The line is shortened only when the wall lies nearer than the range: with range 100 and a
	// wall at 40, it ends at 40.
	if (getShotRange() > wall)
		line.end = line.start + direction(line) * wall;
}

scene::ISceneNode* CTDActionShoot::findHit(scene::ISceneManager* manager,
	const core::array<scene::ISceneNode*>& actors, const core::line3df& line, const scene::ISceneNode* shooter,
	f32& outDistance) const
{
	// A hit replaces the best only when it is strictly nearer, so the first actor in collection
	// order wins a tie; with no hit, outDistance reports the range itself.
	f32 best = getShotRange();
	scene::ISceneNode* result = nullptr;
	for (u32 i = 0; i < actors.size(); ++i)
	{
		scene::ISceneNode* n = actors[i];
		// The shooter and dead actors are skipped, so a shot never hits the node it comes from.
		if (n == shooter || !CVornAnimatorGameAI::of(n)->isAlive())
			continue;
		f32 d = 0.f;
		if (CVornAnimatorOnClick::testRayAgainstNode(manager, n, line, false, false, nullptr, &d) && d < best)
		{
			best = d;
			result = n;
		}
	}
	outDistance = best;
	return result;
}

void CTDActionShoot::writeAttributes(io::IAttributes* out, scene::ISceneManager* manager) const
{
	if (!out)
		return;
	// A document's value outside the literals shows as no literal.
	out->addEnum("Bullet", Bullet == EB_DIRECT_HIT || Bullet == EB_NODE_CLONE ? BulletNames[Bullet] : "", BulletNames);
	if (Bullet == EB_NODE_CLONE)
	{
		const scene::ISceneNode* node =
			manager && BulletNodeId != -1 ? manager->getSceneNodeFromId(BulletNodeId) : nullptr;
		const c8* name = node ? node->getName() : "";
		// The editor list offers an empty entry, <select> and, when the node exists, its name,
		// which is also the current value.
		const c8* const withNode[] = {"", "<select>", name, nullptr};
		const c8* const withoutNode[] = {"", "<select>", nullptr};
		out->addEnum(BulletNodeAttribute, name, node ? withNode : withoutNode);
		out->addFloat("BulletSpeed", BulletSpeed);
	}
	out->addInt("Damage", Damage);
	out->addFloat("WeaponRange", WeaponRange);
	const scene::ISceneNode* from =
		manager && ShootFromNodeId != -1 ? manager->getSceneNodeFromId(ShootFromNodeId) : nullptr;
	const c8* const withNode[] = {"<select>", CurrentShooterLiteral, from ? from->getName() : "", nullptr};
	const c8* const withoutNode[] = {"<select>", CurrentShooterLiteral, nullptr};
	out->addEnum(ShootFromAttribute, from ? from->getName() : CurrentShooterLiteral, from ? withNode : withoutNode);
	// The camera-target and rotation options apply only to a source node, so they are shown only
	// when one is found.
	if (!from)
		return;
	out->addBool("Shoot to camera target", ShootToCameraTarget);
	if (!ShootToCameraTarget)
		out->addVector3d("Additional Shoot Rotation", AdditionalShootRotation);
}

void CTDActionShoot::readAttributes(io::IAttributes* in, scene::ISceneManager* manager)
{
	if (!in)
		return;
	// Each field is read only when present, so a partial attribute set leaves the other members
	// unchanged.
	if (in->existsAttribute("Bullet"))
		Bullet = in->getAttributeAsEnumeration("Bullet", BulletNames);
	// Bullet is read before this, because the node choice is given whether the new value is a node
	// clone.
	if (in->existsAttribute(BulletNodeAttribute))
		BulletNodeId = CVornNodeChoice::read(
			in->getAttributeAsString(BulletNodeAttribute), BulletNodeId, Bullet == EB_NODE_CLONE, manager);
	if (in->existsAttribute("BulletSpeed"))
		BulletSpeed = in->getAttributeAsFloat("BulletSpeed");
	if (in->existsAttribute("WeaponRange"))
		WeaponRange = in->getAttributeAsFloat("WeaponRange");
	if (in->existsAttribute("Damage"))
		Damage = in->getAttributeAsInt("Damage");
	if (in->existsAttribute(ShootFromAttribute))
		ShootFromNodeId =
			CVornNodeChoice::read(in->getAttributeAsString(ShootFromAttribute), ShootFromNodeId, true, manager);
	// Without a source node, the camera-target and rotation attributes are ignored, as
	// writeAttributes does not show them.
	if (ShootFromNodeId == -1)
		return;
	if (in->existsAttribute("Shoot to camera target"))
		ShootToCameraTarget = in->getAttributeAsBool("Shoot to camera target");
	if (in->existsAttribute("Additional Shoot Rotation"))
		AdditionalShootRotation = in->getAttributeAsVector3d("Additional Shoot Rotation");
}

IReferenceCounted* CTDActionShoot::create(const SVornCreation&)
{
	// Returns null instead of throwing when allocation fails.
	return new (std::nothrow) CTDActionShoot();
}

void CTDActionShoot::describe(IVornRecordFields& f)
{
	Bullet = f.enumeration("Bullet", BulletValues, Bullet);
	Damage = f.int32("Damage", Damage);
	BulletSpeed = f.float32("BulletSpeed", BulletSpeed);
	BulletNodeId = f.int32("BulletNodeId", BulletNodeId);
	WeaponRange = f.float32("WeaponRange", WeaponRange);
	// The flag is 1 exactly when a source node is set, and only its lowest bit is tested; the
	// three source fields follow only then, so without a source node the document stores just the
	// flag.
	if (f.presenceFlag("ShootFrom", ShootFromNodeId != -1 ? 1 : 0) & 1)
		f.object("ShootFrom", [&] {
			ShootFromNodeId = f.int32("NodeId", ShootFromNodeId);
			ShootToCameraTarget = f.bool8("ShootToCameraTarget", ShootToCameraTarget);
			AdditionalShootRotation = f.vector3("AdditionalShootRotation", AdditionalShootRotation);
		});
}

} // namespace tandril
