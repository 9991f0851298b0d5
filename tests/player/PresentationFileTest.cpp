/*
 * Tests CPresentationFile, which reads the trailer at the end of a program and exposes the
 * settings plus the document that the trailer's offset and size point to, as a readable file.
 * program builds such a file from 100 filler bytes, the twelve document bytes, and the encoded
 * trailer, in that order. When the magic is wrong, the offset and size overflow, the document
 * would run into the trailer, the file is too short, or the path is missing or null, the settings
 * fall back to 640x480, driver type 4 and a zero offset and size, and there is no document.
 */
#include "player/CPresentationFile.h"
#include "support/CTemporaryDirectory.h"

#include <IReadFile.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace irr;
using tandril::CPresentationFile;
using tandril::SExecutableTrailer;
using tandril::test::CTemporaryDirectory;

namespace
{

// The bytes contain zeros, so the length is given explicitly instead of stopping at the first
// zero.
const std::string DocumentBytes("vorn0220\0\0\0\0", 12);

//! A stand-in for a published program: 100 program bytes, a document and a trailer.
std::vector<unsigned char> program(const SExecutableTrailer& trailer)
{
	// The 100 filler bytes are what make DocumentOffset 100 point at the first document byte.
	std::vector<unsigned char> bytes(100, 0x90);
	bytes.insert(bytes.end(), DocumentBytes.begin(), DocumentBytes.end());
	unsigned char encoded[SExecutableTrailer::Size];
	trailer.encode(encoded);
	bytes.insert(bytes.end(), encoded, encoded + sizeof(encoded));
	return bytes;
}

SExecutableTrailer trailer(s32 width = 320, s32 height = 200)
{
	SExecutableTrailer t;
	t.Magic = SExecutableTrailer::MagicValue;
	t.DocumentOffset = 100;
	// Twelve is the length of DocumentBytes, so the document ends at byte 112, where the trailer
	// begins.
	t.DocumentSize = 12;
	t.DriverType = 0;
	t.WindowWidth = width;
	t.WindowHeight = height;
	return t;
}

std::string contentOf(io::IReadFile* file)
{
	// Reads the whole file from its start, whatever position an earlier read left it at.
	std::string bytes(size_t(file->getSize()), '\0');
	file->seek(0);
	file->read(bytes.data(), u32(bytes.size()));
	return bytes;
}

class PresentationFileTest : public ::testing::Test
{
protected:
	CTemporaryDirectory Directory;
};

TEST_F(PresentationFileTest, ReadsTheTrailerAndTheDocumentItLocates)
{
	SExecutableTrailer written = trailer();
	written.Fullscreen = 1;
	written.Bits = 32;
	const CPresentationFile file(Directory.write("program", program(written)).c_str());
	const SExecutableTrailer& settings = file.get().Settings;
	EXPECT_EQ(settings.WindowWidth, 320);
	EXPECT_EQ(settings.WindowHeight, 200);
	EXPECT_EQ(settings.DriverType, 0);
	EXPECT_EQ(settings.Fullscreen, 1);
	EXPECT_EQ(settings.Bits, 32);
	ASSERT_NE(file.get().Document, nullptr);
	EXPECT_EQ(contentOf(file.get().Document), DocumentBytes);
	// The located document is presented under the name "archive".
	EXPECT_STREQ(file.get().Document->getFileName().c_str(), "archive");
}

TEST_F(PresentationFileTest, LetsTheDocumentGoAndKeepsTheSettings)
{
	CPresentationFile file(Directory.write("program", program(trailer())).c_str());
	ASSERT_NE(file.get().Document, nullptr);
	file.releaseDocument();
	EXPECT_EQ(file.get().Document, nullptr);
	EXPECT_EQ(file.get().Settings.WindowWidth, 320);
	// A second release, with no document left, is allowed and changes nothing.
	file.releaseDocument();
	EXPECT_EQ(file.get().Document, nullptr);
}

TEST_F(PresentationFileTest, ABadTrailerGivesTheDefaultsAndNoDocument)
{
	SExecutableTrailer wrongMagic = trailer(800, 600);
	wrongMagic.Magic = 0x12349877;
	SExecutableTrailer overflowing = trailer(800, 600);
	// 0xFFFFFFF0 plus 0x20 wraps past 32 bits, so this case must be rejected rather than taken as
	// a small end offset.
	overflowing.DocumentOffset = 0xFFFFFFF0u;
	overflowing.DocumentSize = 0x20;
	SExecutableTrailer intoTrailer = trailer(800, 600);
	// 100 plus 13 is 113, one byte past the end of the document and into the trailer.
	intoTrailer.DocumentSize = 13;
	const struct
	{
		const char* Name;
		std::vector<unsigned char> Program;
	} cases[] = {
		{"wrong magic", program(wrongMagic)},
		{"offset and size overflow", program(overflowing)},
		{"document reaches into the trailer", program(intoTrailer)},
		{"file shorter than a trailer", std::vector<unsigned char>(20, 0x12)},
		{"empty file", {}},
	};
	for (const auto& c : cases)
	{
		const CPresentationFile file(Directory.write("program", c.Program).c_str());
		const SExecutableTrailer& t = file.get().Settings;
		EXPECT_NE(t.Magic, SExecutableTrailer::MagicValue) << c.Name;
		EXPECT_EQ(t.WindowWidth, 640) << c.Name;
		EXPECT_EQ(t.WindowHeight, 480) << c.Name;
		EXPECT_EQ(t.DriverType, 4) << c.Name;
		EXPECT_EQ(t.DocumentOffset, 0u) << c.Name;
		EXPECT_EQ(t.DocumentSize, 0u) << c.Name;
		EXPECT_EQ(file.get().Document, nullptr) << c.Name;
	}
}

TEST_F(PresentationFileTest, NoProgramGivesTheDefaultsAndNoDocument)
{
	// Both a null path and a path to a missing file give the defaults.
	for (const char* path : {static_cast<const char*>(nullptr), "/nonexistent/program"})
	{
		const CPresentationFile file(path);
		EXPECT_EQ(file.get().Settings.WindowWidth, 640);
		EXPECT_EQ(file.get().Settings.DriverType, 4);
		EXPECT_EQ(file.get().Document, nullptr);
	}
}

} // namespace
