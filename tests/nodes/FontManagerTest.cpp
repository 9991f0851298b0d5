// The font manager over the null renderer: the glyph image's layout, the
// fonts the GUI environment loads from it, the cache and bad input.
#include "nodes/CVornFontImageBuilder.h"
#include "nodes/CVornFontManager.h"
#include "platform/CFontFaceLookup.h"
#include "platform/CFreeTypeFont.h"
#include "support/CNullDeviceTest.h"

#include <IFileSystem.h>
#include <IGUIFontBitmap.h>
#include <IGUISpriteBank.h>
#include <irrlicht.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace irr;
using namespace tandril;

namespace
{

//! Keeps the lines logged to it.
class CRecordingLogger : public ILogger
{
public:
	// Reports information level and records each message as one line. A hint is joined after a
	// blank, and wide text is recorded only as "wide".
	ELOG_LEVEL getLogLevel() const override { return ELL_INFORMATION; }
	void setLogLevel(ELOG_LEVEL) override {}
	void log(const c8* text, ELOG_LEVEL) override { Lines.push_back(text); }
	void log(const c8* text, const c8* hint, ELOG_LEVEL) override { Lines.push_back(std::string(text) + " " + hint); }
	void log(const c8* text, const wchar_t*, ELOG_LEVEL) override { Lines.push_back(text); }
	void log(const wchar_t*, const wchar_t*, ELOG_LEVEL) override { Lines.push_back("wide"); }
	void log(const wchar_t*, ELOG_LEVEL) override { Lines.push_back("wide"); }

	// Counts the lines that contain part, each line at most once.
	size_t count(const std::string& part) const
	{
		size_t n = 0;
		for (const std::string& line : Lines)
			n += line.find(part) != std::string::npos;
		return n;
	}

	std::vector<std::string> Lines;
};

class FontManagerTest : public tandril::test::CNullDeviceTest
{
protected:
	// The manager gets the recording logger so tests can check what it logs.
	void SetUp() override
	{
		CNullDeviceTest::SetUp();
		Logger = new CRecordingLogger;
		Manager = new CVornFontManager(Device->getVideoDriver(), Device->getGUIEnvironment(), Logger);
	}

	// The manager is dropped before its logger and before the base class tears the device down.
	void TearDown() override
	{
		Manager->drop();
		Logger->drop();
		CNullDeviceTest::TearDown();
	}

	//! The image the manager makes for a face and size, built directly.
	static SVornFontImage buildImage(const char* face, s32 points, bool bold = false)
	{
		CFontFaceLookup* faces = new CFontFaceLookup(nullptr);
		SFontFaceFile file;
		// Uses EXPECT rather than ASSERT because gtest's fatal assertions only work in functions
		// returning void.
		EXPECT_TRUE(faces->find(face, bold, false, file));
		faces->drop();
		CFreeTypeFont font;
		// The point size is turned into a pixel height through the manager's own conversion.
		EXPECT_TRUE(font.open(file, CVornFontManager::getPixelHeight(points)));
		SVornFontImage image;
		EXPECT_TRUE(CVornFontImageBuilder::build(font, image));
		return image;
	}

	//! The same glyphs on pages of at most maxHeight rows.
	static std::vector<SVornFontImage> buildPages(const char* face, s32 points, u32 maxHeight)
	{
		CFontFaceLookup* faces = new CFontFaceLookup(nullptr);
		SFontFaceFile file;
		EXPECT_TRUE(faces->find(face, false, false, file));
		faces->drop();
		CFreeTypeFont font;
		EXPECT_TRUE(font.open(file, CVornFontManager::getPixelHeight(points)));
		std::vector<SVornFontImage> pages;
		EXPECT_TRUE(CVornFontImageBuilder::buildPages(font, pages, maxHeight));
		return pages;
	}

	// The cast assumes a font of type EGFT_BITMAP.
	static const core::array<core::recti>& positions(gui::IGUIFont* font)
	{
		return static_cast<gui::IGUIFontBitmap*>(font)->getSpriteBank()->getPositions();
	}

	CRecordingLogger* Logger = nullptr;
	CVornFontManager* Manager = nullptr;
};

TEST_F(FontManagerTest, GlyphImageFollowsTheBitmapFontLayoutPixelByPixel)
{
	SFontFaceFile file;
	CFontFaceLookup* faces = new CFontFaceLookup(nullptr);
	ASSERT_TRUE(faces->find("Arial", false, false, file));
	faces->drop();
	CFreeTypeFont font;
	ASSERT_TRUE(font.open(file, CVornFontManager::getPixelHeight(6)));
	SVornFontImage image;
	ASSERT_TRUE(CVornFontImageBuilder::build(font, image));

	// The layout again from the glyphs' advances alone.
	const s32 cy = font.getAscent() + font.getDescent();
	// Every cell is ascent plus descent high.
	ASSERT_GT(cy, 0);
	std::vector<u8> expected(SVornFontImage::Width * 4096, 0); // 1 upper-left, 2 lower-right
	s32 x = 0, y = 0;
	// Glyphs run from character 32 to 380, 349 cells.
	ASSERT_EQ(image.Glyphs.size(), size_t(349));
	for (u32 c = 32; c <= 380; ++c)
	{
		SCOPED_TRACE(c);
		SGlyphBitmap glyph;
		ASSERT_TRUE(font.loadGlyph(c, glyph));
		// The space cell is at least 2 pixels wide, so pixels 1 and 2 of row 0 fall inside it.
		const s32 cx = c == 32 ? std::max(glyph.Advance, 2) : glyph.Advance;
		// A cell wraps when it plus its 1-pixel gap would pass the 512-pixel row, and the next row
		// starts cy + 1 lower.
		if (x + cx + 1 > 512)
		{
			x = 0;
			y += cy + 1;
		}
		EXPECT_EQ(image.Glyphs[c - 32], core::recti(x, y, x + cx, y + cy));
		expected[size_t(y) * 512 + size_t(x)] = 1;
		// The lower-right marker sits on the pixel just past the cell, at (x + cx, y + cy).
		expected[size_t(y + cy) * 512 + size_t(x + cx)] = 2;
		x += cx + 1;
	}
	// The height is the smallest power of two covering the last row and its gap. For example, if
	// the last cell ends at row 300, 301 rows are needed and the height is 512.
	u32 height = 1;
	while (height < u32(y + cy + 1))
		height *= 2;
	ASSERT_EQ(image.Height, height);
	ASSERT_EQ(image.Pixels.size(), size_t(512) * height);
	// Pixel 1 of row 0 holds the lower-right marker and pixel 2 the background, next to the
	// upper-left marker at pixel 0. The engine's bitmap font reader takes its key colours from
	// these first pixels.
	expected[1] = 2; // the key pixels
	expected[2] = 0;

	size_t partial = 0;
	for (u32 py = 0; py < image.Height; ++py)
		for (u32 px = 0; px < 512; ++px)
		{
			const u32 pixel = image.getPixel(px, py);
			const u8 kind = expected[size_t(py) * 512 + px];
			if (kind == 1)
				ASSERT_EQ(pixel, SVornFontImage::UpperLeftMarker) << px << "," << py;
			else if (kind == 2)
				ASSERT_EQ(pixel, SVornFontImage::LowerRightMarker) << px << "," << py;
			else if (pixel != SVornFontImage::Background)
			{
				// Glyph ink: white, coverage in the alpha channel.
				ASSERT_EQ(pixel & 0x00FFFFFF, 0x00FFFFFFu) << px << "," << py;
				// Ink with alpha below 255 counts as a partly covered edge pixel.
				partial += (pixel >> 24) < 255;
			}
		}
	EXPECT_EQ(image.getPixel(2, 0), SVornFontImage::Background);
	EXPECT_GT(partial, 100u) << "edges are anti-aliased";
}

TEST_F(FontManagerTest, EngineLoaderReadsEveryGlyphCellFromTheImage)
{
	// The image is built directly with the same face and size, so its cells are what the loaded
	// font must hold.
	const SVornFontImage image = buildImage("Arial", 10);
	gui::IGUIFont* font = Manager->getFont("#fnt_10;Default;Arial;Normal;Normal;False");
	ASSERT_NE(font, nullptr);
	ASSERT_EQ(font->getType(), gui::EGFT_BITMAP);
	const core::array<core::recti>& cells = positions(font);
	ASSERT_EQ(cells.size(), 349u);
	for (u32 i = 0; i < 349; ++i)
		EXPECT_EQ(cells[i], image.Glyphs[i]) << i;
	// Characters map to their cells; characters outside the set draw as blanks.
	const s32 w = image.Glyphs['W' - 32].getWidth();
	// The space cell's width is what any character outside the set measures.
	const s32 space = image.Glyphs[0].getWidth();
	EXPECT_EQ(font->getDimension(L"W").Width, u32(w));
	EXPECT_EQ(font->getDimension(L"\x17C").Width, u32(image.Glyphs[0x17C - 32].getWidth()));
	EXPECT_EQ(font->getDimension(L"WW").Height, u32(image.Glyphs[0].getHeight()));
	// Bytes 0x80 to 0xFF widen as signed values: outside the set, drawn blank.
	const core::stringw wide("\x80\xE9\xFF");
	EXPECT_EQ(font->getDimension(wide.c_str()).Width, u32(3 * space));

	gui::IGUISpriteBank* bank = static_cast<gui::IGUIFontBitmap*>(font)->getSpriteBank();
	ASSERT_EQ(bank->getTextureCount(), 1u);
	// The texture is named by the normalized, lowercased key.
	EXPECT_EQ(bank->getTexture(0)->getName().getPath(), "#fnt_10;default;arial;normal;normal;false");
}

TEST_F(FontManagerTest, GlyphsTooTallForOneImageGoOnPagesInTheSameLayout)
{
	const SVornFontImage single = buildImage("Arial", 40);
	// Pages are capped at 512 rows, so a 40-point font needs more than two.
	const std::vector<SVornFontImage> pages = buildPages("Arial", 40, 512);
	ASSERT_GT(pages.size(), 2u);
	size_t glyph = 0;
	for (const SVornFontImage& page : pages)
	{
		ASSERT_FALSE(page.Glyphs.empty());
		EXPECT_LE(page.Height, 512u);
		EXPECT_EQ(page.Height & (page.Height - 1), 0u) << "a power of two";
		EXPECT_EQ(page.Pixels.size(), size_t(page.Height) * SVornFontImage::Width);
		bool inked = false;
		for (const u32 pixel : page.Pixels)
		{
			EXPECT_TRUE(pixel == SVornFontImage::Background || (pixel & 0x00FFFFFF) == 0x00FFFFFF) << std::hex << pixel;
			inked = inked || pixel != SVornFontImage::Background;
		}
		EXPECT_TRUE(inked);
		// Cells keep the single image's sizes in the same order, so the pages only split the same
		// run of glyphs.
		for (const core::recti& cell : page.Glyphs)
		{
			ASSERT_LT(glyph, single.Glyphs.size());
			EXPECT_EQ(cell.getSize(), single.Glyphs[glyph].getSize()) << glyph;
			EXPECT_LT(u32(cell.LowerRightCorner.Y), page.Height);
			++glyph;
		}
	}
	// All 349 glyphs appear exactly once across the pages.
	EXPECT_EQ(glyph, size_t(349));
}

TEST_F(FontManagerTest, SizesAbove72PointsAreDrawnAtTheirSizeFromSeveralTextures)
{
	gui::IGUIFont* at72 = Manager->getFont("72;a;Arial;n;n;f");
	gui::IGUIFont* at150 = Manager->getFont("150;a;Arial;n;n;f");
	gui::IGUIFont* at200 = Manager->getFont("200;a;Arial;n;n;f");
	for (gui::IGUIFont* font : {at72, at150, at200})
		ASSERT_NE(font, nullptr);
	// Sizes above 72 are drawn at their own size, so nothing is logged as out of range.
	EXPECT_EQ(Logger->count("out of range"), 0u);
	const u32 height72 = at72->getDimension(L"H").Height;
	// The 150-point H is at least twice as tall as the 72-point one.
	EXPECT_GE(at150->getDimension(L"H").Height, 2 * height72);
	EXPECT_GT(at200->getDimension(L"H").Height, at150->getDimension(L"H").Height);
	EXPECT_GT(at150->getDimension(L"H").Width, 2 * at72->getDimension(L"H").Width);
	for (gui::IGUIFont* font : {at150, at200})
	{
		ASSERT_EQ(font->getType(), gui::EGFT_BITMAP);
		gui::IGUISpriteBank* bank = static_cast<gui::IGUIFontBitmap*>(font)->getSpriteBank();
		ASSERT_GT(bank->getTextureCount(), 1u);
		EXPECT_EQ(bank->getTexture(0)->getName().getPath(), font == at150 ? "150;a;arial;n;n;f" : "200;a;arial;n;n;f");
		ASSERT_EQ(bank->getSprites().size(), 349u);
		ASSERT_EQ(positions(font).size(), 349u);
		// Glyphs run through the textures in order, each cell within a page;
		// the last glyphs come from the last texture.
		u32 texture = 0;
		// Texture numbers never go down from one glyph to the next, and every cell fits within the
		// 512-pixel width and below MaxHeight.
		for (u32 i = 0; i < 349; ++i)
		{
			const gui::SGUISpriteFrame& frame = bank->getSprites()[i].Frames[0];
			ASSERT_LT(frame.textureNumber, bank->getTextureCount());
			EXPECT_GE(frame.textureNumber, texture) << i;
			texture = frame.textureNumber;
			const core::recti& cell = positions(font)[frame.rectNumber];
			EXPECT_LE(u32(cell.LowerRightCorner.X), SVornFontImage::Width) << i;
			EXPECT_LT(u32(cell.LowerRightCorner.Y), CVornFontImageBuilder::MaxHeight) << i;
		}
		EXPECT_EQ(texture, bank->getTextureCount() - 1);
	}
	// Loading leaves no file archive attached to the GUI environment's file system.
	EXPECT_EQ(Device->getGUIEnvironment()->getFileSystem()->getFileArchiveCount(), 0u) << "the archive is gone";
}

TEST_F(FontManagerTest, SameKeyGivesTheSameFontObject)
{
	gui::IGUIFont* font = Manager->getFont("#fnt_10;Default;Arial;Normal;Normal;False");
	ASSERT_NE(font, nullptr);
	// Case and blanks differ but the normalized key is the same, so the cached font comes back.
	EXPECT_EQ(Manager->getFont(" \t#FNT_10;DEFAULT;arial;normal;NORMAL;false\r\n"), font);
	// The GUI environment finds the font by the lowercased key, so the cache lives there.
	EXPECT_EQ(Device->getGUIEnvironment()->getFont("#fnt_10;default;arial;normal;normal;false"), font);

	// Another manager over the same GUI environment shares its cache.
	CVornFontManager* other = new CVornFontManager(nullptr, Device->getGUIEnvironment());
	// This manager has no video driver, yet it returns the cached font.
	EXPECT_EQ(other->getFont("#fnt_10;Default;Arial;Normal;Normal;False"), font);
	other->drop();

	// Without the prefix the key differs, but the font drawn is the same.
	gui::IGUIFont* bare = Manager->getFont("10;Default;Arial;Normal;Normal;False");
	ASSERT_NE(bare, nullptr);
	EXPECT_NE(bare, font);
	EXPECT_EQ(bare->getDimension(L"Hello, World").Width, font->getDimension(L"Hello, World").Width);
	EXPECT_EQ(Device->getGUIEnvironment()->getFileSystem()->getFileArchiveCount(), 0u) << "the archive is gone";
}

TEST_F(FontManagerTest, StylesAndSizesChangeTheGlyphs)
{
	gui::IGUIFont* regular = Manager->getFont("10;a;Arial;Normal;Normal;False");
	gui::IGUIFont* bold = Manager->getFont("10;a;Arial;normal;BOLD;False");
	gui::IGUIFont* italic = Manager->getFont("10;a;Arial;Italic;normal;False");
	gui::IGUIFont* larger = Manager->getFont("20;a;Arial;normal;normal;False");
	gui::IGUIFont* serif = Manager->getFont("10;a;Times New Roman;normal;normal;False");
	for (gui::IGUIFont* font : {regular, bold, italic, larger, serif})
		ASSERT_NE(font, nullptr);
	const wchar_t* text = L"The quick brown fox";
	EXPECT_GT(bold->getDimension(text).Width, regular->getDimension(text).Width);
	EXPECT_GT(larger->getDimension(text).Height, regular->getDimension(text).Height);
	EXPECT_NE(serif->getDimension(text).Width, regular->getDimension(text).Width);
	EXPECT_NE(italic, regular);
	// Arial and Times New Roman are expected to be installed here.
	EXPECT_EQ(Logger->count("not installed"), 0u);
}

TEST_F(FontManagerTest, BadDescriptionsAreDrawnAsWellAsTheyCanBeOrRefused)
{
	// These are the expected cell heights for the default 12-point size and for the largest size
	// split into pages.
	const u32 height12 = buildImage("Arial", 12).Glyphs[0].getHeight();
	const u32 heightMax = buildPages("Arial", CVornFontManager::MaxPointSize, CVornFontImageBuilder::MaxHeight)[0]
							  .Glyphs[0]
							  .getHeight();
	struct SCase
	{
		const char* Description;
		bool Drawn;
		u32 CellHeight; // 0: not checked
		const char* Logged;
	};
	// Fewer than six fields are refused. An empty or unknown face is still drawn, sizes of 0 or
	// below are drawn at the default 12 points, and sizes too large are drawn at MaxPointSize,
	// each with a logged reason.
	const SCase cases[] = {
		{"", false, 0, "six fields"},
		{";;;;", false, 0, "six fields"},
		{"10;Default;Arial", false, 0, "six fields"},
		{";;;;;", true, height12, "not installed"},
		{"0;a;Arial;n;n;f", true, height12, "out of range"},
		{"-5;a;Arial;n;n;f", true, height12, "out of range"},
		{"10000;a;Arial;n;n;f", true, heightMax, "out of range"},
		{"1e300;a;Arial;n;n;f", true, heightMax, "out of range"},
		{"12;a;No Such Face At All;n;n;f", true, height12, "not installed"},
		{"12;a;\x80\x9F\xE9\xFF;n;n;f", true, 0, "not installed"},
		{"12;a;../../etc/passwd\\x/;n;n;f.xml", true, 0, "not installed"},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Description);
		Logger->Lines.clear();
		gui::IGUIFont* font = Manager->getFont(c.Description);
		EXPECT_EQ(font != nullptr, c.Drawn);
		EXPECT_GE(Logger->count(c.Logged), 1u);
		if (font && c.CellHeight)
			EXPECT_EQ(u32(positions(font)[0].getHeight()), c.CellHeight);
		// Every drawn font holds the full 349 cells.
		if (font)
			EXPECT_EQ(positions(font).size(), 349u);
	}
	// A face that is missing is logged once, however often it is asked for.
	Logger->Lines.clear();
	ASSERT_NE(Manager->getFont("14;a;No Such Face At All;n;n;f"), nullptr);
	ASSERT_NE(Manager->getFont("14;a;No Such Face At All;n;bold;f"), nullptr);
	// The loop above already logged this face as missing, so neither the new size nor the bold
	// style logs it again.
	EXPECT_EQ(Logger->count("not installed"), 0u);

	// Without a GUI environment there is no font.
	CVornFontManager* none = new CVornFontManager(Device->getVideoDriver(), nullptr);
	EXPECT_EQ(none->getFont("#fnt_10;Default;Arial;Normal;Normal;False"), nullptr);
	none->drop();
}

TEST_F(FontManagerTest, ImageNameIsPathSafeForAnyKey)
{
	// The key holds slashes, backslashes, dots and capitals. The name keeps neither kind of slash
	// and ends in .tga as its only dot.
	const std::string name = CVornFontManager::getImageName("10;a;../x\\y/ Z.XML;n;n;f/");
	EXPECT_EQ(name.find('/'), std::string::npos);
	EXPECT_EQ(name.find('\\'), std::string::npos);
	EXPECT_EQ(name.find('.'), name.size() - 4);
	EXPECT_EQ(name.substr(name.size() - 4), ".tga");
	// Keys that differ in one character give different names.
	EXPECT_NE(CVornFontManager::getImageName("10;a;b;c;d;e"), CVornFontManager::getImageName("10;a;b;c;d;f"));
}

TEST(FontSizeTest, PointsBecomePixelsAtNinetySixDotsPerInch)
{
	// At 96 dots per inch a point is 4/3 pixel, so 10 points give 13.33, reported as 13, and 72
	// points give 96.
	EXPECT_EQ(CVornFontManager::getPixelHeight(10), 13u);
	EXPECT_EQ(CVornFontManager::getPixelHeight(9), 12u);
	EXPECT_EQ(CVornFontManager::getPixelHeight(12), 16u);
	EXPECT_EQ(CVornFontManager::getPixelHeight(72), 96u);
	// Sizes of 0 or below become the default, sizes above the maximum are clamped, and 1 stays 1.
	EXPECT_EQ(CVornFontManager::getDrawnPointSize(0), CVornFontManager::DefaultPointSize);
	EXPECT_EQ(CVornFontManager::getDrawnPointSize(-5), CVornFontManager::DefaultPointSize);
	EXPECT_EQ(CVornFontManager::getDrawnPointSize(10000), CVornFontManager::MaxPointSize);
	EXPECT_EQ(CVornFontManager::getDrawnPointSize(1), 1);
}

} // namespace

namespace
{

class FontImageFileTest : public tandril::test::CNullDeviceTest
{
};

TEST_F(FontImageFileTest, EncodedImageDecodesToTheSamePixelsInTheEngine)
{
	// Bold italic faces are opened at 20 pixels directly, without the point conversion.
	for (const char* face : {"Arial", "Courier New"})
	{
		SCOPED_TRACE(face);
		CFontFaceLookup* faces = new CFontFaceLookup(nullptr);
		SFontFaceFile file;
		ASSERT_TRUE(faces->find(face, true, true, file));
		faces->drop();
		CFreeTypeFont font;
		ASSERT_TRUE(font.open(file, 20));
		SVornFontImage image;
		ASSERT_TRUE(CVornFontImageBuilder::build(font, image));
		const std::vector<u8> bytes = CVornFontImageBuilder::encodeTga(image);
		// The encoded file must be under half the raw 4 bytes per pixel.
		EXPECT_LT(bytes.size(), image.Pixels.size() * 4 / 2) << "mostly background, so well compressed";

		// The bytes are read back through the engine's own image loader.
		io::IReadFile* read = createReadFile(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), "glyphs.tga");
		video::IImage* decoded = Device->getVideoDriver()->createImageFromFile(read);
		read->drop();
		ASSERT_NE(decoded, nullptr);
		ASSERT_EQ(decoded->getColorFormat(), video::ECF_A8R8G8B8);
		ASSERT_EQ(decoded->getDimension(), core::dimension2du(512, image.Height));
		const u32* pixels = static_cast<const u32*>(decoded->lock());
		size_t differing = 0;
		// Every decoded pixel must equal the built one, so the encoding loses nothing.
		for (size_t i = 0; i < image.Pixels.size(); ++i)
			differing += pixels[i] != image.Pixels[i];
		decoded->unlock();
		decoded->drop();
		EXPECT_EQ(differing, 0u);
	}
}

} // namespace
