// Face names to font files through fontconfig: the free faces that keep the
// Windows faces' metrics, styles, and the fallback for any other name.
#include "platform/CFontFaceLookup.h"
#include "platform/CFreeTypeFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace irr;
using tandril::CFontFaceLookup;
using tandril::CFreeTypeFont;
using tandril::SFontFaceFile;
using tandril::SGlyphBitmap;

namespace
{

// Keeps every message as a line so a test can count what the lookup logged; wide-text messages are
// kept only as the word "wide".
class CCountingLogger : public ILogger
{
public:
	ELOG_LEVEL getLogLevel() const override { return ELL_INFORMATION; }
	void setLogLevel(ELOG_LEVEL) override {}
	void log(const c8* text, ELOG_LEVEL) override { Lines.push_back(text); }
	// The hint is added after a space, so either part can be searched for.
	void log(const c8* text, const c8* hint, ELOG_LEVEL) override { Lines.push_back(std::string(text) + " " + hint); }
	void log(const c8* text, const wchar_t*, ELOG_LEVEL) override { Lines.push_back(text); }
	void log(const wchar_t*, const wchar_t*, ELOG_LEVEL) override { Lines.push_back("wide"); }
	void log(const wchar_t*, ELOG_LEVEL) override { Lines.push_back("wide"); }

	std::vector<std::string> Lines;
};

std::string fileName(const SFontFaceFile& file)
{
	// With no slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path comes
	// back.
	return file.Path.substr(file.Path.find_last_of('/') + 1);
}

TEST(FontFaceLookupTest, WindowsFacesAreServedByMetricCompatibleFreeFaces)
{
	struct SCase
	{
		const char* Face;
		bool Bold;
		bool Italic;
		const char* File;
	};
	// Face names ignore case, and Helvetica is served by the same sans face as Arial.
	const SCase cases[] = {
		{"Arial", false, false, "LiberationSans-Regular.ttf"},
		{"ARIAL", true, false, "LiberationSans-Bold.ttf"},
		{"arial", false, true, "LiberationSans-Italic.ttf"},
		{"Arial", true, true, "LiberationSans-BoldItalic.ttf"},
		{"Helvetica", false, false, "LiberationSans-Regular.ttf"},
		{"Arial Narrow", false, false, "LiberationSansNarrow-Regular.ttf"},
		{"Times New Roman", false, false, "LiberationSerif-Regular.ttf"},
		{"times new roman", true, false, "LiberationSerif-Bold.ttf"},
		{"Courier New", false, false, "LiberationMono-Regular.ttf"},
		{"Courier New", false, true, "LiberationMono-Italic.ttf"},
		{"Liberation Serif", false, false, "LiberationSerif-Regular.ttf"},
		{"DejaVu Sans Mono", false, false, "DejaVuSansMono.ttf"},
	};
	CCountingLogger* logger = new CCountingLogger;
	CFontFaceLookup* faces = new CFontFaceLookup(logger);
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Face);
		SFontFaceFile file;
		ASSERT_TRUE(faces->find(c.Face, c.Bold, c.Italic, file));
		EXPECT_EQ(fileName(file), c.File);
		// Every style here has a file of its own, so nothing needs to be synthesised.
		EXPECT_FALSE(file.NeedsEmbolden);
		EXPECT_FALSE(file.NeedsSlant);
	}
	// None of these names fell back, so nothing was logged.
	EXPECT_TRUE(logger->Lines.empty());
	// getStandIn also ignores case and gives a family name, or null for a face without one.
	EXPECT_STREQ(CFontFaceLookup::getStandIn("COURIER NEW"), "Liberation Mono");
	EXPECT_EQ(CFontFaceLookup::getStandIn("Wingdings"), nullptr);
	faces->drop();
	logger->drop();
}

TEST(FontFaceLookupTest, OtherNamesFallBackAndAreLoggedOncePerName)
{
	CCountingLogger* logger = new CCountingLogger;
	CFontFaceLookup* faces = new CFontFaceLookup(logger);
	const char* names[] = {"No Such Face", "", "\x80\xE9\xFF", "no such face", "Wingdings"};
	for (const char* name : names)
		for (int style = 0; style < 4; ++style)
		{
			SCOPED_TRACE(name);
			SFontFaceFile file;
			// Bit 0 of style is bold and bit 1 italic, so 0 to 3 covers every combination.
			ASSERT_TRUE(faces->find(name, style & 1, style & 2, file));
			// rfind with position 0 checks only for a prefix.
			EXPECT_EQ(fileName(file).rfind("LiberationSans-", 0), 0u) << file.Path;
		}
	// "No Such Face" and "no such face" are one name, as face names ignore case.
	EXPECT_EQ(logger->Lines.size(), 4u);
	// Twenty lookups, five names in four styles each, give one fallback and one log line per
	// distinct name, four in all.
	EXPECT_EQ(faces->getFallbackCount(), 4u);
	// The first line names the face as it was spelled at its first lookup.
	EXPECT_NE(logger->Lines[0].find("No Such Face"), std::string::npos);
	faces->drop();
	logger->drop();
}

TEST(FreeTypeFontTest, GlyphsComeAntiAliasedWithWindowsLineMetrics)
{
	// Null is accepted as the logger here.
	CFontFaceLookup* faces = new CFontFaceLookup(nullptr);
	SFontFaceFile file;
	ASSERT_TRUE(faces->find("Arial", false, false, file));
	faces->drop();

	CFreeTypeFont font;
	// A path that does not exist makes open fail rather than throw.
	EXPECT_FALSE(CFreeTypeFont().open(SFontFaceFile{"/no/such/font.ttf", 0, false, false}, 13));
	ASSERT_TRUE(font.open(file, 13));
	// Arial's Windows ascent and descent (1854 and 434 of 2048 units) at 13 pixels.
	EXPECT_EQ(font.getAscent(), 12);
	EXPECT_EQ(font.getDescent(), 3);
	SGlyphBitmap glyph;
	ASSERT_TRUE(font.renderGlyph('O', glyph));
	// The advance must be wider than six pixels at this size.
	EXPECT_GT(glyph.Advance, 6);
	ASSERT_GT(glyph.Width * glyph.Rows, 0u);
	int partial = 0;
	for (u32 row = 0; row < glyph.Rows; ++row)
		for (u32 column = 0; column < glyph.Width; ++column)
		{
			// Rows lie Pitch bytes apart, which may be more than Width.
			const u8 value = glyph.Coverage[row * u32(glyph.Pitch) + column];
			partial += value > 0 && value < 255;
		}
	// Coverage between 0 and 255 on more than four pixels shows the edges are smoothed.
	EXPECT_GT(partial, 4);
	SGlyphBitmap space;
	ASSERT_TRUE(font.loadGlyph(' ', space));
	// A space has no bitmap, yet it still advances the pen.
	EXPECT_EQ(space.Coverage, nullptr);
	EXPECT_GT(space.Advance, 0);
	// A character the face lacks answers its missing glyph, not a failure.
	SGlyphBitmap missing;
	EXPECT_TRUE(font.renderGlyph(0x10FFFD, missing));
}

TEST(FreeTypeFontTest, MissingStylesAreSynthesised)
{
	CFontFaceLookup* faces = new CFontFaceLookup(nullptr);
	SFontFaceFile regular;
	ASSERT_TRUE(faces->find("DejaVu Sans Mono", false, false, regular));
	faces->drop();
	SFontFaceFile bold = regular;
	// Only the flag changes: the same regular file, asked to be emboldened.
	bold.NeedsEmbolden = true;
	CFreeTypeFont plain, heavy;
	ASSERT_TRUE(plain.open(regular, 20));
	ASSERT_TRUE(heavy.open(bold, 20));
	SGlyphBitmap a, b;
	ASSERT_TRUE(plain.renderGlyph('H', a));
	const u32 plainWidth = a.Width;
	ASSERT_TRUE(heavy.renderGlyph('H', b));
	// Emboldening widens the H's bitmap.
	EXPECT_GT(b.Width, plainWidth);
}

} // namespace
