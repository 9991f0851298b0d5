/*
 * Fills window settings from a run's size and driver, with 32-bit colour and a 24-bit depth
 * buffer.
 */
#include "run/CRunWindow.h"

namespace tandril::tools
{

SExecutableTrailer CRunWindow::settings(irr::s32 width, irr::s32 height, irr::s8 driver)
{
	SExecutableTrailer settings;
	settings.WindowWidth = width;
	settings.WindowHeight = height;
	settings.DriverType = driver;
	settings.Bits = 32;
	settings.ZBufferBits = 24;
	return settings;
}

} // namespace tandril::tools
