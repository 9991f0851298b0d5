#ifndef TANDRIL_GAMES_CVORNPROJECTILEHIT_H
#define TANDRIL_GAMES_CVORNPROJECTILEHIT_H

#include "behaviours/IVornProjectileHitTest.h"

#include <irrTypes.h>

namespace tandril
{

//! The hit test of a bullet fired by the shoot action: the first live actor
//! (in scene-graph order) whose box meets the bullet's takes the damage.
class CVornProjectileHit : public IVornProjectileHitTest
{
public:
	//! shooter is only compared, never used, so no reference is taken.
	CVornProjectileHit(const irr::scene::ISceneNode* shooter, irr::s32 damage);

	bool testHit(irr::scene::ISceneNode* projectile, irr::scene::ISceneManager* manager) override;

private:
	const irr::scene::ISceneNode* Shooter;
	irr::s32 Damage;
};

} // namespace tandril

#endif
