// Scene-graph records of the document writer, the mirror of the readers in
// CVornDeserializerSceneGraph.cpp and CVornDeserializerMeshes.cpp.
#include "document/CVornSerializer.h"

#include "nodes/CVornMeshSceneNode.h"
#include "nodes/EVornNodeType.h"
#include "scene/CVornSkinnedMesh.h"

#include <IMesh.h>
#include <IMeshBuffer.h>
#include <ISceneManager.h>
#include <ISceneNode.h>
#include <ISceneNodeAnimator.h>
#include <ISkinnedMesh.h>
#include <SSkinMeshBuffer.h>

using namespace irr;

namespace tandril
{

namespace
{

// Chunk tags used by this writer; they follow the chunk numbers in CVornSerializer.h (node 9,
// material 11, mesh buffer 15, behaviour 25).
enum E_RECORD_TAG : u16
{
	ERT_NODE = 9,
	ERT_PAYLOAD = 10,
	ERT_MATERIAL = 11,
	ERT_MESH_BUFFER = 15,
	ERT_INDICES = 16,
	ERT_STANDARD_VERTICES = 17,
	ERT_TWO_TCOORDS_VERTICES = 18,
	ERT_TANGENT_VERTICES = 19,
	ERT_BEHAVIOUR = 25,
	ERT_JOINT = 33,
	ERT_ANIMATION_RANGE = 34
};

//! The system's own behaviours carry a payload; the engine's are written
//! with their type only.
constexpr s32 FirstBehaviourType = 100;
// An inclusive range: types 100 to 113 get a payload.
constexpr s32 LastBehaviourType = 113;

// Linear search by pointer identity; -1 if joint is not in the list.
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
	// Scans every joint's child list, so the cost grows with the number of joints times their
	// children; the first match wins.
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

void CVornSerializer::writeUnsignedShort(u16 value)
{
	writeU16(value);
}

// Values outside the four known states pass through unchanged.
s32 CVornSerializer::encodeCullingState(u32 state)
{
	switch (state)
	{
	case scene::EAC_OFF:
		return 0;
	case scene::EAC_BOX:
		return 1;
	case scene::EAC_FRUSTUM_BOX:
		return 2;
	case scene::EAC_FRUSTUM_SPHERE:
		return 3;
	default:
		return static_cast<s32>(state);
	}
}

// The field order must match the reader's fixed fields.
void CVornSerializer::writeRecordFields(scene::ISceneNode* node, s32 id)
{
	writeInt(static_cast<s32>(node->getType()));
	writeInt(id);
	writeString(node->getName());
	writeVector3(node->getPosition());
	writeVector3(node->getRotation());
	writeVector3(node->getScale());
	writeBool(node->isVisible());
	writeInt(encodeCullingState(node->getAutomaticCulling()));
}

// Each child gets its own node chunk, since writeNode writes only chunk content.
void CVornSerializer::writeChildren(scene::ISceneNode* node)
{
	for (scene::ISceneNode* child : node->getChildren())
	{
		beginChunk(ERT_NODE);
		writeNode(child);
		endChunk();
	}
}

void CVornSerializer::writeSceneGraph(scene::ISceneNode* root, scene::ISceneManager* manager)
{
	if (!root)
		return;
	beginChunk(ERT_NODE);
	// The root is written with id -1; its payload chunk carries only the ambient light.
	writeRecordFields(root, -1);
	if (manager)
	{
		beginChunk(ERT_PAYLOAD);
		writeColorf(manager->getAmbientLight());
		endChunk();
	}
	writeChildren(root);
	endChunk();
}

void CVornSerializer::writeNode(scene::ISceneNode* node)
{
	if (!node)
		return;
	writeRecordFields(node, node->getID());

	const u32 type = static_cast<u32>(node->getType());
	// Nodes of other types, or without serialization support, get only the fixed fields and
	// children.
	const IVornSerializationSupport* payload =
		isVornNodeType(type) ? dynamic_cast<const IVornSerializationSupport*>(node) : 0;
	if (payload)
	{
		beginChunk(ERT_PAYLOAD);
		payload->writeContent(this);
		endChunk();

		for (u32 i = 0; i < node->getMaterialCount(); ++i)
		{
			beginChunk(ERT_MATERIAL);
			writeMaterial(node->getMaterial(i));
			endChunk();
		}
		if (type == EVNT_MESH)
		{
			const CVornMeshSceneNode* meshNode = static_cast<const CVornMeshSceneNode*>(node);
			if (meshNode->getMetaDataEntryCount() > 0)
				meshNode->writeMetaData(this);
		}
		for (scene::ISceneNodeAnimator* behaviour : node->getAnimators())
		{
			beginChunk(ERT_BEHAVIOUR);
			writeBehaviour(behaviour);
			endChunk();
		}
	}
	writeChildren(node);
}

void CVornSerializer::writeMaterial(const video::SMaterial& material)
{
	// Colours are written as their packed 32-bit value reinterpreted as s32.
	writeInt(static_cast<s32>(material.MaterialType));
	writeInt(static_cast<s32>(material.AmbientColor.color));
	writeInt(static_cast<s32>(material.DiffuseColor.color));
	writeInt(static_cast<s32>(material.EmissiveColor.color));
	writeInt(static_cast<s32>(material.SpecularColor.color));
	writeFloat(material.Shininess);
	writeFloat(material.MaterialTypeParam);
	writeFloat(material.MaterialTypeParam2);
	writeBool(material.Wireframe);
	writeBool(material.GouraudShading);
	writeBool(material.Lighting);
	writeBool(material.ZWriteEnable);
	writeByte(material.ZBuffer);
	writeBool(material.BackfaceCulling);
	writeBool(material.FrontfaceCulling);
	writeBool(material.FogEnable);
	writeBool(material.NormalizeNormals);
	// Exactly four texture layers are written. Anisotropic filtering is written as true for any
	// nonzero level, and of the wrap modes only TextureWrapU is written, as 16 bits.
	for (u32 i = 0; i < 4; ++i)
	{
		const video::SMaterialLayer& layer = material.TextureLayer[i];
		writeTextureReference(layer.Texture);
		writeBool(layer.BilinearFilter);
		writeBool(layer.TrilinearFilter);
		writeBool(layer.AnisotropicFilter != 0);
		writeU16(layer.TextureWrapU);
	}
}

void CVornSerializer::writeBehaviour(scene::ISceneNodeAnimator* behaviour)
{
	if (!behaviour)
		return;
	const s32 type = static_cast<s32>(behaviour->getType());
	writeInt(type);
	// Types outside 100 to 113 are written with their type alone, even if they support
	// serialization; for example, type 50 writes one int.
	if (type < FirstBehaviourType || type > LastBehaviourType)
		return;
	if (const IVornSerializationSupport* payload = dynamic_cast<const IVornSerializationSupport*>(behaviour))
		payload->writeContent(this);
}

void CVornSerializer::writeStaticMesh(const scene::IMesh* mesh)
{
	if (!mesh)
		return;
	// The bounding box comes first, then one mesh-buffer chunk per buffer; null buffers are
	// skipped, so there can be fewer chunks than getMeshBufferCount.
	writeBox(mesh->getBoundingBox());
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
	{
		const scene::IMeshBuffer* buffer = mesh->getMeshBuffer(i);
		if (!buffer)
			continue;
		beginChunk(ERT_MESH_BUFFER);
		writeMeshBuffer(buffer);
		endChunk();
	}
}

// The vertex type picks the tag and the per-vertex size. For example, 100 tangent vertices give
// 100 × sizeof(S3DVertexTangents) raw bytes.
void CVornSerializer::writeVertices(const scene::IMeshBuffer* buffer)
{
	u16 tag = ERT_STANDARD_VERTICES;
	u32 size = sizeof(video::S3DVertex);
	switch (buffer->getVertexType())
	{
	case video::EVT_2TCOORDS:
		tag = ERT_TWO_TCOORDS_VERTICES;
		size = sizeof(video::S3DVertex2TCoords);
		break;
	case video::EVT_TANGENTS:
		tag = ERT_TANGENT_VERTICES;
		size = sizeof(video::S3DVertexTangents);
		break;
	default:
		break;
	}
	beginChunk(tag);
	writeBytes(buffer->getVertices(), buffer->getVertexCount() * size);
	endChunk();
}

void CVornSerializer::writeMeshBuffer(const scene::IMeshBuffer* buffer)
{
	if (!buffer)
		return;
	// The layout is box, material chunk, indices chunk, then vertices chunk.
	writeBox(buffer->getBoundingBox());
	beginChunk(ERT_MATERIAL);
	writeMaterial(buffer->getMaterial());
	endChunk();
	// The document holds 16-bit indices only.
	if (buffer->getIndexType() == video::EIT_16BIT)
	{
		beginChunk(ERT_INDICES);
		writeBytes(buffer->getIndices(), buffer->getIndexCount() * sizeof(u16));
		endChunk();
	}
	else
	{
		// A 32-bit index buffer writes no indices chunk and marks the output failed, so hasFailed
		// tells the caller to discard it; the vertices are still written.
		Failed = true;
	}
	writeVertices(buffer);
}

void CVornSerializer::writeSkinnedMesh(scene::ISkinnedMesh* mesh)
{
	if (!mesh)
		return;
	// A leading zero int precedes the animation speed.
	writeInt(0);
	writeFloat(mesh->getAnimationSpeed());

	core::array<scene::SSkinMeshBuffer*>& buffers = mesh->getMeshBuffers();
	for (u32 i = 0; i < buffers.size(); ++i)
	{
		beginChunk(ERT_MESH_BUFFER);
		writeMeshBuffer(buffers[i]);
		endChunk();
	}

	const core::array<scene::ISkinnedMesh::SJoint*>& joints = mesh->getAllJoints();
	// One joint chunk per joint in getAllJoints order; parent indices refer to that order.
	for (u32 j = 0; j < joints.size(); ++j)
	{
		const scene::ISkinnedMesh::SJoint* joint = joints[j];
		beginChunk(ERT_JOINT);
		writeString(joint->Name);
		writeMatrix(joint->LocalMatrix);
		writeMatrix(joint->GlobalInversedMatrix);
		// The reader knows only the joints before this one as parents.
		const s32 parent = findParentIndex(joints, joint);
		// A parent later in the list is written as -1, and so is a missing parent. For example,
		// joint 3 whose parent is joint 5 gets -1, while joint 5 with parent 3 gets 3.
		writeInt(parent < findJointIndex(joints, joint) ? parent : -1);
		// Each list is preceded by its count, here the attached-mesh indices.
		writeInt(static_cast<s32>(joint->AttachedMeshes.size()));
		for (u32 i = 0; i < joint->AttachedMeshes.size(); ++i)
			writeInt(static_cast<s32>(joint->AttachedMeshes[i]));
		writeInt(static_cast<s32>(joint->PositionKeys.size()));
		for (u32 i = 0; i < joint->PositionKeys.size(); ++i)
		{
			writeFloat(joint->PositionKeys[i].frame);
			writeVector3(joint->PositionKeys[i].position);
		}
		writeInt(static_cast<s32>(joint->ScaleKeys.size()));
		for (u32 i = 0; i < joint->ScaleKeys.size(); ++i)
		{
			writeFloat(joint->ScaleKeys[i].frame);
			writeVector3(joint->ScaleKeys[i].scale);
		}
		writeInt(static_cast<s32>(joint->RotationKeys.size()));
		for (u32 i = 0; i < joint->RotationKeys.size(); ++i)
		{
			writeFloat(joint->RotationKeys[i].frame);
			writeQuaternion(joint->RotationKeys[i].rotation);
		}
		writeInt(static_cast<s32>(joint->Weights.size()));
		for (u32 i = 0; i < joint->Weights.size(); ++i)
		{
			// Each weight is written as its buffer id in 16 bits, its vertex id as an int and its
			// strength as a float.
			writeU16(joint->Weights[i].buffer_id);
			writeInt(static_cast<s32>(joint->Weights[i].vertex_id));
			writeFloat(joint->Weights[i].strength);
		}
		endChunk();
	}

	// Named animation ranges are written only for meshes of the system's own skinned-mesh class.
	if (const CVornSkinnedMesh* ranged = dynamic_cast<const CVornSkinnedMesh*>(mesh))
	{
		for (u32 i = 0; i < ranged->getAnimationRangeCount(); ++i)
		{
			const SNamedAnimationRange* range = ranged->getAnimationRange(i);
			beginChunk(ERT_ANIMATION_RANGE);
			writeString(range->Name);
			writeFloat(range->FirstFrame);
			writeFloat(range->LastFrame);
			writeFloat(range->Speed);
			endChunk();
		}
	}
}

} // namespace tandril
