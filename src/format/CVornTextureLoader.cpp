/*
 * Turns an image file into a driver texture, returning a texture already registered under the same
 * name instead of loading it again. Both getTexture overloads do that lookup first, then hand an
 * open file to load. load identifies the format from the header: PNG and JPEG must pass a header
 * size check and then go to the single engine loader for that extension, BMP and TGA are read
 * whole and decoded here, and anything else is refused. Each refusal or failed decode in load is
 * logged as a warning, and a decoded image is added to the driver under the given name.
 */
#include "format/CVornTextureLoader.h"

#include "format/CBmpDecoder.h"
#include "format/CImageHeaderCheck.h"
#include "format/CTgaDecoder.h"

#include <IFileSystem.h>
#include <IImage.h>
#include <IImageLoader.h>
#include <ILogger.h>
#include <IReadFile.h>
#include <IVideoDriver.h>
#include <IrrlichtDevice.h>

#include <vector>

using namespace irr;

namespace tandril
{

namespace
{

void refuse(IrrlichtDevice* device, io::IReadFile* file, const c8* why)
{
	// Logging is skipped when the device has no logger; the file name goes along so the warning
	// says which file was refused.
	if (device->getLogger())
		device->getLogger()->log(why, file->getFileName().c_str(), ELL_WARNING);
}

//! The engine's decoder for the extension, called directly: the engine's own
//! choice would fall back to every other decoder, some of which trust their
//! headers blindly.
video::IImage* loadWithEngineDecoder(video::IVideoDriver* driver, io::IFileSystem* fileSystem, io::IReadFile* file,
	const c8* decoderName)
{
	// The first loader that accepts the made-up name's extension is used; when none does, null is
	// returned without trying any other loader.
	for (u32 i = 0; i < driver->getImageLoaderCount(); ++i)
	{
		video::IImageLoader* loader = driver->getImageLoader(i);
		if (!loader || !loader->isALoadableFileExtension(decoderName))
			continue;
		// A limited read file over the whole original, from offset 0, carries the made-up name so
		// the loader sees the expected extension; it is dropped after loading whatever the result.
		io::IReadFile* window = fileSystem->createLimitReadFile(decoderName, file, 0, file->getSize());
		if (!window)
			return nullptr;
		video::IImage* image = loader->loadImage(window);
		window->drop();
		return image;
	}
	return nullptr;
}

video::IImage* loadWithOwnDecoder(video::IVideoDriver* driver, io::IReadFile* file, CImageHeaderCheck::EImageFormat format)
{
	const long size = file->getSize();
	// An empty file or a negative size is refused before anything is allocated.
	if (size <= 0)
		return nullptr;
	std::vector<u8> bytes(static_cast<size_t>(size));
	// Rewinds so that decoding starts at the first byte, since the file may already have been
	// read.
	file->seek(0);
	// A short read rejects the file rather than decoding a partial buffer.
	if (file->read(bytes.data(), u32(size)) != s32(size))
		return nullptr;
	SDecodedImage decoded;
	// Only BMP and TGA reach this point, so every format other than BMP goes to the TGA decoder.
	const bool ok = format == CImageHeaderCheck::EIF_BMP ? CBmpDecoder::decode(bytes.data(), bytes.size(), decoded)
														 : CTgaDecoder::decode(bytes.data(), bytes.size(), decoded);
	if (!ok)
		return nullptr;
	// The driver copies the pixels.
	return driver->createImageFromData(video::ECF_A8R8G8B8, core::dimension2d<u32>(decoded.Width, decoded.Height),
		decoded.Pixels.data(), false, false);
}

} // namespace

video::ITexture* CVornTextureLoader::getTexture(IrrlichtDevice* device, const core::stringc& name)
{
	video::IVideoDriver* driver = device ? device->getVideoDriver() : nullptr;
	if (!driver || name.empty())
		return nullptr;
	if (video::ITexture* texture = driver->findTexture(name))
		return texture;
	io::IReadFile* file = device->getFileSystem()->createAndOpenFile(name);
	if (!file)
		return nullptr;
	// The reference from createAndOpenFile is dropped whatever load returns; the other overload
	// leaves the caller's file to the caller.
	video::ITexture* texture = load(device, file, name);
	file->drop();
	return texture;
}

video::ITexture* CVornTextureLoader::getTexture(IrrlichtDevice* device, io::IReadFile* file)
{
	video::IVideoDriver* driver = device ? device->getVideoDriver() : nullptr;
	if (!driver || !file)
		return nullptr;
	// The file's own name is both the lookup key and the name a new texture is registered under.
	const io::path name = file->getFileName();
	if (video::ITexture* texture = driver->findTexture(name))
		return texture;
	return load(device, file, name);
}

video::ITexture* CVornTextureLoader::load(IrrlichtDevice* device, io::IReadFile* file, const io::path& name)
{
	video::IVideoDriver* driver = device->getVideoDriver();
	video::IImage* image = nullptr;
	const CImageHeaderCheck::EImageFormat format = CImageHeaderCheck::identify(file);
	switch (format)
	{
	case CImageHeaderCheck::EIF_PNG:
	case CImageHeaderCheck::EIF_JPEG:
		if (!CImageHeaderCheck::hasReasonableSize(file, format))
		{
			refuse(device, file, "Image refused: its header gives no reasonable size");
			return nullptr;
		}
		image = loadWithEngineDecoder(driver, device->getFileSystem(), file,
			format == CImageHeaderCheck::EIF_PNG ? "image.png" : "image.jpg");
		break;
	case CImageHeaderCheck::EIF_BMP:
	case CImageHeaderCheck::EIF_TGA:
		image = loadWithOwnDecoder(driver, file, format);
		break;
	case CImageHeaderCheck::EIF_UNKNOWN:
		refuse(device, file, "Image refused: not a PNG, JPEG, BMP or TGA file");
		return nullptr;
	}
	if (!image)
	{
		refuse(device, file, "Image could not be decoded");
		return nullptr;
	}
	// A null texture from the driver is returned as it is; this function's image reference is
	// dropped either way.
	video::ITexture* texture = driver->addTexture(name, image);
	image->drop();
	return texture;
}

} // namespace tandril
