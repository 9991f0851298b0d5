#include "run/CWindowCapture.h"

#include <irrlicht.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <filesystem>

using namespace irr;

namespace tandril::tools
{

namespace
{

//! The top bits of a pixel's channel under mask, as 0 to 255.
u32 channel(unsigned long pixel, unsigned long mask)
{
	if (mask == 0)
		return 0;
	u32 shift = 0;
	while (((mask >> shift) & 1) == 0)
		++shift;
	u32 bits = 0;
	while (((mask >> (shift + bits)) & 1) != 0)
		++bits;
	const u32 value = u32((pixel & mask) >> shift);
	return bits >= 8 ? value >> (bits - 8) : value << (8 - bits);
}

video::IImage* captureX11(video::IVideoDriver* driver)
{
	const video::SExposedVideoData& data = driver->getExposedVideoData();
	Display* display = static_cast<Display*>(data.OpenGLLinux.X11Display);
	const Window window = Window(data.OpenGLLinux.X11Window);
	if (!display || !window)
		return nullptr;
	const core::dimension2du size = driver->getScreenSize();
	XSync(display, False);
	XImage* picture = XGetImage(display, window, 0, 0, size.Width, size.Height, AllPlanes, ZPixmap);
	if (!picture)
		return nullptr;
	video::IImage* image = driver->createImage(video::ECF_A8R8G8B8, size);
	for (u32 y = 0; image && y < size.Height; ++y)
		for (u32 x = 0; x < size.Width; ++x)
		{
			const unsigned long pixel = XGetPixel(picture, int(x), int(y));
			image->setPixel(x, y,
				video::SColor(255, channel(pixel, picture->red_mask), channel(pixel, picture->green_mask),
					channel(pixel, picture->blue_mask)));
		}
	XDestroyImage(picture);
	return image;
}

// The back buffer keeps whatever blending left in its alpha channel, which
// the window never shows: a picture of the window is opaque.
void makeOpaque(video::IImage* image)
{
	const core::dimension2du size = image->getDimension();
	for (u32 y = 0; y < size.Height; ++y)
		for (u32 x = 0; x < size.Width; ++x)
		{
			video::SColor colour = image->getPixel(x, y);
			colour.setAlpha(255);
			image->setPixel(x, y, colour);
		}
}

} // namespace

video::IImage* CWindowCapture::capture(video::IVideoDriver* driver)
{
	if (driver->getDriverType() == video::EDT_OPENGL)
		return captureX11(driver);
	video::IImage* image = driver->createScreenShot();
	if (image)
		makeOpaque(image);
	return image;
}

bool CWindowCapture::write(video::IVideoDriver* driver, const std::string& path, std::string& error)
{
	video::IImage* image = capture(driver);
	if (!image)
	{
		error = "the renderer gives no screenshot";
		return false;
	}
	// The engine picks its image writer by extension, so the temporary file
	// keeps ".png"; it replaces the target once complete.
	const std::string temporary = path + ".part.png";
	const std::filesystem::path folder = std::filesystem::path(path).parent_path();
	std::error_code ignored;
	if (!folder.empty())
		std::filesystem::create_directories(folder, ignored);
	const bool written = driver->writeImageToFile(image, temporary.c_str());
	image->drop();
	std::error_code code;
	if (!written || (std::filesystem::rename(temporary, path, code), code))
	{
		std::filesystem::remove(temporary, code);
		error = "cannot write " + path;
		return false;
	}
	return true;
}

} // namespace tandril::tools
