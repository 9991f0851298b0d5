/*
 * Reads time from the device's timer, fetched once at construction; without a device both times
 * are 0 and sleep does nothing.
 */
#include "platform/CDeviceClock.h"

#include <ITimer.h>
#include <IrrlichtDevice.h>

using namespace irr;

namespace tandril
{

CDeviceClock::CDeviceClock(IrrlichtDevice* device)
	: Device(device), Timer(device ? device->getTimer() : nullptr)
{
	if (Device)
		Device->grab();
}

CDeviceClock::~CDeviceClock()
{
	if (Device)
		Device->drop();
}

u32 CDeviceClock::getVirtualTime() const
{
	return Timer ? Timer->getTime() : 0;
}

u32 CDeviceClock::getRealTime() const
{
	return Timer ? Timer->getRealTime() : 0;
}

void CDeviceClock::attachTimer(ITimer*)
{
	// Its timer is the device's own already.
}

void CDeviceClock::sleep(u32 milliseconds)
{
	if (Device)
		Device->sleep(milliseconds, false);
}

} // namespace tandril
