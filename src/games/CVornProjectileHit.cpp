/*
 * Decides whether a projectile node touches an actor. It gathers the actors under the scene root
 * and damages the first live one whose transformed box meets the projectile's box. The shooter and
 * the projectile itself are never hit.
 */
#include "games/CVornProjectileHit.h"

#include "games/CTDActionShoot.h"
#include "games/CVornAnimatorGameAI.h"

#include <ISceneManager.h>

using namespace irr;

namespace tandril
{

CVornProjectileHit::CVornProjectileHit(const scene::ISceneNode* shooter, s32 damage)
	: Shooter(shooter), Damage(damage)
{
}

bool CVornProjectileHit::testHit(scene::ISceneNode* projectile, scene::ISceneManager* manager)
{
	if (!projectile || !manager)
		return false;
	// The absolute position is refreshed first, so the box reflects where the projectile is now
	// and not where it was at the last update.
	projectile->updateAbsolutePosition();
	const core::aabbox3df box = projectile->getTransformedBoundingBox();
	const core::array<scene::ISceneNode*> actors = CTDActionShoot::collectActors(manager->getRootSceneNode());
	for (u32 i = 0; i < actors.size(); ++i)
	{
		scene::ISceneNode* actor = actors[i];
		CVornAnimatorGameAI* ai = CVornAnimatorGameAI::of(actor);
		if (actor == Shooter || actor == projectile || !ai->isAlive()
			|| !actor->getTransformedBoundingBox().intersectsWithBox(box))
			continue;
		// Only one actor takes damage per test; returning true tells the caller that the
		// projectile struck.
		ai->takeDamage(Damage, actor);
		return true;
	}
	return false;
}

} // namespace tandril
