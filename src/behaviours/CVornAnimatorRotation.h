#ifndef TANDRIL_BEHAVIOURS_CVORNANIMATORROTATION_H
#define TANDRIL_BEHAVIOURS_CVORNANIMATORROTATION_H

#include "behaviours/CVornAnimator.h"
#include "format/SVornCreation.h"

#include <vector3d.h>

namespace tandril
{

//! Turns its node at a constant rate of virtual time (type 100), or, once a
//! timed rotation is started, from one orientation to another by a given
//! time, after which it removes itself.
class CVornAnimatorRotation : public CVornAnimator
{
public:
	//! The rate is counted from the current virtual time of manager.
	explicit CVornAnimatorRotation(irr::scene::ISceneManager* manager);

	// ISceneNodeAnimator
	void animateNode(irr::scene::ISceneNode* node, irr::u32 timeMs) override;
	irr::scene::ISceneNodeAnimator* createClone(irr::scene::ISceneNode* node,
		irr::scene::ISceneManager* newManager = 0) override;
	irr::scene::ESCENE_NODE_ANIMATOR_TYPE getType() const override;
	void serializeAttributes(irr::io::IAttributes* out, irr::io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(irr::io::IAttributes* in, irr::io::SAttributeReadWriteOptions* options = 0) override;

	//! Turns from begin to end (degrees) between the construction time and
	//! endTime (virtual ms); Rotation then holds the end rotation.
	virtual void startTimedRotation(const irr::core::vector3df& end, const irr::core::vector3df& begin,
		irr::u32 endTime);

	// IVornSerializationSupport
	void describe(IVornRecordFields& fields) override;

	//! The factory of the type registry.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	//! Degrees per 10 ms about X, Y and Z.
	const irr::core::vector3df& getRotation() const { return Rotation; }
	void setRotation(const irr::core::vector3df& degreesPer10Ms) { Rotation = degreesPer10Ms; }
	bool isTimed() const { return Timed; }
	irr::u32 getLastTime() const { return LastTime; }

private:
	void animateTimed(irr::scene::ISceneNode* node, irr::u32 now);

	irr::core::vector3df Rotation = irr::core::vector3df(0.3f, 0.f, 0.f);
	irr::u32 LastTime;
	bool Timed = false;
	irr::u32 EndTime = 0;
	irr::core::vector3df BeginRotation;
};

} // namespace tandril

#endif
