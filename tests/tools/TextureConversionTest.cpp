// Textures in formats the player does not decode become PNG when packed:
// small images made by hand in each format come out with their pixels.
#include "document/CVornDocument.h"
#include "json/CDocumentPackage.h"
#include "import/CTextureConversion.h"
#include "support/CNullDeviceTest.h"
#include "support/CTemporaryDirectory.h"

#include <gtest/gtest.h>
#include <irrlicht.h>
#include <stb_image.h>
#include <tiffio.h>
#include <webp/encode.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

using namespace irr;
using namespace tandril;
using namespace tandril::test;
using namespace tandril::tools;

namespace
{

using Bytes = std::vector<u8>;

Bytes bytesOf(const std::string& text)
{
	return Bytes(text.begin(), text.end());
}

//! A 2 x 1 PPM, red then blue, in the binary form.
Bytes ppm()
{
	return bytesOf(std::string("P6\n2 1\n255\n") + std::string("\xff\x00\x00\x00\x00\xff", 6));
}

//! A 2 x 1 PSD: header, three empty sections, raw planes R, G, B.
Bytes psd()
{
	std::string b = "8BPS";
	b += std::string("\x00\x01", 2) + std::string(6, '\0');
	b += std::string("\x00\x03", 2);         // channels
	b += std::string("\x00\x00\x00\x01", 4); // height
	b += std::string("\x00\x00\x00\x02", 4); // width
	b += std::string("\x00\x08\x00\x03", 4); // depth 8, RGB
	b += std::string(12, '\0');              // colour mode, resources, layers
	b += std::string("\x00\x00", 2);         // raw
	b += std::string("\xff\x00"
					 "\x00\x00"
					 "\x00\xff",
		6); // R, G, B planes
	return bytesOf(b);
}

//! A 2 x 1 TIFF, red then blue, written by libtiff through a file.
Bytes tiffImage(const CTemporaryDirectory& folder)
{
	const std::string path = folder.file("made.tif");
	TIFF* out = TIFFOpen(path.c_str(), "w");
	if (!out)
		return {};
	TIFFSetField(out, TIFFTAG_IMAGEWIDTH, 2);
	TIFFSetField(out, TIFFTAG_IMAGELENGTH, 1);
	TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, 3);
	TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, 8);
	TIFFSetField(out, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
	TIFFSetField(out, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
	u8 row[6] = {0xff, 0, 0, 0, 0, 0xff};
	TIFFWriteScanline(out, row, 0, 0);
	TIFFClose(out);
	std::ifstream in(path, std::ios::binary);
	return Bytes(std::istreambuf_iterator<char>(in), {});
}

//! A 2 x 1 lossless WebP, red then blue.
Bytes webp()
{
	const u8 pixels[8] = {0xff, 0, 0, 0xff, 0, 0, 0xff, 0xff};
	u8* encoded = nullptr;
	const size_t size = WebPEncodeLosslessRGBA(pixels, 2, 1, 8, &encoded);
	Bytes result(encoded, encoded + size);
	WebPFree(encoded);
	return result;
}

//! The smallest GIF: one pixel of a two-colour palette, index 0 (white).
Bytes gif()
{
	return bytesOf(std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x00\x00\x00\x00"
							   "\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
		43));
}

//! A GIF header for 2 x 2 pixels and nothing after it.
Bytes truncatedGif()
{
	return bytesOf(std::string("GIF89a\x02\x00\x02\x00\x00\x00\x00", 13));
}

//! The PNG's pixels as R, G, B, A; empty when it does not decode.
Bytes pixelsOf(const Bytes& png, int& width, int& height)
{
	int channels = 0;
	std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
		stbi_load_from_memory(png.data(), int(png.size()), &width, &height, &channels, 4), stbi_image_free);
	if (!pixels)
		return {};
	return Bytes(pixels.get(), pixels.get() + width * height * 4);
}

const Bytes RedThenBlue = {0xff, 0, 0, 0xff, 0, 0, 0xff, 0xff};

} // namespace

TEST(TextureConversionTest, EachFormatBecomesAPngWithItsPixels)
{
	CTemporaryDirectory folder;
	const struct
	{
		const char* Format;
		Bytes Image;
		Bytes Pixels;
	} cases[] = {
		{"PPM", ppm(), RedThenBlue},
		{"PPM", bytesOf("P3\n2 1\n255\n255 0 0  0 0 255\n"), RedThenBlue},
		{"PSD", psd(), RedThenBlue},
		{"TIFF", tiffImage(folder), RedThenBlue},
		{"WebP", webp(), RedThenBlue},
		{"GIF", gif(), {0xff, 0xff, 0xff, 0xff}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Format);
		EXPECT_EQ(CTextureConversion::formatOf(c.Image), c.Format);
		Bytes png;
		std::string error;
		ASSERT_TRUE(CTextureConversion::decodeAndEncode(c.Image, png, error)) << error;
		int width = 0;
		int height = 0;
		EXPECT_EQ(pixelsOf(png, width, height), c.Pixels);
		EXPECT_EQ(height, 1);
	}
}

TEST(TextureConversionTest, RefusalsSayWhy)
{
	const struct
	{
		Bytes Image;
		const char* Error;
	} cases[] = {
		{bytesOf("just words, no image"),
			"is not an image pack can read (PNG, JPEG, BMP, TGA, GIF, TIFF, WebP, PSD, PCX, PPM, SGI)"},
		{truncatedGif(), "is damaged"},
		{bytesOf("GIF89a and then nothing"), "is 24864 x 25710 pixels; textures may have at most 16384 on a side"},
		{bytesOf(std::string("II*\0\xf0\xff\x00\x00", 8)), "is damaged"},
		{bytesOf(std::string("P6\n16385 1\n255\n") + std::string(16385 * 3, '\x10')),
			"is 16385 x 1 pixels; textures may have at most 16384 on a side"},
	};
	for (const auto& c : cases)
	{
		Bytes png;
		std::string error;
		EXPECT_FALSE(CTextureConversion::decodeAndEncode(c.Image, png, error));
		EXPECT_EQ(error, c.Error);
	}
}

TEST(TextureConversionTest, ConversionRunsInAChildProcess)
{
	Bytes png;
	std::string error;
	ASSERT_TRUE(CTextureConversion::toPng(webp(), png, error)) << error;
	int width = 0;
	int height = 0;
	EXPECT_EQ(pixelsOf(png, width, height), RedThenBlue);
	EXPECT_FALSE(CTextureConversion::toPng(truncatedGif(), png, error));
	EXPECT_EQ(error, "is damaged");
}

class PackedConversionTest : public CNullDeviceTest
{
};

TEST_F(PackedConversionTest, PackEmbedsTheConvertedTextureUnderItsNameAndSaysSo)
{
	CTemporaryDirectory folder;
	folder.write("wood.psd", psd());
	const std::string path = folder.write(
		"doc.json", std::string(R"({"EmbeddedFiles": [{"kind": "texture", "name": "wood.psd", "file": "wood.psd"}]})"));
	Bytes document;
	std::ostringstream log;
	std::string error;
	ASSERT_TRUE(CDocumentPackage::pack(path, document, log, error)) << error;
	EXPECT_NE(log.str().find("converted wood.psd from PSD to PNG"), std::string::npos) << log.str();

	io::IReadFile* file = createReadFile(document);
	CVornDocument* loaded = new CVornDocument(Device, nullptr);
	EXPECT_EQ(loaded->load(file), CVornDocument::ELR_LOADED);
	file->drop();
	video::ITexture* texture = Device->getVideoDriver()->findTexture("wood.psd");
	EXPECT_NE(texture, nullptr) << "the PNG decodes in the player's loader";
	loaded->drop();
}
