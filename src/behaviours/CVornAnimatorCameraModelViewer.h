#ifndef TANDRIL_BEHAVIOURS_CVORNANIMATORCAMERAMODELVIEWER_H
#define TANDRIL_BEHAVIOURS_CVORNANIMATORCAMERAMODELVIEWER_H

#include "behaviours/CVornAnimator.h"
#include "behaviours/CVornMouseLookInput.h"
#include "format/SVornCreation.h"
#include "scene/IVornMouseLookController.h"

namespace tandril
{

//! Orbits a document camera around its target at a fixed distance under the
//! mouse (type 105); the target never moves.
class CVornAnimatorCameraModelViewer : public CVornAnimator, public IVornMouseLookController
{
public:
	//! No reference is taken of manager; one is held of cursor (may be null).
	CVornAnimatorCameraModelViewer(irr::scene::ISceneManager* manager, irr::gui::ICursorControl* cursor);

	// ISceneNodeAnimator
	void animateNode(irr::scene::ISceneNode* node, irr::u32 timeMs) override;
	irr::scene::ISceneNodeAnimator* createClone(irr::scene::ISceneNode* node,
		irr::scene::ISceneManager* newManager = 0) override;
	irr::scene::ESCENE_NODE_ANIMATOR_TYPE getType() const override;
	bool isEventReceiverEnabled() const override { return true; }
	bool OnEvent(const irr::SEvent& event) override;
	void serializeAttributes(irr::io::IAttributes* out, irr::io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(irr::io::IAttributes* in, irr::io::SAttributeReadWriteOptions* options = 0) override;

	virtual irr::f32 getRotateSpeed() const { return RotateSpeed; }
	virtual void setRotateSpeed(irr::f32 speed) { RotateSpeed = speed; }
	irr::f32 getRadius() const { return Radius; }
	void setRadius(irr::f32 radius) { Radius = radius; }
	bool getNoVerticalMovement() const { return NoVerticalMovement; }

	// IVornMouseLookController
	bool getLookOnlyWhenMouseDown() const override { return LookOnlyWhenMouseDown; }

	// IVornBehaviour
	void describe(IVornRecordFields& fields) override;
	//! Three circles of the radius around the camera's target.
	void drawAnimation(irr::video::IVideoDriver* driver, irr::scene::ISceneNode* node, irr::video::SColor color) override;

	//! The factory of the type registry.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

private:
	irr::f32 Radius = 100.f;
	irr::f32 RotateSpeed = 300.f;
	bool NoVerticalMovement = false;
	bool LookOnlyWhenMouseDown = true;

	CVornMouseLookInput Mouse;
	irr::u32 LastTime = 0;
	bool FirstUpdate = true;
	bool WasInactive = true;
};

} // namespace tandril

#endif
