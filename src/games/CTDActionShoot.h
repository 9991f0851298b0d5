#ifndef TANDRIL_GAMES_CTDACTIONSHOOT_H
#define TANDRIL_GAMES_CTDACTIONSHOOT_H

#include "actions/ITDAction.h"
#include "format/SVornCreation.h"

#include <irrArray.h>
#include <line3d.h>
#include <vector3d.h>

namespace irr::scene
{
class ISceneNode;
}

namespace tandril
{

//! Fires one shot along a line (action type 13): hits the nearest actor on
//! it at once, or sends a clone of a bullet node flying along it.
class CTDActionShoot : public ITDAction
{
public:
	enum EBullet
	{
		EB_DIRECT_HIT = 0,
		EB_NODE_CLONE = 1
	};

	//! Literals of the "Bullet" attribute, null-terminated.
	static const irr::c8* const BulletNames[];

	irr::s32 getType() const override;
	ITDAction* clone() const override;
	//! Needs the context's scene manager and a current node.
	void execute(irr::scene::ISceneNode* current, const STDActionContext& context) override;
	void writeAttributes(irr::io::IAttributes* out, irr::scene::ISceneManager* manager) const override;
	void readAttributes(irr::io::IAttributes* in, irr::scene::ISceneManager* manager) override;
	void describe(IVornRecordFields& fields) override;

	//! The factory of the type registry.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	//! Every node under root (depth first, a node before its children) that
	//! carries a game-AI behaviour, visible or not.
	static irr::core::array<irr::scene::ISceneNode*> collectActors(irr::scene::ISceneNode* root);

	irr::s32 getBullet() const { return Bullet; }
	void setBullet(irr::s32 bullet) { Bullet = bullet; }
	irr::s32 getDamage() const { return Damage; }
	void setDamage(irr::s32 damage) { Damage = damage; }
	irr::f32 getBulletSpeed() const { return BulletSpeed; }
	void setBulletSpeed(irr::f32 speed) { BulletSpeed = speed; }
	irr::s32 getBulletNodeId() const { return BulletNodeId; }
	void setBulletNodeId(irr::s32 id) { BulletNodeId = id; }
	irr::f32 getWeaponRange() const { return WeaponRange; }
	void setWeaponRange(irr::f32 range) { WeaponRange = range; }
	irr::s32 getShootFromNodeId() const { return ShootFromNodeId; }
	void setShootFromNodeId(irr::s32 id) { ShootFromNodeId = id; }
	bool getShootToCameraTarget() const { return ShootToCameraTarget; }
	void setShootToCameraTarget(bool on) { ShootToCameraTarget = on; }
	const irr::core::vector3df& getAdditionalShootRotation() const { return AdditionalShootRotation; }
	void setAdditionalShootRotation(const irr::core::vector3df& r) { AdditionalShootRotation = r; }

	//! The longest shot: a larger or infinite WeaponRange shoots this far.
	static constexpr irr::f32 MaxRange = 1.0e9f;
	//! WeaponRange as a shot uses it: within MaxRange either way, 0 for not
	//! a number. The setting itself is kept as given.
	irr::f32 getShotRange() const;

private:
	//! The shot line and the node it must not hit; false when there is no
	//! line (no camera where one is needed).
	bool chooseLine(irr::scene::ISceneNode* current, irr::scene::ISceneManager* manager,
		const irr::core::array<irr::scene::ISceneNode*>& actors, irr::core::line3df& line,
		irr::scene::ISceneNode*& shooter) const;
	//! Cuts line at the world's first wall, when the actors share a world.
	void shortenAtWorld(const irr::core::array<irr::scene::ISceneNode*>& actors, irr::core::line3df& line) const;
	//! The live actor other than shooter that line hits nearest to its
	//! start, within the weapon's range; its distance in outDistance.
	irr::scene::ISceneNode* findHit(irr::scene::ISceneManager* manager,
		const irr::core::array<irr::scene::ISceneNode*>& actors, const irr::core::line3df& line,
		const irr::scene::ISceneNode* shooter, irr::f32& outDistance) const;
	//! Sends a clone of the bullet node along line with a projectile hit test.
	void fireBullet(irr::scene::ISceneManager* manager, const irr::core::line3df& line,
		const irr::scene::ISceneNode* shooter) const;

	irr::s32 Bullet = EB_DIRECT_HIT;
	irr::s32 Damage = 10;
	//! Units per millisecond.
	irr::f32 BulletSpeed = 0.1f;
	irr::s32 BulletNodeId = -1;
	irr::f32 WeaponRange = 1000.f;
	irr::s32 ShootFromNodeId = -1;
	bool ShootToCameraTarget = false;
	irr::core::vector3df AdditionalShootRotation;
};

} // namespace tandril

#endif
