/*
 * Checks that the physics simulation refuses bad arguments, unusable world triangles and too many
 * bodies or triangles, usually with a log line. After each refusal, running the world must still
 * give finite positions and normal falling. CPhysicsTest supplies Simulation, Log, restart,
 * setWorld, floor and run. Each table case restarts the simulation and sets the floor world first,
 * so cases cannot affect one another. The body cases also check the fallback for an unknown kind,
 * the body limit, removal and a body that outlives its simulation.
 */
#include "physics/CPhysicsTest.h"
#include "physics/CTriangleListSelector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

// NaN and infinity are the non-numbers fed into sizes, densities, positions, pushes and rays.
constexpr f32 NaN = std::numeric_limits<f32>::quiet_NaN();
constexpr f32 Inf = std::numeric_limits<f32>::infinity();

class BadInputTest : public CPhysicsTest
{
};

TEST_F(BadInputTest, BadArgumentsAreRefusedWithALogLineAndTheWorldStaysFinite)
{
	using Act = std::function<void(CODEPhysicsSimulation*)>;
	const core::vector3df unit(1, 1, 1);
	const core::vector3df above(0, 2, 0);
	// A refused body gives null and leaves the body count as it was.
	auto refusedBody = [](s32 kind, core::vector3df position, core::vector3df rotation, core::vector3df size, f32 density) {
		return [=](CODEPhysicsSimulation* simulation) {
			const u32 count = simulation->getBodyCount();
			EXPECT_EQ(simulation->addBody(kind, position, rotation, size, density), nullptr);
			EXPECT_EQ(simulation->getBodyCount(), count);
		};
	};
	auto push = [](core::vector3df direction, f32 strength) {
		// Body 0 is the ball the loop adds before running each case.
		return [=](CODEPhysicsSimulation* simulation) { simulation->getBody(0)->push(direction, strength); };
	};
	auto rate = [](s32 steps) {
		return [=](CODEPhysicsSimulation* simulation) {
			simulation->setStepsPerSecond(steps);
			// An out-of-range rate is ignored, and the rate stays 60.
			EXPECT_EQ(simulation->getStepsPerSecond(), 60);
		};
	};
	auto ray = [](core::vector3df start, core::vector3df end) {
		return [=](CODEPhysicsSimulation* simulation) {
			core::vector3df point(7, 7, 7);
			// A refused ray returns false and leaves the output untouched, which the (7,7,7)
			// sentinel shows.
			EXPECT_FALSE(simulation->getCollisionPointWithWorld(start, end, point));
			EXPECT_EQ(point, core::vector3df(7, 7, 7));
		};
	};
	const char* const refusedBodyLine = "Could not add a physics body: its size and density must be numbers from 0.001 to 1000000";
	const char* const badPlaceLine = "Could not add a physics body: its position or rotation";
	const char* const pushLine = "Could not push a physics body";
	const char* const rateLine = "physics steps per second: it must be 1 to 1000";
	const char* const rayLine = "Could not cast a physics ray";

	struct SCase
	{
		const char* name;
		Act act;
		const char* line; // null: refused without a line
	};
	// The limits are hit from both sides: 1e7 is above the 1000000 size cap, while 1e-4 and 1e-30
	// are below the 0.001 floor. 2e6 is a position out of range, and 5000 steps per second means
	// steps under a millisecond. Kind 9 with zero size is refused on its size before any fallback
	// to a box. A ray with equal ends is refused without a log line.
	const SCase cases[] = {
		{"sphere of zero size", refusedBody(EBK_SPHERE, above, {}, {0, 1, 1}, 1), refusedBodyLine},
		{"box of negative height", refusedBody(EBK_BOX, above, {}, {1, -1, 1}, 1), refusedBodyLine},
		{"cylinder of zero depth", refusedBody(EBK_CYLINDER, above, {}, {1, 1, 0}, 1), refusedBodyLine},
		{"capsule of negative length", refusedBody(EBK_CAPSULE, above, {}, {1, -2, 1}, 1), refusedBodyLine},
		{"character of zero length", refusedBody(EBK_CHARACTER, above, {}, {1, 1, 0}, 1), refusedBodyLine},
		{"unknown kind of zero size", refusedBody(9, above, {}, {1, 0, 1}, 1), refusedBodyLine},
		{"size not a number", refusedBody(EBK_SPHERE, above, {}, {1, NaN, 1}, 1), refusedBodyLine},
		{"infinite size", refusedBody(EBK_BOX, above, {}, {Inf, 1, 1}, 1), refusedBodyLine},
		{"huge size", refusedBody(EBK_BOX, above, {}, {1, 1e7f, 1}, 1), refusedBodyLine},
		{"tiny size", refusedBody(EBK_CAPSULE, above, {}, {1e-4f, 1, 1}, 1), refusedBodyLine},
		{"tiny density", refusedBody(EBK_BOX, above, {}, unit, 1e-30f), refusedBodyLine},
		{"zero density", refusedBody(EBK_BOX, above, {}, unit, 0), refusedBodyLine},
		{"negative density", refusedBody(EBK_SPHERE, above, {}, unit, -1), refusedBodyLine},
		{"density not a number", refusedBody(EBK_SPHERE, above, {}, unit, NaN), refusedBodyLine},
		{"position not a number", refusedBody(EBK_SPHERE, {0, NaN, 0}, {}, unit, 1), badPlaceLine},
		{"infinite position", refusedBody(EBK_SPHERE, {-Inf, 0, 0}, {}, unit, 1), badPlaceLine},
		{"position out of range", refusedBody(EBK_SPHERE, {0, 0, 2e6f}, {}, unit, 1), badPlaceLine},
		{"rotation not a number", refusedBody(EBK_BOX, above, {NaN, 0, 0}, unit, 1), badPlaceLine},
		{"push not a number", push({NaN, 0, 0}, 1), pushLine},
		{"infinite push", push({0, Inf, 0}, 1), pushLine},
		{"push of infinite strength", push({0, 1, 0}, Inf), pushLine},
		{"push of strength not a number", push({0, 1, 0}, NaN), pushLine},
		{"no steps per second", rate(0), rateLine},
		{"negative steps per second", rate(-60), rateLine},
		{"steps shorter than a millisecond", rate(5000), rateLine},
		{"ray from no number", ray({NaN, 1, 0}, {0, -1, 0}), rayLine},
		{"ray to infinity", ray({0, 1, 0}, {0, -Inf, 0}), rayLine},
		{"ray without length", ray({0, 1, 0}, {0, 1, 0}), nullptr},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		restart();
		setWorld(floor());
		IBody* ball = Simulation->addBody(EBK_SPHERE, core::vector3df(0, 3, 0), {}, unit, 1);
		ASSERT_NE(ball, nullptr);
		// Two steps first, so that "before" is a position the ball is already falling from.
		run(2);
		const core::vector3df before = ball->getPosition();
		// Clearing the log here means only lines written by the action itself are judged.
		Log.Lines.clear();
		c.act(Simulation);
		if (c.line)
			EXPECT_TRUE(Log.contains(c.line)) << (Log.Lines.empty() ? "no line" : Log.Lines.back());
		else
			EXPECT_TRUE(Log.Lines.empty());
		run(30);
		// The world was not poisoned: the ball fell on as before and lies on the floor.
		for (u32 i = 0; i < Simulation->getBodyCount(); ++i)
		{
			const core::vector3df position = Simulation->getBody(s32(i))->getPosition();
			EXPECT_TRUE(std::isfinite(position.X) && std::isfinite(position.Y) && std::isfinite(position.Z));
		}
		EXPECT_LT(ball->getPosition().Y, before.Y);
		// A sphere of size 1 has radius 0.5, so after landing its centre rests at y 0.5.
		EXPECT_NEAR(ball->getPosition().Y, 0.5, 0.02);
	}
}

// Covers all 25 ordered pairs of kinds. Both bodies are added overlapping each other and the floor
// at y 0.2; rotations as well as positions must stay finite.
TEST_F(BadInputTest, BodiesOfEveryKindAddedAtTheSamePlaceStayFinite)
{
	const s32 kinds[] = {EBK_SPHERE, EBK_BOX, EBK_CYLINDER, EBK_CAPSULE, EBK_CHARACTER};
	for (s32 first : kinds)
		for (s32 second : kinds)
		{
			SCOPED_TRACE(testing::Message() << "kinds " << first << " and " << second);
			restart();
			setWorld(floor());
			// Inside each other and inside the floor.
			const core::vector3df place(0, 0.2f, 0);
			ASSERT_NE(Simulation->addBody(first, place, {}, core::vector3df(1, 1, 1), 1), nullptr);
			ASSERT_NE(Simulation->addBody(second, place, {}, core::vector3df(1, 1, 1), 1), nullptr);
			run(30);
			for (s32 i = 0; i < 2; ++i)
			{
				const core::vector3df position = Simulation->getBody(i)->getPosition();
				const core::vector3df rotation = Simulation->getBody(i)->getRotation();
				EXPECT_TRUE(std::isfinite(position.X) && std::isfinite(position.Y) && std::isfinite(position.Z));
				EXPECT_TRUE(std::isfinite(rotation.X) && std::isfinite(rotation.Y) && std::isfinite(rotation.Z));
			}
		}
}

// Uses the smallest size and density allowed, pushed 1000 times at strength 1. The body flies past
// x 1e6 while staying finite and logging nothing.
TEST_F(BadInputTest, TheLightestBodyPushedOverAndOverStaysFinite)
{
	setWorld(floor());
	const f32 least = CODEPhysicsSimulation::MinSize;
	IBody* speck = Simulation->addBody(EBK_SPHERE, core::vector3df(0, 1, 0), {}, core::vector3df(least, least, least), least);
	ASSERT_NE(speck, nullptr);
	for (int i = 0; i < 1000; ++i)
	{
		speck->push(core::vector3df(1, 0.1f, 0), 1);
		run(1);
	}
	const core::vector3df position = speck->getPosition();
	EXPECT_TRUE(std::isfinite(position.X) && std::isfinite(position.Y) && std::isfinite(position.Z));
	EXPECT_GT(position.X, 1e6f);
	EXPECT_TRUE(Log.Lines.empty());
}

TEST_F(BadInputTest, AnUnknownKindMakesABoxWithAWarning)
{
	setWorld(floor());
	// Kind 7 is unknown, so a box is made and a warning is logged. With height 3, the box rests
	// with its centre at 1.5.
	IBody* body = Simulation->addBody(7, core::vector3df(0, 2, 0), {}, core::vector3df(1, 3, 1), 1);
	ASSERT_NE(body, nullptr);
	EXPECT_TRUE(Log.contains("Warning: Creating a box physics body for unknown type 7"));
	EXPECT_EQ(body->getBodyKind(), EBK_BOX);
	run(40);
	EXPECT_NEAR(body->getPosition().Y, 1.5, 0.02);
}

TEST_F(BadInputTest, TheNumberOfBodiesIsBounded)
{
	// MaxBodies spheres are laid out 64 to a row, 2 apart. For example, i = 65 goes to (2,1,2), so
	// none of them overlap.
	for (u32 i = 0; i < CODEPhysicsSimulation::MaxBodies; ++i)
		ASSERT_NE(Simulation->addBody(EBK_SPHERE, core::vector3df(f32(i % 64) * 2, 1, f32(i / 64) * 2), {},
					  core::vector3df(1, 1, 1), 1),
			nullptr);
	EXPECT_TRUE(Log.Lines.empty());
	EXPECT_EQ(Simulation->addBody(EBK_SPHERE, core::vector3df(0, 1, 0), {}, core::vector3df(1, 1, 1), 1), nullptr);
	EXPECT_TRUE(Log.contains("Could not add a physics body: at most 4096 bodies are allowed"));
	EXPECT_EQ(Simulation->getBodyCount(), CODEPhysicsSimulation::MaxBodies);
	// Indices below 0 or at the count give null rather than a body.
	EXPECT_EQ(Simulation->getBody(-1), nullptr);
	EXPECT_EQ(Simulation->getBody(s32(CODEPhysicsSimulation::MaxBodies)), nullptr);
}

TEST_F(BadInputTest, UnusableWorldTrianglesAreLeftOut)
{
	Triangles triangles = floor();
	// The three unusable triangles have a NaN corner, an infinite corner and zero area. Only these
	// are dropped, and the floor still stops a ray at y 0.
	triangles.push_back(core::triangle3df(core::vector3df(0, NaN, 0), core::vector3df(1, 0, 0), core::vector3df(0, 0, 1)));
	triangles.push_back(core::triangle3df(core::vector3df(0, 1, 0), core::vector3df(Inf, 1, 0), core::vector3df(0, 1, 1)));
	// No area: all three corners on one line.
	triangles.push_back(core::triangle3df(core::vector3df(0, 1, 0), core::vector3df(1, 1, 0), core::vector3df(2, 1, 0)));
	setWorld(triangles);
	EXPECT_TRUE(Log.contains("Physics world: left out 3 triangles"));
	core::vector3df point;
	ASSERT_TRUE(Simulation->getCollisionPointWithWorld(core::vector3df(0.5f, 5, 0), core::vector3df(0.5f, -5, 0), point));
	EXPECT_NEAR(point.Y, 0, 1e-4);

	// A world of nothing but unusable triangles is no world.
	Log.Lines.clear();
	// The world is made only of two appended unusable triangles, so the ray below finds nothing.
	setWorld({triangles[2], triangles[4]});
	EXPECT_TRUE(Log.contains("left out 2 triangles"));
	EXPECT_FALSE(Simulation->getCollisionPointWithWorld(core::vector3df(0.5f, 5, 0), core::vector3df(0.5f, -5, 0), point));
}

TEST_F(BadInputTest, AWorldOfTooManyTrianglesIsRefused)
{
	// The selector reports one triangle more than MaxTriangles. The world is refused before any
	// triangles are fetched, so the fetch count stays 0.
	CTriangleListSelector* selector = new CTriangleListSelector(floor(), CODEWorldMesh::MaxTriangles + 1);
	Simulation->setWorld(selector);
	EXPECT_EQ(selector->getFetchCount(), 0);
	EXPECT_TRUE(Log.contains("Could not build the physics world: 1000001 triangles, at most 1000000 are allowed"));
	core::vector3df point;
	EXPECT_FALSE(Simulation->getCollisionPointWithWorld(core::vector3df(0, 5, 0), core::vector3df(0, -5, 0), point));
	selector->drop();
}

TEST_F(BadInputTest, RemovingABodyKeepsItAndABodyOutlivingItsSimulationIsInert)
{
	IBody* body = Simulation->addBody(EBK_BOX, core::vector3df(0, 2, 0), {}, core::vector3df(1, 1, 1), 1);
	ASSERT_NE(body, nullptr);
	// Neither call removes anything: a null body is ignored, and the box stays as body 0.
	Simulation->removeBody(body);
	Simulation->removeBody(nullptr);
	EXPECT_EQ(Simulation->getBodyCount(), 1u);
	EXPECT_EQ(Simulation->getBody(0), body);

	body->grab();
	EXPECT_EQ(body->getReferenceCount(), 2);
	// Dropping the simulation releases its reference, which takes the count from 2 to 1. The body
	// remains usable afterwards: it reports the origin, accepts a push and keeps its kind.
	Simulation->drop();
	// The fixture then no longer refers to the dropped simulation.
	Simulation = nullptr;
	EXPECT_EQ(body->getReferenceCount(), 1);
	EXPECT_EQ(body->getPosition(), core::vector3df(0, 0, 0));
	body->push(core::vector3df(1, 0, 0), 1);
	EXPECT_EQ(body->getBodyKind(), EBK_BOX);
	body->drop();
}

} // namespace
