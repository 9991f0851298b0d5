#ifndef TANDRIL_PLATFORM_ICLOCK_H
#define TANDRIL_PLATFORM_ICLOCK_H

#include <IReferenceCounted.h>
#include <irrTypes.h>

namespace irr
{
class ITimer;
}

namespace tandril
{

//! The player's one source of time. Virtual time (milliseconds, may be
//! paused) drives animation; real time (milliseconds) measures input windows.
/** Every part of the player reads time here, never from the engine's timer or
the system directly, so that a test or a headless runner can drive a run frame
by frame and replay it exactly. Both values wrap like the engine's 32-bit
millisecond counters; differences are unsigned subtractions. */
class IClock : public virtual irr::IReferenceCounted
{
public:
	virtual irr::u32 getVirtualTime() const = 0;
	virtual irr::u32 getRealTime() const = 0;

	//! Binds the clock to a device's timer. The engine's own animators read
	//! that timer, so a clock that drives time keeps it in step.
	virtual void attachTimer(irr::ITimer* timer) = 0;

	//! Waits, or lets the given time pass, without pausing virtual time.
	virtual void sleep(irr::u32 milliseconds) = 0;
};

} // namespace tandril

#endif
