#include "platform/CIrrlichtDeviceFactory.h"

#include <irrlicht.h>

namespace tandril
{

irr::IrrlichtDevice* CIrrlichtDeviceFactory::createDevice(const irr::SIrrlichtCreationParameters& params)
{
	// The engine itself closes and releases a device whose renderer failed.
	return irr::createDeviceEx(params);
}

} // namespace tandril
