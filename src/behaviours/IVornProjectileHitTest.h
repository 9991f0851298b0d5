#ifndef TANDRIL_BEHAVIOURS_IVORNPROJECTILEHITTEST_H
#define TANDRIL_BEHAVIOURS_IVORNPROJECTILEHITTEST_H

#include <IReferenceCounted.h>

namespace irr::scene
{
class ISceneManager;
class ISceneNode;
} // namespace irr::scene

namespace tandril
{

//! What a straight flyer in projectile mode asks on every pass: did its
//! node hit something? The shooter implements it (it knows the targets, the
//! node it must not hit and the damage to deal) and hands it to
//! CVornAnimatorFlyStraight::setProjectileHitTest.
class IVornProjectileHitTest : public virtual irr::IReferenceCounted
{
public:
	//! Called after the flyer has placed projectile for this pass. Dealing
	//! the hit's effect is the implementation's; answering true ends the
	//! flight as reaching the end does.
	virtual bool testHit(irr::scene::ISceneNode* projectile, irr::scene::ISceneManager* manager) = 0;
};

} // namespace tandril

#endif
