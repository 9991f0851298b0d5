#ifndef TANDRIL_PLATFORM_CIRRLICHTDEVICEFACTORY_H
#define TANDRIL_PLATFORM_CIRRLICHTDEVICEFACTORY_H

#include "platform/IDeviceFactory.h"

namespace tandril
{

//! The engine's own device creation: an X11 window with the requested renderer.
//! Renderers this platform lacks (Direct3D) yield no device.
class CIrrlichtDeviceFactory : public IDeviceFactory
{
public:
	irr::IrrlichtDevice* createDevice(const irr::SIrrlichtCreationParameters& params) override;
};

} // namespace tandril

#endif
