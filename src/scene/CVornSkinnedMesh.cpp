/*
 * Wraps an engine ISkinnedMesh and adds a list of named animation ranges to it. Every ISkinnedMesh
 * and IAnimatedMesh call is passed on unchanged to the wrapped mesh, which the wrapper keeps alive
 * with a reference. The exceptions are getMeshType, which always answers EAMT_SKINNED, and
 * useAnimationFrom, which unwraps its argument first. Ranges are added at load time and looked up
 * by index or by name.
 */
#include "scene/CVornSkinnedMesh.h"

using namespace irr;
using namespace irr::scene;

namespace tandril
{

CVornSkinnedMesh::CVornSkinnedMesh(ISkinnedMesh* engineMesh) : EngineMesh(engineMesh)
{
	// The mesh must not be null; the reference taken here is released by the destructor.
	EngineMesh->grab();
}

CVornSkinnedMesh::~CVornSkinnedMesh()
{
	EngineMesh->drop();
}

void CVornSkinnedMesh::addAnimationRange(const SNamedAnimationRange& range)
{
	// Duplicates are kept; a name lookup returns the first of them.
	Ranges.push_back(range);
}

u32 CVornSkinnedMesh::getAnimationRangeCount() const
{
	return static_cast<u32>(Ranges.size());
}

const SNamedAnimationRange* CVornSkinnedMesh::getAnimationRange(u32 index) const
{
	// Null for an index past the end, for example index 3 when there are three ranges.
	return index < Ranges.size() ? &Ranges[index] : 0;
}

const SNamedAnimationRange* CVornSkinnedMesh::findAnimationRange(const c8* name) const
{
	if (!name)
		return 0;
	// Example: "WALK" matches a range named "Walk". A null name matches nothing.
	const core::stringc wanted(name);
	for (const SNamedAnimationRange& range : Ranges)
	{
		if (range.Name.equals_ignore_case(wanted))
			return &range;
	}
	return 0;
}

u32 CVornSkinnedMesh::getMeshBufferCount() const
{
	return EngineMesh->getMeshBufferCount();
}

IMeshBuffer* CVornSkinnedMesh::getMeshBuffer(u32 nr) const
{
	return EngineMesh->getMeshBuffer(nr);
}

IMeshBuffer* CVornSkinnedMesh::getMeshBuffer(const video::SMaterial& material) const
{
	return EngineMesh->getMeshBuffer(material);
}

const core::aabbox3d<f32>& CVornSkinnedMesh::getBoundingBox() const
{
	return EngineMesh->getBoundingBox();
}

void CVornSkinnedMesh::setBoundingBox(const core::aabbox3df& box)
{
	EngineMesh->setBoundingBox(box);
}

void CVornSkinnedMesh::setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue)
{
	EngineMesh->setMaterialFlag(flag, newvalue);
}

void CVornSkinnedMesh::setHardwareMappingHint(E_HARDWARE_MAPPING newMappingHint, E_BUFFER_TYPE buffer)
{
	EngineMesh->setHardwareMappingHint(newMappingHint, buffer);
}

void CVornSkinnedMesh::setDirty(E_BUFFER_TYPE buffer)
{
	EngineMesh->setDirty(buffer);
}

u32 CVornSkinnedMesh::getFrameCount() const
{
	return EngineMesh->getFrameCount();
}

f32 CVornSkinnedMesh::getAnimationSpeed() const
{
	return EngineMesh->getAnimationSpeed();
}

void CVornSkinnedMesh::setAnimationSpeed(f32 fps)
{
	EngineMesh->setAnimationSpeed(fps);
}

IMesh* CVornSkinnedMesh::getMesh(s32 frame, s32 detailLevel, s32 startFrameLoop, s32 endFrameLoop)
{
	// The wrapper adds nothing to animation; the frame is built entirely by the engine mesh.
	return EngineMesh->getMesh(frame, detailLevel, startFrameLoop, endFrameLoop);
}

E_ANIMATED_MESH_TYPE CVornSkinnedMesh::getMeshType() const
{
	// Fixed rather than forwarded, so callers always treat the wrapper as skinned.
	return EAMT_SKINNED;
}

u32 CVornSkinnedMesh::getJointCount() const
{
	return EngineMesh->getJointCount();
}

const c8* CVornSkinnedMesh::getJointName(u32 number) const
{
	return EngineMesh->getJointName(number);
}

s32 CVornSkinnedMesh::getJointNumber(const c8* name) const
{
	return EngineMesh->getJointNumber(name);
}

bool CVornSkinnedMesh::useAnimationFrom(const ISkinnedMesh* mesh)
{
	// The engine mesh may look into its argument's private state: give it
	// the engine mesh behind a wrapper.
	const CVornSkinnedMesh* wrapper = dynamic_cast<const CVornSkinnedMesh*>(mesh);
	// When mesh is another wrapper, its engine mesh is passed; anything else is passed as it is.
	return EngineMesh->useAnimationFrom(wrapper ? wrapper->EngineMesh : mesh);
}

void CVornSkinnedMesh::updateNormalsWhenAnimating(bool on)
{
	EngineMesh->updateNormalsWhenAnimating(on);
}

void CVornSkinnedMesh::setInterpolationMode(E_INTERPOLATION_MODE mode)
{
	EngineMesh->setInterpolationMode(mode);
}

void CVornSkinnedMesh::animateMesh(f32 frame, f32 blend)
{
	EngineMesh->animateMesh(frame, blend);
}

void CVornSkinnedMesh::skinMesh()
{
	EngineMesh->skinMesh();
}

void CVornSkinnedMesh::convertMeshToTangents()
{
	EngineMesh->convertMeshToTangents();
}

bool CVornSkinnedMesh::setHardwareSkinning(bool on)
{
	return EngineMesh->setHardwareSkinning(on);
}

core::array<SSkinMeshBuffer*>& CVornSkinnedMesh::getMeshBuffers()
{
	return EngineMesh->getMeshBuffers();
}

core::array<ISkinnedMesh::SJoint*>& CVornSkinnedMesh::getAllJoints()
{
	return EngineMesh->getAllJoints();
}

const core::array<ISkinnedMesh::SJoint*>& CVornSkinnedMesh::getAllJoints() const
{
	// The cast selects the const overload of the wrapped mesh.
	return static_cast<const ISkinnedMesh*>(EngineMesh)->getAllJoints();
}

void CVornSkinnedMesh::finalize()
{
	// Forwarded like the other build calls below, so joints, weights and keys are added directly
	// to the engine mesh.
	EngineMesh->finalize();
}

SSkinMeshBuffer* CVornSkinnedMesh::addMeshBuffer()
{
	return EngineMesh->addMeshBuffer();
}

ISkinnedMesh::SJoint* CVornSkinnedMesh::addJoint(SJoint* parent)
{
	return EngineMesh->addJoint(parent);
}

ISkinnedMesh::SWeight* CVornSkinnedMesh::addWeight(SJoint* joint)
{
	return EngineMesh->addWeight(joint);
}

ISkinnedMesh::SPositionKey* CVornSkinnedMesh::addPositionKey(SJoint* joint)
{
	return EngineMesh->addPositionKey(joint);
}

ISkinnedMesh::SScaleKey* CVornSkinnedMesh::addScaleKey(SJoint* joint)
{
	return EngineMesh->addScaleKey(joint);
}

ISkinnedMesh::SRotationKey* CVornSkinnedMesh::addRotationKey(SJoint* joint)
{
	return EngineMesh->addRotationKey(joint);
}

bool CVornSkinnedMesh::isStatic()
{
	return EngineMesh->isStatic();
}

} // namespace tandril
