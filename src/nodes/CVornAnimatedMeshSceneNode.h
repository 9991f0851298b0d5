#ifndef TANDRIL_NODES_CVORNANIMATEDMESHSCENENODE_H
#define TANDRIL_NODES_CVORNANIMATEDMESHSCENENODE_H

#include "format/IVornSerializationSupport.h"
#include "format/SVornCreation.h"
#include "scene/SNamedAnimationRange.h"

#include <IAnimatedMeshSceneNode.h>
#include <SMaterial.h>
#include <irrArray.h>

namespace irr
{
class ITimer;
}

namespace tandril
{

//! An animated mesh from the mesh cache ("fanm"): frame loop, speed,
//! looping, end callback and the named ranges of skinned meshes.
/** Stock Irrlicht keeps its animated mesh node private, so this class
plays the frame loop itself. Times come from the timer it is given (the
player's clock); without one, from the last animation step. Joint nodes,
transitions and shadow volumes are not built: their operations answer
null or only store the value. */
class CVornAnimatedMeshSceneNode : public irr::scene::IAnimatedMeshSceneNode, public IVornSerializationSupport
{
public:
	CVornAnimatedMeshSceneNode(irr::scene::IAnimatedMesh* mesh, irr::scene::ISceneNode* parent,
							   irr::scene::ISceneManager* manager, irr::s32 id, irr::ITimer* timer,
							   const irr::core::vector3df& position = irr::core::vector3df(0, 0, 0),
							   const irr::core::vector3df& rotation = irr::core::vector3df(0, 0, 0),
							   const irr::core::vector3df& scale = irr::core::vector3df(1, 1, 1));
	~CVornAnimatedMeshSceneNode() override;

	// ISceneNode
	void OnRegisterSceneNode() override;
	void OnAnimate(irr::u32 timeMs) override;
	void render() override;
	const irr::core::aabbox3d<irr::f32>& getBoundingBox() const override;
	irr::video::SMaterial& getMaterial(irr::u32 i) override;
	irr::u32 getMaterialCount() const override;
	irr::scene::ESCENE_NODE_TYPE getType() const override;
	irr::scene::ISceneNode* clone(irr::scene::ISceneNode* newParent = 0,
								  irr::scene::ISceneManager* newManager = 0) override;
	void serializeAttributes(irr::io::IAttributes* out,
							 irr::io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(irr::io::IAttributes* in, irr::io::SAttributeReadWriteOptions* options = 0) override;

	// IAnimatedMeshSceneNode
	void setCurrentFrame(irr::f32 frame) override;
	bool setFrameLoop(irr::s32 begin, irr::s32 end) override;
	void setAnimationSpeed(irr::f32 framesPerSecond) override;
	irr::f32 getAnimationSpeed() const override;
	irr::scene::IShadowVolumeSceneNode* addShadowVolumeSceneNode(const irr::scene::IMesh* shadowMesh = 0,
																 irr::s32 id = -1, bool zfailmethod = true,
																 irr::f32 infinity = 1000.0f) override;
	irr::scene::IBoneSceneNode* getJointNode(const irr::c8* jointName) override;
	irr::scene::IBoneSceneNode* getJointNode(irr::u32 jointID) override;
	irr::u32 getJointCount() const override;
	bool setMD2Animation(irr::scene::EMD2_ANIMATION_TYPE anim) override;
	bool setMD2Animation(const irr::c8* animationName) override;
	irr::f32 getFrameNr() const override;
	irr::s32 getStartFrame() const override;
	irr::s32 getEndFrame() const override;
	void setLoopMode(bool playAnimationLooped) override;
	bool getLoopMode() const override;
	void setAnimationEndCallback(irr::scene::IAnimationEndCallBack* callback = 0) override;
	void setReadOnlyMaterials(bool readonly) override;
	bool isReadOnlyMaterials() const override;
	//! Null is ignored.
	void setMesh(irr::scene::IAnimatedMesh* mesh) override;
	irr::scene::IAnimatedMesh* getMesh() override;
	const irr::scene::SMD3QuaternionTag* getMD3TagTransformation(const irr::core::stringc& tagname) override;
	void setJointMode(irr::scene::E_JOINT_UPDATE_ON_RENDER mode) override;
	//! Stores floor(seconds x 1000) ms and switches joints to control mode.
	void setTransitionTime(irr::f32 seconds) override;
	void animateJoints(bool calculateAbsolutePositions = true) override;
	void setRenderFromIdentity(bool on) override;

	//! The skinned mesh's range that the frame loop plays, or null.
	const SNamedAnimationRange* findCurrentNamedAnimation() const;
	//! What the "Animation" property answers: that range's name, "All" or "None".
	const irr::c8* getAnimationName() const;

	irr::u32 getBeginFrameTime() const { return BeginFrameTime; }
	irr::u32 getTransitionTime() const { return TransitionTime; }
	irr::u8 getJointModeValue() const { return JointMode; }
	bool getRenderFromIdentity() const { return RenderFromIdentity; }

	//! The factory of the type registry: a node without a parent or mesh.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	// IVornSerializationSupport
	void describe(IVornRecordFields& fields) override;
	void writeContent(CVornSerializer* writer) const override;
	void readContent(CVornDeserializer* reader) override;

private:
	irr::u32 now() const;
	//! The frame at timeMs; tells the callback when a single run is over.
	irr::f32 frameAt(irr::u32 timeMs);
	//! A speed other than 0 that is a finite number.
	bool isMoving() const;
	//! The mesh for the current frame (skinned meshes animate their joints).
	irr::scene::IMesh* currentFrameMesh();

	irr::scene::IAnimatedMesh* Mesh;
	irr::ITimer* Timer;
	irr::scene::IAnimationEndCallBack* EndCallback;
	irr::core::array<irr::video::SMaterial> Materials;
	//! Returned for indices out of range: changing it has no effect.
	irr::video::SMaterial ScratchMaterial;
	irr::core::aabbox3d<irr::f32> Box;
	irr::u32 BeginFrameTime;
	irr::u32 LastTimeMs;
	irr::s32 StartFrame;
	irr::s32 EndFrame;
	//! Frames per millisecond.
	irr::f32 FramesPerSecond;
	irr::f32 CurrentFrameNr;
	irr::u32 TransitionTime;
	irr::u8 JointMode;
	bool Looping;
	bool ReadOnlyMaterials;
	bool RenderFromIdentity;
};

} // namespace tandril

#endif
