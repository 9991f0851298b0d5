/*
 * Sets the caption through the engine after making sure the character type can hold multibyte
 * text. For the OpenGL renderer with an exposed X11 display and window, it then writes the caption
 * again as UTF-8 into the window's name and icon name properties.
 */
#include "platform/CWindowCaption.h"

#include "format/CLatin1Text.h"

#include <irrlicht.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace tandril
{

namespace
{

//! Called before the player starts any thread of its own, and never again
//! once the character type holds more than single bytes.
void useMultibyteCharacterType()
{
	// A character type that already holds more than one byte per character, whether the user's or
	// one set earlier, is left as it is.
	if (MB_CUR_MAX > 1)
		return;
	// Two spellings of the UTF-8 C locale are tried in turn. When neither exists, the character
	// type stays as it was.
	if (!std::setlocale(LC_CTYPE, "C.UTF-8"))
		std::setlocale(LC_CTYPE, "C.utf8");
}

void setUtf8Name(Display* display, Window window, const std::string& utf8)
{
	const Atom type = XInternAtom(display, "UTF8_STRING", False);
	const unsigned char* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
	// Both properties are replaced with 8-bit UTF8_STRING data, and XFlush sends the requests now
	// rather than waiting for the next flush.
	for (const char* property : {"_NET_WM_NAME", "_NET_WM_ICON_NAME"})
		XChangeProperty(display, window, XInternAtom(display, property, False), type, 8, PropModeReplace, bytes,
			int(utf8.size()));
	XFlush(display);
}

} // namespace

void CWindowCaption::set(irr::IrrlichtDevice& device, const wchar_t* caption)
{
	useMultibyteCharacterType();
	device.setWindowCaption(caption);
	irr::video::IVideoDriver* driver = device.getVideoDriver();
	if (!driver || driver->getDriverType() != irr::video::EDT_OPENGL)
		return;
	const irr::video::SExposedVideoData& data = driver->getExposedVideoData();
	Display* display = static_cast<Display*>(data.OpenGLLinux.X11Display);
	const Window window = Window(data.OpenGLLinux.X11Window);
	if (!display || !window)
		return;
	std::string utf8;
	// Each wide character is appended as one code point, and a null caption leaves the name empty.
	for (const wchar_t* c = caption; c && *c; ++c)
		CLatin1Text::appendUtf8(utf8, char32_t(*c));
	setUtf8Name(display, window, utf8);
}

} // namespace tandril
