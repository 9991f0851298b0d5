// Path node: positions on the curve worked out by hand (open and closed,
// two tightness values, too few points), the payload from hand-assembled
// bytes, properties and clones.
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "nodes/CVornPathSceneNode.h"
#include "nodes/EVornNodeType.h"
#include "support/CByteBuilder.h"
#include "support/CNullDeviceTest.h"

#include <IAttributes.h>
#include <IFileSystem.h>
#include <ILogger.h>
#include <ISceneManager.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

//! Records the engine's log lines.
class CLines : public IEventReceiver
{
public:
	bool OnEvent(const SEvent& event) override
	{
		// Only log events are recorded; returning true marks them as handled.
		if (event.EventType != EET_LOG_TEXT_EVENT)
			return false;
		Lines.push_back(event.LogEvent.Text);
		return true;
	}
	std::vector<std::string> Lines;
};

class PathSceneNodeTest : public CNullDeviceTest
{
protected:
	scene::ISceneManager* manager() { return Device->getSceneManager(); }

	//! A path under the root at position.
	CVornPathSceneNode* addPath(const std::vector<core::vector3df>& points, f32 tightness, bool closed,
		const core::vector3df& position = {0, 0, 0})
	{
		auto* path = new CVornPathSceneNode(manager()->getRootSceneNode(), manager(), -1, position);
		// The root node keeps the path alive; tests release it with remove.
		path->drop();
		path->setPoints(points);
		path->setTightness(tightness);
		path->setClosedCircle(closed);
		// Updates the absolute transform so world-space queries include the position.
		path->updateAbsolutePosition();
		return path;
	}

	static std::vector<u8> payload(f32 tightness, bool closed, s32 count, const std::vector<core::vector3df>& points)
	{
		CByteBuilder bytes;
		// Payload order: box minimum and maximum, tightness, closed byte, an s32 0, the point
		// count, then the points.
		bytes.f32(-1.f).f32(-2.f).f32(-3.f).f32(4.f).f32(5.f).f32(6.f); // box
		bytes.f32(tightness).u8(closed ? 1 : 0).s32(0).s32(count);
		for (const core::vector3df& p : points)
			bytes.f32(p.X).f32(p.Y).f32(p.Z);
		return bytes.bytes();
	}

	static void expectNear(const core::vector3df& actual, const core::vector3df& expected)
	{
		EXPECT_NEAR(actual.X, expected.X, 1e-4f);
		EXPECT_NEAR(actual.Y, expected.Y, 1e-4f);
		EXPECT_NEAR(actual.Z, expected.Z, 1e-4f);
	}
};

TEST_F(PathSceneNodeTest, PointsOnTheCurveWorkedOutByHand)
{
	// A = (0,0,0), B = (10,0,0), C = (10,10,0). Between two points with
	// f = 0.5 the Hermite weights are 0.5, 0.5, 0.125, -0.125.
	// Open, t = 0.25: s = 0.5 between A and B; tangents (B - A)T and (C - A)T:
	//   (5,0,0) + T (10,0,0) 0.125 - T (10,10,0) 0.125 = (5, -1.25 T, 0).
	// Closed, t = 0.5: s = 1.5 between B and C; tangents (C - A)T, (A - B)T:
	//   (10,5,0) + T (2.5, 1.25, 0).
	const std::vector<core::vector3df> abc = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
	const struct
	{
		const char* Case;
		bool Closed;
		f32 Tightness;
		f32 T;
		core::vector3df Expected;
	} cases[] = {
		{"open start", false, 0.5f, 0.f, {0, 0, 0}},
		{"open middle", false, 0.5f, 0.5f, {10, 0, 0}},
		{"open end", false, 0.5f, 1.f, {10, 10, 0}},
		{"open quarter", false, 0.5f, 0.25f, {5, -0.625f, 0}},
		{"open quarter, tight 1", false, 1.f, 0.25f, {5, -1.25f, 0}},
		{"open before the start", false, 0.5f, -1.f, {0, 0, 0}},
		{"open after the end", false, 0.5f, 2.f, {10, 10, 0}},
		{"closed start", true, 0.5f, 0.f, {0, 0, 0}},
		{"closed middle", true, 0.5f, 0.5f, {11.25f, 5.625f, 0}},
		{"closed middle, tight 1", true, 1.f, 0.5f, {12.5f, 6.25f, 0}},
		{"closed end returns to the start", true, 0.5f, 1.f, {0, 0, 0}},
		{"closed wraps", true, 0.5f, 1.5f, {11.25f, 5.625f, 0}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Case);
		// Open paths spread t over n − 1 segments: t 0.5 with three points lands on B. Closed
		// paths use n segments: t 0.5 gives s = 1.5. Open t is clamped to 0..1, while closed t
		// wraps, so 1.5 behaves like 0.5.
		CVornPathSceneNode* path = addPath(abc, c.Tightness, c.Closed, {100, 0, 0});
		expectNear(path->getPointOnPath(c.T, true), c.Expected);
		// With false, the result adds the node's position (100, 0, 0); with true it does not.
		expectNear(path->getPointOnPath(c.T, false), c.Expected + core::vector3df(100, 0, 0));
		path->remove();
	}
}

TEST_F(PathSceneNodeTest, TheLineOfThreePointsAndTheClosedSquare)
{
	CVornPathSceneNode* line = addPath({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}, 0.5f, false);
	expectNear(line->getPointOnPath(0.5f, false), {10, 0, 0});
	expectNear(line->getPointOnPath(-1.f, false), {0, 0, 0});
	expectNear(line->getPointOnPath(2.f, false), {20, 0, 0});
	CVornPathSceneNode* square = addPath({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, 0.5f, true);
	expectNear(square->getPointOnPath(1.f, false), {0, 0, 0});
	// The closed square has four segments, so t 0.25 lands on its second point.
	expectNear(square->getPointOnPath(0.25f, false), {10, 0, 0});
}

TEST_F(PathSceneNodeTest, PathPointsAreInWorldSpace)
{
	CVornPathSceneNode* path = addPath({{1, 2, 3}, {4, 5, 6}}, 0.5f, false, {10, 20, 30});
	path->setScale({2, 2, 2});
	path->updateAbsolutePosition();
	EXPECT_EQ(path->getPointCount(), 2u);
	// Points come out scaled and moved: (1, 2, 3) × 2 + (10, 20, 30) = (12, 24, 36).
	expectNear(path->getPathPoint(0), {12, 24, 36});
	expectNear(path->getPathPoint(1), {18, 30, 42});
	// An index past the last point gives the origin.
	expectNear(path->getPathPoint(2), {0, 0, 0});
}

TEST_F(PathSceneNodeTest, FewerThanTwoPointsGiveTheOriginAndALogLine)
{
	CLines log;
	Device->setEventReceiver(&log);
	// The too-few-points message must pass the warning level for the receiver to see it.
	Device->getLogger()->setLogLevel(ELL_WARNING);
	const struct
	{
		const char* Case;
		std::vector<core::vector3df> Points;
	} cases[] = {{"none", {}}, {"one", {{5, 5, 5}}}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Case);
		log.Lines.clear();
		const std::vector<u8> bytes = payload(0.5f, false, s32(c.Points.size()), c.Points);
		io::IReadFile* file = createReadFile(bytes, "path");
		CVornDeserializer reader(file, Device, nullptr);
		file->drop();
		// The path starts empty and gets its points only from the payload.
		CVornPathSceneNode* path = addPath({}, 0.5f, false, {3, 3, 3});
		path->setName(c.Case);
		path->readContent(&reader);
		EXPECT_EQ(path->getPointCount(), c.Points.size());
		for (f32 t : {0.f, 0.5f, 1.f})
		{
			EXPECT_EQ(path->getPointOnPath(t, false), core::vector3df(0, 0, 0));
			path->setClosedCircle(true);
			EXPECT_EQ(path->getPointOnPath(t, false), core::vector3df(0, 0, 0));
			path->setClosedCircle(false);
		}
		ASSERT_EQ(log.Lines.size(), 1u);
		// There is exactly one message, and it names the node in quotes together with its point
		// count.
		EXPECT_NE(log.Lines[0].find(std::string("\"") + c.Case + "\" has " + std::to_string(c.Points.size())),
			std::string::npos);
	}
	Device->setEventReceiver(nullptr);
}

TEST_F(PathSceneNodeTest, PayloadReadsFieldByFieldAndWritesTheSameBytes)
{
	const std::vector<core::vector3df> points = {{1, 2, 3}, {-4, 5, -6}, {7, 8, 9}, {0, 0, 1}};
	const std::vector<u8> bytes = payload(0.75f, true, 4, points);
	io::IReadFile* file = createReadFile(bytes, "path");
	CVornDeserializer reader(file, Device, nullptr);
	file->drop();
	SVornCreation creation;
	creation.SceneManager = manager();
	// Before any read, a created path has three points, a box of (0, 0, 0) to (20, 5, 5),
	// tightness 0.5, and is open.
	auto* path = dynamic_cast<CVornPathSceneNode*>(CVornPathSceneNode::create(creation));
	ASSERT_NE(path, nullptr);
	EXPECT_EQ(path->getType(), static_cast<scene::ESCENE_NODE_TYPE>(EVNT_PATH));
	EXPECT_EQ(path->getPointCount(), 3u);
	EXPECT_EQ(path->getBoundingBox(), core::aabbox3df(0, 0, 0, 20, 5, 5));
	EXPECT_FLOAT_EQ(path->getTightness(), 0.5f);
	EXPECT_FALSE(path->isClosedCircle());
	path->readContent(&reader);
	EXPECT_TRUE(reader.isAtEnd());
	EXPECT_EQ(path->getPoints(), points);
	// The stored box stays, whatever the points.
	EXPECT_EQ(path->getBoundingBox(), core::aabbox3df(-1, -2, -3, 4, 5, 6));
	EXPECT_FLOAT_EQ(path->getTightness(), 0.75f);
	EXPECT_TRUE(path->isClosedCircle());
	CVornSerializer writer;
	path->writeContent(&writer);
	EXPECT_EQ(writer.getBuffer(), bytes);
	path->drop();
}

TEST_F(PathSceneNodeTest, ACountBeyondThePayloadReadsThePointsThatAreThere)
{
	// The count claims a million points but only two follow; reading stops at the end of the data.
	std::vector<u8> bytes = payload(0.5f, false, 1000000, {{1, 1, 1}, {2, 2, 2}});
	io::IReadFile* file = createReadFile(bytes, "path");
	CVornDeserializer reader(file, Device, nullptr);
	file->drop();
	CVornPathSceneNode* path = addPath({}, 0.5f, false);
	path->readContent(&reader);
	EXPECT_EQ(path->getPointCount(), 2u);
}

TEST_F(PathSceneNodeTest, PropertiesAndAnIndependentClone)
{
	CVornPathSceneNode* path = addPath({{0, 0, 0}, {1, 0, 0}}, 0.5f, false, {1, 2, 3});
	io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes();
	path->serializeAttributes(attributes);
	EXPECT_FALSE(attributes->getAttributeAsBool("IsClosedCircle"));
	EXPECT_FLOAT_EQ(attributes->getAttributeAsFloat("Tightness"), 0.5f);
	EXPECT_EQ(attributes->getAttributeAsVector3d("Position"), core::vector3df(1, 2, 3));
	attributes->setAttribute("IsClosedCircle", true);
	attributes->setAttribute("Tightness", 0.25f);
	path->deserializeAttributes(attributes);
	attributes->drop();
	EXPECT_TRUE(path->isClosedCircle());
	EXPECT_FLOAT_EQ(path->getTightness(), 0.25f);

	// The clone shares the original's parent and copies its state. Changing the clone's points and
	// tightness afterwards leaves the original unchanged.
	auto* copy = static_cast<CVornPathSceneNode*>(path->clone());
	EXPECT_EQ(copy->getParent(), path->getParent());
	EXPECT_EQ(copy->getPosition(), core::vector3df(1, 2, 3));
	EXPECT_EQ(copy->getPoints(), path->getPoints());
	EXPECT_TRUE(copy->isClosedCircle());
	EXPECT_FLOAT_EQ(copy->getTightness(), 0.25f);
	EXPECT_EQ(copy->getBoundingBox(), path->getBoundingBox());
	copy->setPoints({{9, 9, 9}, {8, 8, 8}, {7, 7, 7}});
	copy->setTightness(1.f);
	EXPECT_EQ(path->getPointCount(), 2u);
	EXPECT_FLOAT_EQ(path->getTightness(), 0.25f);
}

} // namespace
