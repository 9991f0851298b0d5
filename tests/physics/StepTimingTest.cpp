/*
 * Checks how an ODE simulation turns clock time into fixed steps. Without bodies nothing is
 * stepped, and updates that catch up are capped at five steps. The step length comes from steps
 * per second, and differences stay right when the clock wraps. Without a clock, time stands still.
 * A simulation made by the services steps on the device timer, which the manual clock drives.
 */
#include "physics/CPhysicsTest.h"
#include "services/CCarveServices.h"

#include <ITimer.h>
#include <IrrlichtDevice.h>

#include <gtest/gtest.h>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

class StepTimingTest : public CPhysicsTest
{
protected:
	void SetUp() override
	{
		CPhysicsTest::SetUp();
		// Every test starts with the fixture's default floor as its world.
		setWorld(floor());
	}

	// Places a unit box of mass 1 five units above the floor, so that there is a body to step.
	void addBox() { ASSERT_NE(Simulation->addBody(EBK_BOX, core::vector3df(0, 5, 0), {}, core::vector3df(1, 1, 1), 1), nullptr); }

	//! Steps that one update makes after the clock moves by milliseconds.
	s32 stepsAfter(u32 milliseconds)
	{
		// Counts only this update's steps, whatever earlier updates did.
		const s32 before = Simulation->getStepCount();
		Clock->advance(milliseconds);
		Simulation->update();
		return Simulation->getStepCount() - before;
	}
};

TEST_F(StepTimingTest, WithoutBodiesNothingIsStepped)
{
	Clock->advance(1000);
	Simulation->update();
	EXPECT_EQ(Simulation->getStepCount(), 0);
}

TEST_F(StepTimingTest, TheFirstUpdateMakesOneStepAndLaterOnesCatchUpAtMostFive)
{
	addBox();
	// With the clock still at 0 nothing is stepped; the next 1000 ms give one step, and the 1000
	// ms after that are capped at five.
	EXPECT_EQ(stepsAfter(0), 0);
	EXPECT_EQ(stepsAfter(1000), 1);
	EXPECT_EQ(stepsAfter(1000), 5);
}

TEST_F(StepTimingTest, StepsFollowTheElapsedTimeInWholeStepLengths)
{
	addBox();
	// One step here sets the baseline that the table's cases build on.
	ASSERT_EQ(stepsAfter(100), 1);

	struct SCase
	{
		s32 stepsPerSecond;
		u32 advance;
		s32 steps;
	};
	// At 60 steps a second a step is 16 ms; time left over is dropped with each step.
	const SCase cases[] = {
		{60, 16, 0},
		{60, 1, 1},
		{60, 10, 0},
		{60, 22, 2},
		{60, 49, 3},
		{60, 5000, 5},
		{10, 100, 0},
		{10, 150, 2},
		{1000, 3, 3},
	};
	// Time that makes no step carries on: 16 ms gives none, but 1 ms more gives one, and 10 ms
	// followed by 22 ms gives two.
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.stepsPerSecond << " steps a second, " << c.advance << " ms");
		// The rate changes between updates of the same simulation, and the getter echoes the value
		// set.
		Simulation->setStepsPerSecond(c.stepsPerSecond);
		EXPECT_EQ(Simulation->getStepsPerSecond(), c.stepsPerSecond);
		EXPECT_EQ(stepsAfter(c.advance), c.steps);
	}
}

TEST_F(StepTimingTest, TimeDifferencesSurviveTheClockWrapping)
{
	addBox();
	// The clock starts 16 ms before it wraps, so 40 ms later it reads 24; the unsigned difference
	// 24 - 0xFFFFFFF0 is still 40.
	Clock->setTimes(0xFFFFFFF0u, 0);
	Simulation->update();
	ASSERT_EQ(Simulation->getStepCount(), 1);
	// 40 ms later the clock has wrapped to 24.
	EXPECT_EQ(stepsAfter(40), 2);
}

TEST_F(StepTimingTest, WithoutAClockTimeStandsStill)
{
	// A null clock: updates run, but no time passes.
	CODEPhysicsSimulation* simulation = new CODEPhysicsSimulation(Device, nullptr);
	ASSERT_NE(simulation->addBody(EBK_SPHERE, core::vector3df(0, 5, 0), {}, core::vector3df(1, 1, 1), 1), nullptr);
	simulation->update();
	simulation->update();
	EXPECT_EQ(simulation->getStepCount(), 0);
	// Created here with new, so the test drops it itself.
	simulation->drop();
}

TEST_F(StepTimingTest, ASimulationOfTheServicesStepsOnTheDeviceTimer)
{
	tandril::carve::CCarveServices* services = new tandril::carve::CCarveServices(Device, nullptr);
	IPhysicsSimulation* simulation = services->createPhysicsSimulation(false);
	ASSERT_NE(simulation, nullptr);
	auto* odeSimulation = dynamic_cast<CODEPhysicsSimulation*>(simulation);
	ASSERT_NE(odeSimulation, nullptr);
	ASSERT_NE(simulation->addBody(EBK_BOX, core::vector3df(0, 5, 0), {}, core::vector3df(1, 1, 1), 1), nullptr);

	// The manual clock sets the stopped device timer, as in a headless run.
	Clock->attachTimer(Device->getTimer());
	Clock->advance(1000);
	simulation->update();
	Clock->advance(1000);
	simulation->update();
	// Six steps: one from the first update and the capped five from the second.
	EXPECT_EQ(odeSimulation->getStepCount(), 6);
	simulation->update();
	// The clock has not moved since the last update, so no step is made.
	EXPECT_EQ(odeSimulation->getStepCount(), 6);

	// Detached before the drops, so the clock no longer drives the device timer.
	Clock->attachTimer(nullptr);
	simulation->drop();
	services->drop();
}

} // namespace
