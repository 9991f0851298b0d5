// 2D overlay: its payload from hand-assembled bytes, screen rectangles,
// the fitted image and its properties.
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "nodes/CVorn2DOverlayNode.h"
#include "nodes/EVornNodeType.h"
#include "support/CByteBuilder.h"
#include "support/CNullDeviceTest.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace irr;
using namespace tandril;
using tandril::test::CByteBuilder;

namespace
{

class OverlayNodeTest : public tandril::test::CNullDeviceTest
{
protected:
	CVorn2DOverlayNode* makeOverlay()
	{
		// Parent 0, the scene manager, id 7, and the device's GUI environment and cursor.
		return new CVorn2DOverlayNode(0, Device->getSceneManager(), 7, Device->getGUIEnvironment(),
			Device->getCursorControl());
	}

	video::ITexture* addTexture(const char* name, u32 width, u32 height)
	{
		// Registers a named texture so that an image name in a payload can be found under that
		// name.
		return Device->getVideoDriver()->addTexture(core::dimension2du(width, height), name);
	}

	void setViewport(u32 width, u32 height)
	{
		// Changes the viewport size that getScreenRect uses to turn fractions into pixels.
		Device->getVideoDriver()->OnResize(core::dimension2du(width, height));
	}

	void read(CVorn2DOverlayNode* node, const CByteBuilder& bytes)
	{
		io::IReadFile* file = createReadFile(bytes.bytes(), "overlay");
		CVornDeserializer reader(file, Device, nullptr);
		file->drop();
		node->readContent(&reader);
		// Each payload must be consumed exactly, with no bytes left over.
		EXPECT_TRUE(reader.isAtEnd());
	}
};

// Because the PixelMode byte is 1, the rectangle is four s32 values (x, y, width, height). In
// fraction mode it is four f32 values instead, as in the next test.
CByteBuilder pixelModePayload()
{
	CByteBuilder b;
	b.s32(0).u8(1);                                   // reserved, PixelMode
	b.s32(10).s32(20).s32(300).s32(40);              // PixelRect
	b.u8(0).s32(int32_t(0x11223344));                // DrawBackground, BackgroundColor
	b.string("pic.png").string("hover.png");         // Image, HoverImage
	b.u8(1).u8(1).u8(0);                             // KeepAspectRatio, DrawText, Alignment
	b.string("Hello").string("#fnt_12;Default;Arial;Normal;Normal;False");
	b.s32(int32_t(0xFF00FF00));                      // TextColor
	b.u8(1).u8(0).s32(int32_t(0xFF0000FF));          // HoverAnimate, HoverSetTextColor, HoverTextColor
	b.u8(1).s32(int32_t(0x40FF0000)).u8(1);          // HoverSetBackgroundColor, its colour, HoverShowImage
	return b;
}

TEST_F(OverlayNodeTest, DefaultsOfANewOverlay)
{
	CVorn2DOverlayNode* node = makeOverlay();
	EXPECT_EQ(node->getType(), scene::ESCENE_NODE_TYPE(EVNT_2D_OVERLAY));
	EXPECT_EQ(node->getAutomaticCulling(), u32(scene::EAC_OFF));
	EXPECT_FALSE(node->PixelMode);
	// By default the pixel rectangle is 100, 100, 128 × 64, and the fractional one is x 0.5, y
	// 0.5, width and height 1/6.
	EXPECT_EQ(node->PixelRect[2], 128);
	EXPECT_FLOAT_EQ(node->RelativeRect[3], 0.16666667f);
	EXPECT_EQ(node->BackgroundColor.color, 0x80808080u);
	EXPECT_EQ(node->HoverBackgroundColor.color, 0x80C8C8C8u);
	EXPECT_EQ(node->FontDescription, "#fnt_10;Default;Arial;Normal;Normal;False");
	EXPECT_EQ(node->getFont(), Device->getGUIEnvironment()->getBuiltInFont());
	node->drop();
}

TEST_F(OverlayNodeTest, ReadsEveryFieldAndWritesTheSameBytes)
{
	video::ITexture* picture = addTexture("pic.png", 4, 4);
	video::ITexture* hover = addTexture("hover.png", 4, 4);
	CVorn2DOverlayNode* node = makeOverlay();
	const CByteBuilder bytes = pixelModePayload();
	read(node, bytes);

	EXPECT_TRUE(node->PixelMode);
	EXPECT_EQ(node->PixelRect[0], 10);
	EXPECT_EQ(node->PixelRect[3], 40);
	EXPECT_FLOAT_EQ(node->RelativeRect[0], 0.5f); // the other form keeps its value
	EXPECT_FALSE(node->DrawBackground);
	EXPECT_EQ(node->BackgroundColor.color, 0x11223344u);
	EXPECT_EQ(node->getImage(), picture);
	EXPECT_EQ(node->getHoverImage(), hover);
	EXPECT_TRUE(node->KeepAspectRatio);
	EXPECT_TRUE(node->DrawText);
	EXPECT_EQ(node->Alignment, 0);
	EXPECT_EQ(node->getText(), "Hello");
	EXPECT_EQ(node->TextColor.color, 0xFF00FF00u);
	EXPECT_TRUE(node->HoverAnimate);
	EXPECT_FALSE(node->HoverSetTextColor);
	EXPECT_EQ(node->HoverTextColor.color, 0xFF0000FFu);
	EXPECT_EQ(node->HoverBackgroundColor.color, 0x40FF0000u);
	EXPECT_TRUE(node->HoverShowImage);

	CVornSerializer writer;
	node->writeContent(&writer);
	// Writing the node back gives the exact payload bytes, field for field.
	EXPECT_EQ(writer.getBuffer(), bytes.bytes());
	node->drop();
}

TEST_F(OverlayNodeTest, FractionModeReadsFloatsAndANameNotEmbeddedLeavesNoImage)
{
	CByteBuilder b;
	// Fraction mode: four floats follow the mode byte. "missing.png" was never added as a texture,
	// so no image is set, and the pixel rectangle keeps its default x of 100.
	b.s32(0).u8(0).f32(0.25f).f32(0.5f).f32(0.5f).f32(0.25f);
	b.u8(1).s32(0).string("missing.png").string("");
	b.u8(0).u8(0).u8(1).string("").string("").s32(0);
	b.u8(0).u8(1).s32(0).u8(1).s32(0).u8(0);
	CVorn2DOverlayNode* node = makeOverlay();
	read(node, b);
	EXPECT_FALSE(node->PixelMode);
	EXPECT_FLOAT_EQ(node->RelativeRect[1], 0.5f);
	EXPECT_EQ(node->PixelRect[0], 100);
	EXPECT_EQ(node->getImage(), nullptr);
	node->drop();
}

TEST_F(OverlayNodeTest, ScreenRectangleInBothModes)
{
	setViewport(1920, 1080);
	CVorn2DOverlayNode* node = makeOverlay();
	// At 1920 × 1080 the default fractions give x 0.5 × 1920 = 960, y 540, width 1920/6 = 320 and
	// height 1080/6 = 180, so the corners are 960, 540, 1280, 720.
	EXPECT_EQ(node->getScreenRect(false), core::recti(960, 540, 1280, 720));
	EXPECT_EQ(node->getScreenRect(true), core::recti(960, 540, 1280, 720));
	node->PixelMode = true;
	EXPECT_EQ(node->getScreenRect(false), core::recti(100, 100, 228, 164));
	// The right and bottom edges count as inside: 228, 164 is a hit, and one pixel further right
	// is not.
	EXPECT_TRUE(node->isPointInside(core::position2di(228, 164)));
	EXPECT_FALSE(node->isPointInside(core::position2di(229, 120)));
	node->drop();
}

TEST_F(OverlayNodeTest, RectanglesOutOfRangeAreClampedNotOverflowed)
{
	// Positions far off screen stay within 2^24 either way, so that corners
	// and sizes added up are still ints; not a number is 0.
	const s32 far = 1 << 24;
	const f32 nan = std::nanf("");
	const f32 inf = std::numeric_limits<f32>::infinity();
	const struct
	{
		const char* Name;
		bool Pixels;
		s32 PixelRect[4];
		f32 RelativeRect[4];
		core::recti Expected;
	} cases[] = {
		{"largest x", true, {2147483647, 0, 10, 10}, {}, {far, 0, far + 10, 10}},
		{"smallest x", true, {-2147483647 - 1, 5, 10, 10}, {}, {-far, 5, -far + 10, 15}},
		{"largest size", true, {2147483647, 2147483647, 2147483647, 2147483647}, {}, {far, far, 2 * far, 2 * far}},
		{"not a number, infinities, huge", false, {}, {nan, inf, 1e30f, -inf}, {0, far, far, 0}},
	};
	setViewport(800, 600);
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Name);
		CVorn2DOverlayNode* node = makeOverlay();
		node->PixelMode = c.Pixels;
		for (int i = 0; i < 4; ++i)
		{
			node->PixelRect[i] = c.PixelRect[i];
			node->RelativeRect[i] = c.RelativeRect[i];
		}
		node->DrawBackground = true;
		// An image is set so that render also goes through the fitted-image path for these extreme
		// rectangles.
		node->setImage(addTexture(c.Name, 4, 4));
		EXPECT_EQ(node->getScreenRect(false), c.Expected);
		EXPECT_EQ(node->getScreenRect(true), c.Expected);
		// The viewport centre, 400, 300, lies outside every clamped rectangle.
		EXPECT_FALSE(node->isPointInside(core::position2di(400, 300)));
		// Drawn without a fault: background, fitted image, text.
		node->render();
		node->drop();
	}
}

TEST(OverlayFitTest, ImageKeepsItsProportionsFromTheTopLeft)
{
	const struct
	{
		core::dimension2du Size;
		core::recti Area;
		core::recti Expected;
	} cases[] = {
		{{200, 100}, {10, 10, 110, 110}, {10, 10, 110, 60}},
		{{100, 200}, {10, 10, 110, 110}, {10, 10, 60, 110}},
		{{50, 50}, {0, 0, 80, 40}, {0, 0, 40, 40}},
		{{0, 50}, {0, 0, 80, 40}, {0, 0, 0, 0}},
		{{50, 50}, {5, 5, 5, 40}, {5, 5, 5, 5}},
	};
	for (const auto& c : cases)
		EXPECT_EQ(CVorn2DOverlayNode::fitKeepingAspect(c.Size, c.Area), c.Expected)
			<< c.Size.Width << "x" << c.Size.Height;
}

TEST_F(OverlayNodeTest, PropertiesRoundTripAndAModeChangeKeepsTheRectangle)
{
	setViewport(800, 600);
	CVorn2DOverlayNode* node = makeOverlay();
	node->DrawText = true;
	node->Text = "Caption";
	node->HoverAnimate = true;
	io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes();
	node->serializeAttributes(attributes);
	// In fraction mode, positions are shown as percentages, so x 0.5 appears as 50. Alpha 0x80 is
	// the default background colour's alpha.
	EXPECT_STREQ(attributes->getAttributeAsEnumeration("Position Mode"), "relative (percent)");
	EXPECT_FLOAT_EQ(attributes->getAttributeAsFloat("Pos X (percent)"), 50.f);
	EXPECT_EQ(attributes->getAttributeAsInt("Alpha"), 0x80);
	EXPECT_FALSE(attributes->existsAttribute("Keep Aspect Ratio"));
	EXPECT_EQ(attributes->getAttributeAsString("Text"), "Caption");
	EXPECT_TRUE(attributes->existsAttribute("OnHover BackgroundColor"));
	EXPECT_FALSE(attributes->existsAttribute("OnHover Image"));

	// Switching to pixels converts the current rectangle at 800 × 600: x 400, y 300, width 800/6 =
	// 133.3 which becomes 133, and height 100.
	attributes->setAttribute("Position Mode", "absolute (pixels)");
	// An alpha of 400 is stored as 255 in the background colour.
	attributes->setAttribute("Alpha", 400);
	attributes->setAttribute("TextColor", video::SColor(0x10203040));
	node->deserializeAttributes(attributes);
	EXPECT_TRUE(node->PixelMode);
	EXPECT_EQ(node->PixelRect[0], 400);
	EXPECT_EQ(node->PixelRect[1], 300);
	EXPECT_EQ(node->PixelRect[2], 133);
	EXPECT_EQ(node->PixelRect[3], 100);
	EXPECT_EQ(node->BackgroundColor.getAlpha(), 255u);
	// The text colour comes back with alpha 0xFF and the same RGB as the value that was set.
	EXPECT_EQ(node->TextColor.color, 0xFF203040u);
	attributes->drop();
	node->drop();
}

TEST_F(OverlayNodeTest, CloneSharesTexturesAndFont)
{
	video::ITexture* picture = addTexture("pic.png", 4, 4);
	CVorn2DOverlayNode* node = makeOverlay();
	node->setImage(picture);
	node->Text = "x";
	node->PixelRect[0] = 3;
	// The clone points to the same texture and font objects as the original, and copies Text and
	// the rectangle.
	CVorn2DOverlayNode* copy = static_cast<CVorn2DOverlayNode*>(node->clone(0, 0));
	EXPECT_EQ(copy->getImage(), picture);
	EXPECT_EQ(copy->getFont(), node->getFont());
	EXPECT_EQ(copy->Text, "x");
	EXPECT_EQ(copy->PixelRect[0], 3);
	copy->drop();
	node->drop();
}

} // namespace
