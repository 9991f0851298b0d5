/*
 * Writes the engine's static and skinned meshes into the serializer as the chunk contents that the
 * mesh reader reads back. A static mesh is its bounding box followed by one mesh-buffer chunk per
 * buffer. Each mesh buffer holds its box, a material chunk, an index chunk and a vertex chunk
 * whose tag gives the vertex layout. A skinned mesh adds one joint chunk per joint, with its
 * parent given by index, and, for a CVornSkinnedMesh, one chunk per named animation range.
 */
#include "scene/CVornMeshWriter.h"

#include "format/CVornSerializer.h"
#include "format/EVornChunkTag.h"
#include "scene/CVornSkinnedMesh.h"

#include <IMesh.h>
#include <IMeshBuffer.h>
#include <ISkinnedMesh.h>
#include <SSkinMeshBuffer.h>

using namespace irr;

namespace tandril
{

namespace
{

// Position of joint in joints by address, or -1 when it is absent; a linear search.
s32 findJointIndex(const core::array<scene::ISkinnedMesh::SJoint*>& joints, const scene::ISkinnedMesh::SJoint* joint)
{
	for (u32 i = 0; i < joints.size(); ++i)
	{
		if (joints[i] == joint)
			return static_cast<s32>(i);
	}
	return -1;
}

//! The index of the joint that lists joint among its children, or -1.
s32 findParentIndex(const core::array<scene::ISkinnedMesh::SJoint*>& joints, const scene::ISkinnedMesh::SJoint* joint)
{
	// The first joint found wins; a joint that no joint lists as a child gets -1.
	for (u32 i = 0; i < joints.size(); ++i)
	{
		const core::array<scene::ISkinnedMesh::SJoint*>& children = joints[i]->Children;
		for (u32 c = 0; c < children.size(); ++c)
		{
			if (children[c] == joint)
				return static_cast<s32>(i);
		}
	}
	return -1;
}

} // namespace

void CVornMeshWriter::writeStaticMesh(CVornSerializer* writer, const scene::IMesh* mesh)
{
	// A null mesh writes nothing, not even the box.
	if (!mesh)
		return;
	writer->writeBox(mesh->getBoundingBox());
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
	{
		const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(i);
		// A null buffer is skipped, so the number of buffer chunks can be lower than
		// getMeshBufferCount().
		if (!buffer)
			continue;
		writer->beginChunk(EVCT_MESH_BUFFER);
		writeMeshBuffer(writer, buffer);
		writer->endChunk();
	}
}

void CVornMeshWriter::writeVertices(CVornSerializer* writer, const scene::IMeshBuffer* buffer)
{
	// Standard vertices unless the type is one of the two cases below; the tag tells the reader
	// how to split the raw bytes back into vertices.
	u16 tag = EVCT_STANDARD_VERTICES;
	u32 size = sizeof(video::S3DVertex);
	switch (buffer->getVertexType())
	{
	case video::EVT_2TCOORDS:
		tag = EVCT_TWO_TCOORDS_VERTICES;
		size = sizeof(video::S3DVertex2TCoords);
		break;
	case video::EVT_TANGENTS:
		tag = EVCT_TANGENT_VERTICES;
		size = sizeof(video::S3DVertexTangents);
		break;
	default:
		break;
	}
	writer->beginChunk(tag);
	// The vertex array is written as raw memory: vertex count times the size of one vertex of the
	// chosen type.
	writer->writeBytes(buffer->getVertices(), buffer->getVertexCount() * size);
	writer->endChunk();
}

void CVornMeshWriter::writeMeshBuffer(CVornSerializer* writer, const scene::IMeshBuffer* buffer)
{
	if (!buffer)
		return;
	writer->writeBox(buffer->getBoundingBox());
	writer->beginChunk(EVCT_MATERIAL);
	writer->writeMaterial(buffer->getMaterial());
	writer->endChunk();
	// The document holds 16-bit indices only.
	if (buffer->getIndexType() == video::EIT_16BIT)
	{
		writer->beginChunk(EVCT_INDICES);
		writer->writeBytes(buffer->getIndices(), buffer->getIndexCount() * sizeof(u16));
		writer->endChunk();
	}
	else
	{
		// No index chunk is written, yet the vertex chunk still follows, so the chunk stays well
		// formed while the whole write is reported as failed.
		writer->markFailed();
	}
	writeVertices(writer, buffer);
}

void CVornMeshWriter::writeSkinnedMesh(CVornSerializer* writer, scene::ISkinnedMesh* mesh)
{
	if (!mesh)
		return;
	writer->writeInt(0);
	writer->writeFloat(mesh->getAnimationSpeed());

	core::array<scene::SSkinMeshBuffer*>& buffers = mesh->getMeshBuffers();
	for (u32 i = 0; i < buffers.size(); ++i)
	{
		writer->beginChunk(EVCT_MESH_BUFFER);
		writeMeshBuffer(writer, buffers[i]);
		writer->endChunk();
	}

	const core::array<scene::ISkinnedMesh::SJoint*>& joints = mesh->getAllJoints();
	for (u32 j = 0; j < joints.size(); ++j)
	{
		const scene::ISkinnedMesh::SJoint* joint = joints[j];
		writer->beginChunk(EVCT_JOINT);
		writer->writeString(joint->Name);
		writer->writeMatrix(joint->LocalMatrix);
		writer->writeMatrix(joint->GlobalInversedMatrix);
		// The reader knows only the joints before this one as parents.
		const s32 parent = findParentIndex(joints, joint);
		// Example: with joints [A, B, C] and C a child of A, C gets 0 because 0 < 2; if A were a
		// child of C, A would get -1 because 2 is not below 0, and it would read back as a root. A
		// joint without a parent gets -1 either way.
		writer->writeInt(parent < findJointIndex(joints, joint) ? parent : -1);
		writer->writeInt(static_cast<s32>(joint->AttachedMeshes.size()));
		for (u32 i = 0; i < joint->AttachedMeshes.size(); ++i)
			writer->writeInt(static_cast<s32>(joint->AttachedMeshes[i]));
		writer->writeInt(static_cast<s32>(joint->PositionKeys.size()));
		for (u32 i = 0; i < joint->PositionKeys.size(); ++i)
		{
			writer->writeFloat(joint->PositionKeys[i].frame);
			writer->writeVector3(joint->PositionKeys[i].position);
		}
		writer->writeInt(static_cast<s32>(joint->ScaleKeys.size()));
		for (u32 i = 0; i < joint->ScaleKeys.size(); ++i)
		{
			writer->writeFloat(joint->ScaleKeys[i].frame);
			writer->writeVector3(joint->ScaleKeys[i].scale);
		}
		writer->writeInt(static_cast<s32>(joint->RotationKeys.size()));
		for (u32 i = 0; i < joint->RotationKeys.size(); ++i)
		{
			writer->writeFloat(joint->RotationKeys[i].frame);
			writer->writeQuaternion(joint->RotationKeys[i].rotation);
		}
		writer->writeInt(static_cast<s32>(joint->Weights.size()));
		for (u32 i = 0; i < joint->Weights.size(); ++i)
		{
			// The buffer id is narrowed to an unsigned short.
			writer->writeUnsignedShort(joint->Weights[i].buffer_id);
			writer->writeInt(static_cast<s32>(joint->Weights[i].vertex_id));
			writer->writeFloat(joint->Weights[i].strength);
		}
		writer->endChunk();
	}

	// Plain ISkinnedMesh instances carry no named ranges, so for them nothing follows the joints.
	if (const CVornSkinnedMesh* ranged = dynamic_cast<const CVornSkinnedMesh*>(mesh))
	{
		for (u32 i = 0; i < ranged->getAnimationRangeCount(); ++i)
		{
			const SNamedAnimationRange* range = ranged->getAnimationRange(i);
			writer->beginChunk(EVCT_ANIMATION_RANGE);
			writer->writeString(range->Name);
			writer->writeFloat(range->FirstFrame);
			writer->writeFloat(range->LastFrame);
			writer->writeFloat(range->Speed);
			writer->endChunk();
		}
	}
}

} // namespace tandril
