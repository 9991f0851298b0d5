#ifndef TANDRIL_BEHAVIOURS_CVORNANIMATORFLYSTRAIGHT_H
#define TANDRIL_BEHAVIOURS_CVORNANIMATORFLYSTRAIGHT_H

#include "behaviours/CVornAnimator.h"
#include "format/SVornCreation.h"

#include <vector3d.h>

namespace tandril
{

class IVornProjectileHitTest;

//! Moves its node, or a camera's target, along a line from Start to End in
//! TimeForWay virtual milliseconds (type 101), looping or holding the end.
/** Besides the document's flyers it serves timed moves and bullets, which
set the run-time switches after construction:

- setRemoveWhenFinished: the flyer removes itself at the first pass at or
  after the end of a flight that does not loop.
- setAnimateCameraTarget: a camera node's target moves instead of the node;
  other nodes are left alone.
- setDeleteNodeWhenFinished: the node is queued for deletion in the given
  scene manager when the flight ends.
- setProjectileHitTest (projectile mode): after placing its node on every
  pass the flyer asks the hit test; a hit ends the flight as reaching End
  does. A caller learns of a hit through its own IVornProjectileHitTest:
  testHit is called with the projectile node and deals the hit's effect
  itself; when it answers true the node is deleted (with
  setDeleteNodeWhenFinished) and the flyer removed (with
  setRemoveWhenFinished) in that same pass.

A TimeForWay of 0 is a flight that has ended at once: the node is put at End
and the flight counts as finished, looping or not. The stored int32 is used
as unsigned, so a negative time is a very long flight. */
class CVornAnimatorFlyStraight : public CVornAnimator
{
public:
	//! The document's default flight, starting at the current virtual time.
	explicit CVornAnimatorFlyStraight(irr::scene::ISceneManager* manager);
	//! A flight from start to end in timeForWay ms, counted from startTime.
	CVornAnimatorFlyStraight(irr::scene::ISceneManager* manager, const irr::core::vector3df& start,
		const irr::core::vector3df& end, irr::u32 timeForWay, bool loop, irr::u32 startTime);
	~CVornAnimatorFlyStraight() override;

	// ISceneNodeAnimator
	void animateNode(irr::scene::ISceneNode* node, irr::u32 timeMs) override;
	irr::scene::ISceneNodeAnimator* createClone(irr::scene::ISceneNode* node,
		irr::scene::ISceneManager* newManager = 0) override;
	irr::scene::ESCENE_NODE_ANIMATOR_TYPE getType() const override;
	bool hasFinished() const override { return Finished; }
	void serializeAttributes(irr::io::IAttributes* out, irr::io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(irr::io::IAttributes* in, irr::io::SAttributeReadWriteOptions* options = 0) override;
	void drawAnimation(irr::video::IVideoDriver* driver, irr::scene::ISceneNode* node, irr::video::SColor color) override;

	// IVornSerializationSupport
	void describe(IVornRecordFields& fields) override;

	//! The factory of the type registry.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	void setRemoveWhenFinished(bool remove) { RemoveWhenFinished = remove; }
	void setAnimateCameraTarget(bool animate) { AnimateCameraTarget = animate; }
	//! manager deletes the node when the flight ends; null switches it off.
	//! No reference is taken: the node's own scene manager outlives it.
	void setDeleteNodeWhenFinished(irr::scene::ISceneManager* manager) { DeletionManager = manager; }
	//! Projectile mode with hitTest (grabbed); null switches it off.
	void setProjectileHitTest(IVornProjectileHitTest* hitTest);

	const irr::core::vector3df& getStart() const { return Start; }
	const irr::core::vector3df& getEnd() const { return End; }
	//! Milliseconds for the way, as stored.
	irr::s32 getTimeForWay() const { return TimeForWay; }
	bool isLooping() const { return Loop; }
	irr::u32 getStartTime() const { return StartTime; }
	//! Units per millisecond; 0 for a flight of no time.
	irr::f32 getSpeed() const { return Speed; }
	bool getRemoveWhenFinished() const { return RemoveWhenFinished; }
	bool getAnimateCameraTarget() const { return AnimateCameraTarget; }
	irr::scene::ISceneManager* getDeletionManager() const { return DeletionManager; }
	IVornProjectileHitTest* getProjectileHitTest() const { return HitTest; }

protected:
	void afterRead(CVornDeserializer* reader) override;

private:
	//! Direction, length and speed from Start, End and TimeForWay.
	void derive();
	void place(irr::scene::ISceneNode* node, const irr::core::vector3df& p) const;

	irr::core::vector3df Start;
	irr::core::vector3df End = irr::core::vector3df(100.f, 100.f, 100.f);
	irr::s32 TimeForWay = 10000;
	bool Loop = true;
	irr::u32 StartTime;
	bool RemoveWhenFinished = false;
	bool AnimateCameraTarget = false;
	irr::scene::ISceneManager* DeletionManager = nullptr;
	IVornProjectileHitTest* HitTest = nullptr;
	bool Finished = false;

	irr::core::vector3df Vector;
	irr::f32 WayLength = 0.f;
	irr::f32 Speed = 0.f;
};

} // namespace tandril

#endif
