// 2D overlays drawn on Burning's Video under a private X server: the fill,
// the text and the hover picture land in the overlay's rectangle only.
#include "nodes/CVorn2DOverlayNode.h"
#include "scene/CVornSceneManagerExtension.h"
#include "support/CXvfbDeviceTest.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

#include <string>

using namespace irr;
using tandril::CVorn2DOverlayNode;
using tandril::CVornSceneManagerExtension;
using tandril::test::CXvfbDeviceTest;

namespace
{

//! A mouse that stays where the test puts it.
class CFixedCursor : public gui::ICursorControl
{
public:
	void setVisible(bool) override {}
	bool isVisible() const override { return true; }
	void setPosition(const core::position2d<f32>& pos) override { setPosition(pos.X, pos.Y); }
	// Relative positions are scaled by 320 × 240, the screen size that the checks below scan.
	void setPosition(f32 x, f32 y) override { setPosition(s32(x * 320.f), s32(y * 240.f)); }
	void setPosition(const core::position2d<s32>& pos) override { Position = pos; }
	void setPosition(s32 x, s32 y) override { Position = core::position2di(x, y); }
	const core::position2d<s32>& getPosition() override { return Position; }
	core::position2d<f32> getRelativePosition() override
	{
		return core::position2df(f32(Position.X) / 320.f, f32(Position.Y) / 240.f);
	}
	void setReferenceRect(core::rect<s32>*) override {}

private:
	// It starts off screen, so no overlay is hovered until a test moves the mouse.
	core::position2di Position{-100, -100};
};

class OverlayRenderingTest : public CXvfbDeviceTest
{
protected:
	void SetUp() override
	{
		CXvfbDeviceTest::SetUp();
		// Nothing is built if the base setup failed.
		if (HasFatalFailure())
			return;
		Cursor = new CFixedCursor();
		Node = new CVorn2DOverlayNode(Device->getSceneManager()->getRootSceneNode(), Device->getSceneManager(), 1,
			Device->getGUIEnvironment(), Cursor);
		// The root node now holds the overlay's only reference; TearDown releases it through
		// remove.
		Node->drop();
		Node->PixelMode = true;
		// x 40, y 60, width 200, height 80, which covers 40..240 by 60..140.
		const s32 rect[4] = {40, 60, 200, 80};
		for (u32 i = 0; i < 4; ++i)
			Node->PixelRect[i] = rect[i];
		Node->BackgroundColor = video::SColor(255, 0, 0, 255);
	}

	void TearDown() override
	{
		if (Node)
			Node->remove();
		if (Cursor)
			Cursor->drop();
	}

	video::IImage* draw()
	{
		video::IVideoDriver* driver = Device->getVideoDriver();
		driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
		CVornSceneManagerExtension::attach(Device->getSceneManager(), nullptr)->drawAll();
		// The screenshot is taken before endScene, after the scene has been drawn through the
		// manager extension.
		video::IImage* shot = driver->createScreenShot();
		driver->endScene();
		return shot;
	}

	video::ITexture* solid(const char* name, video::SColor color)
	{
		video::IImage* image =
			Device->getVideoDriver()->createImage(video::ECF_A8R8G8B8, core::dimension2du(8, 8));
		image->fill(color);
		video::ITexture* texture = Device->getVideoDriver()->addTexture(name, image);
		image->drop();
		return texture;
	}

	CFixedCursor* Cursor = nullptr;
	CVorn2DOverlayNode* Node = nullptr;
};

// Each channel must lie within 23 of its target for the pixel to match.
bool isColour(video::SColor c, u32 r, u32 g, u32 b)
{
	return core::abs_(s32(c.getRed()) - s32(r)) < 24 && core::abs_(s32(c.getGreen()) - s32(g)) < 24 &&
		core::abs_(s32(c.getBlue()) - s32(b)) < 24;
}

TEST_F(OverlayRenderingTest, FillAndTextStayInsideTheRectangle)
{
	Node->DrawText = true;
	Node->Text = "Tandril";
	Node->FontDescription = "#fnt_16;Default;Arial;Normal;Bold;False";
	Node->TextColor = video::SColor(255, 255, 255, 255);
	Node->updateFont();
	ASSERT_NE(Node->getFont(), Device->getGUIEnvironment()->getBuiltInFont());

	video::IImage* shot = draw();
	ASSERT_NE(shot, nullptr);
	// Pixels just inside two opposite corners of the rectangle carry the blue fill.
	EXPECT_TRUE(isColour(shot->getPixel(42, 62), 0, 0, 255));
	EXPECT_TRUE(isColour(shot->getPixel(238, 138), 0, 0, 255));
	const core::recti inside(40, 60, 240, 140);
	u32 white = 0, fillOutside = 0, inkOutside = 0;
	for (u32 y = 0; y < 240; ++y)
		for (u32 x = 0; x < 320; ++x)
		{
			const video::SColor c = shot->getPixel(x, y);
			const bool in = inside.isPointInside(core::position2di(s32(x), s32(y)));
			if (!in && !isColour(c, 0, 0, 0))
				++(c.getBlue() > 128 && c.getRed() < 64 ? fillOutside : inkOutside);
			if (in && c.getRed() > 200 && c.getGreen() > 200)
				++white;
		}
	shot->drop();
	// More than 30 near-white pixels inside shows that the text was actually drawn.
	EXPECT_GT(white, 30u);
	EXPECT_EQ(fillOutside, 0u);
	EXPECT_EQ(inkOutside, 0u);
}

TEST_F(OverlayRenderingTest, HoverImageReplacesTheImageWhileTheMouseIsOver)
{
	Node->DrawBackground = false;
	Node->HoverSetBackgroundColor = false;
	Node->setImage(solid("red", video::SColor(255, 255, 0, 0)));
	Node->setHoverImage(solid("green", video::SColor(255, 0, 255, 0)));
	Node->HoverAnimate = true;
	Node->HoverShowImage = true;
	const struct
	{
		core::position2di Mouse;
		bool Hovered;
	} cases[] = {{{10, 10}, false}, {{100, 100}, true}, {{240, 140}, true}, {{241, 100}, false}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Mouse.X);
		Cursor->setPosition(c.Mouse);
		video::IImage* shot = draw();
		ASSERT_NE(shot, nullptr);
		// 140, 100 is the rectangle's centre; 20, 20 lies outside it and must stay black.
		const video::SColor centre = shot->getPixel(140, 100);
		EXPECT_TRUE(c.Hovered ? isColour(centre, 0, 255, 0) : isColour(centre, 255, 0, 0)) << centre.color;
		EXPECT_TRUE(isColour(shot->getPixel(20, 20), 0, 0, 0));
		shot->drop();
	}
}

TEST_F(OverlayRenderingTest, EmptyOrNegativeRectanglesDrawNothing)
{
	// Zero or negative widths and heights must leave the whole screen black.
	const s32 sizes[][2] = {{0, 80}, {200, 0}, {-50, 80}, {200, -10}};
	for (const auto& size : sizes)
	{
		Node->PixelRect[2] = size[0];
		Node->PixelRect[3] = size[1];
		video::IImage* shot = draw();
		ASSERT_NE(shot, nullptr);
		u32 lit = 0;
		for (u32 y = 0; y < 240; ++y)
			for (u32 x = 0; x < 320; ++x)
				lit += !isColour(shot->getPixel(x, y), 0, 0, 0);
		shot->drop();
		EXPECT_EQ(lit, 0u) << size[0] << "x" << size[1];
	}
}

} // namespace
