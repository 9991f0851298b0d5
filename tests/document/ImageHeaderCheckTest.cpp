/*
 * Checks CImageHeaderCheck::isAcceptable on minimal headers built here for png, bmp, tga, jpeg,
 * psd, pcx, ppm, wal and lmp. Each table case gives a file name, its content and the expected
 * verdict, and every check must put the read position back where it found it. The table shows that
 * a png header is judged under any name, while tga-like bytes are only judged as a tga under a tga
 * name. Content that no check recognises passes. The last test loads a document with an oversized
 * and a small embedded tga and expects only the small one to become a texture.
 */
#include "document/CImageHeaderCheck.h"
#include "document/CVornDocument.h"
#include "support/CByteBuilder.h"
#include "support/CNullDeviceTest.h"
#include "support/CVornFixtures.h"

#include <irrlicht.h>

#include <string>
#include <vector>

using namespace irr;
using tandril::CImageHeaderCheck;
using tandril::test::CByteBuilder;
using F = tandril::test::CVornFixtures;
using Bytes = std::vector<std::uint8_t>;

namespace
{

// Big-endian, as in png, jpeg and psd headers: 0x01020304 gives 01 02 03 04.
Bytes be32(u32 v) { return {u8(v >> 24), u8(v >> 16), u8(v >> 8), u8(v)}; }
Bytes be16(u32 v) { return {u8(v >> 8), u8(v)}; }

Bytes join(std::initializer_list<Bytes> parts)
{
	Bytes all;
	for (const Bytes& part : parts)
		all.insert(all.end(), part.begin(), part.end());
	return all;
}

Bytes png(u32 width, u32 height)
{
	// Signature, IHDR length 13 and type, width and height, then bit depth 8, colour type 6 and
	// three zero bytes; the bytes stop before the chunk's CRC.
	return join({{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}, be32(13), {'I', 'H', 'D', 'R'}, be32(width),
		be32(height), {8, 6, 0, 0, 0}});
}

Bytes bmp(s32 width, s32 height)
{
	CByteBuilder b;
	// BM, file size and both reserved fields as zero, pixel offset 54, info header size 40, then
	// width, height (negative for top-down), one plane and 24 bits.
	b.text("BM").s32(0).s32(0).s32(54).s32(40).s32(width).s32(height).u16(1).u16(24);
	return b.bytes();
}

Bytes tga(u32 width, u32 height)
{
	CByteBuilder b;
	// Uncompressed true-colour (type 2) with nine zero bytes of colour map and origin. Width and
	// height are 16-bit, so 65535 is the largest a tga can state.
	b.u8(0).u8(0).u8(2).fill(9, 0).u16(u16(width)).u16(u16(height)).u8(24).u8(0);
	return b.bytes();
}

Bytes jpeg(u32 width, u32 height, bool withFrame = true)
{
	// Start of image, an application segment to walk over, then the frame header.
	Bytes bytes = join({{0xFF, 0xD8}, {0xFF, 0xE0}, be16(16), Bytes(14, 'x')});
	if (withFrame)
		bytes = join({bytes, {0xFF, 0xC0}, be16(17), {8}, be16(height), be16(width), {3}, Bytes(9, 0)});
	return join({bytes, {0xFF, 0xD9}});
}

Bytes psd(u32 width, u32 height)
{
	// Version 1, six reserved bytes, 3 channels, height before width, depth 8, colour mode 3.
	return join({{'8', 'B', 'P', 'S'}, be16(1), Bytes(6, 0), be16(3), be32(height), be32(width), be16(8), be16(3)});
}

Bytes pcx(u32 width, u32 height)
{
	CByteBuilder b;
	// Stores the last pixel index, so a width of 320 is written as 319 and Huge as 65534.
	b.u8(0x0A).u8(5).u8(1).u8(8).u16(0).u16(0).u16(u16(width - 1)).u16(u16(height - 1));
	return b.bytes();
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

struct SImageCase
{
	const char* Name;
	std::string FileName;
	Bytes Content;
	bool Acceptable;
};

class ImageHeaderCheckTest : public tandril::test::CNullDeviceTest,
							 public ::testing::WithParamInterface<SImageCase>
{
};

TEST_P(ImageHeaderCheckTest, RefusesUnreasonableSizes)
{
	const SImageCase& c = GetParam();
	io::IReadFile* file = createReadFile(c.Content, c.FileName);
	// Starting at 3 instead of 0 shows that the check restores the position it was given rather
	// than rewinding.
	ASSERT_TRUE(file->seek(3));
	EXPECT_EQ(CImageHeaderCheck::isAcceptable(file), c.Acceptable) << c.Name;
	EXPECT_EQ(file->getPos(), 3) << "the position is restored";
	file->drop();
}

// The largest 16-bit value, the widest a tga or pcx header can state.
const u32 Huge = 65535;

INSTANTIATE_TEST_SUITE_P(Table, ImageHeaderCheckTest,
	::testing::Values(
		SImageCase{"png", "a.png", png(256, 128), true},
		SImageCase{"png too wide", "a.png", png(100000, 2), false},
		SImageCase{"png too many pixels", "a.png", png(16384, 16384), false},
		SImageCase{"png of zero height", "a.png", png(16, 0), false},
		SImageCase{"png named otherwise", "a.tex", png(Huge, Huge), false},
		SImageCase{"bmp bottom-up", "a.bmp", bmp(64, 64), true},
		SImageCase{"bmp top-down", "a.bmp", bmp(64, -64), true},
		SImageCase{"bmp huge", "a.bmp", bmp(40000, 40000), false},
		SImageCase{"tga", "a.tga", tga(512, 512), true},
		SImageCase{"tga huge by extension", "A.TGA", tga(Huge, Huge), false},
		SImageCase{"tga-like bytes under another name are not a tga", "a.dat", tga(Huge, Huge), true},
		SImageCase{"jpeg", "a.jpg", jpeg(640, 480), true},
		SImageCase{"jpeg huge", "a.jpg", jpeg(65500, 65500), false},
		SImageCase{"jpeg without a frame", "a.jpg", jpeg(1, 1, false), false},
		SImageCase{"psd", "a.psd", psd(300, 200), true},
		SImageCase{"psd huge", "a.psd", psd(30000, 30000), false},
		SImageCase{"pcx", "a.pcx", pcx(320, 200), true},
		SImageCase{"pcx huge", "a.pcx", pcx(Huge, Huge), false},
		SImageCase{"ppm", "a.ppm", text("P6\n# comment\n4 4\n255\n"), true},
		SImageCase{"ppm huge", "a.ppm", text("P6 200000 200000 255 "), false},
		SImageCase{"ppm digits without end", "a.ppm", text("P6 99999999999999999999999999 1 255 "), false},
		SImageCase{"wal huge by extension", "a.wal", join({Bytes(32, 'n'), {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0}}), false},
		SImageCase{"lmp", "a.lmp", {8, 0, 0, 0, 8, 0, 0, 0}, true},
		SImageCase{"lmp huge", "a.lmp", {0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0}, false},
		SImageCase{"not an image", "notes.txt", text("hello"), true}),
	[](const ::testing::TestParamInfo<SImageCase>& info) { return "case" + std::to_string(info.index); });

class EmbeddedImageTest : public tandril::test::CNullDeviceTest
{
};

TEST_F(EmbeddedImageTest, ADocumentWithAHostileTextureLoadsWithoutIt)
{
	// Empty settings and no scenes, only two embedded tga entries, so the load's result rests on
	// the embedded files alone.
	const Bytes document = F::document(0, {}, {}, "",
		{F::embedded(1, "huge.tga", tga(Huge, Huge)), F::embedded(1, "fine.tga", tga(2, 2))});
	tandril::CVornDocument* loaded = new tandril::CVornDocument(Device, nullptr);
	io::IReadFile* file = createReadFile(document);
	EXPECT_EQ(loaded->load(file), tandril::CVornDocument::ELR_LOADED);
	file->drop();
	EXPECT_EQ(Device->getVideoDriver()->findTexture("huge.tga"), nullptr);
	EXPECT_NE(Device->getVideoDriver()->findTexture("fine.tga"), nullptr);
	loaded->drop();
}

} // namespace
