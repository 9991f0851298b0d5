// Hotspot: its payload from hand-assembled bytes, screen operations,
// properties and the clone rule.
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "nodes/CVornHotspotNode.h"
#include "nodes/EVornNodeType.h"
#include "support/CByteBuilder.h"
#include "support/CNullDeviceTest.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

#include <cstring>

using namespace irr;
using namespace tandril;
using tandril::test::CByteBuilder;

namespace
{

// Fixture that builds one hotspot node on the null device, plus a helper that feeds it hand-built
// payload bytes.
class HotspotNodeTest : public tandril::test::CNullDeviceTest
{
protected:
	void SetUp() override
	{
		CNullDeviceTest::SetUp();
		// The driver gets a 640 by 480 viewport, so projected points have a known centre at (320,
		// 240).
		Device->getVideoDriver()->OnResize(core::dimension2du(640, 480));
		Node = new CVornHotspotNode(Device->getSceneManager()->getRootSceneNode(), Device->getSceneManager(), 3);
		// The root node keeps the hotspot alive after this drop, so Node stays valid for the whole
		// test without a matching drop.
		Node->drop();
	}

	void read(const CByteBuilder& bytes)
	{
		io::IReadFile* file = createReadFile(bytes.bytes(), "hotspot");
		CVornDeserializer reader(file, Device, nullptr);
		file->drop();
		Node->readContent(&reader);
		// After readContent, every byte must have been consumed; leftover or missing bytes fail
		// the test.
		EXPECT_TRUE(reader.isAtEnd());
	}

	CVornHotspotNode* Node = nullptr;
};

// The six floats are the box's minimum and then its maximum corner, 24 bytes in all.
CByteBuilder box(CByteBuilder b)
{
	for (float v : {-2.f, -3.f, -4.f, 2.f, 3.f, 4.f})
		b.f32(v);
	return b;
}

TEST_F(HotspotNodeTest, DefaultsAndNoClone)
{
	EXPECT_EQ(Node->getType(), scene::ESCENE_NODE_TYPE(EVNT_HOTSPOT));
	EXPECT_EQ(Node->getAutomaticCulling(), u32(scene::EAC_OFF));
	EXPECT_EQ(Node->getPixelSize(), core::dimension2di(32, 32));
	EXPECT_EQ(Node->getBoundingBox(), core::aabbox3df(-1, -1, -1, 1, 1, 1));
	EXPECT_EQ(Node->clone(), nullptr);
}

TEST_F(HotspotNodeTest, ReadsSettingsAndClickChunksAndWritesThemBackInItsOrder)
{
	video::ITexture* picture = Device->getVideoDriver()->addTexture(core::dimension2du(4, 4), "spot.png");
	CByteBuilder b = box(CByteBuilder());
	// Pixel width 48 and height 24 follow the box.
	b.s32(48).s32(24);
	// Settings with the click chunks in stored order 6, 4, 5 and an unknown 9.
	CByteBuilder settings;
	// Settings order: caption, image name, two floats, an integer, a string and a flag byte. The
	// image name matches the texture added above, so getImage must return that same texture.
	settings.string("Door").string("spot.png").f32(1.5f).f32(2.5f).s32(7).string("x").u8(1);
	settings.chunkHeader(6, 9).string("run()");
	settings.chunkHeader(4, 9).string("Hall1");
	settings.chunkHeader(5, 15).string("a.htm").string("_t");
	// An unknown chunk with an empty body is only a 6-byte header. Reading it must still finish at
	// the end of the data.
	settings.chunkHeader(9, 0);
	const int32_t settingsLength = int32_t(settings.size());
	b.chunkHeader(3, settingsLength).append(settings.bytes());
	read(b);

	EXPECT_EQ(Node->Box, core::aabbox3df(-2, -3, -4, 2, 3, 4));
	EXPECT_EQ(Node->getPixelSize(), core::dimension2di(48, 24));
	EXPECT_EQ(Node->Caption, "Door");
	EXPECT_EQ(Node->getImage(), picture);
	EXPECT_EQ(Node->StoredVector, core::vector2df(1.5f, 2.5f));
	EXPECT_EQ(Node->StoredValue, 7);
	EXPECT_TRUE(Node->StoredFlag);
	EXPECT_TRUE(Node->ExecuteJScript);
	EXPECT_EQ(Node->JScript, "run()");
	EXPECT_TRUE(Node->GotoScene);
	EXPECT_EQ(Node->Scene, "Hall1");
	EXPECT_TRUE(Node->OpenWebsite);
	EXPECT_EQ(Node->Target, "_t");

	CVornSerializer writer;
	Node->writeContent(&writer);
	std::vector<u8> expected = b.bytes();
	// The expected output is the input without its last 6 bytes. The rest keeps the stored order
	// 6, 4, 5, so the node writes its click chunks in that order.
	expected.resize(expected.size() - 6); // the unknown chunk is not kept
	const s32 written = settingsLength - 6;
	// The settings length sits after the 24-byte box, the 8-byte pixel size and the 2-byte chunk
	// id. It is reduced by the 6 dropped bytes.
	std::memcpy(&expected[24 + 8 + 2], &written, 4);
	EXPECT_EQ(writer.getBuffer(), expected);
}

TEST_F(HotspotNodeTest, ClickChunksAreWrittenOnlyWhenSwitchedOn)
{
	CVornSerializer writer;
	Node->writeContent(&writer);
	// With nothing switched on, the output is the box, the pixel size and the chunk header. After
	// these come two strings, the vector, the value, a string and the flag, with no click chunk.
	EXPECT_EQ(writer.getBuffer().size(), 24u + 8u + 6u + 4u + 4u + 8u + 4u + 4u + 1u);
}

TEST_F(HotspotNodeTest, ScreenPositionOfPointsBeforeAndBehindTheCamera)
{
	// With no camera in the scene, projection gives the sentinel (-10000, -10000).
	EXPECT_EQ(Node->getScreenPosition(core::vector3df(0, 0, 50)), core::position2di(-10000, -10000));
	scene::ICameraSceneNode* camera =
		Device->getSceneManager()->addCameraSceneNode(0, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
	camera->setAspectRatio(640.f / 480.f);
	camera->OnAnimate(0);
	// Animating and rendering the camera brings its view and projection up to date before points
	// are projected through it.
	camera->render();
	// A point straight ahead on the view axis lands at the viewport centre.
	EXPECT_EQ(Node->getScreenPosition(core::vector3df(0, 0, 50)), core::position2di(320, 240));
	// A point behind the camera gets the same sentinel as having no camera.
	EXPECT_EQ(Node->getScreenPosition(core::vector3df(0, 0, -50)), core::position2di(-10000, -10000));
	const core::position2di right = Node->getScreenPosition(core::vector3df(10, 0, 50));
	EXPECT_GT(right.X, 320);
	EXPECT_EQ(right.Y, 240);

	Node->setPosition(core::vector3df(0, 0, 50));
	Node->updateAbsolutePosition();
	EXPECT_TRUE(Node->isPointInside(core::position2di(320, 240)));
	// The node's 32 by 32 pixel area is anchored with its top-left at the projected position (320,
	// 240), and both edges count as inside. So x from 320 to 352 hits: 319 and 353 miss, 352 hits.
	EXPECT_TRUE(Node->isPointInside(core::position2di(351, 271)));
	EXPECT_EQ(Node->getScreenPosition(Node->getAbsolutePosition()), core::position2di(320, 240));
	EXPECT_FALSE(Node->isPointInside(core::position2di(319, 250)));
	EXPECT_TRUE(Node->isPointInside(core::position2di(352, 250)));
	EXPECT_FALSE(Node->isPointInside(core::position2di(353, 250)));
}

TEST_F(HotspotNodeTest, PropertiesShowClickGroupsOnlyWhenOn)
{
	io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes();
	Node->GotoScene = true;
	Node->Scene = "Hall";
	Node->serializeAttributes(attributes);
	EXPECT_EQ(attributes->getAttributeAsInt("Width (pixels)"), 32);
	// Each click group's attributes appear only while its switch is on. Here GotoScene is on, so
	// Scene is present, while Website and JScript are absent.
	EXPECT_FALSE(attributes->existsAttribute("Website"));
	EXPECT_EQ(attributes->getAttributeAsString("Scene"), "Hall");
	EXPECT_FALSE(attributes->existsAttribute("JScript"));
	attributes->setAttribute("Height (pixels)", 64);
	attributes->setAttribute("OnClick execute JScript", true);
	attributes->addString("JScript", "go()");
	// The switch and its JScript are read back in one pass, so turning a group on and filling it
	// in can happen together.
	Node->deserializeAttributes(attributes);
	EXPECT_EQ(Node->Height, 64);
	EXPECT_TRUE(Node->ExecuteJScript);
	EXPECT_EQ(Node->JScript, "go()");
	attributes->drop();
}

} // namespace
