#include "run/CWindowCapture.h"

#include <irrlicht.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

} // namespace

video::IImage* CWindowCapture::capture(video::IVideoDriver* driver)
{
	if (driver->getDriverType() == video::EDT_OPENGL)
		return captureX11(driver);
	return driver->createScreenShot();
}

} // namespace tandril::tools
