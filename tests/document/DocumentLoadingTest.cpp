/*
 * Tests CVornDocument::load against whole documents built in memory by CVornFixtures and
 * CByteBuilder. Each test assembles the bytes, loads them through the fixture's load helper, and
 * checks the result code, settings, scenes, embedded files and the textures registered with the
 * device's driver. The fixture holds one document at a time. Each load drops the previous
 * document, and TearDown drops the last one. A failed load still leaves Document set, so a test
 * can check that nothing of the broken input was kept.
 */
#include "document/CVornDocument.h"
#include "format/CVornSerializer.h"
#include "document/CVorn3DScene.h"
#include "document/CVornPanoramaScene.h"
#include "support/CNullDeviceTest.h"
#include "support/CVornFixtures.h"

#include <irrlicht.h>

using namespace irr;
using tandril::CVorn3DScene;
using tandril::CVornDocument;
using tandril::CVornPanoramaScene;
using tandril::CVornSerializer;
using tandril::test::CByteBuilder;
using F = tandril::test::CVornFixtures;
using Bytes = F::Bytes;

namespace
{

class DocumentLoadingTest : public tandril::test::CNullDeviceTest
{
protected:
	void TearDown() override
	{
		if (Document)
			Document->drop();
		CNullDeviceTest::TearDown();
	}

	// Builds a fresh document for every call and drops the read file as soon as load returns, so
	// the document must not need the file afterwards. The name defaults to archive, which becomes
	// the document's name.
	s32 load(const Bytes& bytes, const std::string& name = "archive")
	{
		if (Document)
			Document->drop();
		Document = new CVornDocument(Device, nullptr);
		io::IReadFile* file = createReadFile(bytes, name);
		const s32 result = Document->load(file);
		file->drop();
		return result;
	}

	// A 3D scene with no default camera values and an empty root, black and opaque unless a colour
	// is given.
	static Bytes emptyScene(const std::string& name, u32 color = 0xFF000000)
	{
		return F::scene3D(name, color, {}, {}, F::root({}));
	}

	CVornDocument* Document = nullptr;
};

TEST_F(DocumentLoadingTest, ReadsEveryFieldOfAHandAssembledDocument)
{
	CByteBuilder group21, group22, group35, group36, settings;
	// Seven s32 values, then four flag bytes, matching Target21Values[0..6] and
	// Target21Flags[0..3]; the third flag byte is 2 so that any nonzero byte must read as true.
	group21.s32(800).s32(600).s32(5).s32(32).s32(1).s32(24).s32(2).u8(1).u8(0).u8(2).u8(0);
	group22.s32(1).s32(2).s32(3).s32(4).s32(8); // fifth value without its low bits: no texture follows
	group35.s32(10).s32(11).s32(12).s32(13).s32(14).string("target text").s32(99);
	group36.s32(20).s32(21).s32(22).s32(23).s32(24).s32(25).s32(26).u8(0).u8(0).u8(0).u8(7);
	settings.s32(42).string("Demo Title");
	// The unknown chunk 9999 sits between known groups, so the reader must skip it by its length
	// and still reach chunks 35 and 36.
	const Bytes settingsChunk = F::chunk(20, F::join({settings.bytes(), F::chunk(21, group21.bytes()),
		F::chunk(22, group22.bytes()), F::chunk(9999, {1, 2, 3}), F::chunk(35, group35.bytes()),
		F::chunk(36, group36.bytes())}));

	// Start index 1 names the second scene, the panorama.
	const Bytes bytes = F::document(1, settingsChunk,
		{F::scene3D("Hall", 0xFF102030, {1, 2, 3}, {4, 5, 6}, F::root({}, 0.25f)),
			F::panorama("Pano", 0xFF405060, "", F::root({}))},
		"print(1)");
	ASSERT_EQ(load(bytes), CVornDocument::ELR_LOADED);

	// The document's name comes from the name the read file was created under.
	EXPECT_EQ(Document->getName(), "archive");
	EXPECT_EQ(Document->getGlobalScript(), "print(1)");
	ASSERT_EQ(Document->getSceneCount(), 2);
	EXPECT_EQ(Document->getStartSceneIndex(), 1);
	EXPECT_EQ(Document->getStartScene(), Document->getScene(1));

	const tandril::SDocumentSettings& s = Document->getSettings();
	EXPECT_EQ(s.SettingsValue, 42);
	EXPECT_EQ(s.Title, "Demo Title");
	EXPECT_EQ(s.Target21Values[0], 800);
	EXPECT_EQ(s.Target21Values[6], 2);
	EXPECT_TRUE(s.Target21Flags[0]);
	EXPECT_FALSE(s.Target21Flags[1]);
	EXPECT_TRUE(s.Target21Flags[2]) << "any nonzero byte is true";
	EXPECT_EQ(s.Target22Values[4], 8);
	EXPECT_TRUE(s.Target22TextureName.empty());
	EXPECT_EQ(s.Target35Values[4], 14);
	EXPECT_EQ(s.Target35Text, "target text");
	EXPECT_EQ(s.Target35Value, 99);
	EXPECT_EQ(s.Target36Values[0], 20);
	EXPECT_TRUE(s.Target36Flags[3]);

	auto* hall = dynamic_cast<CVorn3DScene*>(Document->getScene(0));
	ASSERT_NE(hall, nullptr);
	EXPECT_EQ(hall->getSceneType(), 0);
	EXPECT_EQ(hall->getName(), "Hall");
	EXPECT_EQ(hall->getBackgroundColor().color, 0xFF102030u);
	EXPECT_EQ(hall->getDefaultCameraPosition(), core::vector3df(1, 2, 3));
	EXPECT_EQ(hall->getDefaultCameraTarget(), core::vector3df(4, 5, 6));
	// The 0.25 given to the root record arrives as the scene manager's ambient red.
	EXPECT_FLOAT_EQ(hall->getSceneManager()->getAmbientLight().r, 0.25f);

	auto* pano = dynamic_cast<CVornPanoramaScene*>(Document->getScene(1));
	ASSERT_NE(pano, nullptr);
	EXPECT_EQ(pano->getSceneType(), 1);
	EXPECT_EQ(pano->getName(), "Pano");
	EXPECT_EQ(pano->getBackgroundColor().color, 0xFF405060u);
	EXPECT_NE(hall->getSceneManager(), pano->getSceneManager()) << "every scene has its own scene manager";
}

TEST_F(DocumentLoadingTest, ResultCodesForWhatIsNotALoadableDocument)
{
	CVornDocument document(Device, nullptr);
	// A null file is refused before any byte is read.
	EXPECT_EQ(document.load(nullptr), CVornDocument::ELR_NO_FILE);

	const Bytes valid = F::document(0, F::settings("T"), {emptyScene("A")});
	struct SCase
	{
		const char* What;
		Bytes Input;
		s32 Expected;
	};
	CByteBuilder wrongMagic, tooNew, embeddedFirst, oldVersion;
	wrongMagic.header("vorx", "0220");
	// The body after the 12-byte header is reused, so the header's version is the only difference
	// from a document that loads.
	tooNew.header("vorn", "022A").append(Bytes(valid.begin() + 12, valid.end()));
	// An embedded-files chunk 12 ahead of the document chunk 1 makes the stream no document at
	// all.
	embeddedFirst.header("vorn", "0220").append(F::chunk(12, {})).append(F::chunk(1, {}));
	// Magic vorN with version 021A still loads, so an older version is accepted under that other
	// magic.
	oldVersion.header("vorN", "021A").append(Bytes(valid.begin() + 12, valid.end()));
	const SCase cases[] = {
		{"wrong magic", wrongMagic.bytes(), CVornDocument::ELR_NOT_A_DOCUMENT},
		{"version too new", tooNew.bytes(), CVornDocument::ELR_TOO_NEW},
		{"embedded files before the document", embeddedFirst.bytes(), CVornDocument::ELR_NOT_A_DOCUMENT},
		{"empty stream", {}, CVornDocument::ELR_NOT_A_DOCUMENT},
		{"older version, other magic", oldVersion.bytes(), CVornDocument::ELR_LOADED},
	};
	for (const SCase& c : cases)
	{
		EXPECT_EQ(load(c.Input), c.Expected) << c.What;
		// A refused stream must leave no scenes and no title, so nothing partial survives a
		// failure.
		if (c.Expected != CVornDocument::ELR_LOADED)
		{
			EXPECT_EQ(Document->getSceneCount(), 0) << c.What;
			EXPECT_TRUE(Document->getSettings().Title.empty()) << c.What;
		}
	}
}

TEST_F(DocumentLoadingTest, TheStartSceneIndexIsClampedOnlyFromAbove)
{
	struct SCase
	{
		s32 Stored;
		s32 Expected;
	};
	// With three scenes the valid indices are 0 to 2: a stored 3 falls back to 0, while any
	// negative value is kept and means no start scene.
	for (const SCase& c : {SCase{3, 0}, SCase{2, 2}, SCase{-1, -1}, SCase{-7, -7}})
	{
		ASSERT_EQ(load(F::document(c.Stored, F::settings(""), {emptyScene("A"), emptyScene("B"), emptyScene("C")})), 0);
		EXPECT_EQ(Document->getStartSceneIndex(), c.Expected) << c.Stored;
		EXPECT_EQ(Document->getStartScene() == nullptr, c.Expected < 0);
	}

	// Without chunk 1004 there is no start scene.
	CByteBuilder header;
	// Only a header and the document chunk, with no settings chunk, so the checks below see the
	// settings' defaults, such as 4 and 5 in the second slots.
	header.header("vorn", "0220");
	ASSERT_EQ(load(F::join({header.bytes(), F::chunk(1, emptyScene("A"))})), 0);
	EXPECT_EQ(Document->getStartScene(), nullptr);
	EXPECT_EQ(Document->getSettings().Title, "") << "no settings chunk keeps the defaults";
	EXPECT_EQ(Document->getSettings().Target21Values[2], 4);
	EXPECT_EQ(Document->getSettings().Target36Values[2], 5);
}

TEST_F(DocumentLoadingTest, AnUnknownSceneTypeIsSkippedAndTheNextSceneIsRead)
{
	CByteBuilder typeTwo;
	// Scene type 2 followed by a name chunk 26: the reader must drop this scene by its chunk
	// length and go on, so After becomes scene 0.
	typeTwo.s32(2).append(F::chunk(26, CByteBuilder().string("Strange").s32(0).bytes()));
	ASSERT_EQ(load(F::document(0, F::settings(""), {F::chunk(2, typeTwo.bytes()), emptyScene("After")})), 0);
	ASSERT_EQ(Document->getSceneCount(), 1);
	EXPECT_EQ(Document->getScene(0)->getName(), "After");
}

TEST_F(DocumentLoadingTest, EmbeddedTexturesAreRegisteredOnceUnderTheirNames)
{
	const Bytes red = F::tga(2, 2, 0xFF0000);
	const Bytes green = F::tga(4, 4, 0x00FF00);
	CByteBuilder noContent;
	noContent.s32(1).string("nothing.tga");
	// Two entries share pics/red.tga. One entry stops after its name, chunk 77 is not an entry,
	// and broken.img holds 64 bytes of x, giving four recorded entries in all.
	ASSERT_EQ(load(F::document(0, F::settings(""), {emptyScene("A")}, "",
				  {F::embedded(1, "pics/red.tga", red), F::embedded(1, "pics/red.tga", green),
					  F::chunk(13, noContent.bytes()), F::chunk(77, {9, 9}), F::embedded(1, "broken.img", Bytes(64, 'x'))})),
		0);

	video::ITexture* texture = Device->getVideoDriver()->findTexture("pics/red.tga");
	ASSERT_NE(texture, nullptr);

	const auto& files = Document->getEmbeddedFiles();
	// Four and not five, because the unknown chunk 77 records no entry.
	ASSERT_EQ(files.size(), 4u);
	EXPECT_TRUE(files[0].Registered);
	EXPECT_FALSE(files[1].Registered) << "the first entry of a name wins";
	EXPECT_EQ(files[2].Size, -1) << "an entry ending after its name carries no file";
	EXPECT_FALSE(files[2].Registered);
	// Content no image loader recognises; a short file with an image
	// extension is not used, as the engine's loaders then read unset headers.
	EXPECT_EQ(files[3].Name, "broken.img");
	EXPECT_FALSE(files[3].Registered) << "undecodable content registers nothing";
	EXPECT_EQ(Device->getVideoDriver()->findTexture("broken.img"), nullptr);
}

TEST_F(DocumentLoadingTest, EmbeddedFilesAfterAnotherTopLevelChunkAreNotRegistered)
{
	const Bytes normal = F::document(0, F::settings(""), {emptyScene("A")}, "", {F::embedded(1, "late.tga", F::tga(1, 1, 0))});
	// Move chunk 12 behind an ignored chunk 23.
	const size_t documentEnd = 12 + 6 + size_t(normal[14] | normal[15] << 8 | normal[16] << 16);
	Bytes reordered(normal.begin(), normal.begin() + long(documentEnd));
	// Puts chunk 23 between the document and the embedded files, so chunk 12 no longer directly
	// follows the document.
	reordered = F::join({reordered, F::chunk(23, {0, 0, 0, 0}), Bytes(normal.begin() + long(documentEnd), normal.end())});
	ASSERT_EQ(load(reordered), 0);
	EXPECT_EQ(Document->getSceneCount(), 1);
	EXPECT_EQ(Device->getVideoDriver()->findTexture("late.tga"), nullptr);
}

TEST_F(DocumentLoadingTest, AnEmbeddedEntryNeverReachesPastItsChunk)
{
	// The size claims far more than the entry holds; the texture window ends
	// with the entry and the next entry is still found.
	CByteBuilder lying;
	const Bytes image = F::tga(2, 2, 0x0000FF);
	// Claims 1 << 30 bytes but holds only a 2×2 image; the texture must still decode from what the
	// entry holds.
	lying.s32(1).string("lying.tga").s32(1 << 30).append(image);
	CByteBuilder negative;
	// A type 4 entry with a size of -5 and 8 zero bytes after it; nothing named negative.mesh may
	// reach the mesh cache.
	negative.s32(4).string("negative.mesh").s32(-5).fill(8, 0);
	ASSERT_EQ(load(F::document(0, F::settings(""), {emptyScene("A")}, "",
				  {F::chunk(13, lying.bytes()), F::chunk(13, negative.bytes()), F::embedded(1, "next.tga", image)})),
		0);
	EXPECT_NE(Device->getVideoDriver()->findTexture("lying.tga"), nullptr);
	EXPECT_NE(Device->getVideoDriver()->findTexture("next.tga"), nullptr);
	EXPECT_EQ(Device->getSceneManager()->getMeshCache()->getMeshByName("negative.mesh"), nullptr);
}

TEST_F(DocumentLoadingTest, AnEmbeddedEntryWithANegativeLengthMovesNothingBackwards)
{
	// Found by fuzzing: the end of such an entry lies before its start.
	CByteBuilder entries;
	// An entry chunk 13 with a length of -4000 inside the embedded-files chunk, followed by a
	// type, a name and a size of 4.
	entries.chunkHeader(13, -4000).s32(1).string("back.tga").s32(4);
	const Bytes withFiles = F::document(0, F::settings("Still"), {emptyScene("A")});
	// Replace the fixture's empty chunk 12 (its last six bytes).
	const Bytes normal(withFiles.begin(), withFiles.end() - 6);
	// The load must still succeed and keep the scene and title read before the entries, recording
	// the bad entry without registering it.
	ASSERT_EQ(load(F::join({normal, F::chunk(12, entries.bytes())})), 0);
	EXPECT_EQ(Document->getSceneCount(), 1);
	EXPECT_EQ(Document->getSettings().Title, "Still");
	ASSERT_EQ(Document->getEmbeddedFiles().size(), 1u);
	EXPECT_FALSE(Document->getEmbeddedFiles()[0].Registered);
}

TEST_F(DocumentLoadingTest, TruncatedDocumentsLoadWhatTheyCan)
{
	const Bytes full = F::document(0, F::settings("Cut"), {emptyScene("First"), emptyScene("Second")}, "script");
	// Every prefix shorter than the full document, from the empty stream up. Each may only load or
	// be refused, and never yields more than the two scenes written.
	for (size_t length = 0; length < full.size(); ++length)
	{
		const s32 result = load(Bytes(full.begin(), full.begin() + long(length)));
		EXPECT_TRUE(result == CVornDocument::ELR_LOADED || result == CVornDocument::ELR_NOT_A_DOCUMENT) << length;
		EXPECT_LE(Document->getSceneCount(), 2);
	}
}

// A scene chunk's header that ends the file leaves the scene's first read
// with nothing; stepping back over that short read must not return to the
// scene's header and read the same scene again without end.
TEST_F(DocumentLoadingTest, ASceneHeaderThatEndsTheFileIsReadOnce)
{
	// Zero, short, long and negative lengths all give a scene chunk header with nothing after it.
	// Each must load as exactly one scene, so reading the scene ends instead of restarting.
	for (const s32 sceneLength : {0, 4, 1000, -83886079})
	{
		CByteBuilder bytes;
		// Chunk 1 is given a length of 7, which is too short to hold the six-byte scene header
		// plus its content.
		bytes.header("vorn", "0220").chunkHeader(1, 7).chunkHeader(2, sceneLength);
		ASSERT_EQ(load(bytes.bytes()), CVornDocument::ELR_LOADED) << sceneLength;
		EXPECT_EQ(Document->getSceneCount(), 1) << sceneLength;
	}
}

// The first write need not match the fixture's bytes. What is checked is that a written document,
// read back and written again, gives the same bytes.
TEST_F(DocumentLoadingTest, WritingWhatWasReadGivesTheSameBytesAgain)
{
	const Bytes original = F::document(1, F::settings("Round"),
		{F::scene3D("Hall", 0xFF102030, {1, 2, 3}, {4, 5, 6}, F::root({})),
			F::panorama("Pano", 0xFF405060, "", F::root({}))},
		"print(2)");
	ASSERT_EQ(load(original), 0);
	CVornSerializer first;
	Document->write(&first);
	ASSERT_FALSE(first.hasFailed());

	ASSERT_EQ(load(first.getBuffer()), 0);
	CVornSerializer second;
	Document->write(&second);
	EXPECT_EQ(first.getBuffer(), second.getBuffer());
	EXPECT_EQ(Document->getSettings().Title, "Round");
	EXPECT_EQ(Document->getScene(1)->getName(), "Pano");
}

} // namespace
