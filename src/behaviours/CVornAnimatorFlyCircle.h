#ifndef TANDRIL_BEHAVIOURS_CVORNANIMATORFLYCIRCLE_H
#define TANDRIL_BEHAVIOURS_CVORNANIMATORFLYCIRCLE_H

#include "behaviours/CVornAnimator.h"
#include "format/SVornCreation.h"

#include <vector3d.h>

namespace tandril
{

//! Moves its node around a circle at a constant angular speed of virtual
//! time (type 102).
class CVornAnimatorFlyCircle : public CVornAnimator
{
public:
	//! The circle starts at the current virtual time of manager.
	explicit CVornAnimatorFlyCircle(irr::scene::ISceneManager* manager);

	// ISceneNodeAnimator
	void animateNode(irr::scene::ISceneNode* node, irr::u32 timeMs) override;
	irr::scene::ISceneNodeAnimator* createClone(irr::scene::ISceneNode* node,
		irr::scene::ISceneManager* newManager = 0) override;
	irr::scene::ESCENE_NODE_ANIMATOR_TYPE getType() const override;
	void serializeAttributes(irr::io::IAttributes* out, irr::io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(irr::io::IAttributes* in, irr::io::SAttributeReadWriteOptions* options = 0) override;
	void drawAnimation(irr::video::IVideoDriver* driver, irr::scene::ISceneNode* node, irr::video::SColor color) override;

	// IVornSerializationSupport
	void describe(IVornRecordFields& fields) override;

	//! The factory of the type registry.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	const irr::core::vector3df& getCenter() const { return Center; }
	//! The circle's axis, normalized.
	const irr::core::vector3df& getDirection() const { return Direction; }
	irr::f32 getRadius() const { return Radius; }
	irr::f32 getSpeed() const { return Speed; }
	irr::u32 getStartTime() const { return StartTime; }

protected:
	void afterRead(CVornDeserializer* reader) override;

private:
	//! Normalizes the axis and spans the circle's plane with VecU and VecV.
	void deriveVectors();

	irr::core::vector3df Center;
	irr::core::vector3df Direction = irr::core::vector3df(0.f, 1.f, 0.f);
	irr::f32 Radius = 10.f;
	//! Radians per millisecond.
	irr::f32 Speed = 0.001f;
	irr::u32 StartTime;
	irr::core::vector3df VecU;
	irr::core::vector3df VecV;
};

} // namespace tandril

#endif
