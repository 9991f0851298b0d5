#include "physics/CPhysicsTest.h"

#include <matrix4.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

class BodyMotionTest : public CPhysicsTest
{
protected:
	//! Where a body's own z axis (the axis of round bodies) points.
	static core::vector3df axisOf(const IBody* body)
	{
		core::matrix4 turned;
		turned.setRotationDegrees(body->getRotation());
		core::vector3df axis(0, 0, 1);
		turned.rotateVect(axis);
		return axis;
	}
};

TEST_F(BodyMotionTest, EveryKindDroppedOnTheFloorComesToRestAtItsHeight)
{
	struct SCase
	{
		const char* name;
		s32 kind;
		core::vector3df size;
		f32 restHeight;
		bool rolls;
	};
	// Round bodies lie along their own z axis and may roll away from where
	// they landed; a character stands upright.
	const SCase cases[] = {
		{"sphere", EBK_SPHERE, {1, 0, 0}, 0.5f, false},
		{"box", EBK_BOX, {1, 2, 1}, 1.0f, false},
		{"flat box", EBK_BOX, {2, 0.5f, 3}, 0.25f, false},
		{"cylinder", EBK_CYLINDER, {0.5f, 2, 0.25f}, 0.5f, true},
		{"capsule", EBK_CAPSULE, {1, 2, 0}, 0.5f, true},
		{"character", EBK_CHARACTER, {1, 0, 1}, 1.0f, false},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		restart();
		setWorld(floor());
		IBody* body = Simulation->addBody(c.kind, core::vector3df(1, 3, 2), {}, c.size, 1);
		ASSERT_NE(body, nullptr);
		EXPECT_EQ(body->getBodyKind(), c.kind);
		run(60);
		const core::vector3df position = body->getPosition();
		EXPECT_NEAR(position.Y, c.restHeight, 0.02);
		// Landing from 0.1 s steps shifts a body a little sideways.
		if (!c.rolls)
		{
			EXPECT_NEAR(position.X, 1, 0.15);
			EXPECT_NEAR(position.Z, 2, 0.15);
		}
		// Resting means staying put.
		run(20);
		EXPECT_NEAR(body->getPosition().Y, position.Y, 0.005);
	}
}

TEST_F(BodyMotionTest, ABoxDroppedFlatStaysFlat)
{
	setWorld(floor());
	IBody* box = Simulation->addBody(EBK_BOX, core::vector3df(0, 4, 0), core::vector3df(0, 30, 0), core::vector3df(1, 1, 1), 2);
	ASSERT_NE(box, nullptr);
	run(60);
	EXPECT_NEAR(box->getPosition().Y, 0.5, 0.02);
	const core::vector3df rotation = box->getRotation();
	EXPECT_NEAR(std::remainder(rotation.X, 360.0f), 0, 0.5);
	EXPECT_NEAR(std::remainder(rotation.Y, 360.0f), 30, 0.5);
	EXPECT_NEAR(std::remainder(rotation.Z, 360.0f), 0, 0.5);
}

TEST_F(BodyMotionTest, ASphereRollsDownASlope)
{
	const f32 degrees = 20;
	const f32 radius = 0.5f;
	setWorld(slope(degrees));
	const core::vector3df normal(std::sin(degrees * core::DEGTORAD), std::cos(degrees * core::DEGTORAD), 0);
	const core::vector3df downhill(normal.Y, -normal.X, 0);
	const core::vector3df start = normal * radius;
	IBody* sphere = Simulation->addBody(EBK_SPHERE, start, {}, core::vector3df(2 * radius, 0, 0), 1);
	ASSERT_NE(sphere, nullptr);

	run(8);
	core::vector3df position = sphere->getPosition();
	const f32 travelled = (position - start).dotProduct(downhill);
	EXPECT_GT(travelled, 0.3f);
	// Rolling, not sliding: it turned about z by the distance over the radius.
	core::matrix4 turned;
	turned.setRotationDegrees(sphere->getRotation());
	core::vector3df xAxis(1, 0, 0);
	turned.rotateVect(xAxis);
	EXPECT_NEAR(xAxis.Z, 0, 1e-3);
	ASSERT_LT(travelled / radius, core::PI);
	EXPECT_NEAR(std::acos(core::clamp(xAxis.X, -1.0f, 1.0f)), travelled / radius, 0.1);

	run(20);
	position = sphere->getPosition();
	EXPECT_GT(position.X, 2);
	EXPECT_NEAR(position.Z, 0, 0.01);
	// Still on the surface: the centre one radius from the plane.
	EXPECT_NEAR(position.dotProduct(normal), radius, 0.02);
}

TEST_F(BodyMotionTest, ACharacterHoldsOnFloorsSlidesOnWallsAndNeverTips)
{
	struct SCase
	{
		f32 degrees;
		f32 minMoved;
		f32 maxMoved;
	};
	// Surfaces steeper than 45 degrees count as walls, without friction, so a
	// character falls down them; floors hold it. On a sloping floor it still
	// creeps: each step it rolls a little before it is stood up again.
	const SCase cases[] = {{0, 0, 0.001f}, {20, 0, 2}, {40, 0, 5}, {50, 8, 1000}, {75, 8, 1000}};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.degrees << " degrees");
		restart();
		setWorld(slope(c.degrees));
		// Tilted at the start, it stands up with the first step and stays up.
		IBody* character = Simulation->addBody(EBK_CHARACTER, core::vector3df(0, 1.1f / std::cos(c.degrees * core::DEGTORAD), 0),
			core::vector3df(10, 20, 30), core::vector3df(1, 0, 1), 1);
		ASSERT_NE(character, nullptr);
		for (int frame = 0; frame < 30; ++frame)
		{
			run(1);
			ASSERT_GT(axisOf(character).Y, 0.98f) << "frame " << frame;
		}
		const f32 moved = character->getPosition().X;
		EXPECT_GE(moved, c.minMoved);
		EXPECT_LE(moved, c.maxMoved);
	}
}

TEST_F(BodyMotionTest, BodiesCollideWithEachOther)
{
	setWorld(floor());
	IBody* lower = Simulation->addBody(EBK_BOX, core::vector3df(0, 0.5f, 0), {}, core::vector3df(2, 1, 2), 1);
	IBody* upper = Simulation->addBody(EBK_BOX, core::vector3df(0, 4, 0), {}, core::vector3df(1, 1, 1), 1);
	ASSERT_NE(lower, nullptr);
	ASSERT_NE(upper, nullptr);
	run(60);
	EXPECT_NEAR(lower->getPosition().Y, 0.5, 0.02);
	EXPECT_NEAR(upper->getPosition().Y, 1.5, 0.03);
}

TEST_F(BodyMotionTest, APushMovesABodyAwayFromIt)
{
	setWorld(floor());
	IBody* ball = Simulation->addBody(EBK_SPHERE, core::vector3df(0, 0.5f, 0), {}, core::vector3df(1, 1, 1), 100);
	ASSERT_NE(ball, nullptr);
	run(5);
	ball->push(core::vector3df(0, 0, -3), 1);
	run(5);
	EXPECT_LT(ball->getPosition().Z, -0.5);
	EXPECT_NEAR(ball->getPosition().X, 0, 1e-3);

	// A push of no strength clears the force instead.
	IBody* other = Simulation->addBody(EBK_SPHERE, core::vector3df(5, 0.5f, 0), {}, core::vector3df(1, 1, 1), 100);
	ASSERT_NE(other, nullptr);
	other->push(core::vector3df(0, 0, 1), 1);
	other->push(core::vector3df(0, 0, 1), 0);
	run(5);
	EXPECT_NEAR(other->getPosition().Z, 0, 1e-3);
}

TEST_F(BodyMotionTest, TwoRunsGiveTheSamePositions)
{
	auto play = [this] {
		restart();
		setWorld(slope(10));
		for (int i = 0; i < 12; ++i)
			Simulation->addBody(i % 5, core::vector3df(f32(i % 4) - 1.5f, 2 + f32(i) * 0.7f, f32(i / 4) - 1), core::vector3df(f32(i) * 7, 0, 0),
				core::vector3df(0.6f, 0.8f, 0.6f), 1 + f32(i % 3));
		std::vector<core::vector3df> positions;
		for (int frame = 0; frame < 90; ++frame)
		{
			if (frame == 30)
				Simulation->getBody(3)->push(core::vector3df(1, 0.5f, 0), 1);
			run(1, 15 + u32(frame % 7));
		}
		for (u32 i = 0; i < Simulation->getBodyCount(); ++i)
		{
			positions.push_back(Simulation->getBody(s32(i))->getPosition());
			positions.push_back(Simulation->getBody(s32(i))->getRotation());
		}
		return positions;
	};
	const std::vector<core::vector3df> first = play();
	const std::vector<core::vector3df> second = play();
	ASSERT_EQ(first.size(), second.size());
	for (std::size_t i = 0; i < first.size(); ++i)
	{
		EXPECT_EQ(first[i].X, second[i].X) << i;
		EXPECT_EQ(first[i].Y, second[i].Y) << i;
		EXPECT_EQ(first[i].Z, second[i].Z) << i;
	}
	// Something moved: the bodies fell from where they were added.
	EXPECT_LT(first[0].Y, 1.5);
}

} // namespace
