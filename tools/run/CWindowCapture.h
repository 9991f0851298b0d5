#ifndef TANDRIL_TOOLS_CWINDOWCAPTURE_H
#define TANDRIL_TOOLS_CWINDOWCAPTURE_H

#include <string>

namespace irr
{
namespace video
{
class IImage;
class IVideoDriver;
} // namespace video
} // namespace irr

namespace tandril::tools
{

//! The picture of the last frame. The OpenGL renderer's own screenshot reads
//! a buffer that a virtual X server leaves black after the buffers are
//! swapped, so for OpenGL the window's pixels are read from the X server.
class CWindowCapture
{
public:
	//! A new image (the caller drops it), or null.
	static irr::video::IImage* capture(irr::video::IVideoDriver* driver);

	//! The last frame as a PNG file, which appears only complete; false with
	//! error set.
	static bool write(irr::video::IVideoDriver* driver, const std::string& path, std::string& error);
};

} // namespace tandril::tools

#endif
