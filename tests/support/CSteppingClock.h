#ifndef TANDRIL_TESTS_SUPPORT_CSTEPPINGCLOCK_H
#define TANDRIL_TESTS_SUPPORT_CSTEPPINGCLOCK_H

#include "platform/IClock.h"

namespace tandril::test
{

//! A clock whose real time moves on by one millisecond at every reading, so
//! that a script that runs for ever sees its time pass without a test waiting.
class CSteppingClock : public IClock
{
public:
	irr::u32 getVirtualTime() const override { return 0; }
	irr::u32 getRealTime() const override { return ++Readings; }
	void attachTimer(irr::ITimer*) override {}
	void sleep(irr::u32) override {}

	//! Readings so far: the real time last read.
	irr::u32 getReadings() const { return Readings; }

private:
	mutable irr::u32 Readings = 0;
};

} // namespace tandril::test

#endif
