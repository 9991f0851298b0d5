// What the own node types share: type ids, the property set, cloning.
#include "nodes/CVornCameraSceneNode.h"
#include "nodes/CVornDummyTransformationSceneNode.h"
#include "nodes/CVornMeshSceneNode.h"
#include "nodes/CVornSkyBoxSceneNode.h"
#include "nodes/EVornNodeType.h"
#include "support/CNullDeviceTest.h"

#include <IAttributes.h>
#include <IFileSystem.h>
#include <ISceneManager.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

using namespace irr;
using namespace tandril;

namespace
{

// Each node type id packs four characters with the first in the lowest byte. For EVNT_MESH, "fmsh"
// gives 0x66, 0x6D, 0x73, 0x68 from low to high, which is 0x68736D66.
TEST(NodeTypeIdTest, FirstCharacterInTheLowestByte)
{
	const struct
	{
		E_VORN_NODE_TYPE Type;
		const char* Text;
	} cases[] = {{EVNT_MESH, "fmsh"},    {EVNT_SKY_BOX, "fsky"}, {EVNT_DUMMY_TRANSFORMATION, "fdyt"},
				 {EVNT_ANIMATED_MESH, "fanm"}, {EVNT_CAMERA, "fcam"}, {EVNT_BILLBOARD, "fbll"},
				 {EVNT_LIGHT, "flgh"},   {EVNT_PATH, "fpth"},    {EVNT_HOTSPOT, "hspt"},
				 {EVNT_2D_OVERLAY, "f2do"}, {EVNT_3D_SOUND, "f3ds"}};
	for (const auto& c : cases)
	{
		const u32 value = c.Type;
		// Splitting the id with shifts gives the same byte order on any host, so memcmp compares
		// the text and not the memory layout.
		const u8 bytes[4] = {static_cast<u8>(value), static_cast<u8>(value >> 8), static_cast<u8>(value >> 16),
							 static_cast<u8>(value >> 24)};
		EXPECT_EQ(std::memcmp(bytes, c.Text, 4), 0) << c.Text;
		EXPECT_TRUE(isVornNodeType(value)) << c.Text;
	}
	EXPECT_EQ(static_cast<u32>(EVNT_MESH), 0x68736D66u);
	// Ids outside the table are rejected, and so is the engine's own camera id, 'cam_'.
	EXPECT_FALSE(isVornNodeType(MAKE_IRR_ID('u', 'n', 'k', 'n')));
	EXPECT_FALSE(isVornNodeType(MAKE_IRR_ID('c', 'a', 'm', '_')));
}

class NodeBasicsTest : public tandril::test::CNullDeviceTest
{
protected:
	// One node type under test. Transformation says whether Position, Rotation and Scale appear in
	// its property set; the dummy node is the only type without them.
	struct SType
	{
		const char* Name;
		E_VORN_NODE_TYPE Type;
		bool Transformation;
		// Builds the node under the given parent with id 42. Later checks expect that id to
		// survive property reads and clones.
		std::function<scene::ISceneNode*(scene::ISceneNode*, scene::ISceneManager*)> Create;
	};

	std::vector<SType> types()
	{
		return {
			{"mesh", EVNT_MESH, true,
			 [](scene::ISceneNode* p, scene::ISceneManager* m) { return new CVornMeshSceneNode(0, p, m, 42); }},
			{"sky box", EVNT_SKY_BOX, true,
			 [](scene::ISceneNode* p, scene::ISceneManager* m) { return new CVornSkyBoxSceneNode(p, m, 42); }},
			{"dummy", EVNT_DUMMY_TRANSFORMATION, false,
			 [](scene::ISceneNode* p, scene::ISceneManager* m) {
				 return new CVornDummyTransformationSceneNode(p, m, 42);
			 }},
			{"camera", EVNT_CAMERA, true,
			 [](scene::ISceneNode* p, scene::ISceneManager* m) { return new CVornCameraSceneNode(p, m, 42); }},
		};
	}

	io::IAttributes* attributes()
	{
		// An empty attribute set made with the video driver, so colour and texture properties can
		// be held.
		return Device->getFileSystem()->createEmptyAttributes(Device->getVideoDriver());
	}
};

TEST_F(NodeBasicsTest, PropertySetStartsWithTheBaseAndLeavesIdAndCullingAlone)
{
	scene::ISceneManager* manager = Device->getSceneManager();
	for (const SType& type : types())
	{
		SCOPED_TRACE(type.Name);
		scene::ISceneNode* node = type.Create(manager->getRootSceneNode(), manager);
		// Culling is set to a value other than the default first; after deserializeAttributes it
		// must still be EAC_FRUSTUM_SPHERE.
		node->setAutomaticCulling(scene::EAC_FRUSTUM_SPHERE);
		EXPECT_EQ(static_cast<u32>(node->getType()), static_cast<u32>(type.Type));

		io::IAttributes* out = attributes();
		node->serializeAttributes(out);
		// The base properties come first in the set, so index 0 is "Name".
		EXPECT_STREQ(out->getAttributeName(0), "Name");
		EXPECT_TRUE(out->existsAttribute("Visible"));
		EXPECT_EQ(out->existsAttribute("Position"), type.Transformation);
		EXPECT_EQ(out->existsAttribute("Rotation"), type.Transformation);
		EXPECT_EQ(out->existsAttribute("Scale"), type.Transformation);
		EXPECT_FALSE(out->existsAttribute("Id"));
		EXPECT_FALSE(out->existsAttribute("AutomaticCulling"));

		// Only Name, Visible and Position are changed. Id and culling are not in the set, so
		// reading it back must leave 42 and the culling value alone.
		out->setAttribute("Name", "renamed");
		out->setAttribute("Visible", false);
		if (type.Transformation)
			out->setAttribute("Position", core::vector3df(1, 2, 3));
		node->deserializeAttributes(out);
		out->drop();
		EXPECT_STREQ(node->getName(), "renamed");
		EXPECT_FALSE(node->isVisible());
		EXPECT_EQ(node->getID(), 42);
		EXPECT_EQ(node->getAutomaticCulling(), static_cast<u32>(scene::EAC_FRUSTUM_SPHERE));
		if (type.Transformation)
			EXPECT_EQ(node->getAbsolutePosition(), core::vector3df(1, 2, 3));
		// remove detaches the node from its parent, and drop releases the reference that new gave
		// the test.
		node->remove();
		node->drop();
	}
}

TEST_F(NodeBasicsTest, CloneKeepsTypeIdAndBaseStateUnderTheSameParent)
{
	scene::ISceneManager* manager = Device->getSceneManager();
	scene::ISceneNode* parent = manager->addEmptySceneNode();
	for (const SType& type : types())
	{
		SCOPED_TRACE(type.Name);
		scene::ISceneNode* node = type.Create(parent, manager);
		node->setName("source");
		node->setVisible(false);
		node->setPosition(core::vector3df(4, 5, 6));
		// The child is owned by node once its own reference is dropped, so the clone must copy it
		// as a child and keep its id 7.
		CVornMeshSceneNode* child = new CVornMeshSceneNode(0, node, manager, 7);
		child->drop();

		scene::ISceneNode* copy = node->clone();
		ASSERT_NE(copy, nullptr);
		EXPECT_EQ(copy->getType(), node->getType());
		EXPECT_EQ(copy->getID(), 42);
		EXPECT_EQ(copy->getParent(), parent);
		EXPECT_STREQ(copy->getName(), "source");
		EXPECT_FALSE(copy->isVisible());
		EXPECT_EQ(copy->getPosition(), core::vector3df(4, 5, 6));
		ASSERT_EQ(copy->getChildren().size(), 1u);
		EXPECT_EQ((*copy->getChildren().begin())->getID(), 7);
		// Owned by its new parent, as the engine's clones are.
		EXPECT_EQ(copy->getReferenceCount(), 1);
		node->remove();
		node->drop();
		// The copy's only reference belongs to the parent, so removing it frees it.
		copy->remove();
	}
}

TEST_F(NodeBasicsTest, DummyTransformationIgnoresItsOwnPositionRotationAndScale)
{
	scene::ISceneManager* manager = Device->getSceneManager();
	CVornDummyTransformationSceneNode* frame =
		new CVornDummyTransformationSceneNode(manager->getRootSceneNode(), manager, 1);
	frame->setPosition(core::vector3df(100, 0, 0));
	frame->setScale(core::vector3df(3, 3, 3));
	// Writing the relative matrix directly moves the frame's children, while the position and
	// scale set above are ignored.
	frame->getRelativeTransformationMatrix().setTranslation(core::vector3df(0, 5, 0));
	CVornMeshSceneNode* child = new CVornMeshSceneNode(0, frame, manager, 2, core::vector3df(1, 0, 0));
	// Animating from the root updates absolute positions down the tree. The child ends at (1, 5,
	// 0): 1 from its own position, 5 from the matrix, and nothing from the frame's 100 or its
	// scale of 3.
	manager->getRootSceneNode()->OnAnimate(0);
	EXPECT_EQ(child->getAbsolutePosition(), core::vector3df(1, 5, 0));
	// The dummy node's box is the unit cube around its origin.
	EXPECT_EQ(frame->getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));
	child->drop();
	frame->drop();
}

} // namespace
