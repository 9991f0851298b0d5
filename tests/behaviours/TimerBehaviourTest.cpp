// The timer: intervals of real time, once per pass, no catching up.
#include "actions/CTDActionHandler.h"
#include "support/CBehaviourTest.h"
#include "behaviours/CVornAnimatorTimer.h"
#include "nodes/CVornMeshSceneNode.h"
#include "platform/CManualClock.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

class TimerBehaviourTest : public CBehaviourTest
{
protected:
	// Adds a fresh cube named timed with a timer whose action list counts into Log; after the
	// local drops the node and timer keep their references, so the returned timer lives as long as
	// the node.
	CVornAnimatorTimer* attach(s32 interval)
	{
		Node = addCube("timed", {0, 0, 0});
		CVornAnimatorTimer* timer = new CVornAnimatorTimer(Manager);
		timer->setInterval(interval);
		CTDActionHandler* list = countingList(Log);
		timer->getAction().set(list);
		list->drop();
		Node->addAnimator(timer);
		timer->drop();
		return timer;
	}
	//! Lets real time pass while the virtual clock stands still.
	void passRealTime(u32 milliseconds)
	{
		Clock->setTimes(Clock->getVirtualTime(), Clock->getRealTime() + milliseconds);
		frame();
	}

	CVornMeshSceneNode* Node = nullptr;
	SActionLog Log;
};

TEST_F(TimerBehaviourTest, FiresOneIntervalAfterConstructionAndThenEveryInterval)
{
	CVornAnimatorTimer* timer = attach(1000);
	EXPECT_EQ(timer->getLastFiringTime(), StartRealTime);
	// Exactly 1000 ms does not fire and 1001 does: a firing needs more than the interval to have
	// passed.
	passRealTime(1000);
	EXPECT_EQ(Log.count(), 0u);
	passRealTime(1);
	ASSERT_EQ(Log.count(), 1u);
	EXPECT_EQ(Log.CurrentNodes[0], "timed");
	// Five rounds of 4 * 251 = 1004 ms each pass the interval once apiece, five more firings for
	// six in all.
	for (int second = 0; second < 5; ++second)
		for (int step = 0; step < 4; ++step)
			passRealTime(251);
	EXPECT_EQ(Log.count(), 6u);
}

TEST_F(TimerBehaviourTest, DoesNotCatchUpOnMissedIntervals)
{
	attach(1000);
	passRealTime(10000);
	// Ten missed intervals give one firing, and the next 500 ms do not fire again, so the next
	// interval counts from that firing.
	EXPECT_EQ(Log.count(), 1u);
	passRealTime(500);
	EXPECT_EQ(Log.count(), 1u);
}

TEST_F(TimerBehaviourTest, AnIntervalOfZeroOrLessNeverFires)
{
	for (s32 interval : {0, -1, -5000})
	{
		SCOPED_TRACE(interval);
		Log = SActionLog();
		attach(interval);
		passRealTime(100000);
		passRealTime(100000);
		EXPECT_EQ(Log.count(), 0u);
		// Each row's node is removed so the next attach starts from a fresh one.
		Node->remove();
	}
}

TEST_F(TimerBehaviourTest, InEditorModeItNeverFires)
{
	attach(10);
	setEditorMode(true);
	passRealTime(100);
	EXPECT_EQ(Log.count(), 0u);
}

TEST_F(TimerBehaviourTest, RealTimeWrapsLikeTheEngineCounter)
{
	// Real time starts near the top of the u32 range, so the timer's first interval ends only
	// after the counter has wrapped.
	Clock->setTimes(0, 0xFFFFFF00u);
	attach(1000);
	passRealTime(1000); // the clock wraps past zero: 1000 elapsed, not more
	EXPECT_EQ(Log.count(), 0u);
	passRealTime(1);
	EXPECT_EQ(Log.count(), 1u);
}

} // namespace
