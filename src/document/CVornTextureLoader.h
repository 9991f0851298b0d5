#ifndef TANDRIL_DOCUMENT_CVORNTEXTURELOADER_H
#define TANDRIL_DOCUMENT_CVORNTEXTURELOADER_H

#include <irrString.h>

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

//! The one way documents get textures into the driver: the image header is
//! checked first (CImageHeaderCheck), and a refused image is logged and
//! yields no texture, as an undecodable one does.
class CVornTextureLoader
{
public:
	//! An already loaded texture of that name, or one loaded through the
	//! engine's file system; null when there is none or it is refused.
	static irr::video::ITexture* getTexture(irr::IrrlichtDevice* device, const irr::core::stringc& name);

	//! Loads a texture from an open file, registered under the file's name.
	static irr::video::ITexture* getTexture(irr::IrrlichtDevice* device, irr::io::IReadFile* file);
};

} // namespace tandril

#endif
