// Text drawn with the font manager's fonts on Burning's Video, under a
// private X server: its pixels lie where the font says and nowhere else.
#include "nodes/CVornFontManager.h"
#include "support/CXvfbDeviceTest.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

#include <string>

using namespace irr;
using tandril::CVornFontManager;
using tandril::test::CXvfbDeviceTest;

namespace
{

// Fixture on top of the X-server device test; each test gets a fresh font manager, created in
// SetUp only after the base class has built the device.
class FontRenderingTest : public CXvfbDeviceTest
{
protected:
	void SetUp() override
	{
		CXvfbDeviceTest::SetUp();
		// A fatal failure in the base SetUp leaves Device unusable, so the manager is not built;
		// Manager stays null and TearDown skips the drop.
		if (HasFatalFailure())
			return;
		// The manager is given the device's video driver and GUI environment and is released once
		// in TearDown.
		Manager = new CVornFontManager(Device->getVideoDriver(), Device->getGUIEnvironment());
	}

	void TearDown() override
	{
		if (Manager)
			Manager->drop();
	}

	//! The frame after drawing: text in white on black.
	video::IImage* drawText(gui::IGUIFont* font, const wchar_t* text, const core::recti& rect, bool centre,
		const core::recti* clip)
	{
		video::IVideoDriver* driver = Device->getVideoDriver();
		// The frame is cleared to opaque black, so any pixel whose brightest channel rises above
		// the threshold in inspect is ink from this one draw call.
		driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
		// The single centre flag is passed for both horizontal and vertical centring; clip may be
		// null for no clipping.
		font->draw(text, rect, video::SColor(255, 255, 255, 255), centre, centre, clip);
		// The screenshot is taken before endScene, so it holds just this frame; the caller owns
		// the image and must drop it.
		video::IImage* shot = driver->createScreenShot();
		driver->endScene();
		return shot;
	}

	// Lit counts ink pixels, Partial the dim ones among them, and Outside those beyond the
	// expected rectangle. Bounds starts inverted, so the first addInternalPoint makes it exactly
	// that point; with no ink it stays inverted.
	struct SInk
	{
		u32 Lit = 0;
		u32 Partial = 0;
		u32 Outside = 0;
		core::recti Bounds{10000, 10000, -1, -1};
	};

	//! Lit pixels of a frame, and how many fall outside the expected area.
	static SInk inspect(video::IImage* shot, const core::recti& expected)
	{
		SInk ink;
		const core::dimension2du size = shot->getDimension();
		for (u32 y = 0; y < size.Height; ++y)
			for (u32 x = 0; x < size.Width; ++x)
			{
				const video::SColor c = shot->getPixel(x, y);
				const u32 brightest = core::max_(c.getRed(), c.getGreen(), c.getBlue());
				// A pixel is ink only if its brightest channel exceeds 24; below 230 it also
				// counts as Partial, meaning a blended edge rather than full white.
				if (brightest <= 24)
					continue;
				++ink.Lit;
				ink.Partial += brightest < 230;
				// Irrlicht's rect test includes both corners, so a pixel on the expected
				// rectangle's right or bottom edge still counts as inside.
				if (!expected.isPointInside(core::vector2di(s32(x), s32(y))))
					++ink.Outside;
				ink.Bounds.addInternalPoint(s32(x), s32(y));
			}
		return ink;
	}

	CVornFontManager* Manager = nullptr;
};

TEST_F(FontRenderingTest, CentredTextFallsInsideItsRectangleOnly)
{
	// A null font ends the test at once, since every later step draws with it.
	gui::IGUIFont* font = Manager->getFont("#fnt_16;Default;Arial;Normal;Bold;False");
	ASSERT_NE(font, nullptr);
	const wchar_t* text = L"Tandril 42";
	const core::recti box(40, 60, 280, 140);
	const core::dimension2du size = font->getDimension(text);
	// Bounding the width keeps the text well inside the 240-pixel-wide box, so the centring
	// offsets below are positive and the expected area lies within the box.
	ASSERT_GT(size.Width, 60u);
	ASSERT_LT(size.Width, 240u);
	// Centring uses integer division. For example, text 120 by 20 in the 240 by 80 box gives
	// corner (40 + 60, 60 + 30) = (100, 90).
	const core::position2di corner(box.UpperLeftCorner.X + (box.getWidth() - s32(size.Width)) / 2,
		box.UpperLeftCorner.Y + (box.getHeight() - s32(size.Height)) / 2);
	const core::recti expected(corner, core::dimension2di(s32(size.Width), s32(size.Height)));

	video::IImage* shot = drawText(font, text, box, true, nullptr);
	ASSERT_NE(shot, nullptr);
	const SInk ink = inspect(shot, expected);
	shot->drop();
	// More than 150 lit pixels shows the text was actually drawn, not just that nothing strayed.
	EXPECT_GT(ink.Lit, 150u);
	EXPECT_EQ(ink.Outside, 0u) << "ink outside " << expected.UpperLeftCorner.X << "," << expected.UpperLeftCorner.Y
							   << " - " << expected.LowerRightCorner.X << "," << expected.LowerRightCorner.Y;
	EXPECT_GT(ink.Partial, 20u) << "edges are blended by the glyphs' alpha";
	// The ink spans the text: it starts at the first glyph and ends near the last.
	EXPECT_LE(ink.Bounds.UpperLeftCorner.X, expected.UpperLeftCorner.X + 3);
	EXPECT_GE(ink.Bounds.LowerRightCorner.X, expected.LowerRightCorner.X - 6);
	EXPECT_GE(ink.Bounds.getHeight(), s32(size.Height) / 2);
}

TEST_F(FontRenderingTest, ClippedTextStaysInsideTheClip)
{
	gui::IGUIFont* font = Manager->getFont("#fnt_12;Default;Times New Roman;Italic;Normal;False");
	ASSERT_NE(font, nullptr);
	// The text rectangle starts at x 60, left of the clip's x 100. Glyphs therefore begin outside
	// the clip and run far past its right edge at 170.
	const core::recti clip(100, 100, 170, 130);
	video::IImage* shot = drawText(font, L"A long line of text that runs well past the clip", core::recti(60, 105, 320, 200),
		false, &clip);
	ASSERT_NE(shot, nullptr);
	const SInk ink = inspect(shot, clip);
	shot->drop();
	EXPECT_GT(ink.Lit, 50u);
	EXPECT_EQ(ink.Outside, 0u);
	// Ink starting exactly at x 100 shows that glyphs straddling the edge are cut there, not
	// dropped whole.
	EXPECT_EQ(ink.Bounds.UpperLeftCorner.X, clip.UpperLeftCorner.X) << "glyphs are cut at the clip's left edge";
}

TEST_F(FontRenderingTest, BytesOutsideTheGlyphSetDrawNothing)
{
	gui::IGUIFont* font = Manager->getFont("#fnt_14;Default;Arial;Normal;Normal;False");
	ASSERT_NE(font, nullptr);
	// Each byte of the narrow literal becomes one wide character of the string that is drawn.
	const core::stringw wide("\x80\x9F\xE9\xFF");
	video::IImage* shot = drawText(font, wide.c_str(), core::recti(10, 10, 300, 200), false, nullptr);
	ASSERT_NE(shot, nullptr);
	// The empty expected rectangle makes every pixel count as outside, but only Lit is checked:
	// the whole frame must stay black.
	EXPECT_EQ(inspect(shot, core::recti()).Lit, 0u);
	shot->drop();
}

} // namespace

namespace
{

TEST_F(FontRenderingTest, HundredKilobytesOfTextAreClippedToTheirRectangle)
{
	gui::IGUIFont* font = Manager->getFont("#fnt_10;Default;Courier New;Normal;Normal;False");
	ASSERT_NE(font, nullptr);
	std::wstring text;
	// Each line is 200 copies of one letter plus a newline, 201 characters, with letters cycling a
	// to z. The loop stops at 510 lines (102510 characters), since 509 lines give only 102309.
	for (int line = 0; text.size() < 100 * 1024; ++line)
		text += std::wstring(200, wchar_t(L'a' + line % 26)) + L"\n";
	const core::recti clip(20, 30, 300, 220);
	// The text rectangle and the clip are the same. Centred vertically, most of the 510 lines fall
	// above or below it and must be clipped away.
	video::IImage* shot = drawText(font, text.c_str(), clip, true, &clip);
	ASSERT_NE(shot, nullptr);
	const SInk ink = inspect(shot, clip);
	shot->drop();
	// At least 1000 lit pixels shows the lines inside the clip were still drawn.
	EXPECT_GT(ink.Lit, 1000u);
	EXPECT_EQ(ink.Outside, 0u);
}

} // namespace
