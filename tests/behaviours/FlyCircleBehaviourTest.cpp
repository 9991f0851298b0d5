// The circle flyer: positions on the virtual clock for three axes, its
// payload from hand-assembled bytes, attributes and clone.
#include "support/CBehaviourTest.h"
#include "behaviours/CVornAnimatorFlyCircle.h"
#include "behaviours/EVornBehaviourType.h"
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "nodes/CVornMeshSceneNode.h"
#include "platform/CManualClock.h"
#include "support/CByteBuilder.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

//! A quarter turn per second.
const f32 QuarterPerSecond = core::HALF_PI / 1000.f;

class FlyCircleBehaviourTest : public CBehaviourTest
{
protected:
	//! A behaviour read from a payload: centre, axis, radius, speed.
	CVornAnimatorFlyCircle* read(const core::vector3df& center, const core::vector3df& axis, f32 radius, f32 speed)
	{
		// The floats are appended in the order readContent consumes them (centre, axis, radius,
		// speed), so the isAtEnd check below fails if the reader takes more or fewer values.
		CByteBuilder bytes;
		bytes.f32(center.X).f32(center.Y).f32(center.Z).f32(axis.X).f32(axis.Y).f32(axis.Z).f32(radius).f32(speed);
		// The memory file is told not to free the builder's buffer, so the buffer must outlive
		// reading; it does, since readContent runs inside this function. The const_cast only
		// satisfies the non-const pointer parameter.
		io::IReadFile* file = Device->getFileSystem()->createMemoryReadFile(
			const_cast<u8*>(bytes.bytes().data()), s32(bytes.bytes().size()), "circle", false);
		CVornDeserializer reader(file, Device, nullptr);
		// The reader is still used after this drop, so it must keep its own reference to the file.
		file->drop();
		CVornAnimatorFlyCircle* circle = new CVornAnimatorFlyCircle(Manager);
		circle->readContent(&reader);
		EXPECT_TRUE(reader.isAtEnd());
		// The axis is kept normalized, so only a unit axis is written back as read.
		if (axis.getLength() == 1.f)
		{
			CVornSerializer writer;
			circle->writeContent(&writer);
			EXPECT_EQ(writer.getBuffer(), bytes.bytes());
		}
		// The caller receives the creation reference and drops it once a node holds the behaviour.
		return circle;
	}

	void expectAt(const scene::ISceneNode* node, const core::vector3df& expected)
	{
		const core::vector3df& p = node->getPosition();
		// A tolerance of 1e-3 per component absorbs float error from the sine and cosine of the
		// angle.
		EXPECT_NEAR(p.X, expected.X, 1e-3f);
		EXPECT_NEAR(p.Y, expected.Y, 1e-3f);
		EXPECT_NEAR(p.Z, expected.Z, 1e-3f);
	}
};

TEST_F(FlyCircleBehaviourTest, CirclesInThePlaneAcrossItsAxis)
{
	// Worked by hand: axis Y gives U = (-1, 0, 0), V = (0, 0, 1); axis X
	// gives U = (0, -1, 0), V = (0, 0, -1); a tilted axis (0, 2, 0) is
	// normalized first.
	const f32 r = 0.70710678f * 10.f;
	const struct
	{
		const char* Case;
		core::vector3df Center, Axis;
		core::vector3df At[4]; // 0, 500, 1000, 2000 ms after the start
	} cases[] = {
		{"about Y", {0, 0, 0}, {0, 1, 0}, {{-10, 0, 0}, {-r, 0, r}, {0, 0, 10}, {10, 0, 0}}},
		{"about X, off centre", {1, 2, 3}, {1, 0, 0}, {{1, -8, 3}, {1, 2 - r, 3 - r}, {1, 2, -7}, {1, 12, 3}}},
		{"about a long Y", {0, 5, 0}, {0, 2, 0}, {{-10, 5, 0}, {-r, 5, r}, {0, 5, 10}, {10, 5, 0}}},
	};
	const u32 times[4] = {0, 500, 1000, 2000};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Case);
		// The previous case left the clock up to 2000 ms later, so resetting it to 1000 ms before
		// reading gives each circler the same start time.
		Clock->setTimes(1000, Clock->getRealTime());
		CVornMeshSceneNode* node = addCube(c.Case, {0, 0, 0});
		// At a quarter turn per second, 500 ms is π/4, 1000 ms is π/2 and 2000 ms is π. About Y at
		// 500 ms that is -cos(π/4)·10 along U plus sin(π/4)·10 along V, which is (-r, 0, r).
		CVornAnimatorFlyCircle* circle = read(c.Center, c.Axis, 10.f, QuarterPerSecond);
		node->addAnimator(circle);
		// The node now holds the behaviour, so the pointer stays usable while the node exists.
		circle->drop();
		for (int i = 0; i < 4; ++i)
		{
			SCOPED_TRACE(times[i]);
			Clock->setTimes(1000 + times[i], Clock->getRealTime());
			frame();
			expectAt(node, c.At[i]);
		}
		node->remove();
	}
}

TEST_F(FlyCircleBehaviourTest, AZeroAxisInTheAttributesCirclesAboutY)
{
	// A unit X axis, so the payload round trip is also checked here.
	CVornAnimatorFlyCircle* circle = read({0, 0, 0}, {1, 0, 0}, 10.f, QuarterPerSecond);
	io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes();
	circle->serializeAttributes(attributes);
	EXPECT_EQ(attributes->getAttributeAsVector3d("Direction"), core::vector3df(1, 0, 0));
	EXPECT_FLOAT_EQ(attributes->getAttributeAsFloat("Radius"), 10.f);
	EXPECT_FLOAT_EQ(attributes->getAttributeAsFloat("Speed"), QuarterPerSecond);
	attributes->setAttribute("Direction", core::vector3df(0, 0, 0));
	attributes->setAttribute("Radius", 2.f);
	circle->deserializeAttributes(attributes);
	attributes->drop();
	// The zero vector from the attributes falls back to Y instead of being normalized.
	EXPECT_EQ(circle->getDirection(), core::vector3df(0, 1, 0));

	CVornMeshSceneNode* node = addCube("circling", {0, 0, 0});
	node->addAnimator(circle);
	circle->drop();
	// 1000 ms at π/2000 rad/ms is π/2. With U = (-1, 0, 0), V = (0, 0, 1) and the new radius 2,
	// that gives (0, 0, 2).
	advance(1000);
	frame();
	expectAt(node, {0, 0, 2});
}

TEST_F(FlyCircleBehaviourTest, DefaultsAndAnIndependentClone)
{
	SVornCreation creation;
	creation.SceneManager = Manager;
	// create returns the base type; the dynamic_cast confirms the concrete class.
	auto* circle = dynamic_cast<CVornAnimatorFlyCircle*>(CVornAnimatorFlyCircle::create(creation));
	ASSERT_NE(circle, nullptr);
	EXPECT_EQ(circle->getType(), static_cast<scene::ESCENE_NODE_ANIMATOR_TYPE>(EVBT_FLY_CIRCLE));
	EXPECT_EQ(circle->getCenter(), core::vector3df(0, 0, 0));
	EXPECT_EQ(circle->getDirection(), core::vector3df(0, 1, 0));
	EXPECT_FLOAT_EQ(circle->getRadius(), 10.f);
	EXPECT_FLOAT_EQ(circle->getSpeed(), 0.001f);
	EXPECT_EQ(circle->getStartTime(), 1000u);

	// The clone is made 300 ms after the start, yet it keeps the start time of 1000 ms instead of
	// taking the current time.
	advance(300);
	auto* clone = static_cast<CVornAnimatorFlyCircle*>(circle->createClone(nullptr));
	EXPECT_EQ(clone->getStartTime(), 1000u);
	io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes();
	attributes->addFloat("Radius", 3.f);
	// The attributes carry only Radius, and the original keeps 10, so the two do not share
	// settings.
	clone->deserializeAttributes(attributes);
	attributes->drop();
	EXPECT_FLOAT_EQ(clone->getRadius(), 3.f);
	EXPECT_FLOAT_EQ(circle->getRadius(), 10.f);

	// Both count from the original start: 300 ms at 0.001 rad/ms.
	CVornMeshSceneNode* a = addCube("a", {0, 0, 0});
	CVornMeshSceneNode* b = addCube("b", {0, 0, 0});
	a->addAnimator(circle);
	b->addAnimator(clone);
	circle->drop();
	clone->drop();
	frame();
	// At 0.3 rad, -cos(0.3)·10 ≈ -9.553 and sin(0.3)·10 ≈ 2.955.
	expectAt(a, core::vector3df(-std::cos(0.3f), 0, std::sin(0.3f)) * 10.f);
	expectAt(b, core::vector3df(-std::cos(0.3f), 0, std::sin(0.3f)) * 3.f);
}

} // namespace
