#ifndef TANDRIL_FORMAT_CVORNTEXTURELOADER_H
#define TANDRIL_FORMAT_CVORNTEXTURELOADER_H

#include <path.h>

namespace irr
{
class IrrlichtDevice;
namespace io
{
class IReadFile;
}
namespace video
{
class ITexture;
}
} // namespace irr

namespace tandril
{

//! The one way documents get textures into the driver. PNG and JPEG files go
//! to the engine's decoder for that format alone, after their header's size
//! is checked; BMP and TGA files are decoded by our own checked decoders;
//! other formats are refused. A refused or undecodable image is logged and
//! yields no texture.
class CVornTextureLoader
{
public:
	//! An already loaded texture of that name, or one loaded through the
	//! engine's file system; null when there is none or it is refused.
	static irr::video::ITexture* getTexture(irr::IrrlichtDevice* device, const irr::core::stringc& name);

	//! Loads a texture from an open file, registered under the file's name.
	static irr::video::ITexture* getTexture(irr::IrrlichtDevice* device, irr::io::IReadFile* file);

private:
	static irr::video::ITexture* load(irr::IrrlichtDevice* device, irr::io::IReadFile* file, const irr::io::path& name);
};

} // namespace tandril

#endif
