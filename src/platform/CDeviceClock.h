#ifndef TANDRIL_PLATFORM_CDEVICECLOCK_H
#define TANDRIL_PLATFORM_CDEVICECLOCK_H

#include "platform/IClock.h"

namespace irr
{
class IrrlichtDevice;
}

namespace tandril
{

//! The running program's clock: the device timer for virtual time and the
//! system clock (through the same timer) for real time.
class CDeviceClock : public IClock
{
public:
	//! Takes a reference to the device; the timer comes from it.
	explicit CDeviceClock(irr::IrrlichtDevice* device);
	~CDeviceClock() override;

	CDeviceClock(const CDeviceClock&) = delete;
	CDeviceClock& operator=(const CDeviceClock&) = delete;

	irr::u32 getVirtualTime() const override;
	irr::u32 getRealTime() const override;
	void attachTimer(irr::ITimer* timer) override;
	void sleep(irr::u32 milliseconds) override;

private:
	irr::IrrlichtDevice* Device;
	irr::ITimer* Timer;
};

} // namespace tandril

#endif
