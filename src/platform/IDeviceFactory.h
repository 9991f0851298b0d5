#ifndef TANDRIL_PLATFORM_IDEVICEFACTORY_H
#define TANDRIL_PLATFORM_IDEVICEFACTORY_H

#include <SIrrCreationParameters.h>

namespace irr
{
class IrrlichtDevice;
}

namespace tandril
{

//! Creates engine devices. The player asks it for each attempt of its
//! fallback chain, so a test can make chosen renderers fail.
class IDeviceFactory
{
public:
	virtual ~IDeviceFactory() = default;

	//! A device holding one reference for the caller, or null.
	virtual irr::IrrlichtDevice* createDevice(const irr::SIrrlichtCreationParameters& params) = 0;
};

} // namespace tandril

#endif
