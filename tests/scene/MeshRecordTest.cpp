// Static mesh, mesh-buffer and skinned mesh records from hand-assembled
// fixtures.
#include "format/CVornDeserializer.h"
#include "document/RecordBytes.h"
#include "scene/CVornSkinnedMesh.h"
#include "support/CNullDeviceTest.h"
#include "scene/CVornMeshReader.h"

#include <IMeshBuffer.h>
#include <SMesh.h>
#include <SSkinMeshBuffer.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

// Fixture for reading mesh records from byte fixtures on a null device. Each helper returns a
// result the caller must drop, and the reader helpers drop their own reader or file references
// before returning.
class MeshRecordTest : public CNullDeviceTest
{
protected:
	//! A reader over bytes that has read the first chunk header.
	CVornDeserializer* openChunk(const CByteBuilder& bytes)
	{
		io::IReadFile* file = createReadFile(bytes.bytes());
		CVornDeserializer* reader = new CVornDeserializer(file, Device, nullptr);
		file->drop();
		// The record readers are called right after this, so the reader must already be past the
		// outer chunk's header and inside its content.
		reader->readChunkHeader();
		return reader;
	}

	scene::IMeshBuffer* readBuffer(const CByteBuilder& content)
	{
		// Tag 15 is the same tag the static mesh fixture uses for each of its buffers, so a buffer
		// read here sees the same framing as one nested in a mesh.
		CVornDeserializer* reader = openChunk(chunk(15, content));
		scene::IMeshBuffer* buffer = CVornMeshReader::readMeshBuffer(reader);
		// Checks that the reader used up the whole chunk, including any sub-chunks it skipped, so
		// a reader that stops early fails the calling test. The returned buffer may be null when
		// no vertex chunk was present.
		EXPECT_TRUE(reader->isAtEnd());
		reader->drop();
		return buffer;
	}

	// No chunk header is read here. The record's byte count is passed in explicitly, and the
	// reader must not go past it even when the file holds more bytes.
	CVornSkinnedMesh* readSkinned(const CByteBuilder& bytes, s32 size)
	{
		io::IReadFile* file = createReadFile(bytes.bytes());
		CVornDeserializer reader(file, Device, nullptr);
		file->drop();
		return CVornMeshReader::readSkinnedMesh(&reader, size);
	}
};

CByteBuilder threeVertices(std::uint16_t tag)
{
	// Pads each vertex with zeros for the fields the larger layouts add to the standard one: 8
	// bytes for tag 18 and 24 bytes for tag 19. Those are the sizes of Irrlicht's second texture
	// coordinate and of its tangent plus binormal. Any other tag gets no padding.
	const std::size_t extra = tag == 18 ? 8 : tag == 19 ? 24 : 0;
	CByteBuilder vertices;
	for (int i = 0; i < 3; ++i)
	{
		// Vertex i sits at (i, 0, 0), so the tests can check positions such as vertex 2 at (2, 0,
		// 0).
		vertex(vertices, static_cast<float>(i), 0, 0);
		vertices.fill(extra, 0);
	}
	return chunk(tag, vertices);
}

CByteBuilder indexChunk(std::initializer_list<std::uint16_t> indices)
{
	CByteBuilder bytes;
	for (std::uint16_t index : indices)
		bytes.u16(index);
	// Tag 16 holds the indices as plain u16 values, with no count in front of them.
	return chunk(16, bytes);
}

TEST_F(MeshRecordTest, MeshBufferChunkOrderDoesNotMatter)
{
	CByteBuilder ordered;
	// Both fixtures start with the same box so that only the order of the sub-chunks differs.
	box(ordered, 0, 1);
	ordered.append(chunk(11, material(0, 0xFF123456)).bytes())
		.append(indexChunk({0, 1, 2}).bytes())
		.append(threeVertices(17).bytes());
	CByteBuilder shuffled;
	box(shuffled, 0, 1);
	shuffled.append(threeVertices(17).bytes())
		.append(chunk(11, material(0, 0xFF123456)).bytes())
		.append(indexChunk({0, 1, 2}).bytes());

	scene::IMeshBuffer* first = readBuffer(ordered);
	scene::IMeshBuffer* second = readBuffer(shuffled);
	ASSERT_NE(first, nullptr);
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(first->getVertexType(), video::EVT_STANDARD);
	ASSERT_EQ(first->getVertexCount(), second->getVertexCount());
	ASSERT_EQ(first->getIndexCount(), 3u);
	EXPECT_EQ(second->getIndexCount(), 3u);
	EXPECT_EQ(std::memcmp(first->getVertices(), second->getVertices(), 3 * sizeof(video::S3DVertex)), 0);
	EXPECT_EQ(std::memcmp(first->getIndices(), second->getIndices(), 3 * sizeof(u16)), 0);
	EXPECT_EQ(first->getMaterial(), second->getMaterial());
	EXPECT_EQ(second->getMaterial().DiffuseColor.color, 0xFF123456u);
	// The buffer keeps the box written by box(…, 0, 1), a cube from 0 to 1.
	EXPECT_EQ(second->getBoundingBox(), core::aabbox3df(0, 0, 0, 1, 1, 1));
	EXPECT_EQ(second->getPosition(2), core::vector3df(2, 0, 0));
	first->drop();
	second->drop();
}

TEST_F(MeshRecordTest, VertexChunksChooseTheBufferStandardFirst)
{
	struct SCase
	{
		std::vector<std::uint16_t> Tags;
		bool Expected;
		video::E_VERTEX_TYPE Type;
	};
	// Each case lists the vertex chunks present in the buffer. Tag 17 wins whenever it appears;
	// otherwise 18 wins over 19, as the {19, 18} case shows. With no vertex chunk at all, no
	// buffer is returned.
	const SCase cases[] = {
		{{17}, true, video::EVT_STANDARD},
		{{18}, true, video::EVT_2TCOORDS},
		{{19}, true, video::EVT_TANGENTS},
		{{19, 18}, true, video::EVT_2TCOORDS},
		{{18, 19, 17}, true, video::EVT_STANDARD},
		{{}, false, video::EVT_STANDARD},
	};
	for (const SCase& c : cases)
	{
		CByteBuilder content;
		box(content, 0, 1);
		content.append(indexChunk({2, 1, 0}).bytes());
		for (std::uint16_t tag : c.Tags)
			content.append(threeVertices(tag).bytes());
		scene::IMeshBuffer* buffer = readBuffer(content);
		// Compares whether a buffer was returned, not what the pointer is, so the empty case
		// passes when the reader returns null.
		ASSERT_EQ(buffer != nullptr, c.Expected);
		if (!buffer)
			continue;
		EXPECT_EQ(buffer->getVertexType(), c.Type);
		EXPECT_EQ(buffer->getVertexCount(), 3u);
		ASSERT_EQ(buffer->getIndexCount(), 3u);
		// The indices were written as 2, 1, 0, so this checks they are kept in stored order and
		// not rebuilt.
		EXPECT_EQ(buffer->getIndices()[0], 2);
		EXPECT_EQ(buffer->getPosition(1), core::vector3df(1, 0, 0));
		buffer->drop();
	}
}

TEST_F(MeshRecordTest, StaticMeshKeepsItsStoredBoxAndLeavesOutBuffersWithoutVertices)
{
	CByteBuilder noVertices;
	box(noVertices, 0, 1);
	noVertices.append(indexChunk({0, 1, 2}).bytes());
	CByteBuilder mesh;
	// The mesh's stored box runs from -7 to 9, which is wider than any buffer's 0 to 1 box. This
	// lets the test tell a kept box from a recomputed one.
	box(mesh, -7, 9);
	// The second buffer has indices but no vertices, and chunk 99 is an unknown tag that must be
	// skipped. Only the first and last buffers should survive, so index 1 is the green one.
	mesh.append(chunk(15, triangleBuffer(0xFF0000FF)).bytes())
		.append(chunk(15, noVertices).bytes())
		.append(chunk(99, CByteBuilder().s32(5)).bytes())
		.append(chunk(15, triangleBuffer(0xFF00FF00)).bytes());

	CVornDeserializer* reader = openChunk(chunk(14, mesh));
	scene::SMesh* read = CVornMeshReader::readStaticMesh(reader);
	EXPECT_TRUE(reader->isAtEnd());
	reader->drop();
	ASSERT_EQ(read->getMeshBufferCount(), 2u);
	EXPECT_EQ(read->getBoundingBox(), core::aabbox3df(-7, -7, -7, 9, 9, 9));
	EXPECT_EQ(read->getMeshBuffer(1)->getMaterial().DiffuseColor.color, 0xFF00FF00u);
	read->drop();
}

CByteBuilder& matrixBytes(CByteBuilder& bytes, float tx, float ty, float tz)
{
	// An identity matrix in Irrlicht's element order, where elements 12 to 14 hold the translation
	// that getTranslation returns.
	const float elements[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, tx, ty, tz, 1};
	for (float element : elements)
		bytes.f32(element);
	return bytes;
}

//! A skinned mesh: one buffer of three vertices, a joint "hip" with keys and
//! weights, a joint "knee" naming parent 5 while only one joint was read,
//! two named ranges.
CByteBuilder skinnedFixture()
{
	CByteBuilder bytes;
	bytes.s32(12345).f32(0.03f);
	bytes.append(chunk(15, triangleBuffer(0xFF445566)).bytes());

	CByteBuilder hip;
	hip.string("hip");
	matrixBytes(hip, 0, 1, 0);
	matrixBytes(hip, 0, -1, 0);
	// Parent -1 makes the hip a root joint.
	hip.s32(-1);
	hip.s32(1).s32(0); // attached buffers
	hip.s32(2).f32(0); // position keys
	vector3(hip, 0, 0, 0).f32(10);
	vector3(hip, 0, 2, 0);
	// Keys span frames 0 to 10: the engine adds keys at the ends of any
	// list that does not.
	hip.s32(2).f32(0); // scale keys
	vector3(hip, 1, 1, 1).f32(10);
	vector3(hip, 2, 2, 2);
	// Key 0 is the identity rotation, stored W first as 1, 0, 0, 0.
	hip.s32(2).f32(0).f32(1).f32(0).f32(0).f32(0); // rotation keys: W first
	hip.f32(10).f32(0.5f).f32(0.5f).f32(0.5f).f32(0.5f);
	// Two weights, each written as a u16 (0 here), a vertex id as s32, and a strength. The second
	// weight gives vertex 1 a strength of 0.5.
	hip.s32(2).u16(0).s32(0).f32(1.f).u16(0).s32(1).f32(0.5f);
	bytes.append(chunk(33, hip).bytes());

	CByteBuilder knee;
	knee.string("knee");
	matrixBytes(knee, 0, -1, 0);
	matrixBytes(knee, 0, 2, 0);
	knee.s32(5);
	// Zero attached buffers, zero position keys, zero scale keys and zero rotation keys.
	knee.s32(0).s32(0).s32(0).s32(0);
	// Vertex 1 shares its weight between the joints: the engine scales the
	// weights of each vertex to a sum of 1.
	knee.s32(1).u16(0).s32(1).f32(0.5f);
	bytes.append(chunk(33, knee).bytes());

	CByteBuilder walk;
	// A range is written as a name, a first frame, a last frame and a speed. The "Run" range below
	// has speed 0.
	walk.string("walk").f32(0).f32(10).f32(0.025f);
	bytes.append(chunk(34, walk).bytes());
	CByteBuilder run;
	run.string("Run").f32(11).f32(20).f32(0);
	bytes.append(chunk(34, run).bytes());
	return bytes;
}

TEST_F(MeshRecordTest, SkinnedMeshFromFieldTables)
{
	const CByteBuilder bytes = skinnedFixture();
	CVornSkinnedMesh* mesh = readSkinned(bytes, static_cast<s32>(bytes.size()));
	ASSERT_NE(mesh, nullptr);

	EXPECT_EQ(mesh->getMeshType(), scene::EAMT_SKINNED);
	EXPECT_FLOAT_EQ(mesh->getAnimationSpeed(), 0.03f);
	ASSERT_EQ(mesh->getMeshBuffers().size(), 1u);
	const scene::SSkinMeshBuffer* buffer = mesh->getMeshBuffers()[0];
	EXPECT_EQ(buffer->getVertexCount(), 3u);
	EXPECT_EQ(buffer->getIndexCount(), 3u);
	EXPECT_EQ(buffer->getMaterial().DiffuseColor.color, 0xFF445566u);

	const core::array<scene::ISkinnedMesh::SJoint*>& joints = mesh->getAllJoints();
	ASSERT_EQ(joints.size(), 2u);
	const scene::ISkinnedMesh::SJoint* hip = joints[0];
	const scene::ISkinnedMesh::SJoint* knee = joints[1];
	EXPECT_EQ(hip->Name, "hip");
	EXPECT_EQ(knee->Name, "knee");
	// Parent 5 names no joint read before: the knee is a second root.
	EXPECT_TRUE(hip->Children.empty());
	EXPECT_EQ(hip->LocalMatrix.getTranslation(), core::vector3df(0, 1, 0));
	EXPECT_EQ(hip->GlobalInversedMatrix.getTranslation(), core::vector3df(0, -1, 0));
	ASSERT_EQ(hip->AttachedMeshes.size(), 1u);
	EXPECT_EQ(hip->AttachedMeshes[0], 0u);
	ASSERT_EQ(hip->PositionKeys.size(), 2u);
	EXPECT_FLOAT_EQ(hip->PositionKeys[1].frame, 10.f);
	EXPECT_EQ(hip->PositionKeys[1].position, core::vector3df(0, 2, 0));
	ASSERT_EQ(hip->ScaleKeys.size(), 2u);
	EXPECT_EQ(hip->ScaleKeys[1].scale, core::vector3df(2, 2, 2));
	ASSERT_EQ(hip->RotationKeys.size(), 2u);
	EXPECT_FLOAT_EQ(hip->RotationKeys[0].rotation.W, 1.f);
	EXPECT_FLOAT_EQ(hip->RotationKeys[1].frame, 10.f);
	EXPECT_EQ(hip->RotationKeys[1].rotation, core::quaternion(0.5f, 0.5f, 0.5f, 0.5f));
	ASSERT_EQ(hip->Weights.size(), 2u);
	EXPECT_EQ(hip->Weights[1].vertex_id, 1u);
	// The strength is kept as written, 0.5, when the mesh is read.
	EXPECT_FLOAT_EQ(hip->Weights[1].strength, 0.5f);
	ASSERT_EQ(knee->Weights.size(), 1u);
	EXPECT_EQ(knee->Weights[0].vertex_id, 1u);
	EXPECT_FLOAT_EQ(knee->Weights[0].strength, 0.5f);

	ASSERT_EQ(mesh->getAnimationRangeCount(), 2u);
	EXPECT_EQ(mesh->getAnimationRange(0)->Name, "walk");
	EXPECT_FLOAT_EQ(mesh->getAnimationRange(0)->LastFrame, 10.f);
	EXPECT_FLOAT_EQ(mesh->getAnimationRange(0)->Speed, 0.025f);
	// Only indices 0 and 1 exist, so index 2 yields null.
	EXPECT_EQ(mesh->getAnimationRange(2), nullptr);
	// Lookups ignore case: "Walk" finds "walk" and "RUN" finds "Run".
	EXPECT_EQ(mesh->findAnimationRange("Walk"), mesh->getAnimationRange(0));
	EXPECT_EQ(mesh->findAnimationRange("RUN"), mesh->getAnimationRange(1));
	EXPECT_EQ(mesh->findAnimationRange("jump"), nullptr);
	mesh->drop();
}

TEST_F(MeshRecordTest, SkinnedMeshStopsAtItsSize)
{
	// The bytes after the record's size belong to the next embedded file.
	CByteBuilder bytes = skinnedFixture();
	// The size is taken before the extra "late" range is appended, so that range lies past the
	// record's end.
	const s32 size = static_cast<s32>(bytes.size());
	CByteBuilder extra;
	extra.string("late").f32(0).f32(1).f32(0);
	bytes.append(chunk(34, extra).bytes());
	CVornSkinnedMesh* mesh = readSkinned(bytes, size);
	ASSERT_NE(mesh, nullptr);
	// Only "walk" and "Run" are read; the range past the size is not.
	EXPECT_EQ(mesh->getAnimationRangeCount(), 2u);
	mesh->drop();
}

} // namespace
