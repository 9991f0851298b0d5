#include "platform/CWindowCaption.h"

#include <irrlicht.h>

namespace tandril
{

// The engine's Win32 device hands the wide caption to the window as it is.
void CWindowCaption::set(irr::IrrlichtDevice& device, const wchar_t* caption)
{
	device.setWindowCaption(caption);
}

} // namespace tandril
