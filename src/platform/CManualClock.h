#ifndef TANDRIL_PLATFORM_CMANUALCLOCK_H
#define TANDRIL_PLATFORM_CMANUALCLOCK_H

#include "platform/IClock.h"

namespace tandril
{

//! A clock that moves only when told to: tests and headless runs step it
//! frame by frame, so every run with the same steps sees the same times.
/** Once attached to a device timer it stops that timer and sets it to the
clock's virtual time on every change, so the engine's own animators see the
same time as the player. Sleeping advances both times at once instead of
waiting. */
class CManualClock : public IClock
{
public:
	CManualClock(irr::u32 virtualTime = 0, irr::u32 realTime = 0);
	~CManualClock() override;

	CManualClock(const CManualClock&) = delete;
	CManualClock& operator=(const CManualClock&) = delete;

	irr::u32 getVirtualTime() const override;
	irr::u32 getRealTime() const override;
	void attachTimer(irr::ITimer* timer) override;
	void sleep(irr::u32 milliseconds) override;

	//! Lets the given time pass on both clocks.
	void advance(irr::u32 milliseconds);
	void setTimes(irr::u32 virtualTime, irr::u32 realTime);

	//! The time slept so far, for tests of waiting.
	irr::u32 getTimeSlept() const { return TimeSlept; }

private:
	void pushToTimer();

	irr::u32 VirtualTime;
	irr::u32 RealTime;
	irr::u32 TimeSlept = 0;
	irr::ITimer* Timer = nullptr;
};

} // namespace tandril

#endif
