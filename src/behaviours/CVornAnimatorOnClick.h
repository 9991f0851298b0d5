#ifndef TANDRIL_BEHAVIOURS_CVORNANIMATORONCLICK_H
#define TANDRIL_BEHAVIOURS_CVORNANIMATORONCLICK_H

#include "format/SVornCreation.h"
#include "behaviours/CVornActionListField.h"
#include "behaviours/CVornAnimator.h"
#include "behaviours/CVornEventRegistration.h"
#include "scene/IVornCollisionWorldUser.h"

#include <line3d.h>
#include <position2d.h>

namespace irr::scene
{
class ITriangleSelector;
}

namespace tandril
{

//! Runs its action list when its node is clicked (type 107).
/** OnEvent only records the release of the left button; the next animation
pass of the node tests the recorded position against the node and runs the
list there, so that actions never run from within event dispatch. A record
older than the click window is ignored and never fires. */
class CVornAnimatorOnClick : public CVornAnimator, public IVornCollisionWorldUser
{
public:
	//! A recorded click older than this (real-time milliseconds) never fires.
	static constexpr irr::u32 ClickWindow = 1500;
	//! The occlusion distance when nothing of the world lies on a segment.
	static constexpr irr::f32 NoOcclusion = 1e12f;

	explicit CVornAnimatorOnClick(irr::scene::ISceneManager* manager);
	~CVornAnimatorOnClick() override;

	// ISceneNodeAnimator
	void animateNode(irr::scene::ISceneNode* node, irr::u32 timeMs) override;
	irr::scene::ISceneNodeAnimator* createClone(irr::scene::ISceneNode* node,
		irr::scene::ISceneManager* newManager = 0) override;
	bool OnEvent(const irr::SEvent& event) override;
	irr::scene::ESCENE_NODE_ANIMATOR_TYPE getType() const override;
	void serializeAttributes(irr::io::IAttributes* out, irr::io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(irr::io::IAttributes* in, irr::io::SAttributeReadWriteOptions* options = 0) override;

	// IVornSerializationSupport
	void describe(IVornRecordFields& fields) override;

	//! The factory of the type registry.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	// IVornCollisionWorldUser: the scene's world becomes the world selector.
	void setCollisionWorld(irr::scene::ITriangleSelector* world) override;

	//! Holds selector (may be null) with a reference, releasing the previous one.
	virtual void setWorldTriangleSelector(irr::scene::ITriangleSelector* selector);
	virtual irr::scene::ITriangleSelector* getWorldTriangleSelector() const;
	//! Stores the node (no reference); registers for events when given a
	//! node and unregisters when given null.
	virtual void setNode(irr::scene::ISceneNode* node);

	irr::scene::ISceneNode* getNode() const { return Node; }
	bool isRegistered() const { return Registration.isRegistered(); }
	bool getBoundingBoxTestOnly() const { return BoundingBoxTestOnly; }
	void setBoundingBoxTestOnly(bool only) { BoundingBoxTestOnly = only; }
	bool getNoActionWhenOccluded() const { return NoActionWhenOccluded; }
	void setNoActionWhenOccluded(bool occlusion) { NoActionWhenOccluded = occlusion; }
	CVornActionListField& getAction() { return Action; }
	const CVornActionListField& getAction() const { return Action; }
	//! Real time of the recorded click, 0 for none.
	irr::u32 getClickTime() const { return ClickTime; }
	irr::core::position2di getClickPosition() const { return ClickPosition; }

	//! Whether the screen position lies on the node (no hit without node or
	//! scene manager).
	bool hitTest(const irr::core::position2di& position) const;

	//! The ray test: node bounds, then for a static mesh node its triangles,
	//! then, with occlusion, the world in front of the hit. The distance out
	//! (optional) is that of the hit from the ray's start.
	static bool testRayAgainstNode(irr::scene::ISceneManager* manager, irr::scene::ISceneNode* node,
		const irr::core::line3df& ray, bool boundingBoxOnly, bool occlusion, irr::scene::ITriangleSelector* world,
		irr::f32* outDistance = nullptr);

	//! Distance from the segment's start to the first world triangle facing
	//! it on the segment; NoOcclusion without a world or a hit.
	static irr::f32 getWorldOcclusionDistance(const irr::core::line3df& segment, irr::scene::ITriangleSelector* world);

protected:
	irr::scene::ISceneNode* Node = nullptr;
	bool BoundingBoxTestOnly = false;
	bool NoActionWhenOccluded = true;
	irr::scene::ITriangleSelector* WorldSelector = nullptr;

private:
	CVornActionListField Action;
	irr::u32 ClickTime = 0;
	irr::core::position2di ClickPosition;
	CVornEventRegistration Registration;
};

} // namespace tandril

#endif
