// Scene graphs and skinned meshes written, read and written again.
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "document/SceneGraphFixture.h"
#include "nodes/CVornCameraSceneNode.h"
#include "nodes/CVornDummyTransformationSceneNode.h"
#include "nodes/CVornMeshSceneNode.h"
#include "nodes/CVornMetaDataEntryRoomMesh.h"
#include "nodes/CVornSkyBoxSceneNode.h"
#include "scene/CVornSkinnedMesh.h"
#include "support/CNullDeviceTest.h"
#include "scene/CVornMeshReader.h"
#include "scene/CVornMeshWriter.h"
#include "document/CVornSceneGraphReader.h"
#include "document/CVornSceneGraphWriter.h"
#include "support/CRegisteredTypes.h"

#include <ISceneManager.h>
#include <SMesh.h>
#include <SMeshBufferLightMap.h>

#include <gtest/gtest.h>

#include <vector>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

// Every manager from newManager is collected and dropped in TearDown before the base class tears
// down.
class SceneGraphRoundTripTest : public CNullDeviceTest
{
protected:
	void TearDown() override
	{
		for (scene::ISceneManager* manager : Managers)
			manager->drop();
		CNullDeviceTest::TearDown();
	}

	scene::ISceneManager* newManager()
	{
		// The manager stays in Managers, so the test bodies never drop the managers they get.
		Managers.push_back(Device->getSceneManager()->createNewSceneManager());
		return Managers.back();
	}

	//! Reads the content of a scene-graph chunk into a new scene manager.
	scene::ISceneManager* readGraph(const std::vector<u8>& content)
	{
		scene::ISceneManager* manager = newManager();
		CByteBuilder document;
		// The content is wrapped in a chunk 8 with its true length, so the fixture's root record
		// (chunk 9) is passed without a header of its own.
		document.chunkHeader(8, static_cast<std::int32_t>(content.size())).append(content);
		io::IReadFile* file = createReadFile(document.bytes());
		CVornDeserializer reader(file, Device, nullptr);
		reader.setTypes(&tandril::test::registeredTypes());
		file->drop();
		reader.readChunkHeader();
		CVornSceneGraphReader::readSceneGraph(&reader, manager->getRootSceneNode(), manager);
		// This fails if any bytes of the document are left unread after the graph.
		EXPECT_TRUE(reader.isAtEnd());
		return manager;
	}

	std::vector<u8> writeGraph(scene::ISceneManager* manager)
	{
		CVornSerializer writer;
		CVornSceneGraphWriter::writeSceneGraph(&writer, manager->getRootSceneNode(), manager);
		EXPECT_FALSE(writer.hasFailed());
		return writer.getBuffer();
	}

	std::vector<scene::ISceneManager*> Managers;
};

// Finding "Inside", a child of the "Frame" node, shows that a node below a non-root node was read.
// The written bytes must then equal the fixture exactly.
TEST_F(SceneGraphRoundTripTest, HandAssembledSceneGraphWritesBackByteForByte)
{
	const CByteBuilder fixture = sceneGraphFixture();
	scene::ISceneManager* manager = readGraph(fixture.bytes());
	ASSERT_NE(manager->getSceneNodeFromName("Inside"), nullptr);
	EXPECT_EQ(writeGraph(manager), fixture.bytes());
}

TEST_F(SceneGraphRoundTripTest, SceneBuiltInCodeSurvivesWriteReadWrite)
{
	// No bytes come from outside the writer here. The first write of the scene built in code is
	// compared with the write made after reading it back.
	scene::ISceneManager* manager = newManager();
	manager->setAmbientLight(video::SColorf(0.1f, 0.2f, 0.3f, 0.4f));
	scene::ISceneNode* root = manager->getRootSceneNode();
	root->setName("Root");

	CVornMeshSceneNode* mesh = new CVornMeshSceneNode(0, root, manager, 10, core::vector3df(1, 2, 3),
													  core::vector3df(10, 20, 30), core::vector3df(1, 2, 1));
	mesh->setMeshSourceName("models/wall.x");
	mesh->setCollision(false);
	scene::SMesh* geometry = new scene::SMesh();
	// A lightmap buffer with two-coordinate vertices and EMT_LIGHTMAP, so this vertex format goes
	// through writing and reading.
	scene::SMeshBufferLightMap* buffer = new scene::SMeshBufferLightMap();
	buffer->Vertices.push_back(video::S3DVertex2TCoords(0, 0, 0, video::SColor(255, 1, 2, 3), 0, 0, 1, 1));
	buffer->Vertices.push_back(video::S3DVertex2TCoords(1, 0, 0, video::SColor(255, 4, 5, 6), 1, 0, 0, 1));
	buffer->Indices.push_back(0);
	buffer->Indices.push_back(1);
	buffer->Indices.push_back(1);
	buffer->Material.MaterialType = video::EMT_LIGHTMAP;
	buffer->recalculateBoundingBox();
	geometry->addMeshBuffer(buffer);
	buffer->drop();
	geometry->recalculateBoundingBox();
	// The test keeps no reference of its own to the mesh after this.
	mesh->setOwnedMesh(geometry);
	geometry->drop();
	CVornMetaDataEntryRoomMesh* entry = new CVornMetaDataEntryRoomMesh();
	// A 3 x 1 grid with cell 2 set to 9 and mode 1, so non-default metadata values must come back
	// unchanged.
	entry->setGridSize(3, 1);
	entry->getGrid()[2] = 9;
	entry->setMode(1);
	mesh->addMetaDataEntry(entry);
	entry->drop();
	// The node stays in the scene because its parent, the root, keeps it.
	mesh->drop();

	CVornCameraSceneNode* camera = new CVornCameraSceneNode(root, manager, 11, core::vector3df(0, 5, -5));
	camera->setAspectRatio(1.7777778f);
	camera->setActive(true);
	camera->setAutomaticCulling(scene::EAC_OFF);
	camera->drop();

	CVornDummyTransformationSceneNode* frame = new CVornDummyTransformationSceneNode(root, manager, 12);
	frame->getRelativeTransformationMatrix().setTranslation(core::vector3df(7, 8, 9));
	// The sky box hangs under the dummy frame, so a child of a non-root node is written and read.
	CVornSkyBoxSceneNode* sky = new CVornSkyBoxSceneNode(frame, manager, 13);
	sky->setName("Sky");
	sky->drop();
	frame->drop();

	const std::vector<u8> first = writeGraph(manager);
	const std::vector<u8> second = writeGraph(readGraph(first));
	EXPECT_EQ(first, second);
}

TEST_F(SceneGraphRoundTripTest, SkinnedMeshSurvivesWriteReadWrite)
{
	// One buffer, a root joint and a child joint with keys and weights, one
	// range, assembled by hand.
	CByteBuilder bytes;
	// The same two leading fields as in the hand-built skinned records; here the float is 0.025.
	bytes.s32(0).f32(0.025f);
	bytes.append(chunk(15, triangleBuffer(0xFF808080)).bytes());
	for (int joint = 0; joint < 2; ++joint)
	{
		CByteBuilder content;
		content.string(joint == 0 ? "root" : "child");
		for (int m = 0; m < 2; ++m)
		{
			// Identity matrices whose element 13 is m + joint + 1, so the two matrices of each
			// joint differ: 1 and 2 for the root joint, 2 and 3 for the child.
			const float elements[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, static_cast<float>(m + joint + 1), 0, 1};
			for (float element : elements)
				content.f32(element);
		}
		// The parent is joint - 1: -1 for the root, 0 for the child. One attached buffer, buffer
		// 0.
		content.s32(joint - 1).s32(1).s32(0);
		// Two position keys at times 0 and 8, each a time followed by a vector.
		content.s32(2).f32(0);
		vector3(content, 0, 0, 0).f32(8);
		vector3(content, 1, 0, 0);
		// Two scale keys in the same layout as the position keys.
		content.s32(2).f32(0);
		vector3(content, 1, 1, 1).f32(8);
		vector3(content, 1, 2, 1);
		// Two rotation keys at times 0 and 8, each a time followed by four floats.
		content.s32(2).f32(0).f32(1).f32(0).f32(0).f32(0).f32(8).f32(0.5f).f32(0.5f).f32(0.5f).f32(0.5f);
		// One weight: buffer 0, vertex joint + 1, strength 1.
		content.s32(1).u16(0).s32(joint + 1).f32(1.f);
		bytes.append(chunk(33, content).bytes());
	}
	CByteBuilder range;
	// A single range named "Idle" from 0 to 8; the lookup below uses "idle" and is expected to
	// find it.
	range.string("Idle").f32(0).f32(8).f32(0.01f);
	bytes.append(chunk(34, range).bytes());

	auto read = [this](const std::vector<u8>& data) {
		io::IReadFile* file = createReadFile(data);
		CVornDeserializer reader(file, Device, nullptr);
		reader.setTypes(&tandril::test::registeredTypes());
		file->drop();
		// The whole byte count is passed as the mesh size.
		return CVornMeshReader::readSkinnedMesh(&reader, static_cast<s32>(data.size()));
	};
	// The mesh passed in is dropped here, so each read result is written once and then released.
	auto write = [](CVornSkinnedMesh* mesh) {
		CVornSerializer writer;
		CVornMeshWriter::writeSkinnedMesh(&writer, mesh);
		EXPECT_FALSE(writer.hasFailed());
		mesh->drop();
		return writer.getBuffer();
	};

	// The comparison is between two writer outputs, not against the hand-built bytes.
	const std::vector<u8> first = write(read(bytes.bytes()));
	CVornSkinnedMesh* again = read(first);
	ASSERT_EQ(again->getAllJoints().size(), 2u);
	ASSERT_EQ(again->getAllJoints()[0]->Children.size(), 1u);
	// The child link is expected to be rebuilt from the stored parent index.
	EXPECT_EQ(again->getAllJoints()[0]->Children[0], again->getAllJoints()[1]);
	ASSERT_NE(again->findAnimationRange("idle"), nullptr);
	EXPECT_EQ(write(again), first);
}

} // namespace
