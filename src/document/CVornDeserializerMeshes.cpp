// Mesh records of the document reader: the static mesh of mesh nodes, its
// mesh buffers, and the skinned mesh of embedded mesh files.
#include "document/CVornDeserializer.h"

#include "scene/CVornSkinnedMesh.h"

#include <IReadFile.h>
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
// The raw copies below rely on these exact vertex sizes matching the document's element sizes.
static_assert(sizeof(video::S3DVertex) == 36);
static_assert(sizeof(video::S3DVertex2TCoords) == 44);
static_assert(sizeof(video::S3DVertexTangents) == 60);

namespace
{

enum E_MESH_RECORD_TAG : u16
{
	EMRT_MATERIAL = 11,
	EMRT_MESH_BUFFER = 15,
	EMRT_INDICES = 16,
	EMRT_STANDARD_VERTICES = 17,
	EMRT_TWO_TCOORDS_VERTICES = 18,
	EMRT_TANGENT_VERTICES = 19,
	EMRT_JOINT = 33,
	EMRT_ANIMATION_RANGE = 34
};

//! Size in the document of one position or scale key, rotation key, weight.
constexpr u32 VectorKeySize = 16;
// Each size equals the bytes readJoint consumes for one item; a weight, for example, is a u16
// buffer number, an s32 vertex number and an f32 strength, 10 bytes in all.
constexpr u32 RotationKeySize = 20;
constexpr u32 WeightSize = 10;

//! An index that names no vertex would make the driver read outside the
//! vertex array; such a buffer keeps its vertices but draws nothing.
void dropIndicesOutsideVertices(core::array<u16>& indices, u32 vertexCount)
{
	// The first index at or past vertexCount clears the whole list; with vertexCount 0, any
	// non-empty list is cleared.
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

u32 CVornDeserializer::getChunkElementCount(u32 elementSize) const
{
	// A zero or negative chunk length gives no elements.
	if (ChunkLength <= 0)
		return 0;
	// The byte count is the smaller of the chunk length and what the file still holds. A header
	// claiming 1000000 bytes with 100 left gives 100 / 36 = 2 standard vertices. The truncated
	// remainder is skipped later by seekForwardTo.
	const s64 bytes = std::min<s64>(ChunkLength, std::max<long>(getFileSize() - getPosition(), 0));
	return static_cast<u32>(bytes / elementSize);
}

u32 CVornDeserializer::readBoundedCount(s32 end, u32 elementSize)
{
	// A stored count of 5000 keys of 16 bytes with 800 bytes left before end yields 50, so no
	// reallocate asks for more than the document can hold; zero or negative counts give 0.
	const s32 count = readInt();
	if (count <= 0)
		return 0;
	return static_cast<u32>(std::min<s64>(count, getRemainingBytes(end) / elementSize));
}

void CVornDeserializer::seekForwardTo(s32 position)
{
	// The position never moves backwards; when a child reader has already passed the target, it is
	// left where it is.
	if (position > getPosition())
		seekTo(position);
}

scene::SMesh* CVornDeserializer::readStaticMesh()
{
	// The box is read first, then mesh-buffer chunks until end, with other tags skipped whole.
	const s32 end = getChunkEnd();
	scene::SMesh* mesh = new scene::SMesh();
	const core::aabbox3df box = readBox();
	while (isInside(end))
	{
		if (readChunkHeader() != EMRT_MESH_BUFFER)
		{
			skipChunk();
			continue;
		}
		// bufferEnd is taken before readMeshBuffer, because that reader reads nested headers that
		// replace the remembered chunk end.
		const s32 bufferEnd = getChunkEnd();
		if (scene::IMeshBuffer* buffer = readMeshBuffer())
		{
			// The mesh takes its own reference to the buffer, so the local one is dropped.
			mesh->addMeshBuffer(buffer);
			buffer->drop();
		}
		// A buffer reader that stopped early still lands at the buffer's end. A buffer with no
		// vertices comes back null and is passed over.
		seekForwardTo(bufferEnd);
	}
	// The document's box is used as given, not recomputed from the vertices.
	mesh->setBoundingBox(box);
	return mesh;
}

scene::IMeshBuffer* CVornDeserializer::readMeshBuffer()
{
	// end is captured before the first child header, which replaces the remembered chunk end.
	const s32 end = getChunkEnd();
	const core::aabbox3df box = readBox();
	video::SMaterial material;
	core::array<u16> indices;
	// Only the first indices chunk is used; later ones are passed over by the seek to childEnd.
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

	while (isInside(end))
	{
		const u16 tag = readChunkHeader();
		const s32 childEnd = getChunkEnd();
		switch (tag)
		{
		case EMRT_MATERIAL:
			// Material and unknown chunks bypass the seek below: readMaterial leaves the position
			// after its fields, and skipChunk already stands at the chunk end.
			material = readMaterial();
			continue;
		case EMRT_INDICES:
			if (!indicesRead)
			{
				indices.set_used(getChunkElementCount(sizeof(u16)));
				// set_used sizes the array first, then size * 2 bytes are copied straight into it.
				readBytes(indices.pointer(), indices.size() * sizeof(u16));
				indicesRead = true;
			}
			break;
		case EMRT_STANDARD_VERTICES:
		{
			// Each vertex chunk builds a fresh buffer of its kind, and the document's vertices are
			// copied directly into Vertices.
			scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
			buffer->Vertices.set_used(getChunkElementCount(sizeof(video::S3DVertex)));
			readBytes(buffer->Vertices.pointer(), buffer->Vertices.size() * sizeof(video::S3DVertex));
			replace(standard, buffer);
			break;
		}
		case EMRT_TWO_TCOORDS_VERTICES:
		{
			scene::SMeshBufferLightMap* buffer = new scene::SMeshBufferLightMap();
			buffer->Vertices.set_used(getChunkElementCount(sizeof(video::S3DVertex2TCoords)));
			readBytes(buffer->Vertices.pointer(), buffer->Vertices.size() * sizeof(video::S3DVertex2TCoords));
			replace(twoTCoords, buffer);
			break;
		}
		case EMRT_TANGENT_VERTICES:
		{
			scene::SMeshBufferTangents* buffer = new scene::SMeshBufferTangents();
			buffer->Vertices.set_used(getChunkElementCount(sizeof(video::S3DVertexTangents)));
			readBytes(buffer->Vertices.pointer(), buffer->Vertices.size() * sizeof(video::S3DVertexTangents));
			replace(tangents, buffer);
			break;
		}
		default:
			skipChunk();
			continue;
		}
		// Raw arrays hold whole elements only; a stray remainder is skipped.
		seekForwardTo(childEnd);
	}

	scene::IMeshBuffer* result = 0;
	// The first non-null buffer in the order standard, two-coords, tangents is kept and the others
	// are dropped. The shared index list is copied into the kept buffer and checked against that
	// buffer's own vertex count.
	auto finish = [&](auto* buffer) {
		if (!buffer)
			return;
		if (result)
		{
			buffer->drop();
			return;
		}
		buffer->Indices = indices;
		dropIndicesOutsideVertices(buffer->Indices, buffer->Vertices.size());
		buffer->Material = material;
		buffer->BoundingBox = box;
		result = buffer;
	};
	finish(standard);
	finish(twoTCoords);
	finish(tangents);
	// Null when no vertex chunk appeared; the indices and material read are then discarded.
	return result;
}

CVornSkinnedMesh* CVornDeserializer::readSkinnedMesh(s32 size)
{
	// Without a device or scene manager nothing is read, and the position stays where it was.
	scene::ISceneManager* manager = Device ? Device->getSceneManager() : 0;
	if (!manager)
		return 0;
	scene::ISkinnedMesh* engineMesh = manager->createSkinnedMesh();
	if (!engineMesh)
		return 0;
	CVornSkinnedMesh* mesh = new CVornSkinnedMesh(engineMesh);
	engineMesh->drop();

	// end is the position plus size, with a negative size counted as zero and the sum capped to
	// s32: position 100 with size 2147483647 gives 2147483647 instead of wrapping negative.
	const s64 wantedEnd = static_cast<s64>(getPosition()) + std::max<s32>(size, 0);
	const s32 end = static_cast<s32>(std::min<s64>(wantedEnd, std::numeric_limits<s32>::max()));
	readInt(); // no meaning to the player
	mesh->setAnimationSpeed(readFloat());

	while (isInside(end))
	{
		const u16 tag = readChunkHeader();
		const s32 childEnd = getChunkEnd();
		switch (tag)
		{
		case EMRT_MESH_BUFFER:
			readSkinnedMeshBuffer(mesh);
			break;
		case EMRT_JOINT:
			readJoint(mesh);
			break;
		case EMRT_ANIMATION_RANGE:
			readAnimationRange(mesh);
			break;
		default:
			skipChunk();
			continue;
		}
		// Child readers may stop short of their chunk's end; this seek keeps the next round on a
		// chunk header.
		seekForwardTo(childEnd);
	}

	// Weights and attachments name buffers and vertices by number; the engine
	// follows those numbers unchecked, so any that name nothing are dropped.
	const core::array<scene::SSkinMeshBuffer*>& buffers = mesh->getMeshBuffers();
	core::array<scene::ISkinnedMesh::SJoint*>& joints = mesh->getAllJoints();
	for (u32 j = 0; j < joints.size(); ++j)
	{
		scene::ISkinnedMesh::SJoint* joint = joints[j];
		// The loops run backwards so that erase shifts only entries already checked.
		for (s32 i = static_cast<s32>(joint->Weights.size()) - 1; i >= 0; --i)
		{
			const scene::ISkinnedMesh::SWeight& weight = joint->Weights[static_cast<u32>(i)];
			// buffer_id is tested first so that the buffers[] lookup stays in range.
			if (weight.buffer_id >= buffers.size() || weight.vertex_id >= buffers[weight.buffer_id]->getVertexCount())
				joint->Weights.erase(static_cast<u32>(i));
		}
		for (s32 i = static_cast<s32>(joint->AttachedMeshes.size()) - 1; i >= 0; --i)
		{
			if (joint->AttachedMeshes[static_cast<u32>(i)] >= buffers.size())
				joint->AttachedMeshes.erase(static_cast<u32>(i));
		}
	}

	// finalize runs only after the pruning, because it follows the remaining numbers.
	mesh->finalize();
	return mesh;
}

void CVornDeserializer::readSkinnedMeshBuffer(CVornSkinnedMesh* mesh)
{
	const s32 end = getChunkEnd();
	const core::aabbox3df box = readBox();
	video::SMaterial material;
	// The buffer is added to the mesh only when the first index or vertex chunk arrives, so a
	// record with just a material or unknown chunks adds nothing.
	scene::SSkinMeshBuffer* buffer = 0;

	while (isInside(end))
	{
		const u16 tag = readChunkHeader();
		const s32 childEnd = getChunkEnd();
		if (tag == EMRT_MATERIAL)
		{
			material = readMaterial();
			continue;
		}
		// Tags 16 to 19 are the index chunk and the three vertex kinds, so the default case below
		// is tangent vertices.
		if (tag < EMRT_INDICES || tag > EMRT_TANGENT_VERTICES)
		{
			skipChunk();
			continue;
		}
		if (!buffer)
			buffer = mesh->addMeshBuffer();
		switch (tag)
		{
		case EMRT_INDICES:
			buffer->Indices.set_used(getChunkElementCount(sizeof(u16)));
			readBytes(buffer->Indices.pointer(), buffer->Indices.size() * sizeof(u16));
			break;
		case EMRT_STANDARD_VERTICES:
			// Each vertex chunk sets VertexType, so the last one read decides which array
			// getVertexCount and drawing use.
			buffer->VertexType = video::EVT_STANDARD;
			buffer->Vertices_Standard.set_used(getChunkElementCount(sizeof(video::S3DVertex)));
			readBytes(buffer->Vertices_Standard.pointer(),
					  buffer->Vertices_Standard.size() * sizeof(video::S3DVertex));
			break;
		case EMRT_TWO_TCOORDS_VERTICES:
			buffer->VertexType = video::EVT_2TCOORDS;
			buffer->Vertices_2TCoords.set_used(getChunkElementCount(sizeof(video::S3DVertex2TCoords)));
			readBytes(buffer->Vertices_2TCoords.pointer(),
					  buffer->Vertices_2TCoords.size() * sizeof(video::S3DVertex2TCoords));
			break;
		default:
			buffer->VertexType = video::EVT_TANGENTS;
			buffer->Vertices_Tangents.set_used(getChunkElementCount(sizeof(video::S3DVertexTangents)));
			readBytes(buffer->Vertices_Tangents.pointer(),
					  buffer->Vertices_Tangents.size() * sizeof(video::S3DVertexTangents));
			break;
		}
		seekForwardTo(childEnd);
	}

	if (!buffer)
		return;
	// Indices are checked against the count of whichever vertex type was set last.
	dropIndicesOutsideVertices(buffer->Indices, buffer->getVertexCount());
	buffer->Material = material;
	buffer->setBoundingBox(box);
	// Clearing the flag keeps the document's box instead of one recomputed from the vertices.
	buffer->BoundingBoxNeedsRecalculated = false;
}

void CVornDeserializer::readJoint(CVornSkinnedMesh* mesh)
{
	const s32 end = getChunkEnd();
	core::stringc name;
	readString(name);
	const core::matrix4 localMatrix = readMatrix();
	const core::matrix4 globalInversedMatrix = readMatrix();
	const s32 parentIndex = readInt();

	core::array<scene::ISkinnedMesh::SJoint*>& joints = mesh->getAllJoints();
	// Only joints added so far can be named. A negative or out-of-range index makes a root joint,
	// and a joint can never name itself or a later joint, so no cycle forms.
	scene::ISkinnedMesh::SJoint* parent =
		parentIndex >= 0 && static_cast<u32>(parentIndex) < joints.size() ? joints[static_cast<u32>(parentIndex)] : 0;
	scene::ISkinnedMesh::SJoint* joint = mesh->addJoint(parent);
	joint->Name = name;
	joint->LocalMatrix = localMatrix;
	joint->GlobalInversedMatrix = globalInversedMatrix;

	// Each list is a count followed by its items, with the count bounded by the bytes left before
	// end. Attached mesh numbers are checked later in readSkinnedMesh.
	const u32 attachedCount = readBoundedCount(end, sizeof(s32));
	joint->AttachedMeshes.reallocate(attachedCount);
	for (u32 i = 0; i < attachedCount; ++i)
		joint->AttachedMeshes.push_back(static_cast<u32>(readInt()));

	const u32 positionCount = readBoundedCount(end, VectorKeySize);
	joint->PositionKeys.reallocate(positionCount);
	for (u32 i = 0; i < positionCount; ++i)
	{
		// addPositionKey appends to the list that reallocate has just sized, so no growth happens
		// inside the loop.
		scene::ISkinnedMesh::SPositionKey* key = mesh->addPositionKey(joint);
		key->frame = readFloat();
		key->position = readVector3();
	}

	const u32 scaleCount = readBoundedCount(end, VectorKeySize);
	joint->ScaleKeys.reallocate(scaleCount);
	for (u32 i = 0; i < scaleCount; ++i)
	{
		scene::ISkinnedMesh::SScaleKey* key = mesh->addScaleKey(joint);
		key->frame = readFloat();
		key->scale = readVector3();
	}

	const u32 rotationCount = readBoundedCount(end, RotationKeySize);
	joint->RotationKeys.reallocate(rotationCount);
	for (u32 i = 0; i < rotationCount; ++i)
	{
		scene::ISkinnedMesh::SRotationKey* key = mesh->addRotationKey(joint);
		key->frame = readFloat();
		key->rotation = readQuaternion();
	}

	const u32 weightCount = readBoundedCount(end, WeightSize);
	joint->Weights.reallocate(weightCount);
	for (u32 i = 0; i < weightCount; ++i)
	{
		scene::ISkinnedMesh::SWeight* weight = mesh->addWeight(joint);
		// Buffer and vertex numbers are stored unchecked here and pruned after all chunks are
		// read.
		weight->buffer_id = readUnsignedShort();
		weight->vertex_id = static_cast<u32>(readInt());
		weight->strength = readFloat();
	}
}

void CVornDeserializer::readAnimationRange(CVornSkinnedMesh* mesh)
{
	SNamedAnimationRange range;
	// The fields are read in the order name, first frame, last frame, speed, and the range is
	// added as read.
	readString(range.Name);
	range.FirstFrame = readFloat();
	range.LastFrame = readFloat();
	range.Speed = readFloat();
	mesh->addAnimationRange(range);
}

} // namespace tandril
