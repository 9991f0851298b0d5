/*
 * Checks how a simulation keeps its world. The geometry is fetched once for each setWorld call and
 * never on updateWorldGeometry, and the simulation holds a reference until it is given another
 * world. Rays hit the nearest triangle on their way, and nothing at all while no world is set.
 */
#include "physics/CPhysicsTest.h"
#include "physics/CTriangleListSelector.h"

#include <gtest/gtest.h>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

class WorldGeometryTest : public CPhysicsTest
{
protected:
	//! A wall facing -x at x, 10 wide and high.
	static Triangles wallAt(f32 x)
	{
		// Corners run (-5,-5), (-5,5), (5,5), (5,-5) in y and z at the given x.
		return quad(core::vector3df(x, -5, -5), core::vector3df(x, -5, 5), core::vector3df(x, 5, 5),
			core::vector3df(x, 5, -5));
	}
};

TEST_F(WorldGeometryTest, TheWorldIsBuiltOnceUntilItIsSetAgain)
{
	CTriangleListSelector* selector = new CTriangleListSelector(floor());
	// Called before any world exists, it must pass without effect.
	Simulation->updateWorldGeometry(core::vector3df(0, 0, 0), 10);
	Simulation->setWorld(selector);
	EXPECT_EQ(Simulation->getWorld(), selector);
	// setWorld fetches the triangles once, straight away.
	EXPECT_EQ(selector->getFetchCount(), 1);
	Simulation->updateWorldGeometry(core::vector3df(0, 0, 0), 10);
	// Neither a new centre nor a new radius fetches again.
	Simulation->updateWorldGeometry(core::vector3df(100, 0, 0), 1);
	EXPECT_EQ(selector->getFetchCount(), 1);
	// Setting the same selector again fetches again.
	Simulation->setWorld(selector);
	EXPECT_EQ(selector->getFetchCount(), 2);
	Simulation->updateWorldGeometry(core::vector3df(0, 0, 0), 10);
	EXPECT_EQ(selector->getFetchCount(), 2);

	// The simulation holds its world until it gets another.
	EXPECT_EQ(selector->getReferenceCount(), 2);
	Simulation->setWorld(nullptr);
	EXPECT_EQ(selector->getReferenceCount(), 1);
	selector->drop();
}

TEST_F(WorldGeometryTest, ARayHitsTheNearestTriangleOnItsWay)
{
	// The far wall comes first in the mesh, so the first triangle found is not the nearest.
	Triangles walls = wallAt(10);
	for (const core::triangle3df& triangle : wallAt(5))
		walls.push_back(triangle);
	setWorld(walls);

	struct SCase
	{
		core::vector3df start;
		core::vector3df end;
		bool hit;
		f32 x;
	};
	// From x 0 the ray meets x 5 first; in reverse it meets x 10; from x 7 it is past the near
	// wall; a ray ending at x 4 falls short; a ray along z runs parallel to the walls; y 9 is
	// above their span of -5 to 5.
	const SCase cases[] = {
		{{0, 1, 0}, {20, 1, 0}, true, 5},
		{{20, 1, 0}, {0, 1, 0}, true, 10},
		{{7, 1, 0}, {20, 1, 0}, true, 10},
		{{0, 1, 0}, {4, 1, 0}, false, 0},
		{{0, 1, 0}, {0, 1, 20}, false, 0},
		{{0, 9, 0}, {20, 9, 0}, false, 0},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "from " << c.start.X << "," << c.start.Y << "," << c.start.Z << " to " << c.end.X
										<< "," << c.end.Y << "," << c.end.Z);
		// The point is checked only on a hit, so its start value does not matter.
		core::vector3df point(-1, -1, -1);
		EXPECT_EQ(Simulation->getCollisionPointWithWorld(c.start, c.end, point), c.hit);
		if (c.hit)
		{
			EXPECT_NEAR(point.X, c.x, 1e-3);
			EXPECT_NEAR(point.Y, c.start.Y, 1e-3);
			EXPECT_NEAR(point.Z, 0, 1e-3);
		}
	}
}

TEST_F(WorldGeometryTest, WithoutAWorldNoRayHits)
{
	core::vector3df point(1, 2, 3);
	EXPECT_FALSE(Simulation->getCollisionPointWithWorld(core::vector3df(0, 10, 0), core::vector3df(0, -10, 0), point));
	setWorld(floor());
	EXPECT_TRUE(Simulation->getCollisionPointWithWorld(core::vector3df(0, 10, 0), core::vector3df(0, -10, 0), point));
	// A null world removes the old one, so rays miss again.
	Simulation->setWorld(nullptr);
	EXPECT_FALSE(Simulation->getCollisionPointWithWorld(core::vector3df(0, 10, 0), core::vector3df(0, -10, 0), point));
}

} // namespace
