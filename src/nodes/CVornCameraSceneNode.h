#ifndef TANDRIL_NODES_CVORNCAMERASCENENODE_H
#define TANDRIL_NODES_CVORNCAMERASCENENODE_H

#include "format/SVornCreation.h"
#include "format/IVornSerializationSupport.h"

#include <ICameraSceneNode.h>
#include <SViewFrustum.h>

namespace tandril
{

//! The document's perspective camera ("fcam").
/** Stock Irrlicht keeps its camera implementation private, so this class
implements ICameraSceneNode itself with the engine camera's behaviour: view
and projection matrices, view frustum, target and up vector, target/rotation
binding, and input events offered to the camera's own behaviours. It adds the
document payload, the start-camera flag, the automatic aspect ratio and the
script-visible properties. */
class CVornCameraSceneNode : public irr::scene::ICameraSceneNode, public IVornSerializationSupport
{
public:
	//! Names of the "AspectRatio" choices, null-terminated; index 0 is
	//! the automatic aspect.
	static const irr::c8* const AspectRatioNames[];
	//! The ratios of the choices; entry 0 (automatic) is unused.
	static const irr::f32 AspectRatioValues[];
	static constexpr irr::s32 AspectRatioCount = 7;
	//! Used when the render target gives no usable ratio.
	static constexpr irr::f32 FallbackAspect = 1.3333334f;

	CVornCameraSceneNode(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* manager, irr::s32 id,
						 const irr::core::vector3df& position = irr::core::vector3df(0, 0, 0),
						 const irr::core::vector3df& lookat = irr::core::vector3df(0, 0, 100));

	// ICameraSceneNode
	void setProjectionMatrix(const irr::core::matrix4& projection, bool isOrthogonal = false) override;
	const irr::core::matrix4& getProjectionMatrix() const override;
	const irr::core::matrix4& getViewMatrix() const override;
	void setViewMatrixAffector(const irr::core::matrix4& affector) override;
	const irr::core::matrix4& getViewMatrixAffector() const override;
	bool OnEvent(const irr::SEvent& event) override;
	void setTarget(const irr::core::vector3df& pos) override;
	void setRotation(const irr::core::vector3df& rotation) override;
	const irr::core::vector3df& getTarget() const override;
	void setUpVector(const irr::core::vector3df& pos) override;
	const irr::core::vector3df& getUpVector() const override;
	irr::f32 getNearValue() const override;
	irr::f32 getFarValue() const override;
	irr::f32 getAspectRatio() const override;
	irr::f32 getFOV() const override;
	void setNearValue(irr::f32 zn) override;
	void setFarValue(irr::f32 zf) override;
	//! A ratio within 1e-6 of 0 switches to the automatic aspect.
	void setAspectRatio(irr::f32 aspect) override;
	void setFOV(irr::f32 fovy) override;
	const irr::scene::SViewFrustum* getViewFrustum() const override;
	void setInputReceiverEnabled(bool enabled) override;
	bool isInputReceiverEnabled() const override;
	void bindTargetAndRotation(bool bound) override;
	bool getTargetAndRotationBinding() const override;

	// ISceneNode
	void OnRegisterSceneNode() override;
	void render() override;
	const irr::core::aabbox3d<irr::f32>& getBoundingBox() const override;
	irr::scene::ESCENE_NODE_TYPE getType() const override;
	irr::scene::ISceneNode* clone(irr::scene::ISceneNode* newParent = 0,
								  irr::scene::ISceneManager* newManager = 0) override;
	void serializeAttributes(irr::io::IAttributes* out,
							 irr::io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(irr::io::IAttributes* in, irr::io::SAttributeReadWriteOptions* options = 0) override;

	//! The factory of the type registry: a node without a parent.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	// IVornSerializationSupport
	void describe(IVornRecordFields& fields) override;

protected:
	void afterRead(CVornDeserializer* reader) override;

public:

	//! The scene starts with this camera active.
	bool isActive() const { return Active; }
	void setActive(bool active) { Active = active; }
	bool isAutomaticAspect() const { return AutomaticAspect; }

	//! The "AspectRatio" index of the current aspect: 0 when automatic or
	//! when no choice matches.
	irr::s32 getAspectRatioIndex() const;

private:
	static bool isNearZero(irr::f32 value);

	//! Width / height of the current render target, or FallbackAspect.
	irr::f32 getRenderTargetAspect() const;
	void applyAutomaticAspect();
	void recalculateProjectionMatrix();
	void recalculateViewArea();
	void updateViewMatrix();

	irr::core::vector3df Target;
	irr::core::vector3df UpVector;
	irr::f32 Fovy;
	irr::f32 Aspect;
	irr::f32 ZNear;
	irr::f32 ZFar;
	irr::scene::SViewFrustum ViewArea;
	irr::core::matrix4 Affector;
	irr::core::aabbox3d<irr::f32> Box;
	bool InputReceiverEnabled;
	bool TargetAndRotationAreBound;
	bool Active;
	bool AutomaticAspect;
};

} // namespace tandril

#endif
