/*
 * Creates the engine device at warning level so its start-up messages stay hidden, then raises the
 * logger's detail to information once the device exists.
 */
#include "run/CQuietDeviceFactory.h"

#include <irrlicht.h>

using namespace irr;

namespace tandril::tools
{

IrrlichtDevice* CQuietDeviceFactory::createDevice(const SIrrlichtCreationParameters& params)
{
	SIrrlichtCreationParameters quiet = params;
	quiet.LoggingLevel = ELL_WARNING;
	IrrlichtDevice* device = Engine.createDevice(quiet);
	if (device && device->getLogger())
		device->getLogger()->setLogLevel(ELL_INFORMATION);
	return device;
}

} // namespace tandril::tools
