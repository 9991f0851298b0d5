#ifndef TANDRIL_BEHAVIOURS_CVORNANIMATORTIMER_H
#define TANDRIL_BEHAVIOURS_CVORNANIMATORTIMER_H

#include "format/SVornCreation.h"
#include "behaviours/CVornActionListField.h"
#include "behaviours/CVornAnimator.h"

namespace tandril
{

//! Runs its action list every IntervalMS milliseconds of real time
//! (type 111).
/** It fires at most once per animation pass and does not catch up on
intervals missed while its node was not animated; the first firing comes
one interval after construction. */
class CVornAnimatorTimer : public CVornAnimator
{
public:
	static constexpr irr::s32 DefaultInterval = 5000;

	//! The interval starts at construction.
	explicit CVornAnimatorTimer(irr::scene::ISceneManager* manager);

	// ISceneNodeAnimator
	void animateNode(irr::scene::ISceneNode* node, irr::u32 timeMs) override;
	irr::scene::ISceneNodeAnimator* createClone(irr::scene::ISceneNode* node,
		irr::scene::ISceneManager* newManager = 0) override;
	irr::scene::ESCENE_NODE_ANIMATOR_TYPE getType() const override;
	void serializeAttributes(irr::io::IAttributes* out, irr::io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(irr::io::IAttributes* in, irr::io::SAttributeReadWriteOptions* options = 0) override;

	// IVornSerializationSupport
	void describe(IVornRecordFields& fields) override;

	//! The factory of the type registry.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	irr::s32 getInterval() const { return IntervalMS; }
	void setInterval(irr::s32 milliseconds) { IntervalMS = milliseconds; }
	CVornActionListField& getAction() { return Action; }
	const CVornActionListField& getAction() const { return Action; }
	irr::u32 getLastFiringTime() const { return LastFiringTime; }

private:
	irr::s32 IntervalMS = DefaultInterval;
	CVornActionListField Action;
	irr::u32 LastFiringTime;
};

} // namespace tandril

#endif
