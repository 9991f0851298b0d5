#ifndef TANDRIL_BEHAVIOURS_CVORNANIMATORONCOLLIDE_H
#define TANDRIL_BEHAVIOURS_CVORNANIMATORONCOLLIDE_H

#include "format/SVornCreation.h"
#include "behaviours/CVornActionListField.h"
#include "behaviours/CVornAnimator.h"

namespace tandril
{

//! Runs its action list when another node (the active camera or a chosen
//! node) comes within a distance of its node, or goes beyond it (type 108).
/** A proximity trigger only: nothing collides physically. The list runs
with the other node as the current node. */
class CVornAnimatorOnCollide : public CVornAnimator
{
public:
	//! TriggeredWhen values.
	static constexpr irr::s32 EntersRadius = 0;
	static constexpr irr::s32 LeavesRadius = 1;
	//! NearToWhat values.
	static constexpr irr::s32 NearActiveCamera = 0;
	static constexpr irr::s32 NearSceneNode = 1;
	static constexpr irr::f32 DefaultDistance = 10.f;

	//! Null-terminated literals of the enumeration attributes.
	static const irr::c8* const TriggeredWhenNames[];
	static const irr::c8* const NearToWhatNames[];

	explicit CVornAnimatorOnCollide(irr::scene::ISceneManager* manager);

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

	// IVornAnimationDrawerSupport: the radius as a circle around the node.
	void drawAnimation(irr::video::IVideoDriver* driver, irr::scene::ISceneNode* node, irr::video::SColor color) override;

	irr::s32 getTriggeredWhen() const { return TriggeredWhen; }
	void setTriggeredWhen(irr::s32 when) { TriggeredWhen = when; }
	irr::s32 getNearToWhat() const { return NearToWhat; }
	void setNearToWhat(irr::s32 what) { NearToWhat = what; }
	irr::f32 getDistance() const { return Distance; }
	void setDistance(irr::f32 distance) { Distance = distance; }
	irr::s32 getNearNodeId() const { return NearNodeId; }
	void setNearNodeId(irr::s32 id) { NearNodeId = id; }
	CVornActionListField& getAction() { return Action; }
	const CVornActionListField& getAction() const { return Action; }
	bool wasNear() const { return WasNear; }

private:
	//! The node chosen by NearNodeId, or null.
	irr::scene::ISceneNode* getNearNode() const;

	irr::s32 TriggeredWhen = EntersRadius;
	irr::s32 NearToWhat = NearActiveCamera;
	irr::f32 Distance = DefaultDistance;
	irr::s32 NearNodeId = -1;
	CVornActionListField Action;
	bool WasNear = false;
};

} // namespace tandril

#endif
