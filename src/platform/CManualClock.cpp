/*
 * Holds both times as plain counters that change only through advance, setTimes and sleep. Each
 * change is pushed to an attached engine timer, which attachTimer grabs and stops so that it no
 * longer runs on its own.
 */
#include "platform/CManualClock.h"

#include <ITimer.h>

using namespace irr;

namespace tandril
{

CManualClock::CManualClock(u32 virtualTime, u32 realTime)
	: VirtualTime(virtualTime), RealTime(realTime)
{
}

CManualClock::~CManualClock()
{
	if (Timer)
		Timer->drop();
}

u32 CManualClock::getVirtualTime() const
{
	return VirtualTime;
}

u32 CManualClock::getRealTime() const
{
	return RealTime;
}

void CManualClock::attachTimer(ITimer* timer)
{
	// The new timer is grabbed before the old one is dropped, so attaching the same timer again
	// never releases it while it is still in use.
	if (timer)
		timer->grab();
	if (Timer)
		Timer->drop();
	Timer = timer;
	if (!Timer)
		return;
	// The engine counts stop() calls; stop until it reports stopped once.
	while (!Timer->isStopped())
		Timer->stop();
	pushToTimer();
}

void CManualClock::sleep(u32 milliseconds)
{
	TimeSlept += milliseconds;
	advance(milliseconds);
}

void CManualClock::advance(u32 milliseconds)
{
	VirtualTime += milliseconds;
	RealTime += milliseconds;
	pushToTimer();
}

void CManualClock::setTimes(u32 virtualTime, u32 realTime)
{
	VirtualTime = virtualTime;
	RealTime = realTime;
	pushToTimer();
}

void CManualClock::pushToTimer()
{
	if (Timer)
		Timer->setTime(VirtualTime);
}

} // namespace tandril
