// Mesh records of the document reader: the static mesh of mesh nodes, its
// mesh buffers, and the skinned mesh of embedded mesh files.
#include "scene/CVornMeshReader.h"
#include "format/EVornChunkTag.h"

#include "format/CVornDeserializer.h"
#include "scene/SNamedAnimationRange.h"

#include "scene/CVornSkinnedMesh.h"

#include <IReadFile.h>
#include <IMeshCache.h>
#include <ISceneManager.h>
#include <IrrlichtDevice.h>
#include <SMesh.h>
#include <SMeshBuffer.h>
#include <SMeshBufferLightMap.h>
#include <SMeshBufferTangents.h>
#include <SSkinMeshBuffer.h>

#include <algorithm>
#include <bit>
#include <limits>

using namespace irr;

namespace tandril
{

// Vertices and indices are read straight into the engine's arrays: the
// document stores them in the engine's own little-endian layout.
static_assert(std::endian::native == std::endian::little, "raw vertex chunks need a little-endian host");
// Each size must equal the document's per-vertex record, because counts are derived from byte
// lengths. That is 36 for position, normal, colour and one texture coordinate; 44 with a second
// coordinate; and 60 with tangent and binormal added.
static_assert(sizeof(video::S3DVertex) == 36);
static_assert(sizeof(video::S3DVertex2TCoords) == 44);
static_assert(sizeof(video::S3DVertexTangents) == 60);

namespace
{

//! Size in the document of one position or scale key, rotation key, weight.
constexpr u32 VectorKeySize = 16;
// A rotation key is a 4-byte frame followed by a 16-byte quaternion, totalling 20; a position or
// scale key is a frame plus a 12-byte vector, totalling 16.
constexpr u32 RotationKeySize = 20;
// A weight is a u16 buffer id, an s32 vertex id and an f32 strength: 2 + 4 + 4 = 10 bytes.
constexpr u32 WeightSize = 10;

//! An index that names no vertex would make the driver read outside the
//! vertex array; such a buffer keeps its vertices but draws nothing.
void dropIndicesOutsideVertices(core::array<u16>& indices, u32 vertexCount)
{
	// A single bad index clears the whole list. For example, with vertexCount 3, the list {0, 1,
	// 3} becomes empty.
	for (u32 i = 0; i < indices.size(); ++i)
	{
		if (indices[i] >= vertexCount)
		{
			indices.clear();
			return;
		}
	}
}

} // namespace

// The chunk holds a bounding box followed by child chunks; only mesh-buffer children are used. The
// returned mesh carries its creation reference, which passes to the caller.
scene::SMesh* CVornMeshReader::readStaticMesh(CVornDeserializer* reader)
{
	const s32 end = reader->getChunkEnd();
	scene::SMesh* mesh = new scene::SMesh();
	const core::aabbox3df box = reader->readBox();
	while (reader->isInside(end))
	{
		if (reader->readChunkHeader() != EVCT_MESH_BUFFER)
		{
			reader->skipChunk();
			continue;
		}
		// Taken right after this child's header, before readMeshBuffer reads nested headers. The
		// seek afterwards then lands on the next sibling, however much of the buffer was left
		// unread.
		const s32 bufferEnd = reader->getChunkEnd();
		if (scene::IMeshBuffer* buffer = readMeshBuffer(reader))
		{
			mesh->addMeshBuffer(buffer);
			// SMesh::addMeshBuffer grabs the buffer, so dropping the creation reference here
			// leaves the mesh as its only owner.
			buffer->drop();
		}
		reader->seekForwardTo(bufferEnd);
	}
	// The document's box is kept as read; it is not recomputed from the buffers.
	mesh->setBoundingBox(box);
	return mesh;
}

// Builds a buffer of just one vertex kind, or returns null when the chunk has no vertex data. The
// caller receives the creation reference.
scene::IMeshBuffer* CVornMeshReader::readMeshBuffer(CVornDeserializer* reader)
{
	const s32 end = reader->getChunkEnd();
	const core::aabbox3df box = reader->readBox();
	video::SMaterial material;
	core::array<u16> indices;
	bool indicesRead = false;
	scene::SMeshBuffer* standard = 0;
	scene::SMeshBufferLightMap* twoTCoords = 0;
	scene::SMeshBufferTangents* tangents = 0;

	// A later vertex chunk of the same kind replaces the earlier one.
	auto replace = [](auto*& target, auto* buffer) {
		if (target)
			target->drop();
		target = buffer;
	};

	while (reader->isInside(end))
	{
		const u16 tag = reader->readChunkHeader();
		const s32 childEnd = reader->getChunkEnd();
		switch (tag)
		{
		case EVCT_MATERIAL:
			material = reader->readMaterial();
			// Using continue skips the seek to childEnd, so reading goes on from wherever
			// readMaterial stopped.
			continue;
		case EVCT_INDICES:
			// Only the first indices chunk is used; a later one is passed over by the seek below.
			// Vertex chunks work the other way, where the later chunk wins.
			if (!indicesRead)
			{
				// The count covers whole elements only; for example, a 7-byte chunk gives 3
				// indices, and its last byte is skipped by the seek.
				indices.set_used(reader->getChunkElementCount(sizeof(u16)));
				reader->readBytes(indices.pointer(), indices.size() * sizeof(u16));
				indicesRead = true;
			}
			break;
		case EVCT_STANDARD_VERTICES:
		{
			scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
			buffer->Vertices.set_used(reader->getChunkElementCount(sizeof(video::S3DVertex)));
			reader->readBytes(buffer->Vertices.pointer(), buffer->Vertices.size() * sizeof(video::S3DVertex));
			replace(standard, buffer);
			break;
		}
		case EVCT_TWO_TCOORDS_VERTICES:
		{
			scene::SMeshBufferLightMap* buffer = new scene::SMeshBufferLightMap();
			buffer->Vertices.set_used(reader->getChunkElementCount(sizeof(video::S3DVertex2TCoords)));
			reader->readBytes(buffer->Vertices.pointer(), buffer->Vertices.size() * sizeof(video::S3DVertex2TCoords));
			replace(twoTCoords, buffer);
			break;
		}
		case EVCT_TANGENT_VERTICES:
		{
			scene::SMeshBufferTangents* buffer = new scene::SMeshBufferTangents();
			buffer->Vertices.set_used(reader->getChunkElementCount(sizeof(video::S3DVertexTangents)));
			reader->readBytes(buffer->Vertices.pointer(), buffer->Vertices.size() * sizeof(video::S3DVertexTangents));
			replace(tangents, buffer);
			break;
		}
		default:
			reader->skipChunk();
			continue;
		}
		// Raw arrays hold whole elements only; a stray remainder is skipped.
		reader->seekForwardTo(childEnd);
	}

	scene::IMeshBuffer* result = 0;
	// The first non-null buffer in call order is kept, and the others are dropped. If standard and
	// tangent vertices are both present, the standard buffer wins and the tangent one is released.
	auto finish = [&](auto* buffer) {
		if (!buffer)
			return;
		if (result)
		{
			buffer->drop();
			return;
		}
		// The shared index list is copied into the kept buffer and then checked against that
		// buffer's own vertex count.
		buffer->Indices = indices;
		dropIndicesOutsideVertices(buffer->Indices, buffer->Vertices.size());
		buffer->Material = material;
		buffer->BoundingBox = box;
		result = buffer;
	};
	finish(standard);
	finish(twoTCoords);
	finish(tangents);
	return result;
}

// Reads an embedded file of size bytes starting at the current position, with no chunk header of
// its own. A negative size counts as 0, and the end is capped at the s32 maximum. For example, at
// position 100 with size 50 the end is 150.
CVornSkinnedMesh* CVornMeshReader::readSkinnedMesh(CVornDeserializer* reader, s32 size)
{
	scene::ISceneManager* manager = reader->getDevice() ? reader->getDevice()->getSceneManager() : 0;
	if (!manager)
		return 0;
	scene::ISkinnedMesh* engineMesh = manager->createSkinnedMesh();
	if (!engineMesh)
		return 0;
	CVornSkinnedMesh* mesh = new CVornSkinnedMesh(engineMesh);
	engineMesh->drop();

	const s64 wantedEnd = static_cast<s64>(reader->getFile()->getPos()) + std::max<s32>(size, 0);
	const s32 end = static_cast<s32>(std::min<s64>(wantedEnd, std::numeric_limits<s32>::max()));
	reader->readInt(); // no meaning to the player
	mesh->setAnimationSpeed(reader->readFloat());

	while (reader->isInside(end))
	{
		const u16 tag = reader->readChunkHeader();
		const s32 childEnd = reader->getChunkEnd();
		switch (tag)
		{
		case EVCT_MESH_BUFFER:
			readSkinnedMeshBuffer(reader, mesh);
			break;
		case EVCT_JOINT:
			readJoint(reader, mesh);
			break;
		case EVCT_ANIMATION_RANGE:
			readAnimationRange(reader, mesh);
			break;
		default:
			reader->skipChunk();
			continue;
		}
		// Each child reader may stop short, so every child ends with a seek to its recorded end.
		reader->seekForwardTo(childEnd);
	}

	// Weights and attachments name buffers and vertices by number; the engine
	// follows those numbers unchecked, so any that name nothing are dropped.
	const core::array<scene::SSkinMeshBuffer*>& buffers = mesh->getMeshBuffers();
	core::array<scene::ISkinnedMesh::SJoint*>& joints = mesh->getAllJoints();
	for (u32 j = 0; j < joints.size(); ++j)
	{
		scene::ISkinnedMesh::SJoint* joint = joints[j];
		// Walking backwards lets an erase shift only entries that have already been checked, so no
		// entry is skipped.
		for (s32 i = static_cast<s32>(joint->Weights.size()) - 1; i >= 0; --i)
		{
			const scene::ISkinnedMesh::SWeight& weight = joint->Weights[static_cast<u32>(i)];
			// A buffer id that is too large is caught by the first test before it is used to index
			// buffers in the second.
			if (weight.buffer_id >= buffers.size() || weight.vertex_id >= buffers[weight.buffer_id]->getVertexCount())
				joint->Weights.erase(static_cast<u32>(i));
		}
		for (s32 i = static_cast<s32>(joint->AttachedMeshes.size()) - 1; i >= 0; --i)
		{
			if (joint->AttachedMeshes[static_cast<u32>(i)] >= buffers.size())
				joint->AttachedMeshes.erase(static_cast<u32>(i));
		}
	}

	// Runs only after pruning, so the engine never follows an id that names nothing.
	mesh->finalize();
	return mesh;
}

void CVornMeshReader::readSkinnedMeshBuffer(CVornDeserializer* reader, CVornSkinnedMesh* mesh)
{
	const s32 end = reader->getChunkEnd();
	const core::aabbox3df box = reader->readBox();
	video::SMaterial material;
	scene::SSkinMeshBuffer* buffer = 0;

	while (reader->isInside(end))
	{
		const u16 tag = reader->readChunkHeader();
		const s32 childEnd = reader->getChunkEnd();
		if (tag == EVCT_MATERIAL)
		{
			material = reader->readMaterial();
			continue;
		}
		if (tag < EVCT_INDICES || tag > EVCT_TANGENT_VERTICES)
		{
			reader->skipChunk();
			continue;
		}
		// The buffer is created only once an index or vertex chunk arrives, so a chunk holding
		// nothing but a material adds no buffer to the mesh.
		if (!buffer)
			buffer = mesh->addMeshBuffer();
		switch (tag)
		{
		case EVCT_INDICES:
			buffer->Indices.set_used(reader->getChunkElementCount(sizeof(u16)));
			reader->readBytes(buffer->Indices.pointer(), buffer->Indices.size() * sizeof(u16));
			break;
		case EVCT_STANDARD_VERTICES:
			// Unlike readMeshBuffer, a later vertex chunk of another kind switches VertexType, so
			// the last vertex kind read is the one used.
			buffer->VertexType = video::EVT_STANDARD;
			buffer->Vertices_Standard.set_used(reader->getChunkElementCount(sizeof(video::S3DVertex)));
			reader->readBytes(buffer->Vertices_Standard.pointer(),
					  buffer->Vertices_Standard.size() * sizeof(video::S3DVertex));
			break;
		case EVCT_TWO_TCOORDS_VERTICES:
			buffer->VertexType = video::EVT_2TCOORDS;
			buffer->Vertices_2TCoords.set_used(reader->getChunkElementCount(sizeof(video::S3DVertex2TCoords)));
			reader->readBytes(buffer->Vertices_2TCoords.pointer(),
					  buffer->Vertices_2TCoords.size() * sizeof(video::S3DVertex2TCoords));
			break;
		default:
			buffer->VertexType = video::EVT_TANGENTS;
			buffer->Vertices_Tangents.set_used(reader->getChunkElementCount(sizeof(video::S3DVertexTangents)));
			reader->readBytes(buffer->Vertices_Tangents.pointer(),
					  buffer->Vertices_Tangents.size() * sizeof(video::S3DVertexTangents));
			break;
		}
		reader->seekForwardTo(childEnd);
	}

	if (!buffer)
		return;
	dropIndicesOutsideVertices(buffer->Indices, buffer->getVertexCount());
	buffer->Material = material;
	buffer->setBoundingBox(box);
	// Clearing the flag keeps the document's box instead of letting the engine recompute it from
	// the vertices.
	buffer->BoundingBoxNeedsRecalculated = false;
}

void CVornMeshReader::readJoint(CVornDeserializer* reader, CVornSkinnedMesh* mesh)
{
	const s32 end = reader->getChunkEnd();
	core::stringc name;
	reader->readString(name);
	const core::matrix4 localMatrix = reader->readMatrix();
	const core::matrix4 globalInversedMatrix = reader->readMatrix();
	const s32 parentIndex = reader->readInt();

	core::array<scene::ISkinnedMesh::SJoint*>& joints = mesh->getAllJoints();
	// Parents are named by their position among joints already added, so a parent must come
	// earlier in the document. An index not yet present, for example 0 for the first joint, makes
	// the joint a root.
	scene::ISkinnedMesh::SJoint* parent =
		parentIndex >= 0 && static_cast<u32>(parentIndex) < joints.size() ? joints[static_cast<u32>(parentIndex)] : 0;
	scene::ISkinnedMesh::SJoint* joint = mesh->addJoint(parent);
	joint->Name = name;
	joint->LocalMatrix = localMatrix;
	joint->GlobalInversedMatrix = globalInversedMatrix;

	const u32 attachedCount = reader->readBoundedCount(end, sizeof(s32));
	// Each list is reserved to its count up front, so the appends below do not reallocate as they
	// go.
	joint->AttachedMeshes.reallocate(attachedCount);
	for (u32 i = 0; i < attachedCount; ++i)
		joint->AttachedMeshes.push_back(static_cast<u32>(reader->readInt()));

	const u32 positionCount = reader->readBoundedCount(end, VectorKeySize);
	joint->PositionKeys.reallocate(positionCount);
	for (u32 i = 0; i < positionCount; ++i)
	{
		// addPositionKey appends a key to the joint's PositionKeys and returns it to be filled in.
		scene::ISkinnedMesh::SPositionKey* key = mesh->addPositionKey(joint);
		key->frame = reader->readFloat();
		key->position = reader->readVector3();
	}

	const u32 scaleCount = reader->readBoundedCount(end, VectorKeySize);
	joint->ScaleKeys.reallocate(scaleCount);
	for (u32 i = 0; i < scaleCount; ++i)
	{
		scene::ISkinnedMesh::SScaleKey* key = mesh->addScaleKey(joint);
		key->frame = reader->readFloat();
		key->scale = reader->readVector3();
	}

	const u32 rotationCount = reader->readBoundedCount(end, RotationKeySize);
	joint->RotationKeys.reallocate(rotationCount);
	for (u32 i = 0; i < rotationCount; ++i)
	{
		scene::ISkinnedMesh::SRotationKey* key = mesh->addRotationKey(joint);
		key->frame = reader->readFloat();
		key->rotation = reader->readQuaternion();
	}

	const u32 weightCount = reader->readBoundedCount(end, WeightSize);
	joint->Weights.reallocate(weightCount);
	for (u32 i = 0; i < weightCount; ++i)
	{
		scene::ISkinnedMesh::SWeight* weight = mesh->addWeight(joint);
		weight->buffer_id = reader->readUnsignedShort();
		// A negative id wraps to a large unsigned value, for example -1 becomes 4294967295. That
		// exceeds every vertex count, so the weight is pruned later.
		weight->vertex_id = static_cast<u32>(reader->readInt());
		weight->strength = reader->readFloat();
	}
}

void CVornMeshReader::readAnimationRange(CVornDeserializer* reader, CVornSkinnedMesh* mesh)
{
	SNamedAnimationRange range;
	// The fields are read in a fixed order with no chunk-end check, so the seek in the caller is
	// what keeps the stream aligned.
	reader->readString(range.Name);
	range.FirstFrame = reader->readFloat();
	range.LastFrame = reader->readFloat();
	range.Speed = reader->readFloat();
	mesh->addAnimationRange(range);
}

// Only looks the name up in the mesh cache and never loads a file, so a mesh not already cached
// gives null. No new reference is taken here.
scene::IAnimatedMesh* CVornMeshReader::readMeshReference(CVornDeserializer* reader)
{
	core::stringc name;
	reader->readFilePath(name);
	if (name.empty() || !reader->getDevice())
		return 0;
	scene::ISceneManager* sceneManager = reader->getDevice()->getSceneManager();
	if (!sceneManager || !sceneManager->getMeshCache())
		return 0;
	return sceneManager->getMeshCache()->getMeshByName(name);
}

} // namespace tandril
