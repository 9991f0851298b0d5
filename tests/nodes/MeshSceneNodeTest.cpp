// Mesh node: material rules, passes, owned meshes, cloning.
#include "nodes/CVornMeshSceneNode.h"
#include "nodes/CVornMetaDataEntryRoomMesh.h"
#include "support/CNullDeviceTest.h"

#include <ICameraSceneNode.h>
#include <IMaterialRenderer.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>
#include <SMesh.h>
#include <SMeshBuffer.h>

#include <gtest/gtest.h>

using namespace irr;
using namespace tandril;

namespace
{

//! A material renderer that reports itself transparent, so the null driver
//! can tell solid from transparent materials.
class CTransparentRenderer : public video::IMaterialRenderer
{
public:
	// Only transparency is overridden; everything else keeps the base renderer's behaviour.
	bool isTransparent() const override { return true; }
};

class MeshSceneNodeTest : public tandril::test::CNullDeviceTest
{
protected:
	void SetUp() override
	{
		CNullDeviceTest::SetUp();
		CTransparentRenderer* renderer = new CTransparentRenderer();
		TransparentType =
			static_cast<video::E_MATERIAL_TYPE>(Device->getVideoDriver()->addMaterialRenderer(renderer));
		// The driver keeps its own reference to the renderer, so the creation reference is
		// released here.
		renderer->drop();
	}

	//! A mesh of one triangle buffer per material type.
	scene::SMesh* createMesh(std::initializer_list<video::E_MATERIAL_TYPE> types)
	{
		scene::SMesh* mesh = new scene::SMesh();
		for (video::E_MATERIAL_TYPE type : types)
		{
			scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
			buffer->Vertices.push_back(video::S3DVertex(-1, -1, 0, 0, 0, -1, video::SColor(255, 255, 255, 255), 0, 0));
			buffer->Vertices.push_back(video::S3DVertex(1, -1, 0, 0, 0, -1, video::SColor(255, 255, 255, 255), 1, 0));
			buffer->Vertices.push_back(video::S3DVertex(0, 1, 0, 0, 0, -1, video::SColor(255, 255, 255, 255), 0, 1));
			// One triangle per buffer, wound 0, 2, 1.
			for (u16 index : {0, 2, 1})
				buffer->Indices.push_back(index);
			buffer->Material.MaterialType = type;
			buffer->recalculateBoundingBox();
			mesh->addMeshBuffer(buffer);
			// The mesh holds its own reference to the buffer, so the creation reference is
			// released.
			buffer->drop();
		}
		mesh->recalculateBoundingBox();
		return mesh;
	}

	scene::ISceneManager* manager() { return Device->getSceneManager(); }

	video::E_MATERIAL_TYPE TransparentType = video::EMT_SOLID;
};

TEST_F(MeshSceneNodeTest, MaterialRulesByOwnership)
{
	scene::SMesh* mesh = createMesh({video::EMT_SOLID, video::EMT_SOLID});
	// A marker value on buffer 1 shows below which node's changes reach the mesh.
	mesh->getMeshBuffer(1)->getMaterial().DiffuseColor.set(0xFF0000FF);

	// Built without a mesh, this node takes the mesh as its owned mesh and uses the buffers' own
	// materials.
	CVornMeshSceneNode* owning = new CVornMeshSceneNode(0, 0, manager(), 1);
	owning->setOwnedMesh(mesh);
	// This node shares the mesh and reads materials from it; writes land on a copy that is thrown
	// away.
	CVornMeshSceneNode* readOnly = new CVornMeshSceneNode(mesh, 0, manager(), 2);
	readOnly->setReadOnlyMaterials(true);
	// Default mode: the node keeps its own copies of the materials, taken from the mesh.
	CVornMeshSceneNode* copying = new CVornMeshSceneNode(mesh, 0, manager(), 3);

	// Owning: the buffer's own material.
	EXPECT_EQ(&owning->getMaterial(1), &mesh->getMeshBuffer(1)->getMaterial());
	EXPECT_EQ(owning->getMaterialCount(), 2u);
	// Read-only: a copy, changes are lost.
	readOnly->getMaterial(1).DiffuseColor.set(0xFFFF0000);
	EXPECT_EQ(mesh->getMeshBuffer(1)->getMaterial().DiffuseColor.color, 0xFF0000FFu);
	EXPECT_EQ(readOnly->getMaterial(1).DiffuseColor.color, 0xFF0000FFu);
	EXPECT_EQ(readOnly->getMaterialCount(), 2u);
	// Own copies: changes stay with the node.
	copying->getMaterial(1).DiffuseColor.set(0xFF00FF00);
	EXPECT_EQ(copying->getMaterial(1).DiffuseColor.color, 0xFF00FF00u);
	EXPECT_EQ(mesh->getMeshBuffer(1)->getMaterial().DiffuseColor.color, 0xFF0000FFu);
	EXPECT_EQ(copying->getMaterialCount(), 2u);
	// Out of range: a default material that nothing looks at.
	copying->getMaterial(5).DiffuseColor.set(0xFF123456);
	// Out of range, getMaterial returns a scratch default material; the write just before does not
	// survive to the next call.
	EXPECT_EQ(copying->getMaterial(5), video::SMaterial());

	owning->drop();
	readOnly->drop();
	copying->drop();
	mesh->drop();
}

TEST_F(MeshSceneNodeTest, RegistersAndDrawsOncePerPassOfItsMaterials)
{
	// The camera gives drawAll a viewpoint, so nodes are registered and rendered.
	scene::ICameraSceneNode* camera = manager()->addCameraSceneNode(0, core::vector3df(0, 0, -10));
	camera->setTarget(core::vector3df(0, 0, 0));

	struct SCase
	{
		const char* Name;
		std::vector<video::E_MATERIAL_TYPE> Types;
		bool Visible;
		s32 Passes;
	};
	// A node registers once for its solid buffers and once for its transparent ones. Invisible or
	// meshless nodes register for no pass.
	const SCase cases[] = {
		{"solid only", {video::EMT_SOLID, video::EMT_SOLID}, true, 1},
		{"solid and transparent", {video::EMT_SOLID, TransparentType}, true, 2},
		{"transparent only", {TransparentType}, true, 1},
		{"invisible", {video::EMT_SOLID, TransparentType}, false, 0},
		{"no mesh", {}, true, 0},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		CVornMeshSceneNode* node = new CVornMeshSceneNode(0, manager()->getRootSceneNode(), manager(), 1);
		if (!c.Types.empty())
		{
			scene::SMesh* mesh = new scene::SMesh();
			for (video::E_MATERIAL_TYPE type : c.Types)
			{
				scene::SMesh* one = createMesh({type});
				// The combined mesh takes its own reference to each buffer, so dropping the
				// one-buffer mesh leaves the buffer alive.
				mesh->addMeshBuffer(one->getMeshBuffer(0));
				one->drop();
			}
			mesh->recalculateBoundingBox();
			node->setOwnedMesh(mesh);
			// The node now holds the mesh, so the test's reference is released.
			mesh->drop();
		}
		node->setVisible(c.Visible);
		manager()->drawAll();
		EXPECT_EQ(node->getPassCount(), c.Passes);
		node->remove();
		// remove releases the root's reference; this drop releases the creation reference.
		node->drop();
	}
}

TEST_F(MeshSceneNodeTest, WithoutAMeshTheBoxIsItsOwn)
{
	CVornMeshSceneNode* node = new CVornMeshSceneNode(0, 0, manager(), 1);
	EXPECT_EQ(node->getMesh(), nullptr);
	EXPECT_EQ(node->getMaterialCount(), 0u);
	// With no mesh, the node falls back to a unit box of plus or minus 1.
	EXPECT_EQ(node->getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));
	node->setMesh(0);
	EXPECT_EQ(node->getMesh(), nullptr);
	// Turning the owned mesh on creates an empty mesh and makes it the current one. Turning it off
	// clears both the owned and the current mesh.
	node->enableOwnedMesh(true);
	ASSERT_NE(node->getOwnedMesh(), nullptr);
	EXPECT_EQ(node->getMesh(), node->getOwnedMesh());
	EXPECT_EQ(node->getMesh()->getMeshBufferCount(), 0u);
	node->enableOwnedMesh(false);
	EXPECT_EQ(node->getMesh(), nullptr);
	EXPECT_EQ(node->getOwnedMesh(), nullptr);
	node->drop();
}

TEST_F(MeshSceneNodeTest, CloneCopiesTheOwnedMeshAndSharesMetaData)
{
	CVornMeshSceneNode* node = new CVornMeshSceneNode(0, manager()->getRootSceneNode(), manager(), 9);
	scene::SMesh* mesh = createMesh({video::EMT_SOLID});
	node->setOwnedMesh(mesh);
	mesh->drop();
	node->setReadOnlyMaterials(true);
	node->setCollision(false);
	node->setOccludesLight(false);
	node->setExtraFlag(false);
	node->setMeshSourceName("source.x");
	CVornMetaDataEntryRoomMesh* entry = new CVornMetaDataEntryRoomMesh();
	node->addMetaDataEntry(entry);
	entry->drop();

	auto* copy = static_cast<CVornMeshSceneNode*>(node->clone());
	ASSERT_NE(copy->getOwnedMesh(), nullptr);
	// The clone gets its own owned mesh with the same buffer count, not the original's pointer.
	EXPECT_NE(copy->getOwnedMesh(), node->getOwnedMesh());
	EXPECT_EQ(copy->getMesh()->getMeshBufferCount(), 1u);
	EXPECT_TRUE(copy->isReadOnlyMaterials());
	EXPECT_FALSE(copy->getCollision());
	EXPECT_FALSE(copy->getOccludesLight());
	EXPECT_FALSE(copy->getExtraFlag());
	// The mesh source name is not carried over by clone, unlike the read-only and flag settings
	// checked above.
	EXPECT_TRUE(copy->getMeshSourceName().empty());
	ASSERT_EQ(copy->getMetaDataEntryCount(), 1);
	// Metadata entries are shared: the clone holds the very same entry object.
	EXPECT_EQ(copy->getMetaDataEntry(0), entry);
	node->drop();
}

} // namespace
