/*
 * Tries the caller's parameters first, then three passes over Direct3D 8 and OpenGL, each pass
 * giving up one more setting. It returns the first device the factory makes.
 */
#include "player/CDeviceCreator.h"

#include "platform/IDeviceFactory.h"

namespace tandril
{

CDeviceCreator::CDeviceCreator(IDeviceFactory& factory)
	: Factory(factory)
{
}

irr::IrrlichtDevice* CDeviceCreator::create(const irr::SIrrlichtCreationParameters& params)
{
	if (irr::IrrlichtDevice* device = Factory.createDevice(params))
		return device;

	irr::SIrrlichtCreationParameters attempt = params;
	static const irr::video::E_DRIVER_TYPE fallbackDrivers[] = {
		irr::video::EDT_DIRECT3D8, irr::video::EDT_OPENGL};

	// Pass 1 keeps fullscreen and stencil, pass 2 goes windowed, and pass 3 also drops the stencil
	// buffer. That makes at most seven factory calls in all.
	for (int pass = 1; pass <= 3; ++pass)
	{
		if (pass >= 2)
			attempt.Fullscreen = false;
		if (pass >= 3)
			attempt.Stencilbuffer = false;
		for (irr::video::E_DRIVER_TYPE driver : fallbackDrivers)
		{
			attempt.DriverType = driver;
			if (irr::IrrlichtDevice* device = Factory.createDevice(attempt))
				return device;
		}
	}
	return nullptr;
}

} // namespace tandril
