// The overlays of a document share the player's fonts: a face that is not
// installed is reported once, however many overlays and sizes ask for it.
#include "document/CVornDocument.h"
#include "document/CVornScene.h"
#include "nodes/CVorn2DOverlayNode.h"
#include "nodes/CVornFontManager.h"
#include "support/CByteBuilder.h"
#include "support/CNullDeviceTest.h"
#include "support/CVornFixtures.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace irr;
using namespace tandril;
using namespace tandril::test;
using F = CVornFixtures;

namespace
{

//! Counts the lines logged to it that name a text.
class CCountingLogger : public ILogger
{
public:
	// Part is the text searched for. Only the narrow-text overloads feed note(), so wide-only log
	// calls never count.
	explicit CCountingLogger(const std::string& part) : Part(part) {}
	ELOG_LEVEL getLogLevel() const override { return ELL_INFORMATION; }
	void setLogLevel(ELOG_LEVEL) override {}
	void log(const c8* text, ELOG_LEVEL) override { note(text); }
	// The hint is appended after a space, so Part counts whether it sits in the text or the hint.
	// A line is still counted at most once.
	void log(const c8* text, const c8* hint, ELOG_LEVEL) override { note(std::string(text) + " " + hint); }
	void log(const c8* text, const wchar_t*, ELOG_LEVEL) override { note(text); }
	void log(const wchar_t*, const wchar_t*, ELOG_LEVEL) override {}
	void log(const wchar_t*, ELOG_LEVEL) override {}

	int Count = 0;

private:
	// The comparison converts to 0 or 1, so a line adds one however many times Part occurs in it.
	void note(const std::string& line) { Count += line.find(Part) != std::string::npos; }
	std::string Part;
};

//! An overlay payload (chunk 10) drawing text in the font described.
F::Bytes overlay(const std::string& text, const std::string& font)
{
	CByteBuilder b;
	// Only the text and font description strings on the next line vary between overlays; every
	// other field written here is a fixed value shared by all of them.
	b.s32(0).u8(1).s32(0).s32(0).s32(100).s32(40).u8(1).s32(s32(0x80808080)).string("").string("").u8(0);
	b.u8(1).u8(1).string(text).string(font).s32(s32(0xFFFFFFFF)).u8(0);
	b.u8(1).s32(s32(0xFF808080)).u8(1).s32(s32(0x80C8C8C8)).u8(0);
	return F::chunk(10, b.bytes());
}

class SharedFontsTest : public CNullDeviceTest
{
protected:
	// Looks the node up by name in scene 0 and returns nullptr if it is absent or not an overlay.
	// Each successful lookup also records a failure unless the overlay draws its fonts from the
	// document's font manager.
	gui::IGUIFont* fontOf(CVornDocument* document, const char* name)
	{
		scene::ISceneNode* node = document->getScene(0)->getSceneManager()->getSceneNodeFromName(name);
		CVorn2DOverlayNode* overlay = dynamic_cast<CVorn2DOverlayNode*>(node);
		if (!overlay)
			return nullptr;
		EXPECT_EQ(overlay->getFontSource(), document->getFonts()) << name;
		return overlay->getFont();
	}
};

TEST_F(SharedFontsTest, AMissingFaceIsReportedOncePerPlayer)
{
	const std::string missing = "No Such Face Anywhere";
	// The two descriptions differ only in their size prefix and name the same missing face, so
	// three overlays ask for that face at two sizes.
	const std::string ten = "#fnt_10;Default;" + missing + ";Normal;Normal;False";
	const std::string twelve = "#fnt_12;Default;" + missing + ";Normal;Normal;False";
	const F::Bytes graph = F::root(F::join({
		F::node("f2do", 1, "first", {}, {}, {1, 1, 1}, true, 0, overlay("one", ten)),
		F::node("f2do", 2, "second", {}, {}, {1, 1, 1}, true, 0, overlay("two", ten)),
		F::node("f2do", 3, "larger", {}, {}, {1, 1, 1}, true, 0, overlay("three", twelve)),
	}));
	const F::Bytes bytes = F::document(0, F::settings("Fonts"), {F::scene3D("Hall", 0xFF000000, {}, {}, graph)});

	// Handed to the font manager below, this logger counts only the lines that name the missing
	// face.
	CCountingLogger* logger = new CCountingLogger(missing);
	CVornFontManager* fonts = new CVornFontManager(Device->getVideoDriver(), Device->getGUIEnvironment(), logger);
	// The document is given this font manager rather than making its own.
	CVornDocument* document = new CVornDocument(Device, nullptr, nullptr, fonts);
	io::IReadFile* file = createReadFile(bytes);
	ASSERT_EQ(document->load(file), CVornDocument::ELR_LOADED);
	file->drop();

	EXPECT_EQ(document->getFonts(), fonts);
	gui::IGUIFont* builtIn = Device->getGUIEnvironment()->getBuiltInFont();
	gui::IGUIFont* first = fontOf(document, "first");
	gui::IGUIFont* larger = fontOf(document, "larger");
	ASSERT_NE(first, nullptr);
	// A face that is not installed still yields a font other than the GUI's built-in one.
	EXPECT_NE(first, builtIn) << "the fallback face is drawn";
	// The same description gives back the very same font object, so "second" shares "first"'s
	// font.
	EXPECT_EQ(fontOf(document, "second"), first);
	EXPECT_NE(larger, first);
	// Three overlay requests at two sizes produce exactly one log line naming the face.
	EXPECT_EQ(logger->Count, 1);

	// A second document on the same player (the same fonts) learns nothing new.
	CVornDocument* again = new CVornDocument(Device, nullptr, nullptr, fonts);
	file = createReadFile(bytes);
	ASSERT_EQ(again->load(file), CVornDocument::ELR_LOADED);
	file->drop();
	// The count stays at 1 for the second document, so the record of the missing face is held by
	// the shared manager, not by each document.
	EXPECT_EQ(logger->Count, 1);

	again->drop();
	document->drop();
	fonts->drop();
	logger->drop();
}

TEST_F(SharedFontsTest, ADocumentWithoutGivenFontsMakesItsOwnForAllItsOverlays)
{
	const F::Bytes graph = F::root(F::join({
		F::node("f2do", 1, "first", {}, {}, {1, 1, 1}, true, 0, overlay("one", "#fnt_10;Default;Arial;Normal;Normal;False")),
		F::node("f2do", 2, "second", {}, {}, {1, 1, 1}, true, 0, overlay("two", "#fnt_11;Default;Arial;Normal;Normal;False")),
	}));
	// No font manager is passed here, yet getFonts() must be non-null after loading and must be
	// the source of both overlays' fonts.
	CVornDocument* document = new CVornDocument(Device, nullptr);
	io::IReadFile* file =
		createReadFile(F::document(0, F::settings("Fonts"), {F::scene3D("Hall", 0xFF000000, {}, {}, graph)}));
	ASSERT_EQ(document->load(file), CVornDocument::ELR_LOADED);
	file->drop();
	ASSERT_NE(document->getFonts(), nullptr);
	EXPECT_NE(fontOf(document, "first"), nullptr);
	EXPECT_NE(fontOf(document, "second"), nullptr);
	document->drop();
}

} // namespace
