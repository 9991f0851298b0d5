/*
 * Scene records (chunk 2) of 3D and panorama scenes are read and written through a fresh scene
 * manager, and the scene queries built on the loaded graph are exercised. The read helper consumes
 * the chunk header and the scene type before calling readScene, and the write helper writes the
 * type before the scene body, so written bytes can be read straight back. Cases cover defaults
 * when optional chunks are absent, the keep-settings flag, write-read-write stability and the
 * panorama box node. They also cover the default box built on reset, the collision world built
 * from mesh nodes and the depth-first search for the start camera.
 */
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "nodes/CVornCameraSceneNode.h"
#include "nodes/CVornMeshSceneNode.h"
#include "document/CVorn3DScene.h"
#include "document/CVornPanoramaScene.h"
#include "support/CNullDeviceTest.h"
#include "support/CVornFixtures.h"
#include "support/CRegisteredTypes.h"

#include <irrlicht.h>

#include <string>
#include <typeinfo>

using namespace irr;
using tandril::CVorn3DScene;
using tandril::CVornCameraSceneNode;
using tandril::CVornDeserializer;
using tandril::CVornMeshSceneNode;
using tandril::CVornPanoramaScene;
using tandril::CVornScene;
using tandril::CVornSerializer;
using tandril::test::CByteBuilder;
using F = tandril::test::CVornFixtures;
using Bytes = F::Bytes;

namespace
{

class SceneRecordsTest : public tandril::test::CNullDeviceTest
{
protected:
	void SetUp() override
	{
		CNullDeviceTest::SetUp();
		// With false, createNewSceneManager gives an empty manager, so each test starts without
		// nodes and TearDown drops it.
		Manager = Device->getSceneManager()->createNewSceneManager(false);
	}
	void TearDown() override
	{
		Manager->drop();
		CNullDeviceTest::TearDown();
	}

	//! Reads a scene chunk 2 (as the document loader does: header, then type).
	void read(CVornScene& scene, const Bytes& sceneChunk, bool keepSettings = false)
	{
		io::IReadFile* file = createReadFile(sceneChunk);
		CVornDeserializer reader(file, Device, nullptr);
		reader.setTypes(&tandril::test::registeredTypes());
		file->drop();
		// An ASSERT failure here only returns from the helper, so the calling test continues with
		// whatever was read.
		ASSERT_EQ(reader.readChunkHeader(), 2);
		// The scene type is read and discarded, because the caller already chose the scene class.
		reader.readInt();
		scene.readScene(&reader, keepSettings);
		EXPECT_TRUE(reader.isAtEnd());
	}

	Bytes write(CVornScene& scene)
	{
		CVornSerializer writer;
		writer.beginChunk(2);
		writer.writeInt(scene.getSceneType());
		scene.writeScene(&writer);
		writer.endChunk();
		EXPECT_FALSE(writer.hasFailed());
		return writer.getBuffer();
	}

	//! A mesh node with a grid of n triangles.
	CVornMeshSceneNode* addMeshNode(u32 triangles, bool collision, scene::ISceneNode* parent = nullptr)
	{
		scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
		for (u32 i = 0; i < triangles; ++i)
		{
			const f32 x = f32(i);
			buffer->Vertices.push_back(video::S3DVertex(x, 0, 0, 0, 0, -1, video::SColor(0xFFFFFFFF), 0, 0));
			buffer->Vertices.push_back(video::S3DVertex(x, 1, 0, 0, 0, -1, video::SColor(0xFFFFFFFF), 0, 0));
			buffer->Vertices.push_back(video::S3DVertex(x + 1, 1, 0, 0, 0, -1, video::SColor(0xFFFFFFFF), 0, 0));
			for (u16 k = 0; k < 3; ++k)
				buffer->Indices.push_back(u16(i * 3 + k));
		}
		buffer->recalculateBoundingBox();
		scene::SMesh* mesh = new scene::SMesh();
		mesh->addMeshBuffer(buffer);
		buffer->drop();
		mesh->recalculateBoundingBox();
		auto* node = new CVornMeshSceneNode(nullptr, parent ? parent : Manager->getRootSceneNode(), Manager, -1);
		node->setOwnedMesh(mesh);
		node->setCollision(collision);
		mesh->drop();
		// The parent keeps the node, so the returned pointer stays valid after this drop.
		node->drop();
		return node;
	}

	scene::ISceneManager* Manager = nullptr;
};

TEST_F(SceneRecordsTest, A3DSceneRecordWithoutOptionalChunksKeepsItsDefaults)
{
	CByteBuilder name;
	// The name chunk holds the name followed by a 32-bit background colour.
	name.string("Bare").s32(int32_t(0x80FF0000));
	CByteBuilder type;
	type.s32(0);
	CVorn3DScene scene(Manager);
	// Only the type, the name chunk and an empty root are present, so every value below is
	// expected to keep its default.
	read(scene, F::chunk(2, F::join({type.bytes(), F::chunk(26, name.bytes()), F::chunk(8, F::root({}))})));
	EXPECT_EQ(scene.getName(), "Bare");
	EXPECT_EQ(scene.getBackgroundColor().color, 0x80FF0000u);
	EXPECT_EQ(scene.getDefaultCameraPosition(), core::vector3df(0, 0, 0));
	EXPECT_EQ(scene.getDefaultCameraTarget(), core::vector3df(0, 0, 0));
	EXPECT_EQ(scene.getStoredValues().Value2, 256);
	EXPECT_FLOAT_EQ(scene.getStoredValues().Value4, 0.8f);
	EXPECT_TRUE(scene.getStoredValues().Flag2);
}

// Here the name chunk comes after the camera chunk 1007. Only the camera values are expected to be
// taken, while the name stays empty and the colour stays 0.
TEST_F(SceneRecordsTest, WithoutANameChunkFirstTheSceneKeepsAnEmptyNameAndReadsItsChildren)
{
	CByteBuilder camera, type, name;
	// Six floats for chunk 1007; the expected target (4, 5, 6) is the last three.
	camera.f32(1).f32(2).f32(3).f32(4).f32(5).f32(6);
	type.s32(0);
	name.string("Late").s32(0x7F);
	CVorn3DScene scene(Manager);
	read(scene, F::chunk(2, F::join({type.bytes(), F::chunk(1007, camera.bytes()), F::chunk(26, name.bytes())})));
	EXPECT_EQ(scene.getName(), "");
	EXPECT_EQ(scene.getBackgroundColor().color, 0u);
	EXPECT_EQ(scene.getDefaultCameraTarget(), core::vector3df(4, 5, 6));
}

TEST_F(SceneRecordsTest, KeepSettingsSkipsTheStoredChunksButNotTheName)
{
	CVorn3DScene scene(Manager);
	// With keepSettings true, the name and colour still come from the record, while the camera
	// position {7, 8, 9} is not applied and stays zero.
	read(scene, F::scene3D("Named", 0xFF00FF00, {7, 8, 9}, {1, 1, 1}, F::root({})), true);
	EXPECT_EQ(scene.getName(), "Named");
	EXPECT_EQ(scene.getBackgroundColor().color, 0xFF00FF00u);
	EXPECT_EQ(scene.getDefaultCameraPosition(), core::vector3df(0, 0, 0));
}

TEST_F(SceneRecordsTest, ThreeDScenesAndPanoramasWriteWhatTheyRead)
{
	const Bytes meshNode =
		F::node("fmsh", 5, "wall", {0, 0, 10}, {0, 90, 0}, {2, 2, 2}, true, 1, F::meshPayload({F::quad(1, 0, "")}));
	const Bytes cameraNode =
		F::node("fcam", 6, "eye", {0, 0, -5}, {}, {1, 1, 1}, true, 0, F::cameraPayload({0, 0, 10}, true));
	struct SCase
	{
		const char* What;
		Bytes Chunk;
		bool Panorama;
	};
	const SCase cases[] = {
		{"3D", F::scene3D("Hall", 0xFF102030, {1, 2, 3}, {4, 5, 6}, F::root(F::join({meshNode, cameraNode}), 0.5f)),
			false},
		{"panorama", F::panorama("Pano", 0xFF405060, "", F::root(meshNode)), true},
	};
	// Each case reads the fixture into a and writes it, reads that output into b and writes again;
	// both writes must be equal. The original chunk is not compared, only the scene's own output.
	for (const SCase& c : cases)
	{
		scene::ISceneManager* first = Device->getSceneManager()->createNewSceneManager(false);
		scene::ISceneManager* second = Device->getSceneManager()->createNewSceneManager(false);
		// The cast gives both branches of the conditional one pointer type.
		CVornScene* a = c.Panorama ? static_cast<CVornScene*>(new CVornPanoramaScene(first)) : new CVorn3DScene(first);
		CVornScene* b =
			c.Panorama ? static_cast<CVornScene*>(new CVornPanoramaScene(second)) : new CVorn3DScene(second);
		read(*a, c.Chunk);
		const Bytes written = write(*a);
		read(*b, written);
		EXPECT_EQ(write(*b), written) << c.What;
		EXPECT_EQ(b->getName(), a->getName()) << c.What;
		scene::ISceneNode* wall = second->getSceneNodeFromName("wall");
		// The node id 5 must survive two writes and a read.
		ASSERT_NE(wall, nullptr) << c.What;
		EXPECT_EQ(wall->getID(), 5);
		a->drop();
		b->drop();
		first->drop();
		second->drop();
	}
}

TEST_F(SceneRecordsTest, APanoramaKeepsItsFirstMeshNodeAsTheBoxAndItsStoredValues)
{
	const Bytes first = F::node("fmsh", 1, "first", {}, {}, {1, 1, 1}, true, 0, F::meshPayload({F::quad(1, 0, "")}));
	const Bytes nested = F::node("fmsh", 2, "nested", {}, {}, {1, 1, 1}, true, 0, F::meshPayload({F::quad(1, 0, "")}));
	const Bytes group = F::node("fdyt", 3, "group", {}, {}, {1, 1, 1}, true, 0, nested);
	CByteBuilder values, more, texture, type, name;
	// Chunk 1002 holds two ints, and chunk 1005 holds two ints and a byte. The expectations show 7
	// in Value1, 10 in Value4 and the byte 0 as Flag.
	values.s32(7).s32(8);
	more.s32(9).s32(10).u8(0);
	texture.string("");
	type.s32(1);
	name.string("P").s32(0);
	// The group with its nested mesh comes first in depth-first order.
	const Bytes sceneChunk = F::chunk(2,
		F::join({type.bytes(), F::chunk(26, name.bytes()), F::chunk(1002, values.bytes()), F::chunk(1005, more.bytes()),
			F::chunk(1006, texture.bytes()), F::chunk(8, F::root(F::join({group, first})))}));
	CVornPanoramaScene scene(Manager);
	read(scene, sceneChunk);
	ASSERT_NE(scene.getBoxNode(), nullptr);
	// "nested" sits inside "group", which comes before "first", so a depth-first search meets it
	// first.
	EXPECT_EQ(scene.getBoxNode()->getName(), std::string("nested"));
	EXPECT_TRUE(scene.getHotspots().empty());
	EXPECT_EQ(scene.getPanoramaTexture(), nullptr);
	EXPECT_EQ(scene.getStoredValues().Value1, 7);
	EXPECT_EQ(scene.getStoredValues().Value4, 10);
	EXPECT_FALSE(scene.getStoredValues().Flag);
}

TEST_F(SceneRecordsTest, ResettingAPanoramaBuildsTheDefaultBox)
{
	CVornPanoramaScene scene(Manager);
	// A mesh node added before the reset is expected to be gone afterwards, leaving the box as the
	// root's only child.
	addMeshNode(3, true);
	scene.resetScene();
	ASSERT_EQ(Manager->getRootSceneNode()->getChildren().size(), 1u);
	auto* box = dynamic_cast<CVornMeshSceneNode*>(scene.getBoxNode());
	ASSERT_NE(box, nullptr);
	EXPECT_EQ(*Manager->getRootSceneNode()->getChildren().begin(), box);
	scene::IMesh* mesh = box->getMesh();
	ASSERT_EQ(mesh->getMeshBufferCount(), 6u);
	// Six faces of four vertices and six indices each, together spanning -50 to 50 on every axis.
	EXPECT_EQ(mesh->getBoundingBox(), core::aabbox3df(-50, -50, -50, 50, 50, 50));
	for (u32 i = 0; i < 6; ++i)
	{
		scene::IMeshBuffer* buffer = mesh->getMeshBuffer(i);
		ASSERT_EQ(buffer->getVertexCount(), 4u);
		ASSERT_EQ(buffer->getIndexCount(), 6u);
		EXPECT_TRUE(buffer->getBoundingBox().isPointInside(core::vector3df(0, 0, 0))) << i;
		const video::S3DVertex* vertices = static_cast<const video::S3DVertex*>(buffer->getVertices());
		// Every normal points into the box: towards the centre from the face.
		const core::vector3df faceCentre = (vertices[0].Pos + vertices[2].Pos) * 0.5f;
		// A negative dot product means the normal points back towards the origin. For the face at
		// z = 50, the centre is (0, 0, 50) and an inward normal (0, 0, -1) gives -50.
		EXPECT_LT(vertices[0].Normal.dotProduct(faceCentre), 0.f) << i;
		EXPECT_EQ(vertices[0].Color.color, 0xFFFFFFFFu);
	}
	const u16* indices = mesh->getMeshBuffer(0)->getIndices();
	// Two triangles, 0-1-2 and 0-2-3, sharing the diagonal 0-2.
	EXPECT_EQ((std::vector<u16>(indices, indices + 6)), (std::vector<u16>{0, 1, 2, 0, 2, 3}));
}

TEST_F(SceneRecordsTest, TheCollisionWorldTakesCollidingMeshNodesWithAPlainOrOctreeSelector)
{
	CVorn3DScene scene(Manager);
	CVornMeshSceneNode* small = addMeshNode(64, true);
	// The 65-triangle node gets an octree selector and the 64-triangle node a plain one, so the
	// switch is expected to fall between these two counts.
	CVornMeshSceneNode* large = addMeshNode(65, true, small);
	CVornMeshSceneNode* ignored = addMeshNode(10, false);
	scene::ITriangleSelector* own = Manager->createTriangleSelectorFromBoundingBox(ignored);
	CVornMeshSceneNode* preset = addMeshNode(2, true);
	preset->setTriangleSelector(own);

	scene::IMetaTriangleSelector* world = scene.buildCollisionWorld(true);
	ASSERT_NE(world, nullptr);
	EXPECT_EQ(world->getSelectorCount(), 3u);
	// Three colliding nodes, so the expected total is 64 + 65 + 2 = 131; the 10 triangles of the
	// non-colliding node are left out.
	EXPECT_EQ(world->getTriangleCount(), 64 + 65 + 2);
	ASSERT_NE(small->getTriangleSelector(), nullptr);
	ASSERT_NE(large->getTriangleSelector(), nullptr);
	const scene::ITriangleSelector& plain = *small->getTriangleSelector();
	const scene::ITriangleSelector& octree = *large->getTriangleSelector();
	EXPECT_EQ(std::string(typeid(plain).name()).find("Octree"), std::string::npos) << typeid(plain).name();
	EXPECT_NE(std::string(typeid(octree).name()).find("Octree"), std::string::npos) << typeid(octree).name();
	EXPECT_EQ(ignored->getTriangleSelector(), nullptr);
	EXPECT_EQ(preset->getTriangleSelector(), own) << "a node's own selector stays";
	world->drop();
	own->drop();

	// A scene without a manager is expected to give no world, no camera and a zero background
	// colour.
	CVorn3DScene none(nullptr);
	EXPECT_EQ(none.buildCollisionWorld(true), nullptr);
	EXPECT_EQ(none.findStartCamera(), nullptr);
	EXPECT_EQ(none.getBackgroundColor().color, 0u);
}

TEST_F(SceneRecordsTest, ASceneWithoutCollidingMeshesHasAnEmptyWorld)
{
	CVorn3DScene scene(Manager);
	addMeshNode(5, false);
	// No mesh node collides, yet a world is still expected, just with zero triangles.
	scene::IMetaTriangleSelector* world = scene.buildCollisionWorld(false);
	ASSERT_NE(world, nullptr);
	EXPECT_EQ(world->getTriangleCount(), 0);
	world->drop();
}

TEST_F(SceneRecordsTest, TheStartCameraIsTheFirstActiveOneDepthFirst)
{
	CVorn3DScene scene(Manager);
	scene::ISceneNode* root = Manager->getRootSceneNode();
	auto addCamera = [&](scene::ISceneNode* parent, bool active, const char* name)
	{
		auto* camera = new CVornCameraSceneNode(parent, Manager, -1);
		camera->setActive(active);
		camera->setName(name);
		camera->drop();
		return camera;
	};
	EXPECT_EQ(scene.findStartCamera(), nullptr);
	// The group is added to the root first, so its branch comes before the root's later cameras in
	// depth-first order.
	scene::ISceneNode* group = Manager->addEmptySceneNode(root);
	addCamera(root, false, "inactive");
	scene::ISceneNode* parentCamera = addCamera(group, false, "parent");
	addCamera(parentCamera, true, "child of the first branch");
	addCamera(root, true, "later sibling");
	ASSERT_NE(scene.findStartCamera(), nullptr);
	// The active child under the inactive "parent" camera is found before the active root-level
	// sibling, because the group's branch is searched first.
	EXPECT_EQ(std::string(scene.findStartCamera()->getName()), "child of the first branch");
}

} // namespace
