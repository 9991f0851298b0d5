#ifndef TANDRIL_PLATFORM_CWINDOWCAPTION_H
#define TANDRIL_PLATFORM_CWINDOWCAPTION_H

namespace irr
{
class IrrlichtDevice;
}

namespace tandril
{

//! Sets a window's caption so that every character reaches it.
/** On Linux the engine's X11 caption setter converts the wide text to the process's
multibyte encoding and drops the whole caption when that fails, which in the
"C" locale it does for any character above 0x7F. The first caption therefore
switches the character type of a process still in the "C" locale to UTF-8,
and where the renderer exposes its X11 window the caption is also written as
the window's UTF-8 name, which window managers prefer. On Windows the engine's
device hands the wide text to the window as it is (a WM_SETTEXT message),
which takes every character of the 16-bit range. */
class CWindowCaption
{
public:
	static void set(irr::IrrlichtDevice& device, const wchar_t* caption);
};

} // namespace tandril

#endif
