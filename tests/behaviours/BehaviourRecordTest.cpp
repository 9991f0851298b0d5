// Behaviour records (chunk 25) of node records, from fixtures assembled
// byte by byte from the payload layouts, and written back by the writer.
#include "actions/CTDActionHandler.h"
#include "behaviours/CVornAnimatorOnClick.h"
#include "behaviours/CVornAnimatorOnCollide.h"
#include "behaviours/CVornAnimatorOnKeyPress.h"
#include "behaviours/CVornAnimatorOnMouseMove.h"
#include "behaviours/CVornAnimatorTimer.h"
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "document/RecordBytes.h"
#include "support/CNullDeviceTest.h"
#include "document/CVornSceneGraphReader.h"
#include "document/CVornSceneGraphWriter.h"
#include "support/CRegisteredTypes.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

#include <functional>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

// Builds a node record: the node fields first, then each child's bytes in order, all wrapped in
// chunk 9.
CByteBuilder record(const SNodeFields& fields, std::initializer_list<CByteBuilder> children)
{
	CByteBuilder content = nodeFields(fields);
	for (const CByteBuilder& child : children)
		content.append(child.bytes());
	return chunk(9, content);
}

SNodeFields fields(const std::string& type, const std::string& name)
{
	SNodeFields f;
	f.Type = type;
	f.Name = name;
	return f;
}

//! An action list chunk 29; with unknownAction, one action of a type the
//! player does not know (with four bytes of payload) inside it.
CByteBuilder list(bool unknownAction = false)
{
	CByteBuilder actions;
	if (unknownAction)
	{
		CByteBuilder action;
		action.s32(19).s32(0x12345678);
		actions.append(chunk(30, action).bytes());
	}
	return chunk(29, actions);
}

// Returns the single animator of node cast to T. It returns nullptr when the node is missing, has
// no animator or several, or holds another kind.
template <class T> T* behaviourOf(scene::ISceneNode* node)
{
	if (!node || node->getAnimators().size() != 1)
		return nullptr;
	return dynamic_cast<T*>(*node->getAnimators().begin());
}

class BehaviourRecordTest : public CNullDeviceTest
{
protected:
	scene::ISceneManager* manager() { return Device->getSceneManager(); }

	//! Reads a mesh node "carrier" with the given behaviour records, and a
	//! child "after" behind them that shows the reader kept its place.
	scene::ISceneNode* readCarrier(std::initializer_list<CByteBuilder> behaviours, bool expectEnd = true)
	{
		CByteBuilder children;
		children.append(chunk(10, meshPayload({})).bytes());
		for (const CByteBuilder& behaviour : behaviours)
			children.append(chunk(25, behaviour).bytes());
		// The "after" record follows the behaviours inside the carrier, so it lands under the
		// carrier only if every behaviour record was consumed to its exact end.
		children.append(record(fields("fdyt", "after"), {chunk(10, CByteBuilder())}).bytes());
		CByteBuilder content = nodeFields(fields("fmsh", "carrier"));
		content.append(children.bytes());
		// The carrier record is a child of a root record, and readGraph wraps everything in chunk
		// 8.
		readGraph(record(fields("root", "root"), {chunk(9, content)}), expectEnd);
		return manager()->getSceneNodeFromName("carrier");
	}

	void readGraph(const CByteBuilder& records, bool expectEnd = true)
	{
		// Clearing first means getSceneNodeFromName finds only nodes from this read.
		manager()->clear();
		const CByteBuilder document = chunk(8, records);
		io::IReadFile* file = createReadFile(document.bytes());
		CVornDeserializer reader(file, Device, nullptr);
		reader.setTypes(&tandril::test::registeredTypes());
		file->drop();
		// The document chunk header is consumed here, before readSceneGraph reads the records
		// inside it.
		ASSERT_EQ(reader.readChunkHeader(), 8);
		CVornSceneGraphReader::readSceneGraph(&reader, manager()->getRootSceneNode(), manager());
		if (expectEnd)
			EXPECT_TRUE(reader.isAtEnd());
	}

	bool afterWasRead()
	{
		scene::ISceneNode* after = manager()->getSceneNodeFromName("after");
		return after && after->getParent() == manager()->getSceneNodeFromName("carrier");
	}

	//! The behaviour record the writer makes for behaviour.
	static std::vector<u8> written(scene::ISceneNodeAnimator* behaviour)
	{
		CVornSerializer writer;
		// Produces only the behaviour's payload, without the chunk 25 header, so it compares
		// directly with a fixture payload.
		CVornSceneGraphWriter::writeBehaviour(&writer, behaviour);
		EXPECT_FALSE(writer.hasFailed());
		return writer.getBuffer();
	}
};

TEST_F(BehaviourRecordTest, EveryEventPayloadReadsFieldByFieldAndWritesBackTheSameBytes)
{
	struct SCase
	{
		const char* Name;
		CByteBuilder Payload;
		std::function<void(scene::ISceneNodeAnimator*)> Check;
	};
	std::vector<SCase> cases;
	{
		CByteBuilder b;
		// Click: type, bounding-box-only byte 1, not-when-occluded byte 0, an int 0, then presence
		// flag 1 and the list.
		b.s32(107).u8(1).u8(0).s32(0).s32(1).append(list().bytes());
		cases.push_back({"click", b, [](scene::ISceneNodeAnimator* a) {
							 auto* click = dynamic_cast<CVornAnimatorOnClick*>(a);
							 ASSERT_NE(click, nullptr);
							 EXPECT_TRUE(click->getBoundingBoxTestOnly());
							 EXPECT_FALSE(click->getNoActionWhenOccluded());
							 ASSERT_NE(click->getAction().get(), nullptr);
							 EXPECT_FALSE(click->isRegistered());
						 }});
	}
	{
		CByteBuilder b;
		// Mouse-over: two flag bytes and an int, then one presence flag per list: 0 for the leave
		// list, then 1 followed by the enter list.
		b.s32(110).u8(0).u8(1).s32(0).s32(0).s32(1).append(list().bytes());
		cases.push_back({"mouse over", b, [](scene::ISceneNodeAnimator* a) {
							 auto* move = dynamic_cast<CVornAnimatorOnMouseMove*>(a);
							 ASSERT_NE(move, nullptr);
							 EXPECT_FALSE(move->getBoundingBoxTestOnly());
							 EXPECT_TRUE(move->getNoActionWhenOccluded());
							 // The leave list comes first.
							 EXPECT_EQ(move->getLeaveAction().get(), nullptr);
							 EXPECT_NE(move->getEnterAction().get(), nullptr);
							 EXPECT_NE(move->getCursorControl(), nullptr);
						 }});
	}
	{
		CByteBuilder b;
		// Key: key event 1, key 32, camera-active byte 0, an int, then presence 1 and the list.
		b.s32(112).s32(1).s32(32).u8(0).s32(0).s32(1).append(list().bytes());
		cases.push_back({"key", b, [](scene::ISceneNodeAnimator* a) {
							 auto* key = dynamic_cast<CVornAnimatorOnKeyPress*>(a);
							 ASSERT_NE(key, nullptr);
							 EXPECT_EQ(key->getKeyEvent(), 1);
							 EXPECT_EQ(key->getKey(), 32);
							 EXPECT_FALSE(key->getOnlyIfCameraActive());
							 EXPECT_NE(key->getAction().get(), nullptr);
						 }});
	}
	{
		CByteBuilder b;
		// Timer: interval 250, an int, then presence 0, so no list bytes follow and the action
		// stays null.
		b.s32(111).s32(250).s32(0).s32(0);
		cases.push_back({"timer", b, [](scene::ISceneNodeAnimator* a) {
							 auto* timer = dynamic_cast<CVornAnimatorTimer*>(a);
							 ASSERT_NE(timer, nullptr);
							 EXPECT_EQ(timer->getInterval(), 250);
							 EXPECT_EQ(timer->getAction().get(), nullptr);
						 }});
	}
	{
		CByteBuilder b;
		// Proximity: trigger 1, near-to 1, distance 2.5, node id 12, an int, then presence 1 and
		// the list.
		b.s32(108).s32(1).s32(1).f32(2.5f).s32(12).s32(0).s32(1).append(list().bytes());
		cases.push_back({"proximity", b, [](scene::ISceneNodeAnimator* a) {
							 auto* collide = dynamic_cast<CVornAnimatorOnCollide*>(a);
							 ASSERT_NE(collide, nullptr);
							 EXPECT_EQ(collide->getTriggeredWhen(), 1);
							 EXPECT_EQ(collide->getNearToWhat(), 1);
							 EXPECT_FLOAT_EQ(collide->getDistance(), 2.5f);
							 EXPECT_EQ(collide->getNearNodeId(), 12);
							 EXPECT_NE(collide->getAction().get(), nullptr);
						 }});
	}
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.Name);
		scene::ISceneNode* carrier = readCarrier({c.Payload});
		ASSERT_NE(carrier, nullptr);
		ASSERT_EQ(carrier->getAnimators().size(), 1u);
		scene::ISceneNodeAnimator* behaviour = *carrier->getAnimators().begin();
		// The carrier holds the only reference, and a freshly read behaviour is not yet
		// registered, as the click check shows.
		EXPECT_EQ(behaviour->getReferenceCount(), 1);
		c.Check(behaviour);
		EXPECT_TRUE(afterWasRead());
		// The writer must reproduce the fixture byte for byte, so reader and writer agree on field
		// order and on the presence flags.
		EXPECT_EQ(written(behaviour), c.Payload.bytes());
	}
}

TEST_F(BehaviourRecordTest, AnyNonZeroPresenceFlagMeansTheListFollows)
{
	CByteBuilder b;
	// -3 in the presence slot still makes the reader parse the list that follows.
	b.s32(111).s32(1000).s32(0).s32(-3).append(list().bytes());
	CVornAnimatorTimer* timer = behaviourOf<CVornAnimatorTimer>(readCarrier({b}));
	ASSERT_NE(timer, nullptr);
	EXPECT_NE(timer->getAction().get(), nullptr);
	EXPECT_TRUE(afterWasRead());
}

TEST_F(BehaviourRecordTest, UnknownAndEngineTypesAreSkippedWithoutDisturbingTheRecord)
{
	// None of these types makes a behaviour. Each record is stepped over by its length, so the
	// timer record after it still reads with interval 40.
	for (s32 type : {99, 114, 7, -1})
	{
		SCOPED_TRACE(type);
		CByteBuilder unknown;
		unknown.s32(type).f32(1.f).f32(2.f).append(list().bytes());
		CByteBuilder timer;
		timer.s32(111).s32(40).s32(0).s32(0);
		scene::ISceneNode* carrier = readCarrier({unknown, timer});
		CVornAnimatorTimer* read = behaviourOf<CVornAnimatorTimer>(carrier);
		ASSERT_NE(read, nullptr);
		EXPECT_EQ(read->getInterval(), 40);
		EXPECT_TRUE(afterWasRead());
	}
}

TEST_F(BehaviourRecordTest, AListInTheWrongChunkIsSkippedAndLeavesAnEmptyList)
{
	CByteBuilder actions;
	actions.append(chunk(30, CByteBuilder().s32(19)).bytes());
	CByteBuilder b;
	// The list sits in chunk 28 instead of 29. The click still gets a list object, left empty, and
	// the misplaced chunk is stepped over.
	b.s32(107).u8(0).u8(1).s32(0).s32(1).append(chunk(28, actions).bytes());
	CVornAnimatorOnClick* click = behaviourOf<CVornAnimatorOnClick>(readCarrier({b}));
	ASSERT_NE(click, nullptr);
	ASSERT_NE(click->getAction().get(), nullptr);
	EXPECT_EQ(click->getAction().get()->getActionCount(), 0);
	EXPECT_TRUE(afterWasRead());
}

TEST_F(BehaviourRecordTest, AListWithAnUnknownActionKeepsTheReaderInPlace)
{
	CByteBuilder b;
	// The unknown action is dropped and leaves an empty list, yet reading ends exactly at the
	// record's end, as afterWasRead confirms.
	b.s32(112).s32(0).s32(65).u8(1).s32(0).s32(1).append(list(true).bytes());
	CVornAnimatorOnKeyPress* key = behaviourOf<CVornAnimatorOnKeyPress>(readCarrier({b}));
	ASSERT_NE(key, nullptr);
	ASSERT_NE(key->getAction().get(), nullptr);
	EXPECT_EQ(key->getAction().get()->getActionCount(), 0);
	EXPECT_TRUE(afterWasRead());
}

TEST_F(BehaviourRecordTest, ABehaviourOfARecordThatMadeNoNodeIsSkipped)
{
	CByteBuilder b;
	b.s32(111).s32(40).s32(0).s32(0);
	// Node type "abcd" makes no node. Its behaviour is not given to the parent, and its child
	// "inner" is attached to the root instead.
	readGraph(record(fields("root", "root"),
		{record(fields("abcd", "nothing"), {chunk(10, CByteBuilder().s32(1)), chunk(25, b),
											   record(fields("fdyt", "inner"), {chunk(10, CByteBuilder())})})}));
	scene::ISceneNode* inner = manager()->getSceneNodeFromName("inner");
	ASSERT_NE(inner, nullptr);
	EXPECT_EQ(inner->getParent(), manager()->getRootSceneNode());
	EXPECT_TRUE(manager()->getRootSceneNode()->getAnimators().empty());
}

TEST_F(BehaviourRecordTest, TruncatedPayloadsNeverCrash)
{
	CByteBuilder full;
	full.s32(108).s32(0).s32(1).f32(4.f).s32(12).s32(0).s32(1).append(list(true).bytes());
	// Each pass keeps a prefix of the payload, from zero bytes up to one byte short of the full
	// length.
	for (size_t cut = 0; cut < full.size(); ++cut)
	{
		SCOPED_TRACE(cut);
		// The record claims its full length but the file ends early.
		CByteBuilder content = nodeFields(fields("fmsh", "carrier"));
		content.append(chunk(10, meshPayload({})).bytes());
		// The behaviour header still claims the full payload, and the outer headers below claim
		// lengths past the file's end, so every reader stage meets the end early. isAtEnd then
		// shows the whole file was consumed.
		content.chunkHeader(25, std::int32_t(full.size()));
		const std::vector<u8> bytes(full.bytes().begin(), full.bytes().begin() + std::ptrdiff_t(cut));
		content.append(bytes);
		CByteBuilder file;
		file.chunkHeader(8, std::int32_t(content.size() + 6 + 100)).chunkHeader(9, std::int32_t(content.size() + 100));
		file.append(content.bytes());
		io::IReadFile* read = createReadFile(file.bytes());
		manager()->clear();
		CVornDeserializer reader(read, Device, nullptr);
		reader.setTypes(&tandril::test::registeredTypes());
		read->drop();
		ASSERT_EQ(reader.readChunkHeader(), 8);
		CVornSceneGraphReader::readSceneGraph(&reader, manager()->getRootSceneNode(), manager());
		EXPECT_TRUE(reader.isAtEnd());
	}
}

TEST_F(BehaviourRecordTest, DeeplyNestedConditionsInABehavioursListLoadWithinTheBound)
{
	// Each level: a list holding one if action whose own list is the next level.
	std::vector<u8> list = chunk(29, CByteBuilder()).bytes();
	// Builds 2000 levels from the inside out. Each level puts the previous list after presence
	// flag 1 in a new action and wraps that action in chunks 30 and 29.
	for (int level = 0; level < 2000; ++level)
	{
		CByteBuilder action;
		action.s32(17).s32(0).string("x").s32(0).s32(0).string("1").s32(1).append(list);
		list = chunk(29, chunk(30, action)).bytes();
	}
	CByteBuilder timer;
	timer.s32(111).s32(100).s32(0).s32(1).append(list);
	CVornAnimatorTimer* read = behaviourOf<CVornAnimatorTimer>(readCarrier({timer}));
	ASSERT_NE(read, nullptr);
	ASSERT_NE(read->getAction().get(), nullptr);
	// The outermost list still holds its one action and the "after" record is found, so deep
	// nesting neither stops the load nor misaligns the reader.
	EXPECT_EQ(read->getAction().get()->getActionCount(), 1);
	EXPECT_TRUE(afterWasRead());
}

} // namespace
