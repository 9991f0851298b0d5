#include "platform/CMultisampleQuery.h"

#include "platform/windows/Win32.h"

#include <IAttributes.h>
#include <IVideoDriver.h>

namespace tandril
{

irr::u32 CMultisampleQuery::getSamples(irr::video::IVideoDriver* driver)
{
	if (!driver)
		return 0;
	switch (driver->getDriverType())
	{
	case irr::video::EDT_OPENGL:
	{
		// The engine leaves its context current on this thread.
		win32::GLint buffers = 0;
		win32::GLint samples = 0;
		win32::glGetIntegerv(win32::GlSampleBuffers, &buffers);
		win32::glGetIntegerv(win32::GlSamples, &samples);
		return buffers > 0 && samples > 0 ? irr::u32(samples) : 0;
	}
	case irr::video::EDT_DIRECT3D9:
	case irr::video::EDT_DIRECT3D8:
	{
		// The Direct3D renderers lower their sample count until the adapter
		// accepts it, down to none, and keep what the device was made with.
		const irr::s32 samples = driver->getDriverAttributes().getAttributeAsInt("AntiAlias");
		return samples > 0 ? irr::u32(samples) : 0;
	}
	default:
		return 0;
	}
}

} // namespace tandril
