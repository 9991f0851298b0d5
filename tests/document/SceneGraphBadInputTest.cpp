// Broken scene-graph and mesh records: what can be loaded is, nothing is
// allocated beyond what the bytes can hold, nothing is read outside them.
#include "format/CVornDeserializer.h"
#include "document/SceneGraphFixture.h"
#include "nodes/CVornMeshSceneNode.h"
#include "scene/CVornSkinnedMesh.h"
#include "support/CNullDeviceTest.h"
#include "scene/CVornMeshReader.h"
#include "document/CVornSceneGraphReader.h"
#include "support/CRegisteredTypes.h"

#include <IMeshBuffer.h>
#include <ISceneManager.h>
#include <SMesh.h>
#include <SSkinMeshBuffer.h>

#include <gtest/gtest.h>

#include <vector>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

// Each helper builds a deserializer over an in-memory file, gives it the registered type table and
// hands it to one reader entry point, so every case shares the same setup.
class SceneGraphBadInputTest : public CNullDeviceTest
{
protected:
	scene::ISceneManager* manager() { return Device->getSceneManager(); }

	//! Reads bytes as a document positioned at a scene-graph chunk header.
	void readGraph(const std::vector<u8>& bytes)
	{
		// The file reference taken here is released right after the deserializer is built; the
		// reads below go only through the deserializer.
		io::IReadFile* file = createReadFile(bytes);
		CVornDeserializer reader(file, Device, nullptr);
		reader.setTypes(&tandril::test::registeredTypes());
		file->drop();
		// This consumes the chunk-8 header so that readSceneGraph starts at the root node record.
		// The return value is ignored, so a truncated or corrupted header still reaches
		// readSceneGraph.
		reader.readChunkHeader();
		CVornSceneGraphReader::readSceneGraph(&reader, manager()->getRootSceneNode(), manager());
	}

	// The bytes must start with a chunk-15 header, as the buffer lambda below writes one. The
	// returned buffer belongs to the caller, which drops it.
	scene::IMeshBuffer* readBuffer(const CByteBuilder& bytes)
	{
		io::IReadFile* file = createReadFile(bytes.bytes());
		CVornDeserializer reader(file, Device, nullptr);
		reader.setTypes(&tandril::test::registeredTypes());
		file->drop();
		reader.readChunkHeader();
		return CVornMeshReader::readMeshBuffer(&reader);
	}

	// No chunk header is read here: the bytes start with the skinned-mesh content. The size is
	// passed separately, so a case can give a size that disagrees with the bytes.
	CVornSkinnedMesh* readSkinned(const CByteBuilder& bytes, s32 size)
	{
		io::IReadFile* file = createReadFile(bytes.bytes());
		CVornDeserializer reader(file, Device, nullptr);
		reader.setTypes(&tandril::test::registeredTypes());
		file->drop();
		return CVornMeshReader::readSkinnedMesh(&reader, size);
	}
};

// Only the inner chunks carry wrong lengths or references. The expected counts show which data
// each case keeps.
TEST_F(SceneGraphBadInputTest, MeshBufferCountsThatDoNotFitTheirChunk)
{
	struct SCase
	{
		const char* Name;
		CByteBuilder Bytes;
		u32 Vertices;
		u32 Indices;
	};
	// The outer chunk 15 always gets its true length, so any mismatch comes only from what fill
	// adds after the box.
	auto buffer = [](auto&& fill) {
		CByteBuilder content;
		box(content, 0, 1);
		fill(content);
		CByteBuilder bytes;
		bytes.chunkHeader(15, static_cast<std::int32_t>(content.size())).append(content.bytes());
		return bytes;
	};
	// Each vertex takes 36 bytes (3 + 3 floats, a 32-bit colour, 2 floats), so these three
	// vertices take 108 bytes.
	CByteBuilder threeVertices;
	for (int i = 0; i < 3; ++i)
		vertex(threeVertices, static_cast<float>(i), 0, 0);

	// First case: the vertex chunk claims 0x7FFFFFF0 bytes but only 108 follow, and the expected
	// result is the 3 vertices that are actually there.
	const SCase cases[] = {
		{"vertex chunk longer than the file: only the vertices present",
		 buffer([&](CByteBuilder& c) { c.chunkHeader(17, 0x7FFFFFF0).append(threeVertices.bytes()); }), 3, 0},
		{"index chunk longer than the file",
		 buffer([&](CByteBuilder& c) {
			 c.append(chunk(17, threeVertices).bytes());
			 // The index chunk claims 0x40000000 bytes but holds only 6, and all three indices are
			 // expected to be kept.
			 c.chunkHeader(16, 0x40000000).u16(0).u16(1).u16(2);
		 }),
		 3, 3},
		{"an index past the vertices: nothing to draw",
		 buffer([&](CByteBuilder& c) {
			 // Index 3 has no vertex, since only 0 to 2 exist. The indices come before the
			 // vertices, so they can only be judged once the later vertex chunk is known. The
			 // expected result keeps the vertices and drops all indices.
			 c.append(chunk(16, CByteBuilder().u16(0).u16(1).u16(3)).bytes());
			 c.append(chunk(17, threeVertices).bytes());
		 }),
		 3, 0},
		{"vertex chunk with a stray remainder",
		 buffer([&](CByteBuilder& c) {
			 // The chunk holds 108 + 20 = 128 bytes, which is 3 whole vertices and 20 bytes left
			 // over. The following index chunk is still expected to be read whole.
			 CByteBuilder odd = threeVertices;
			 odd.fill(20, 0);
			 c.append(chunk(17, odd).bytes()).append(chunk(16, CByteBuilder().u16(2).u16(1).u16(0)).bytes());
		 }),
		 3, 3},
		{"negative lengths are empty chunks",
		 buffer([&](CByteBuilder& c) {
			 // A length of -36 (one vertex's size, negated) and an unknown tag with -1000 both
			 // come with no content. Only the real vertex chunk after them is expected to give
			 // vertices.
			 c.chunkHeader(17, -36);
			 c.chunkHeader(99, -1000);
			 c.append(chunk(17, threeVertices).bytes());
		 }),
		 3, 0},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		// Every case must still give a buffer; only its counts differ.
		scene::IMeshBuffer* read = readBuffer(c.Bytes);
		ASSERT_NE(read, nullptr);
		EXPECT_EQ(read->getVertexCount(), c.Vertices);
		EXPECT_EQ(read->getIndexCount(), c.Indices);
		read->drop();
	}
}

TEST_F(SceneGraphBadInputTest, SkinnedMeshWithAbsurdCountsAndReferencesKeepsWhatIsValid)
{
	CByteBuilder bytes;
	// The same two leading fields as in the round-trip fixture, with a zero float here.
	bytes.s32(0).f32(0.f);
	bytes.append(chunk(15, triangleBuffer(0xFFFFFFFF)).bytes());
	CByteBuilder joint;
	joint.string("j");
	// Two 4 x 4 identity matrices, 128 bytes; the second joint below replaces them with 128 zero
	// bytes.
	for (int m = 0; m < 2; ++m)
	{
		const float elements[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
		for (float element : elements)
			joint.f32(element);
	}
	joint.s32(-7);                          // no parent
	// Count 3, listing buffers 0, 7 and -1; only buffer 0 is expected to stay attached.
	joint.s32(3).s32(0).s32(7).s32(-1);     // attached buffers: only 0 exists
	joint.s32(0).s32(0).s32(0);             // no keys
	joint.s32(3);                           // weights: buffer 0 vertex 0, buffer 3, vertex 99
	// Each weight is a 16-bit buffer, a 32-bit vertex and a strength. Only the first weight names
	// an existing buffer and vertex.
	joint.u16(0).s32(0).f32(1.f).u16(3).s32(0).f32(1.f).u16(0).s32(99).f32(1.f);
	bytes.append(chunk(33, joint).bytes());
	CByteBuilder greedy;
	greedy.string("k");
	greedy.fill(128, 0);
	greedy.s32(0).s32(0);
	// After parent 0 and no attached buffers, the position-key count claims 0x7FFFFFFF. The chunk
	// ends after one key's four floats, so no scale keys, rotation keys or weights follow.
	greedy.s32(0x7FFFFFFF).f32(1.f).f32(2.f).f32(3.f).f32(4.f); // one key, claiming billions
	bytes.append(chunk(33, greedy).bytes());

	CVornSkinnedMesh* mesh = readSkinned(bytes, static_cast<s32>(bytes.size()));
	ASSERT_NE(mesh, nullptr);
	// Both joints are expected despite the bad counts in each.
	ASSERT_EQ(mesh->getAllJoints().size(), 2u);
	const scene::ISkinnedMesh::SJoint* first = mesh->getAllJoints()[0];
	ASSERT_EQ(first->AttachedMeshes.size(), 1u);
	EXPECT_EQ(first->AttachedMeshes[0], 0u);
	ASSERT_EQ(first->Weights.size(), 1u);
	EXPECT_EQ(first->Weights[0].vertex_id, 0u);
	// The bytes left in the chunk hold one position key; the engine adds no
	// more than a key at each end.
	EXPECT_LE(mesh->getAllJoints()[1]->PositionKeys.size(), 3u);
	mesh->drop();
}

// Sizes -100 and 0 are expected to give no buffer at all. 0x7FFFFFFF, far past the bytes, still
// gives the one buffer that is there.
TEST_F(SceneGraphBadInputTest, SkinnedMeshWithNegativeOrOversizedSize)
{
	const CByteBuilder bytes = CByteBuilder().s32(0).f32(0.5f).append(chunk(15, triangleBuffer(0xFFFFFFFF)).bytes());
	for (s32 size : {-100, 0, 0x7FFFFFFF})
	{
		SCOPED_TRACE(size);
		CVornSkinnedMesh* mesh = readSkinned(bytes, size);
		ASSERT_NE(mesh, nullptr);
		EXPECT_EQ(mesh->getMeshBuffers().size(), size > 0 ? 1u : 0u);
		mesh->drop();
	}
}

// The loops check nothing per read: each read only has to finish without crashing or reading
// outside its bytes.
TEST_F(SceneGraphBadInputTest, EveryTruncationAndEveryCorruptedByteLoadsWithoutHarm)
{
	const CByteBuilder graph = sceneGraphFixture();
	CByteBuilder document;
	document.chunkHeader(8, static_cast<std::int32_t>(graph.size())).append(graph.bytes());
	const std::vector<u8>& bytes = document.bytes();

	for (std::size_t length = 0; length < bytes.size(); ++length)
	{
		// Clearing before each read stops nodes from earlier reads from building up under the
		// root.
		manager()->clear();
		readGraph(std::vector<u8>(bytes.begin(), bytes.begin() + static_cast<long>(length)));
	}
	// A truncated document keeps what came before the cut.
	manager()->clear();
	readGraph(std::vector<u8>(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() * 3 / 4)));
	// "Wall" is the first child record after the root's light payload, so a cut at three quarters
	// of the bytes is expected to leave it loaded.
	EXPECT_NE(manager()->getSceneNodeFromName("Wall"), nullptr);

	for (std::size_t at = 0; at < bytes.size(); ++at)
	{
		// Each byte is set in turn to 0x00, 0x80 and 0xFF on a fresh copy, so only one byte
		// differs from the valid document per read.
		for (u8 value : {u8(0x00), u8(0x80), u8(0xFF)})
		{
			std::vector<u8> corrupted = bytes;
			corrupted[at] = value;
			manager()->clear();
			readGraph(corrupted);
		}
	}
}

TEST_F(SceneGraphBadInputTest, DeeplyNestedRecordsStopAtTheDepthLimit)
{
	// Each record holds a mesh node and the next record; lengths are summed
	// up front so that the fixture is built in one pass.
	const int levels = 20000;
	CByteBuilder emptyPayload;
	emptyPayload.append(chunk(10, meshPayload({})).bytes());
	const CByteBuilder fields = nodeFields(fieldsOf("fmsh", 1, "n"));
	const std::int32_t own = static_cast<std::int32_t>(fields.size() + emptyPayload.size());
	CByteBuilder bytes;
	const CByteBuilder root = nodeFields(fieldsOf("smng", -1, "root"));
	// A chunk header takes 6 bytes (16-bit tag, 32-bit length). The outer chunk 8 holds the root's
	// header and fields plus levels records of 6 + own bytes each.
	std::int64_t total = 6 + root.size() + static_cast<std::int64_t>(levels) * (6 + own);
	bytes.chunkHeader(8, static_cast<std::int32_t>(total));
	bytes.chunkHeader(9, static_cast<std::int32_t>(total - 6)).append(root.bytes());
	for (int level = 0; level < levels; ++level)
	{
		// The record at level L encloses all levels after it. The last one, L = 19999, has length
		// own: its fields and empty payload only.
		const std::int32_t length = own + (levels - level - 1) * (6 + own);
		bytes.chunkHeader(9, length).append(fields.bytes()).append(emptyPayload.bytes());
	}
	readGraph(bytes.bytes());

	// This walks down the first child at each step from the root and counts the edges. Deeper
	// records are expected not to be attached.
	int depth = 0;
	for (scene::ISceneNode* node = manager()->getRootSceneNode(); !node->getChildren().empty();
		 node = *node->getChildren().begin())
		++depth;
	EXPECT_EQ(depth, CVornSceneGraphReader::MaxNodeDepth);
}

} // namespace
