#ifndef TANDRIL_SCENE_CVORNSKINNEDMESH_H
#define TANDRIL_SCENE_CVORNSKINNEDMESH_H

#include "scene/SNamedAnimationRange.h"

#include <ISkinnedMesh.h>

#include <vector>

namespace tandril
{

//! A skinned mesh that also carries named animation ranges.
/** Stock Irrlicht keeps its skinned mesh class private, so this one holds
an engine skinned mesh (from ISceneManager::createSkinnedMesh) and forwards
the whole ISkinnedMesh interface to it. Irrlicht's own animated mesh node
treats every skinned mesh as its private class: hand it getEngineMesh(),
never this wrapper. */
class CVornSkinnedMesh : public irr::scene::ISkinnedMesh
{
public:
	//! Takes a reference to engineMesh, which must not be null.
	explicit CVornSkinnedMesh(irr::scene::ISkinnedMesh* engineMesh);
	~CVornSkinnedMesh() override;

	CVornSkinnedMesh(const CVornSkinnedMesh&) = delete;
	CVornSkinnedMesh& operator=(const CVornSkinnedMesh&) = delete;

	irr::scene::ISkinnedMesh* getEngineMesh() const { return EngineMesh; }

	//! Appends a range; ranges keep the order in which they were added.
	void addAnimationRange(const SNamedAnimationRange& range);
	irr::u32 getAnimationRangeCount() const;
	//! Null when index is out of range.
	const SNamedAnimationRange* getAnimationRange(irr::u32 index) const;
	//! The first range whose name equals name regardless of ASCII case.
	const SNamedAnimationRange* findAnimationRange(const irr::c8* name) const;

	// IMesh
	irr::u32 getMeshBufferCount() const override;
	irr::scene::IMeshBuffer* getMeshBuffer(irr::u32 nr) const override;
	irr::scene::IMeshBuffer* getMeshBuffer(const irr::video::SMaterial& material) const override;
	const irr::core::aabbox3d<irr::f32>& getBoundingBox() const override;
	void setBoundingBox(const irr::core::aabbox3df& box) override;
	void setMaterialFlag(irr::video::E_MATERIAL_FLAG flag, bool newvalue) override;
	void setHardwareMappingHint(irr::scene::E_HARDWARE_MAPPING newMappingHint,
								irr::scene::E_BUFFER_TYPE buffer = irr::scene::EBT_VERTEX_AND_INDEX) override;
	void setDirty(irr::scene::E_BUFFER_TYPE buffer = irr::scene::EBT_VERTEX_AND_INDEX) override;

	// IAnimatedMesh
	irr::u32 getFrameCount() const override;
	irr::f32 getAnimationSpeed() const override;
	void setAnimationSpeed(irr::f32 fps) override;
	irr::scene::IMesh* getMesh(irr::s32 frame, irr::s32 detailLevel = 255, irr::s32 startFrameLoop = -1,
							   irr::s32 endFrameLoop = -1) override;
	irr::scene::E_ANIMATED_MESH_TYPE getMeshType() const override;

	// ISkinnedMesh
	irr::u32 getJointCount() const override;
	const irr::c8* getJointName(irr::u32 number) const override;
	irr::s32 getJointNumber(const irr::c8* name) const override;
	bool useAnimationFrom(const irr::scene::ISkinnedMesh* mesh) override;
	void updateNormalsWhenAnimating(bool on) override;
	void setInterpolationMode(irr::scene::E_INTERPOLATION_MODE mode) override;
	void animateMesh(irr::f32 frame, irr::f32 blend) override;
	void skinMesh() override;
	void convertMeshToTangents() override;
	bool setHardwareSkinning(bool on) override;
	irr::core::array<irr::scene::SSkinMeshBuffer*>& getMeshBuffers() override;
	irr::core::array<SJoint*>& getAllJoints() override;
	const irr::core::array<SJoint*>& getAllJoints() const override;
	void finalize() override;
	irr::scene::SSkinMeshBuffer* addMeshBuffer() override;
	SJoint* addJoint(SJoint* parent = 0) override;
	SWeight* addWeight(SJoint* joint) override;
	SPositionKey* addPositionKey(SJoint* joint) override;
	SScaleKey* addScaleKey(SJoint* joint) override;
	SRotationKey* addRotationKey(SJoint* joint) override;
	bool isStatic() override;

private:
	irr::scene::ISkinnedMesh* EngineMesh;
	std::vector<SNamedAnimationRange> Ranges;
};

} // namespace tandril

#endif
