// The animated mesh node's payload, assembled by hand field by field, read
// through the scene-graph reader and written back by the node.
#include "document/CVornSceneGraphReader.h"
#include "document/RecordBytes.h"
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "nodes/CVornAnimatedMeshSceneNode.h"
#include "nodes/EVornNodeType.h"
#include "scene/CVornSkinnedMesh.h"
#include "support/CNullDeviceTest.h"
#include "support/CRegisteredTypes.h"

#include <IMeshCache.h>
#include <IWriteFile.h>
#include <irrlicht.h>

#include <gtest/gtest.h>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

// Values the test varies in the payload; the box, flags and reserved fields are fixed by
// payload().
struct SPayload
{
	s32 Start;
	s32 End;
	f32 Speed;
	bool Looping;
	std::string MeshName;
};

//! Box, read-only flag, reserved, start, end, speed, joint mode, looping,
//! reserved, mesh reference.
CByteBuilder payload(const SPayload& p)
{
	CByteBuilder bytes;
	// The box is -7 to 7 on every axis, so a node read without a mesh shows this box, while a
	// found mesh replaces it.
	box(bytes, -7.f, 7.f);
	bytes.u8(1).s32(0).s32(p.Start).s32(p.End).f32(p.Speed).u8(2).u8(p.Looping ? 1 : 0).s32(0).string(p.MeshName);
	return bytes;
}

class AnimatedMeshRecordTest : public CNullDeviceTest
{
protected:
	// Builds a skinned mesh with joint keys at frames 0 and 30, so its last frame is 29, and one
	// triangle spanning (-2, 0, -2) to (2, 3, 2), then caches it as walker.b3d for the reader to
	// find by name.
	void SetUp() override
	{
		CNullDeviceTest::SetUp();
		scene::ISkinnedMesh* engine = manager()->createSkinnedMesh();
		Mesh = new CVornSkinnedMesh(engine);
		engine->drop();
		scene::ISkinnedMesh::SJoint* joint = Mesh->addJoint();
		Mesh->addPositionKey(joint)->frame = 0.f;
		Mesh->addPositionKey(joint)->frame = 30.f;
		// Skinning recomputes the box from the buffers: one buffer spans it.
		scene::SSkinMeshBuffer* buffer = Mesh->addMeshBuffer();
		for (const core::vector3df& corner : {core::vector3df(-2, 0, -2), core::vector3df(2, 3, 2),
											   core::vector3df(0, 3, 0)})
			buffer->Vertices_Standard.push_back(video::S3DVertex(corner, core::vector3df(0, 1, 0), 0xFFFFFFFF, {}));
		for (u16 index : {0, 1, 2})
			buffer->Indices.push_back(index);
		buffer->recalculateBoundingBox();
		Mesh->finalize();
		// The cache takes its own reference; the fixture's reference is dropped in TearDown.
		manager()->getMeshCache()->addMesh("walker.b3d", Mesh);
	}

	void TearDown() override
	{
		Mesh->drop();
		CNullDeviceTest::TearDown();
	}

	scene::ISceneManager* manager() { return Device->getSceneManager(); }

	//! Reads one "fanm" record with the given payload under a root record.
	CVornAnimatedMeshSceneNode* readNode(const SPayload& p)
	{
		// Clearing the root first means the name lookup at the end finds only this call's node.
		manager()->getRootSceneNode()->removeAll();
		SNodeFields root;
		root.Type = "smng";
		SNodeFields fields;
		fields.Type = "fanm";
		fields.Id = 12;
		fields.Name = "walker";
		fields.Position[1] = 4.f;
		CByteBuilder node = nodeFields(fields);
		node.append(chunk(10, payload(p)).bytes());
		CByteBuilder graph = nodeFields(root);
		// Nesting from the outside in: chunk 8 holds chunk 9 holding the root's fields, whose
		// chunk 9 holds the node's fields followed by its payload in chunk 10.
		graph.append(chunk(9, node).bytes());
		io::IReadFile* file = createReadFile(chunk(8, chunk(9, graph)).bytes());
		CVornDeserializer reader(file, Device, nullptr);
		reader.setTypes(&registeredTypes());
		file->drop();
		// The outer chunk header is read here, before readSceneGraph, which is then expected to
		// consume every remaining byte.
		EXPECT_EQ(reader.readChunkHeader(), 8);
		CVornSceneGraphReader::readSceneGraph(&reader, manager()->getRootSceneNode(), manager());
		EXPECT_TRUE(reader.isAtEnd());
		// Yields null if the node named walker is not an animated mesh node.
		return dynamic_cast<CVornAnimatedMeshSceneNode*>(manager()->getSceneNodeFromName("walker"));
	}

	CVornSkinnedMesh* Mesh = nullptr;
	// Target memory for the writer test.
	u8 Buffer[512] = {};
};

TEST_F(AnimatedMeshRecordTest, PayloadSetsTheMeshThenTheLoopThenTheSpeed)
{
	struct SCase
	{
		const char* Name;
		SPayload Payload;
		bool HasMesh;
		s32 Start, End;
	};
	const SCase cases[] = {
		{"in order", {3, 12, 0.02f, false, "walker.b3d"}, true, 3, 12},
		{"reversed", {10, 5, 0.02f, true, "walker.b3d"}, true, 5, 10},
		{"end beyond the mesh", {4, 100, 0.02f, true, "walker.b3d"}, true, 4, 29},
		{"mesh not in the cache", {4, 10, 0.02f, true, "missing.b3d"}, false, 0, 0},
		{"no mesh", {4, 10, 0.02f, true, ""}, false, 0, 0},
	};
	// Reversed start and end are swapped, 10 and 5 becoming 5 to 10, and an end of 100 is capped
	// at 29; without a mesh, missing from the cache or unnamed, frames stay 0 to 0 and the box is
	// the payload's, while speed and loop flag are kept in every row.
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		CVornAnimatedMeshSceneNode* node = readNode(c.Payload);
		ASSERT_NE(node, nullptr);
		EXPECT_EQ(node->getType(), static_cast<scene::ESCENE_NODE_TYPE>(EVNT_ANIMATED_MESH));
		EXPECT_EQ(node->getID(), 12);
		EXPECT_EQ(node->getPosition(), core::vector3df(0, 4, 0));
		EXPECT_EQ(node->getMesh() != nullptr, c.HasMesh);
		EXPECT_EQ(node->getStartFrame(), c.Start);
		EXPECT_EQ(node->getEndFrame(), c.End);
		EXPECT_FLOAT_EQ(node->getAnimationSpeed(), c.Payload.Speed);
		EXPECT_EQ(node->getLoopMode(), c.Payload.Looping);
		EXPECT_TRUE(node->isReadOnlyMaterials());
		EXPECT_EQ(node->getJointModeValue(), 2);
		EXPECT_EQ(node->getBoundingBox(), c.HasMesh ? core::aabbox3df(-2, 0, -2, 2, 3, 2)
													: core::aabbox3df(-7, -7, -7, 7, 7, 7));
	}
}

TEST_F(AnimatedMeshRecordTest, WriterGivesTheHandAssembledBytes)
{
	const SPayload p{3, 12, 0.02f, false, "walker.b3d"};
	CVornAnimatedMeshSceneNode* node = readNode(p);
	ASSERT_NE(node, nullptr);
	// Mesh, frame loop and speed are set again directly so the node's state matches what the
	// expected bytes describe.
	node->setMesh(Mesh);
	node->setFrameLoop(3, 12);
	node->setAnimationSpeed(0.02f);
	const core::aabbox3df meshBox = Mesh->getBoundingBox();
	ASSERT_EQ(node->getBoundingBox(), meshBox);

	io::IWriteFile* file = Device->getFileSystem()->createMemoryWriteFile(Buffer, sizeof(Buffer), "out");
	CVornSerializer writer(file);
	node->writeContent(&writer);
	const long size = file->getPos();
	file->drop();

	CByteBuilder expected;
	// The written box is the mesh's (-2, 0, -2) to (2, 3, 2), not the -7 to 7 of the payload read
	// in, followed by the same fields in the same order as payload() writes them.
	expected.f32(-2).f32(0).f32(-2).f32(2).f32(3).f32(2);
	expected.u8(1).s32(0).s32(3).s32(12).f32(0.02f).u8(2).u8(0).s32(0).string("walker.b3d");
	// Size is compared first so the byte comparison covers exactly what was written.
	ASSERT_EQ(size_t(size), expected.size());
	EXPECT_EQ(std::vector<u8>(Buffer, Buffer + size), expected.bytes());
}

} // namespace
