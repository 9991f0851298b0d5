// Billboard node: size and box, the payload from hand-assembled bytes, the
// properties, clones and the quad laid out towards the camera.
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "nodes/CVornBillboardSceneNode.h"
#include "nodes/EVornNodeType.h"
#include "support/CByteBuilder.h"
#include "support/CNullDeviceTest.h"

#include <IAttributes.h>
#include <ICameraSceneNode.h>
#include <IFileSystem.h>
#include <ISceneManager.h>

#include <gtest/gtest.h>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

// Expected boxes for vertical billboards use a third of the width or height as half-extent. The
// default 10 by 10 quad gives ±3.333 on every axis, and 10 by 20 gives ±3.333 on X and Z and
// ±6.667 on Y.
const f32 Third = 1.f / 3.f;

class BillboardSceneNodeTest : public CNullDeviceTest
{
protected:
	scene::ISceneManager* manager() { return Device->getSceneManager(); }

	// Builds a billboard with id 3 through the type's factory, and the caller owns the returned
	// reference and must drop it. A factory result of another type would come back null from the
	// dynamic_cast.
	CVornBillboardSceneNode* createBillboard()
	{
		SVornCreation creation;
		creation.SceneManager = manager();
		creation.Id = 3;
		return dynamic_cast<CVornBillboardSceneNode*>(CVornBillboardSceneNode::create(creation));
	}
};

// Compares all six box coordinates with a 1e-5 tolerance, since boxes built from thirds are not
// exact in floating point.
void expectBox(const core::aabbox3df& actual, const core::aabbox3df& expected)
{
	EXPECT_NEAR(actual.MinEdge.X, expected.MinEdge.X, 1e-5f);
	EXPECT_NEAR(actual.MinEdge.Y, expected.MinEdge.Y, 1e-5f);
	EXPECT_NEAR(actual.MinEdge.Z, expected.MinEdge.Z, 1e-5f);
	EXPECT_NEAR(actual.MaxEdge.X, expected.MaxEdge.X, 1e-5f);
	EXPECT_NEAR(actual.MaxEdge.Y, expected.MaxEdge.Y, 1e-5f);
	EXPECT_NEAR(actual.MaxEdge.Z, expected.MaxEdge.Z, 1e-5f);
}

TEST_F(BillboardSceneNodeTest, TheReadersBillboardIsAWhiteTenByTenQuad)
{
	CVornBillboardSceneNode* billboard = createBillboard();
	EXPECT_EQ(billboard->getType(), static_cast<scene::ESCENE_NODE_TYPE>(EVNT_BILLBOARD));
	EXPECT_EQ(billboard->getSize(), core::dimension2d<f32>(10.f, 10.f));
	expectBox(billboard->getBoundingBox(), core::aabbox3df(-Third * 10.f, -Third * 10.f, -Third * 10.f,
		Third * 10.f, Third * 10.f, Third * 10.f));
	// Expected texture coordinates in vertex order. Vertex 0 takes the lower-right corner of the
	// texture and vertex 2 the upper-left, which matches the corner order checked in
	// QuadFacesTheCamera.
	const core::vector2df tcoords[4] = {{1, 1}, {1, 0}, {0, 0}, {0, 1}};
	for (int i = 0; i < 4; ++i)
	{
		EXPECT_EQ(billboard->getVertices()[i].TCoords, tcoords[i]) << i;
		EXPECT_EQ(billboard->getVertices()[i].Color.color, 0xFFFFFFFFu) << i;
	}
	EXPECT_EQ(billboard->getMaterialCount(), 1u);
	// Any index returns the one material, so an out-of-range index such as 5 reaches the same
	// object rather than failing.
	EXPECT_EQ(&billboard->getMaterial(0), &billboard->getMaterial(5));
	billboard->drop();
}

TEST_F(BillboardSceneNodeTest, SizeSetsTheBoxAndZerosBecomeOne)
{
	const struct
	{
		f32 Width, Height;
		bool Vertical;
		core::aabbox3df Box;
		core::dimension2d<f32> Size;
	} cases[] = {
		{10.f, 20.f, false, {-5.f, -5.f, -5.f, 5.f, 5.f, 5.f}, {10.f, 20.f}},
		{10.f, 20.f, true, {-10.f * Third, -20.f * Third, -10.f * Third, 10.f * Third, 20.f * Third, 10.f * Third},
		 {10.f, 20.f}},
		{0.f, 6.f, false, {-1.f, -1.f, -1.f, 1.f, 1.f, 1.f}, {1.f, 6.f}},
		{3.f, 0.f, true, {-1.f, 0.f, -1.f, 1.f, 0.f, 1.f}, {3.f, 1.f}},
	};
	// In the last row the zero height is stored as 1, yet the expected box keeps a zero Y extent.
	// The width 3 over 3 gives ±1 on X and Z, and the height 0 gives 0 on Y.
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Width);
		SCOPED_TRACE(c.Vertical);
		CVornBillboardSceneNode* billboard = createBillboard();
		// The flag is set before the size, so the box below is computed with the case's
		// orientation already in place.
		billboard->setVertical(c.Vertical);
		billboard->setSize(core::dimension2d<f32>(c.Width, c.Height));
		expectBox(billboard->getBoundingBox(), c.Box);
		EXPECT_EQ(billboard->getSize(), c.Size);
		billboard->drop();
	}
}

TEST_F(BillboardSceneNodeTest, PayloadIsStoredAsItIsAndWritesTheSameBytes)
{
	CByteBuilder bytes;
	// The payload is six floats of box, two floats of size and one flag byte, 33 bytes in all.
	bytes.f32(-1.f).f32(-2.f).f32(-3.f).f32(1.f).f32(2.f).f32(3.f); // box
	bytes.f32(0.f).f32(4.f);                                        // width, height
	bytes.u8(3);                                                    // occludes light, vertical
	// The last argument false keeps the buffer owned by bytes, which lives to the end of the test.
	// The const_cast only satisfies the call's parameter type.
	io::IReadFile* file = Device->getFileSystem()->createMemoryReadFile(
		const_cast<u8*>(bytes.bytes().data()), s32(bytes.bytes().size()), "billboard", false);
	CVornDeserializer reader(file, Device, nullptr);
	file->drop();

	CVornBillboardSceneNode* billboard = createBillboard();
	billboard->readContent(&reader);
	// All 33 bytes must be consumed, no more and no fewer.
	EXPECT_TRUE(reader.isAtEnd());
	// The box and the zero width come back exactly as read. Unlike setSize, reading neither
	// recomputes the box nor turns the 0 into 1.
	EXPECT_EQ(billboard->getBoundingBox(), core::aabbox3df(-1.f, -2.f, -3.f, 1.f, 2.f, 3.f));
	EXPECT_EQ(billboard->getSize(), core::dimension2d<f32>(0.f, 4.f));
	EXPECT_TRUE(billboard->getOccludesLight());
	EXPECT_TRUE(billboard->isVertical());

	CVornSerializer writer;
	billboard->writeContent(&writer);
	// The writer must reproduce the input byte for byte, so the field order and the flag bits
	// agree on both sides.
	EXPECT_EQ(writer.getBuffer(), bytes.bytes());
	billboard->drop();
}

TEST_F(BillboardSceneNodeTest, PropertiesApplyTheSizeAfterTheVerticalSwitch)
{
	CVornBillboardSceneNode* billboard = createBillboard();
	io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes(Device->getVideoDriver());
	// A fresh billboard reports its 10 by 10 size, both flags off, and the base node's properties
	// such as Visible.
	billboard->serializeAttributes(attributes);
	EXPECT_FLOAT_EQ(attributes->getAttributeAsFloat("Width"), 10.f);
	EXPECT_FLOAT_EQ(attributes->getAttributeAsFloat("Height"), 10.f);
	EXPECT_FALSE(attributes->getAttributeAsBool("OccludesLight"));
	EXPECT_FALSE(attributes->getAttributeAsBool("IsVertical"));
	EXPECT_TRUE(attributes->existsAttribute("Visible"));

	attributes->clear();
	attributes->addFloat("Width", 10.f);
	attributes->addFloat("Height", 20.f);
	attributes->addBool("IsVertical", true);
	billboard->deserializeAttributes(attributes);
	// With IsVertical true and a 10 by 20 size, the expected box is the vertical one: 10/3 on X
	// and Z and 20/3 on Y. The non-vertical box for this size would be ±5 on every axis.
	expectBox(billboard->getBoundingBox(),
		core::aabbox3df(-3.3333333f, -6.6666667f, -3.3333333f, 3.3333333f, 6.6666667f, 3.3333333f));
	EXPECT_TRUE(billboard->isVertical());
	attributes->drop();
	billboard->drop();
}

TEST_F(BillboardSceneNodeTest, CloneKeepsSizeMaterialAndFlagsButNotTheColours)
{
	CVornBillboardSceneNode* billboard = createBillboard();
	manager()->getRootSceneNode()->addChild(billboard);
	billboard->drop(); // the root holds it now, and the clone below joins it there
	billboard->setPosition(core::vector3df(4.f, 5.f, 6.f));
	billboard->setSize(core::dimension2d<f32>(10.f, 20.f));
	billboard->setVertical(true);
	// The colours are set only to show below that the clone does not take them.
	billboard->setColor(video::SColor(0xFF0000FFu), video::SColor(0xFF00FF00u));
	billboard->getMaterial(0).Lighting = false;

	auto* copy = static_cast<CVornBillboardSceneNode*>(billboard->clone());
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(copy->getPosition(), core::vector3df(4.f, 5.f, 6.f));
	EXPECT_EQ(copy->getSize(), core::dimension2d<f32>(10.f, 20.f));
	EXPECT_TRUE(copy->isVertical());
	EXPECT_FALSE(copy->getMaterial(0).Lighting);
	expectBox(copy->getBoundingBox(), core::aabbox3df(-5.f, -5.f, -5.f, 5.f, 5.f, 5.f));
	video::SColor top, bottom;
	copy->getColor(top, bottom);
	EXPECT_EQ(top.color, 0xFFFFFFFFu);
	EXPECT_EQ(bottom.color, 0xFFFFFFFFu);

	// Changing the copy's material and size afterwards must leave the original untouched, so the
	// two do not share these.
	copy->getMaterial(0).Lighting = true;
	copy->setSize(core::dimension2d<f32>(2.f, 2.f));
	EXPECT_FALSE(billboard->getMaterial(0).Lighting);
	EXPECT_EQ(billboard->getSize(), core::dimension2d<f32>(10.f, 20.f));
	billboard->getColor(top, bottom);
	EXPECT_EQ(top.color, 0xFF0000FFu);
	EXPECT_EQ(bottom.color, 0xFF00FF00u);
}

TEST_F(BillboardSceneNodeTest, QuadFacesTheCamera)
{
	// Each case looks at the origin with a quad 2 high and of the case's width. From in front, the
	// corners run (+2,-1), (+2,+1), (-2,+1), (-2,-1), which is half the width on X and half the
	// height on Y, and the normal points back at the camera along -Z.
	const struct
	{
		const char* Case;
		core::vector3df Camera, Up;
		f32 Width;
		bool Vertical;
		core::vector3df Corners[4];
		core::vector3df Normal;
	} cases[] = {
		{"in front", {0, 0, -10}, {0, 1, 0}, 4.f, false, {{2, -1, 0}, {2, 1, 0}, {-2, 1, 0}, {-2, -1, 0}}, {0, 0, -1}},
		{"above, vertical", {0, 10, 0}, {0, 0, 1}, 4.f, true, {{2, -1, 0}, {2, 1, 0}, {-2, 1, 0}, {-2, -1, 0}}, {0, 1, 0}},
		{"above, up along the view", {0, 10, 0}, {0, 1, 0}, 1.f, true,
		 {{0.5f, -1, 0}, {0.5f, 1, 0}, {-0.5f, 1, 0}, {-0.5f, -1, 0}}, {0, 1, 0}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Case);
		CVornBillboardSceneNode* billboard = createBillboard();
		// The vertical cases keep the quad upright in the XY plane even with the camera straight
		// above. This holds whether the up vector is +Z or runs along the view direction, and only
		// the normal turns to +Y.
		billboard->setSize(core::dimension2d<f32>(c.Width, 2.f));
		billboard->setVertical(c.Vertical);
		scene::ICameraSceneNode* camera = manager()->addCameraSceneNode(0, c.Camera, core::vector3df(0, 0, 0));
		camera->setUpVector(c.Up);
		// Brings the camera's absolute position up to date, since no drawAll runs in this test.
		camera->updateAbsolutePosition();
		billboard->faceCamera(*camera);
		for (int i = 0; i < 4; ++i)
		{
			const core::vector3df& corner = billboard->getVertices()[i].Pos;
			EXPECT_NEAR(corner.X, c.Corners[i].X, 1e-5f) << i;
			EXPECT_NEAR(corner.Y, c.Corners[i].Y, 1e-5f) << i;
			EXPECT_NEAR(corner.Z, c.Corners[i].Z, 1e-5f) << i;
			EXPECT_EQ(billboard->getVertices()[i].Normal, c.Normal) << i;
		}
		// Removing the camera keeps each case from leaving one behind in the scene for the next.
		camera->remove();
		billboard->drop();
	}
}

} // namespace
