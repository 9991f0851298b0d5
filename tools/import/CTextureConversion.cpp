/*
 * Recognises an image format by its leading bytes, decodes the image into one RGBA pixel buffer
 * and writes that buffer out as PNG. formatOf picks the format, and decodeAndEncode sends TIFF to
 * libtiff, WebP to libwebp, GIF and PSD to stb_image and the other recognised formats to the
 * engine's own loaders. Each decoder fills an SRgbaImage, which stb_image_write then encodes.
 * Every decoder weighs the size through sizeAllowed; the stb, TIFF and WebP paths do so from
 * header data before the pixels are allocated. toPng wraps decodeAndEncode in CIsolatedImport::run
 * with an output limit and hands back the record it produced.
 */
#include "import/CTextureConversion.h"

#include "format/CMemoryReadFile.h"
#include "import/CIsolatedImport.h"
#include "scene/CReferenceHolder.h"

#include <irrlicht.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <tiffio.h>
#include <webp/decode.h>

#include <cstring>
#include <memory>

using namespace irr;

namespace tandril::tools
{

namespace
{

//! Pixels as rows of R, G, B, A bytes, top row first.
struct SRgbaImage
{
	// Width and Height are in pixels; once a decoder succeeds, Pixels holds Width * Height * 4
	// bytes.
	u32 Width = 0;
	u32 Height = 0;
	std::vector<u8> Pixels;
};

// True when bytes holds length bytes equal to magic at offset. The explicit length lets a
// signature contain a zero byte.
bool startsWith(const std::vector<u8>& bytes, const char* magic, size_t length, size_t offset = 0)
{
	return bytes.size() >= offset + length && std::memcmp(bytes.data() + offset, magic, length) == 0;
}

// The short-circuit order keeps the product small: both sides are at most 16384 before they are
// multiplied, so width * height is at most 2^28 in u64. The pixel cap is the tighter rule. 8192 x
// 8192 is exactly 64 Mi pixels and passes, while 16384 x 16384 is four times that and fails,
// although each side is allowed. Zero on either side also fails.
bool sizeAllowed(u64 width, u64 height, std::string& error)
{
	if (width > 0 && height > 0 && width <= CTextureConversion::MaxSide && height <= CTextureConversion::MaxSide &&
		width * height <= CTextureConversion::MaxPixels)
		return true;
	error = "is " + std::to_string(width) + " x " + std::to_string(height) + " pixels; textures may have at most " +
		std::to_string(CTextureConversion::MaxSide) + " on a side";
	return false;
}

//! Copies a decoder's R, G, B, A rows; null pixels: the decoder failed.
bool takePixels(const u8* pixels, int width, int height, SRgbaImage& image, std::string& error)
{
	if (!pixels)
	{
		error = "is damaged";
		return false;
	}
	image.Width = u32(width);
	image.Height = u32(height);
	// Relies on the decoder having been asked for four channels, so the buffer holds exactly width
	// * height * 4 bytes.
	image.Pixels.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
	return true;
}

bool decodeWithStb(const std::vector<u8>& bytes, SRgbaImage& image, std::string& error)
{
	int width = 0;
	int height = 0;
	int channels = 0;
	// Reads only the header, so the size is weighed before stb allocates the full image.
	if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels))
	{
		error = "is damaged";
		return false;
	}
	if (!sizeAllowed(u64(width), u64(height), error))
		return false;
	// The last argument 4 asks stb for RGBA whatever the file's own channel count. The deleter
	// frees the buffer on every return path.
	std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
		stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 4), stbi_image_free);
	return takePixels(pixels.get(), width, height, image, error);
}

//! libtiff reads through these from memory.
struct STiffSource
{
	// Borrowed: the vector must outlive the TIFF handle. Position is the read offset that all the
	// callbacks share.
	const std::vector<u8>* Bytes;
	toff_t Position = 0;
};

tsize_t tiffRead(thandle_t handle, tdata_t buffer, tsize_t size)
{
	auto* source = static_cast<STiffSource*>(handle);
	// Clamps the read to the bytes left, so a position at or past the end yields a zero-length
	// read.
	const toff_t available = source->Bytes->size() > source->Position ? source->Bytes->size() - source->Position : 0;
	const toff_t count = toff_t(size) < available ? toff_t(size) : available;
	std::memcpy(buffer, source->Bytes->data() + source->Position, size_t(count));
	source->Position += count;
	return tsize_t(count);
}

// The handle is opened read-only, so writing stores nothing.
tsize_t tiffWrite(thandle_t, tdata_t, tsize_t)
{
	return 0;
}

toff_t tiffSeek(thandle_t handle, toff_t offset, int whence)
{
	auto* source = static_cast<STiffSource*>(handle);
	const toff_t base = whence == SEEK_CUR ? source->Position : whence == SEEK_END ? source->Bytes->size() : 0;
	source->Position = base + offset;
	return source->Position;
}

int tiffClose(thandle_t)
{
	return 0;
}

toff_t tiffSize(thandle_t handle)
{
	return static_cast<STiffSource*>(handle)->Bytes->size();
}

// Returning 0 reports that no mapping was made, so libtiff keeps to tiffRead; the "m" in the open
// mode also asks it not to map.
int tiffMap(thandle_t, tdata_t*, toff_t*)
{
	return 0;
}

void tiffUnmap(thandle_t, tdata_t, toff_t) {}

bool decodeTiff(const std::vector<u8>& bytes, SRgbaImage& image, std::string& error)
{
	// The library's messages would quote the file on standard error.
	TIFFSetErrorHandler(nullptr);
	TIFFSetWarningHandler(nullptr);
	STiffSource source{&bytes};
	// The unique_ptr calls TIFFClose on every exit. source lives on the stack for the whole call,
	// so its address stays valid for the callbacks.
	std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFClientOpen("texture", "rm", &source, tiffRead, tiffWrite, tiffSeek,
													tiffClose, tiffSize, tiffMap, tiffUnmap),
		TIFFClose);
	uint32_t width = 0;
	uint32_t height = 0;
	if (!tiff || !TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width) ||
		!TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height))
	{
		error = "is damaged";
		return false;
	}
	// Dimensions are checked before the raster of width * height words is allocated.
	if (!sizeAllowed(width, height, error))
		return false;
	std::vector<uint32_t> raster(size_t(width) * size_t(height));
	// ORIENTATION_TOPLEFT puts the top row first, as SRgbaImage expects; libtiff converts the
	// forms it supports into packed 8-bit RGBA words.
	if (!TIFFReadRGBAImageOriented(tiff.get(), width, height, raster.data(), ORIENTATION_TOPLEFT, 0))
	{
		error = "is damaged or in a TIFF form that cannot be read";
		return false;
	}
	image.Width = width;
	image.Height = height;
	image.Pixels.resize(raster.size() * 4);
	// Each raster word packs all four channels; the TIFFGet macros pull them out in the byte order
	// R, G, B, A.
	for (size_t i = 0; i < raster.size(); ++i)
	{
		image.Pixels[i * 4] = u8(TIFFGetR(raster[i]));
		image.Pixels[i * 4 + 1] = u8(TIFFGetG(raster[i]));
		image.Pixels[i * 4 + 2] = u8(TIFFGetB(raster[i]));
		image.Pixels[i * 4 + 3] = u8(TIFFGetA(raster[i]));
	}
	return true;
}

bool decodeWebp(const std::vector<u8>& bytes, SRgbaImage& image, std::string& error)
{
	int width = 0;
	int height = 0;
	// A header-only probe, as with stb, so the size check comes before decoding.
	if (!WebPGetInfo(bytes.data(), bytes.size(), &width, &height))
	{
		error = "is damaged";
		return false;
	}
	if (!sizeAllowed(u64(width), u64(height), error))
		return false;
	// WebPDecodeRGBA returns its own allocation, which WebPFree releases when the pointer leaves
	// scope.
	std::unique_ptr<u8, void (*)(void*)> pixels(WebPDecodeRGBA(bytes.data(), bytes.size(), &width, &height), WebPFree);
	return takePixels(pixels.get(), width, height, image, error);
}

//! The engine's loaders for the older formats it knows (PCX, PPM, SGI).
bool decodeWithEngine(const std::vector<u8>& bytes, bool swapRedAndBlue, SRgbaImage& image, std::string& error)
{
	// A null-driver device gives access to the image loaders without a window. One is created per
	// call and released by the holder.
	SIrrlichtCreationParameters parameters;
	parameters.DriverType = video::EDT_NULL;
	parameters.LoggingLevel = ELL_NONE;
	CReferenceHolder<IrrlichtDevice> device(createDeviceEx(parameters));
	video::IVideoDriver* driver = device ? device->getVideoDriver() : nullptr;
	if (!driver)
	{
		error = "could not be decoded (no engine)";
		return false;
	}
	CReferenceHolder<io::IReadFile> file(new CMemoryReadFile(bytes, "texture"));
	for (u32 i = 0; i < driver->getImageLoaderCount(); ++i)
	{
		video::IImageLoader* loader = driver->getImageLoader(i);
		// The file is rewound before the probe and again before loading, because the probe may
		// read from it. A loader that claims the data but fails to load it passes the attempt on
		// to the next loader.
		file->seek(0);
		if (!loader || !loader->isALoadableFileFormat(file.get()))
			continue;
		file->seek(0);
		CReferenceHolder<video::IImage> decoded(loader->loadImage(file.get()));
		if (!decoded)
			continue;
		const core::dimension2du size = decoded->getDimension();
		// The engine decodes before any size is known, so the limit is applied to the decoded
		// image, and a refused size ends the search.
		if (!sizeAllowed(size.Width, size.Height, error))
			return false;
		image.Width = size.Width;
		image.Height = size.Height;
		image.Pixels.resize(size_t(size.Width) * size.Height * 4);
		for (u32 y = 0; y < size.Height; ++y)
			for (u32 x = 0; x < size.Width; ++x)
			{
				// Pixels are read one by one through SColor, so every engine colour format arrives
				// as 8-bit channels.
				const video::SColor colour = decoded->getPixel(x, y);
				u8* out = &image.Pixels[(size_t(y) * size.Width + x) * 4];
				// The engine's PPM loader stores red where blue belongs.
				out[0] = u8(swapRedAndBlue ? colour.getBlue() : colour.getRed());
				out[1] = u8(colour.getGreen());
				out[2] = u8(swapRedAndBlue ? colour.getRed() : colour.getBlue());
				out[3] = u8(colour.getAlpha());
			}
		return true;
	}
	error = "is damaged";
	return false;
}

// The stb_image_write callback: each chunk it emits is appended to the vector passed as context.
void appendBytes(void* context, void* data, int size)
{
	auto* out = static_cast<std::vector<u8>*>(context);
	out->insert(out->end(), static_cast<u8*>(data), static_cast<u8*>(data) + size);
}

} // namespace

std::string CTextureConversion::formatOf(const std::vector<u8>& bytes)
{
	if (startsWith(bytes, "GIF87a", 6) || startsWith(bytes, "GIF89a", 6))
		return "GIF";
	// The literal's trailing zero byte is one of the four bytes compared.
	if (startsWith(bytes, "II*\0", 4) || startsWith(bytes, "MM\0*", 4))
		return "TIFF";
	if (startsWith(bytes, "RIFF", 4) && startsWith(bytes, "WEBP", 4, 8))
		return "WebP";
	if (startsWith(bytes, "8BPS", 4))
		return "PSD";
	// Netpbm: P1 to P6 followed by whitespace covers the text and binary bitmap, greymap and
	// pixmap forms, all reported as "PPM".
	if (bytes.size() >= 3 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6' &&
		(bytes[2] == ' ' || bytes[2] == '\n' || bytes[2] == '\r' || bytes[2] == '\t'))
		return "PPM";
	// PCX: a 128-byte header starting 0x0A, with a version byte of at most 5 and an encoding byte
	// of 0 or 1.
	if (bytes.size() >= 128 && bytes[0] == 0x0A && bytes[1] <= 5 && bytes[2] <= 1)
		return "PCX";
	// SGI: magic 0x01DA in big-endian order, with room for its 512-byte header.
	if (bytes.size() >= 512 && bytes[0] == 0x01 && bytes[1] == 0xDA)
		return "SGI";
	return "";
}

bool CTextureConversion::decodeAndEncode(const std::vector<u8>& bytes, std::vector<u8>& png, std::string& error)
{
	const std::string format = formatOf(bytes);
	SRgbaImage image;
	bool decoded = false;
	// Only PPM needs red and blue swapped, so the engine path receives format == "PPM" as that
	// flag.
	if (format == "TIFF")
		decoded = decodeTiff(bytes, image, error);
	else if (format == "WebP")
		decoded = decodeWebp(bytes, image, error);
	else if (format == "GIF" || format == "PSD")
		decoded = decodeWithStb(bytes, image, error);
	else if (!format.empty())
		decoded = decodeWithEngine(bytes, format == "PPM", image, error);
	else
		error = "is not an image pack can read (PNG, JPEG, BMP, TGA, GIF, TIFF, WebP, PSD, PCX, PPM, SGI)";
	if (!decoded)
		return false;
	png.clear();
	// Four channels with a stride of Width * 4 bytes; png was cleared above, so it holds only this
	// image.
	if (!stbi_write_png_to_func(
			appendBytes, &png, int(image.Width), int(image.Height), 4, image.Pixels.data(), int(image.Width * 4)))
	{
		error = "could not be written as PNG";
		return false;
	}
	return true;
}

bool CTextureConversion::toPng(const std::vector<u8>& bytes, std::vector<u8>& png, std::string& error)
{
	SImportResult converted;
	// A PNG of the largest image allowed, uncompressed, with row filters.
	const size_t limit = size_t(MaxPixels) * 4 + size_t(MaxSide) * 2 + (size_t(1) << 20);
	// The lambda writes the PNG into result.Record. png is replaced only when the run reports
	// success, so a failure leaves the caller's vector as it was.
	const bool done = CIsolatedImport::run([&](SImportResult& result, std::string& failure)
		{ return decodeAndEncode(bytes, result.Record, failure); },
		limit, converted, error);
	if (done)
		png = std::move(converted.Record);
	return done;
}

} // namespace tandril::tools
