/*
 * Puts textures into the video driver only after CImageHeaderCheck::isAcceptable passes the image
 * file. The name form returns a texture the driver already holds without checking it; otherwise it
 * opens the file through the engine's file system, checks it, drops it and lets the driver load by
 * name. The file form checks the open file and hands it straight to the driver.
 */
#include "document/CVornTextureLoader.h"

#include "document/CImageHeaderCheck.h"

#include <irrlicht.h>

using namespace irr;

namespace tandril
{

namespace
{

bool acceptable(IrrlichtDevice* device, io::IReadFile* file)
{
	if (CImageHeaderCheck::isAcceptable(file))
		return true;
	// The warning is sent only when the device has a logger; the file is refused either way.
	if (device->getLogger())
		device->getLogger()->log("Image refused: its header gives no reasonable size", file->getFileName().c_str(),
			ELL_WARNING);
	return false;
}

} // namespace

video::ITexture* CVornTextureLoader::getTexture(IrrlichtDevice* device, const core::stringc& name)
{
	video::IVideoDriver* driver = device ? device->getVideoDriver() : nullptr;
	// A null device, a missing driver or an empty name gives null without logging.
	if (!driver || name.empty())
		return nullptr;
	if (video::ITexture* texture = driver->findTexture(name))
		return texture;
	io::IReadFile* file = device->getFileSystem()->createAndOpenFile(name);
	if (!file)
		return nullptr;
	const bool ok = acceptable(device, file);
	// Releases the reference createAndOpenFile returned; the check result is already kept in ok.
	file->drop();
	// The driver opens the file again itself, so the texture is registered
	// under the name it would give it anyway.
	return ok ? driver->getTexture(name) : nullptr;
}

video::ITexture* CVornTextureLoader::getTexture(IrrlichtDevice* device, io::IReadFile* file)
{
	video::IVideoDriver* driver = device ? device->getVideoDriver() : nullptr;
	// The checks short-circuit, so acceptable is never called with a null file.
	if (!driver || !file || !acceptable(device, file))
		return nullptr;
	return driver->getTexture(file);
}

} // namespace tandril
