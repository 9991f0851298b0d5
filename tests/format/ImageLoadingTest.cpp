/*
 * Tests the image header check, the BMP and TGA decoders and the texture loader against image
 * files built byte by byte in memory. Small builders join big-endian fields into PNG and JPEG
 * headers and lay out BMP and TGA files. The identify fixture wraps the bytes in read files from
 * the null-device base class. The decoder tests call the static decode functions directly on raw
 * buffers. The decoders return pixels top row first as 0xAARRGGBB, whatever the row order in the
 * file. The loader tests load a whole document or a file on disk, then look textures up by name in
 * the video driver.
 */
#include "format/CBmpDecoder.h"
#include "format/CImageHeaderCheck.h"
#include "format/CTgaDecoder.h"
#include "document/CVornDocument.h"
#include "format/CVornTextureLoader.h"
#include "support/CByteBuilder.h"
#include "support/CNullDeviceTest.h"
#include "support/CVornFixtures.h"

#include <irrlicht.h>

#include <string>
#include <vector>

using namespace irr;
using tandril::CBmpDecoder;
using tandril::CImageHeaderCheck;
using tandril::CTgaDecoder;
using tandril::SDecodedImage;
using tandril::test::CByteBuilder;
using F = tandril::test::CVornFixtures;
using Bytes = std::vector<std::uint8_t>;

namespace
{

// Packs v most significant byte first, the order PNG and JPEG headers use for sizes; be32(13)
// gives 00 00 00 0D.
Bytes be32(u32 v)
{
	return {u8(v >> 24), u8(v >> 16), u8(v >> 8), u8(v)};
}
// Keeps only the low 16 bits, high byte first; be16(640) gives 02 80.
Bytes be16(u32 v)
{
	return {u8(v >> 8), u8(v)};
}

// Concatenates the parts in order; used both to build a file from pieces and to append to one
// already built.
Bytes join(std::initializer_list<Bytes> parts)
{
	Bytes all;
	for (const Bytes& part : parts)
		all.insert(all.end(), part.begin(), part.end());
	return all;
}

// The eight-byte PNG signature, then an IHDR chunk of length 13 holding width, height, bit depth
// 8, colour type 6 and three zero method bytes; nothing follows, not even the chunk's CRC.
Bytes pngHeader(u32 width, u32 height)
{
	return join({{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}, be32(13), {'I', 'H', 'D', 'R'}, be32(width),
		be32(height), {8, 6, 0, 0, 0}});
}

// Segment lengths count their own two length bytes: the application segment is 2 + 14 = 16, and
// the baseline frame is 2 + 1 precision + 2 height + 2 width + 1 component count + 9 component
// bytes = 17. Height comes before width here, the reverse of pngHeader. Without a frame, only
// start, application segment and end remain.
Bytes jpegHeader(u32 width, u32 height, bool withFrame = true)
{
	// Start of image, an application segment to walk over, then the frame header.
	Bytes bytes = join({{0xFF, 0xD8}, {0xFF, 0xE0}, be16(16), Bytes(14, 'x')});
	if (withFrame)
		bytes = join({bytes, {0xFF, 0xC0}, be16(17), {8}, be16(height), be16(width), {3}, Bytes(9, 0)});
	return join({bytes, {0xFF, 0xD9}});
}

//! A bitmap with a 40-byte header; pixels as given, palette entries as 0xRRGGBB.
Bytes bmp(s32 width, s32 height, u16 bits, u32 compression, const Bytes& pixels, const std::vector<u32>& palette = {})
{
	// Pixel data starts after the 14-byte file header, the 40-byte info header and four bytes per
	// palette entry, so two entries give 62.
	const u32 offset = 54 + u32(palette.size()) * 4;
	CByteBuilder b;
	// File header: signature, total size, a reserved zero and the pixel offset.
	b.text("BM").s32(s32(offset + pixels.size())).s32(0).s32(s32(offset));
	// Info header: size 40, the dimensions (a negative height means top-down rows), one plane, the
	// bit depth, the compression (0 none, 1 RLE8 in these tests), the pixel data size and two zero
	// resolutions.
	b.s32(40).s32(width).s32(height).u16(1).u16(bits).s32(s32(compression)).s32(s32(pixels.size())).s32(0).s32(0);
	// Colours used is the palette length; important colours is zero.
	b.s32(s32(palette.size())).s32(0);
	// Each entry is stored blue, green, red, then a zero byte, so 0x112233 is written 33 22 11 00.
	for (u32 colour : palette)
		b.u8(u8(colour)).u8(u8(colour >> 8)).u8(u8(colour >> 16)).u8(0);
	b.append(pixels);
	return b.bytes();
}

//! A TGA header of the given type and depth, then the data.
Bytes tga(u8 type, u16 width, u16 height, u8 bits, u8 descriptor, const Bytes& data, const Bytes& colourMap = {},
	u8 mapBits = 24)
{
	CByteBuilder b;
	// The entry count is the map's byte length divided by bytes per entry, with bits rounded up to
	// whole bytes: six bytes at 24 bits make two entries.
	const u16 mapLength = u16(colourMap.size() / ((mapBits + 7) / 8));
	// The 18-byte header: no image ID, a colour-map flag set only when a map is given, the image
	// type, first map index 0, the entry count, and the entry size (0 without a map).
	b.u8(0).u8(colourMap.empty() ? 0 : 1).u8(type).u16(0).u16(mapLength).u8(colourMap.empty() ? 0 : mapBits);
	// Origin zero, then the dimensions, the pixel depth and the descriptor; descriptor bit 0x20
	// makes the decoder read rows top-down.
	b.u16(0).u16(0).u16(width).u16(height).u8(bits).u8(descriptor);
	b.append(colourMap).append(data);
	return b.bytes();
}

// Runs the header check on read files made from bytes by the null-device base class.
class ImageIdentifyTest : public tandril::test::CNullDeviceTest
{
protected:
	// The check starts three bytes in, or at zero for shorter content. A correct answer therefore
	// needs the check to read from the start, and the expectation below verifies that it puts the
	// position back.
	CImageHeaderCheck::EImageFormat identify(const Bytes& content, const std::string& name)
	{
		io::IReadFile* file = createReadFile(content, name);
		const long at = content.size() >= 3 ? 3 : 0;
		file->seek(at);
		const CImageHeaderCheck::EImageFormat format = CImageHeaderCheck::identify(file);
		EXPECT_EQ(file->getPos(), at) << "the position is restored";
		file->drop();
		return format;
	}

	// Only the header's dimensions are judged for the given format; the file name "image" has no
	// extension.
	bool reasonable(const Bytes& content, CImageHeaderCheck::EImageFormat format)
	{
		io::IReadFile* file = createReadFile(content, "image");
		const bool result = CImageHeaderCheck::hasReasonableSize(file, format);
		file->drop();
		return result;
	}
};

// Signatures decide over names, so PNG bytes named .tga still count as PNG. TGA has no leading
// signature. It is accepted either by a .tga extension in any case, or, with no extension, by the
// footer: eight zero bytes after the data, then the footer signature text.
TEST_F(ImageIdentifyTest, FormatsBySignatureAndTgaByName)
{
	EXPECT_EQ(identify(pngHeader(4, 4), "a.tga"), CImageHeaderCheck::EIF_PNG);
	EXPECT_EQ(identify(jpegHeader(4, 4), "a.wal"), CImageHeaderCheck::EIF_JPEG);
	EXPECT_EQ(identify(bmp(1, 1, 24, 0, Bytes(4, 0)), "a"), CImageHeaderCheck::EIF_BMP);
	EXPECT_EQ(identify(tga(2, 1, 1, 24, 0, Bytes(3, 0)), "A.TGA"), CImageHeaderCheck::EIF_TGA);
	EXPECT_EQ(identify(join({tga(2, 1, 1, 24, 0, Bytes(3, 0)), Bytes(8, 0),
						   {'T', 'R', 'U', 'E', 'V', 'I', 'S', 'I', 'O', 'N', '-', 'X', 'F', 'I', 'L', 'E', '.', 0}}),
				  "noextension"),
		CImageHeaderCheck::EIF_TGA);
	// Formats the engine decodes without checking (Quake textures, PCX, PSD...) are not taken.
	EXPECT_EQ(identify(Bytes(64, 0x20), "a.wal"), CImageHeaderCheck::EIF_UNKNOWN);
	EXPECT_EQ(identify({0x0A, 5, 1, 8}, "a.pcx"), CImageHeaderCheck::EIF_UNKNOWN);
	EXPECT_EQ(identify({'8', 'B', 'P', 'S'}, "a.psd"), CImageHeaderCheck::EIF_UNKNOWN);
	// Empty content is read from position zero and is unknown even with a .png name.
	EXPECT_EQ(identify({}, "empty.png"), CImageHeaderCheck::EIF_UNKNOWN);
}

// Width alone can fail (100000), and so can the pixel count: 16384 squared is 268435456 pixels. A
// zero height fails too. The 12-byte cut PNG ends after the signature and the IHDR length, before
// the chunk type and dimensions. A JPEG with no frame header has no size to check.
TEST_F(ImageIdentifyTest, PngAndJpegSizesWithinTheLimits)
{
	const struct
	{
		const char* Name;
		Bytes Content;
		CImageHeaderCheck::EImageFormat Format;
		bool Reasonable;
	} cases[] = {
		{"png", pngHeader(256, 128), CImageHeaderCheck::EIF_PNG, true},
		{"png too wide", pngHeader(100000, 2), CImageHeaderCheck::EIF_PNG, false},
		{"png too many pixels", pngHeader(16384, 16384), CImageHeaderCheck::EIF_PNG, false},
		{"png of zero height", pngHeader(16, 0), CImageHeaderCheck::EIF_PNG, false},
		{"png cut short",
			[]
			{
				Bytes b = pngHeader(4, 4);
				b.resize(12);
				return b;
			}(),
			CImageHeaderCheck::EIF_PNG, false},
		{"jpeg", jpegHeader(640, 480), CImageHeaderCheck::EIF_JPEG, true},
		{"jpeg huge", jpegHeader(65500, 65500), CImageHeaderCheck::EIF_JPEG, false},
		{"jpeg without a frame", jpegHeader(1, 1, false), CImageHeaderCheck::EIF_JPEG, false},
	};
	// The case name is streamed into each failure message, so a failing row can be told apart.
	for (const auto& c : cases)
		EXPECT_EQ(reasonable(c.Content, c.Format), c.Reasonable) << c.Name;
}

TEST(BmpDecoderTest, DecodesTheCommonLayouts)
{
	SDecodedImage image;
	// 24 bits, bottom-up: the first row in the file is the bottom row; rows pad to 4 bytes.
	ASSERT_TRUE(CBmpDecoder::decode(bmp(1, 2, 24, 0, {0x00, 0x00, 0xFF, 0, 0xFF, 0x00, 0x00, 0}).data(), 62, image));
	// The 62 passed is the whole file: 54 header bytes plus two rows of 3 pixel bytes, each padded
	// to 4. The first row (B 0, G 0, R 0xFF) is red and becomes the bottom pixel; the second, 0xFF
	// blue, becomes Pixels[0].
	ASSERT_EQ(image.Pixels.size(), 2u);
	EXPECT_EQ(image.Pixels[0], 0xFF0000FFu); // top: blue
	EXPECT_EQ(image.Pixels[1], 0xFFFF0000u); // bottom: red

	// 8 bits with a palette, top-down; an index past the palette is black.
	const Bytes paletted = bmp(3, -1, 8, 0, {1, 0, 7, 0}, {0x112233, 0x445566});
	ASSERT_TRUE(CBmpDecoder::decode(paletted.data(), paletted.size(), image));
	// Indices 1, 0 and 7 map to 0x445566, 0x112233 and black, since 7 is past the two-entry
	// palette; the fourth byte is row padding.
	EXPECT_EQ(image.Pixels, (std::vector<u32>{0xFF445566u, 0xFF112233u, 0xFF000000u}));

	// 1 bit: the highest bit is the leftmost pixel.
	const Bytes mono = bmp(3, 1, 1, 0, {0xA0, 0, 0, 0}, {0x000000, 0xFFFFFF});
	ASSERT_TRUE(CBmpDecoder::decode(mono.data(), mono.size(), image));
	// 0xA0 is 1010 0000: bits 1, 0, 1 pick white, black and white for the three pixels, and the
	// remaining bits are unused.
	EXPECT_EQ(image.Pixels, (std::vector<u32>{0xFFFFFFFFu, 0xFF000000u, 0xFFFFFFFFu}));

	// RLE8: a run of two, an absolute run of three (padded to a word), end of bitmap.
	const Bytes rle = bmp(5, 1, 8, 1, {2, 1, 0, 3, 0, 1, 0, 0, 0, 1}, {0x0000FF, 0x00FF00});
	ASSERT_TRUE(CBmpDecoder::decode(rle.data(), rle.size(), image));
	// {2,1} gives two green pixels (entry 1). {0,3} then 0,1,0 and one pad byte give blue, green,
	// blue. {0,1} ends the bitmap.
	EXPECT_EQ(image.Pixels, (std::vector<u32>{0xFF00FF00u, 0xFF00FF00u, 0xFF0000FFu, 0xFF00FF00u, 0xFF0000FFu}));
}

// Damaged data inside a valid header still decodes to a full-size image; bad headers are refused.
TEST(BmpDecoderTest, DamagedFilesNeverReachOutside)
{
	SDecodedImage image;
	// A run far longer than the row, deltas past the image, an absolute run past the data.
	const Bytes rle = bmp(2, 2, 8, 1, {255, 1, 0, 2, 200, 200, 0, 250, 1}, {0xFFFFFF, 0x000000});
	EXPECT_TRUE(CBmpDecoder::decode(rle.data(), rle.size(), image));
	// The image is two by two, so there are four pixels, however far the runs, deltas and absolute
	// run overshoot.
	EXPECT_EQ(image.Pixels.size(), 4u);
	// Pixel data cut short: what is there is read, the rest stays black.
	const Bytes cut = bmp(4, 4, 24, 0, Bytes(10, 0xFF));
	EXPECT_TRUE(CBmpDecoder::decode(cut.data(), cut.size(), image));
	EXPECT_EQ(image.Pixels[15], 0xFF000000u);
	// The 54 bytes passed are the headers alone. A 40000 by 40000 image is refused, as are width
	// zero, a depth of 7 and an RLE image with a negative (top-down) height.
	EXPECT_FALSE(CBmpDecoder::decode(bmp(40000, 40000, 24, 0, {}).data(), 54, image));
	EXPECT_FALSE(CBmpDecoder::decode(bmp(0, 4, 24, 0, Bytes(4, 0)).data(), 58, image));
	EXPECT_FALSE(CBmpDecoder::decode(bmp(4, 4, 7, 0, Bytes(64, 0)).data(), 118, image));
	const Bytes topDownRle = bmp(2, -2, 8, 1, {0, 1});
	EXPECT_FALSE(CBmpDecoder::decode(topDownRle.data(), topDownRle.size(), image));
	const Bytes header = bmp(1, 1, 24, 0, Bytes(4, 0));
	// Every prefix, from zero bytes up to one short of the whole file, is decoded; the results are
	// not checked.
	for (size_t length = 0; length < header.size(); ++length)
		CBmpDecoder::decode(header.data(), length, image); // every truncation is safe
}

// Image type 2 is uncompressed true colour, 10 its run-length form, 1 colour-mapped and 3 grey;
// with descriptor 0, rows run bottom-up.
TEST(TgaDecoderTest, DecodesTheCommonLayouts)
{
	SDecodedImage image;
	// True colour, bottom-up by default: the first pixel in the file is the bottom row.
	Bytes file = tga(2, 1, 2, 24, 0, {0xFF, 0, 0, 0, 0, 0xFF});
	ASSERT_TRUE(CTgaDecoder::decode(file.data(), file.size(), image));
	// Bytes are blue, green, red: FF 00 00 is blue and lands at the bottom (last), and 00 00 FF is
	// red at the top (first).
	EXPECT_EQ(image.Pixels, (std::vector<u32>{0xFFFF0000u, 0xFF0000FFu}));

	// 32 bits top-down keeps alpha.
	file = tga(2, 2, 1, 32, 0x20, {1, 2, 3, 4, 5, 6, 7, 8});
	ASSERT_TRUE(CTgaDecoder::decode(file.data(), file.size(), image));
	// 32-bit pixels are stored B, G, R, A, so 1 2 3 4 becomes 0x04030201.
	EXPECT_EQ(image.Pixels, (std::vector<u32>{0x04030201u, 0x08070605u}));

	// Run-length encoded: a repeated pixel, then two raw ones.
	file = tga(10, 5, 1, 24, 0x20, {0x82, 9, 8, 7, 0x01, 1, 1, 1, 2, 2, 2});
	ASSERT_TRUE(CTgaDecoder::decode(file.data(), file.size(), image));
	// 0x82 has the run bit set and a count of 2 + 1 = 3 copies of 9 8 7; 0x01 is a raw packet of 1
	// + 1 = 2 pixels.
	EXPECT_EQ(image.Pixels, (std::vector<u32>{0xFF070809u, 0xFF070809u, 0xFF070809u, 0xFF010101u, 0xFF020202u}));

	// Colour-mapped; an index outside the map is black.
	file = tga(1, 2, 1, 8, 0x20, {1, 9}, {0, 0, 0xFF, 0, 0xFF, 0});
	ASSERT_TRUE(CTgaDecoder::decode(file.data(), file.size(), image));
	// The six-byte map is two 24-bit entries, red then green; index 1 is green and index 9 lies
	// outside the map.
	EXPECT_EQ(image.Pixels, (std::vector<u32>{0xFF00FF00u, 0xFF000000u}));

	// Grey.
	file = tga(3, 1, 1, 8, 0, {0x80});
	ASSERT_TRUE(CTgaDecoder::decode(file.data(), file.size(), image));
	// A grey value v becomes 0xFFvvvvvv.
	EXPECT_EQ(image.Pixels, (std::vector<u32>{0xFF808080u}));
}

TEST(TgaDecoderTest, DamagedFilesNeverReachOutside)
{
	SDecodedImage image;
	// A run longer than the image, and raw packets past the end of the data.
	Bytes file = tga(10, 2, 2, 24, 0, {0xFF, 1, 2, 3, 0x7F, 4, 5});
	// 0xFF is a run of 128 copies for a four-pixel image, and 0x7F a raw packet of 128 with only
	// two bytes left; decoding stops at the image end and at the data end.
	EXPECT_TRUE(CTgaDecoder::decode(file.data(), file.size(), image));
	EXPECT_EQ(image.Pixels.size(), 4u);
	// These are header-only buffers of 18 bytes. 65535 squared is refused, as are a 12-bit depth,
	// image type 7 and a colour-mapped type with no map.
	EXPECT_FALSE(CTgaDecoder::decode(tga(2, 65535, 65535, 24, 0, {}).data(), 18, image));
	EXPECT_FALSE(CTgaDecoder::decode(tga(2, 4, 4, 12, 0, {}).data(), 18, image));
	EXPECT_FALSE(CTgaDecoder::decode(tga(7, 4, 4, 24, 0, {}).data(), 18, image));
	EXPECT_FALSE(CTgaDecoder::decode(tga(1, 4, 4, 8, 0, {}).data(), 18, image)) << "colour-mapped without a map";
	// Type 9 with a one-entry map, so the prefixes cut through the header, the map and the single
	// data byte.
	const Bytes header = tga(9, 1, 1, 8, 0, {0}, {1, 2, 3});
	for (size_t length = 0; length < header.size(); ++length)
		CTgaDecoder::decode(header.data(), length, image); // every truncation is safe
}

class TextureLoaderTest : public tandril::test::CNullDeviceTest
{
};

// Embeds three unacceptable textures and two good ones in one document. The load still succeeds,
// and only the good ones are registered with the driver under their names.
TEST_F(TextureLoaderTest, ADocumentWithHostileTexturesLoadsWithoutThem)
{
	// Bytes with no signature the header check knows, like the .wal case in the identify test.
	const Bytes walLike = join({Bytes(32, 'n'), {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0}, Bytes(24, 0)});
	const Bytes document = F::document(0, {}, {}, "",
		{F::embedded(1, "huge.tga", tga(2, 65535, 65535, 24, 0, Bytes(30, 0))), F::embedded(1, "quake.wal", walLike),
			F::embedded(1, "huge.png", pngHeader(100000, 100000)), F::embedded(1, "fine.tga", F::tga(2, 2, 0x336699)),
			F::embedded(1, "fine.bmp", bmp(1, 1, 24, 0, {0x99, 0x66, 0x33, 0}))});
	// Both the document and the read file are reference counted and dropped once the load is done.
	tandril::CVornDocument* loaded = new tandril::CVornDocument(Device, nullptr);
	io::IReadFile* file = createReadFile(document);
	EXPECT_EQ(loaded->load(file), tandril::CVornDocument::ELR_LOADED);
	file->drop();
	video::IVideoDriver* driver = Device->getVideoDriver();
	EXPECT_EQ(driver->findTexture("huge.tga"), nullptr);
	EXPECT_EQ(driver->findTexture("quake.wal"), nullptr);
	EXPECT_EQ(driver->findTexture("huge.png"), nullptr);
	EXPECT_NE(driver->findTexture("fine.tga"), nullptr);
	EXPECT_NE(driver->findTexture("fine.bmp"), nullptr);
	loaded->drop();
}

// Writes a TGA to the working directory and loads it by name. A second call must return the same
// texture pointer, and a file that does not exist gives null.
TEST_F(TextureLoaderTest, ANamedFileLoadsOnceUnderItsName)
{
	io::IWriteFile* out = Device->getFileSystem()->createAndWriteFile("texture-loader-test.tga");
	ASSERT_NE(out, nullptr);
	const Bytes image = F::tga(4, 4, 0xFF0000);
	out->write(image.data(), image.size());
	out->drop();
	video::ITexture* first = tandril::CVornTextureLoader::getTexture(Device, "texture-loader-test.tga");
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(tandril::CVornTextureLoader::getTexture(Device, "texture-loader-test.tga"), first);
	EXPECT_EQ(tandril::CVornTextureLoader::getTexture(Device, "missing.tga"), nullptr);
	std::remove("texture-loader-test.tga");
}

} // namespace
