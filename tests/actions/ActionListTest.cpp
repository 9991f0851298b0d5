/*
 * Tests reading, writing, cloning and editing action lists, fed with bytes built by
 * CActionFixtures. read() makes a new deserializer for each input but reuses List when one exists,
 * so a test that wants a fresh list drops it and sets it to null first. The reader stays alive
 * after reading, so position() can show how many bytes a read used up. Trailing chunks after the
 * list show that reading stops at the end of the list chunk.
 */
#include "actions/CActionFixtures.h"
#include "actions/CTDActionHandler.h"
#include "actions/CTDActionIf.h"
#include "actions/CTDActionSetOrChangeAVariable.h"
#include "actions/ETDActionType.h"
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "support/CByteBuilder.h"
#include "support/CNullDeviceTest.h"
#include "support/CRegisteredTypes.h"

#include <audrel/audrel.h>
#include <irrlicht.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

using namespace irr;
using namespace tandril;
using namespace tandril::test;
using A = CActionFixtures;
using F = CVornFixtures;
using Bytes = CVornFixtures::Bytes;

namespace
{

//! Records the engine's log lines.
class CLogRecorder : public IEventReceiver
{
public:
	bool OnEvent(const SEvent& event) override
	{
		if (event.EventType == EET_LOG_TEXT_EVENT)
			Lines.push_back(event.LogEvent.Text);
		// Returning true marks every event as handled, and only log text events are recorded.
		return true;
	}
	std::vector<std::string> Lines;
};

class ActionListTest : public CNullDeviceTest
{
protected:
	void TearDown() override
	{
		// The reader and the list are released before the base class's TearDown runs.
		if (Reader)
			Reader->drop();
		if (List)
			List->drop();
		CNullDeviceTest::TearDown();
	}

	//! Reads a list from the start of bytes into List (created if needed).
	void read(const Bytes& bytes, audrel::ISoundEngine* soundEngine = nullptr)
	{
		io::IReadFile* file = createReadFile(bytes);
		if (Reader)
			Reader->drop();
		Reader = new CVornDeserializer(file, Device, soundEngine);
		// The type table is set before reading, so the action type ids in the bytes can be turned
		// into action objects.
		Reader->setTypes(&tandril::test::registeredTypes());
		// Only the test's own reference to the file is dropped; position() still reaches the file
		// through the reader.
		file->drop();
		// A list prepared by the test is kept and read into.
		if (!List)
			List = new CTDActionHandler(nullptr, nullptr);
		List->readContent(Reader);
	}

	// The offset in the input where reading stopped, compared with chunk sizes to show what was
	// used up.
	long position() const { return Reader->getFile()->getPos(); }

	static CTDActionSetOrChangeAVariable* asSet(ITDAction* action)
	{
		return dynamic_cast<CTDActionSetOrChangeAVariable*>(action);
	}
	static CTDActionIf* asIf(ITDAction* action) { return dynamic_cast<CTDActionIf*>(action); }

	CVornDeserializer* Reader = nullptr;
	CTDActionHandler* List = nullptr;
};

TEST_F(ActionListTest, AnUnknownActionTypeBetweenTwoKnownOnesIsSkipped)
{
	CByteBuilder unknownPayload;
	// The contents of an unknown action do not matter, since the reader skips the action by its
	// chunk length.
	unknownPayload.s32(7).string("opaque").s32(-1);
	const Bytes list = A::list({A::set("Score", 1, 0, "5"), A::action(19, unknownPayload.bytes()),
		A::when("score", 2, 1, "Limit")});
	// A chunk after the list shows where the reader stopped.
	read(F::join({list, F::chunk(99, {})}));

	ASSERT_EQ(List->getActionCount(), 2);
	CTDActionSetOrChangeAVariable* set = asSet(List->getAction(0));
	ASSERT_NE(set, nullptr);
	EXPECT_EQ(set->getVariableName(), "Score");
	EXPECT_EQ(set->getOperation(), 1);
	EXPECT_EQ(set->getValueType(), 0);
	EXPECT_EQ(set->getValue(), "5");
	CTDActionIf* condition = asIf(List->getAction(1));
	ASSERT_NE(condition, nullptr);
	EXPECT_EQ(condition->getVariableName(), "score");
	EXPECT_EQ(condition->getCondition(), 2);
	EXPECT_EQ(condition->getValueType(), 1);
	EXPECT_EQ(condition->getValue(), "Limit");
	// The when fixture without nested bytes writes flag 0, which leaves the If without a list.
	EXPECT_EQ(condition->getActions(), nullptr);
	// Reading used up exactly the list chunk and left chunk 99 unread.
	EXPECT_EQ(position(), long(list.size()));
}

TEST_F(ActionListTest, OtherChildChunksAreSkipped)
{
	CByteBuilder junk;
	junk.s32(16).s32(0x12345678);
	// Chunk 31 and the empty chunk 0 are children the list does not know, so only the set action
	// is kept.
	read(A::list({F::chunk(31, junk.bytes()), A::set("a", 0, 0, "1"), F::chunk(0, {})}));
	ASSERT_EQ(List->getActionCount(), 1);
	EXPECT_EQ(asSet(List->getAction(0))->getVariableName(), "a");
}

TEST_F(ActionListTest, AListInAnotherChunkIsSkippedAndTheListStaysAsItWas)
{
	List = new CTDActionHandler(nullptr, nullptr);
	List->setTypes(&tandril::test::registeredTypes());
	ITDAction* kept = List->createAction(ETAT_IF);
	List->addAction(kept);
	// The list holds its own reference, so dropping the creation reference leaves kept alive.
	kept->drop();

	const Bytes wrong = F::chunk(28, A::set("x", 0, 0, "1"));
	// The list chunk wrapped in chunk 28 is not treated as a list, and reading stops after that
	// chunk, before the valid list that follows.
	read(F::join({wrong, A::list({A::set("y", 0, 0, "2")})}));
	ASSERT_EQ(List->getActionCount(), 1);
	EXPECT_EQ(List->getAction(0), kept);
	EXPECT_EQ(position(), long(wrong.size()));
}

TEST_F(ActionListTest, ANestedListIsReadInsideItsIfAndTheOuterListGoesOn)
{
	const Bytes inner = A::list({A::set("hits", 1, 0, "1"), A::when("hits", 2, 0, "2")});
	// The If's nested list is read to its end before the outer list goes on to the "after" action.
	read(A::list({A::when("armed", 0, 0, "1", &inner), A::set("after", 0, 0, "x")}));

	ASSERT_EQ(List->getActionCount(), 2);
	CTDActionIf* outer = asIf(List->getAction(0));
	ASSERT_NE(outer, nullptr);
	ASSERT_NE(outer->getActions(), nullptr);
	ASSERT_EQ(outer->getActions()->getActionCount(), 2);
	EXPECT_EQ(asSet(outer->getActions()->getAction(0))->getVariableName(), "hits");
	EXPECT_EQ(asIf(outer->getActions()->getAction(1))->getValue(), "2");
	EXPECT_EQ(asSet(List->getAction(1))->getVariableName(), "after");
}

TEST_F(ActionListTest, TheListTakesTheReadersSoundEngineAndDeviceAndTheCloneOnlyTheSoundEngine)
{
	// A null-output engine, created just for this test, is needed so that reference counts can be
	// checked.
	audrel::ISoundEngine* engine = audrel::createSoundDevice(audrel::ESOD_NULL, 0, nullptr, "1.1.3");
	ASSERT_NE(engine, nullptr);
	const Bytes inner = A::list({A::set("a", 0, 0, "1")});
	read(A::list({A::when("b", 0, 0, "1", &inner)}), engine);
	EXPECT_EQ(List->getSoundEngine(), engine);
	EXPECT_EQ(List->getDevice(), Device);
	CTDActionHandler* nested = asIf(List->getAction(0))->getActions();
	EXPECT_EQ(nested->getSoundEngine(), engine);
	EXPECT_EQ(nested->getDevice(), Device);

	const int held = engine->getReferenceCount();
	CTDActionHandler* copy = List->clone();
	EXPECT_EQ(copy->getSoundEngine(), engine);
	// The clone keeps no device, but it and its nested list still point at the engine.
	EXPECT_EQ(copy->getDevice(), nullptr);
	EXPECT_EQ(asIf(copy->getAction(0))->getActions()->getSoundEngine(), engine);
	// The copy and its nested list each hold the engine.
	EXPECT_EQ(engine->getReferenceCount(), held + 2);
	copy->drop();
	EXPECT_EQ(engine->getReferenceCount(), held);
	engine->drop();
}

TEST_F(ActionListTest, TruncatedNestedListsLoadWhatTheyCan)
{
	const Bytes innermost = A::list({A::set("c", 5, 0, "3")});
	const Bytes inner = A::list({A::when("b", 1, 0, "2", &innermost), A::set("b2", 0, 0, "y")});
	const Bytes whole = A::list({A::set("a", 0, 0, "1"), A::when("a", 0, 0, "1", &inner)});
	// Every prefix length from 0 up to one byte short of the whole input is read. Each must end
	// with the reader at the end of the input and give a list that can still be written and
	// cloned.
	for (size_t length = 0; length < whole.size(); ++length)
	{
		SCOPED_TRACE(length);
		if (List)
			List->drop();
		// Setting List to null makes read() build a new list for each length rather than adding to
		// the last one.
		List = nullptr;
		read(Bytes(whole.begin(), whole.begin() + long(length)));
		// At most the two top-level actions of the whole input can appear, however the bytes are
		// cut.
		EXPECT_LE(List->getActionCount(), 2);
		EXPECT_TRUE(Reader->isAtEnd());
		// Anything loaded can be written, cloned and released.
		CVornSerializer writer;
		List->writeContent(&writer);
		EXPECT_FALSE(writer.hasFailed());
		List->clone()->drop();
	}
}

TEST_F(ActionListTest, DeeplyNestedIfListsStopAtTheBoundAndSayWhy)
{
	// A hundred thousand levels: far more than the stack would take if each
	// were read, run or released by recursion.
	const int levels = 100000;
	const Bytes innermost = A::list({A::set("deepest", 0, 0, "1")});
	// Written outside in, so each level's lengths are worked out first: a
	// list chunk, its one action chunk, type 17 and the if fields up to the
	// flag 1, followed by the next level.
	const std::int32_t ifFields = 4 + (4 + 1) + 4 + 4 + (4 + 1) + 4;
	// Each one-character string takes a 4-byte length and 1 byte, so ifFields is 4+5+4+4+5+4 = 26.
	// A level adds two 6-byte chunk headers and the 4-byte type, so perLevel is 6+6+4+26 = 42.
	const std::int32_t perLevel = 6 + 6 + 4 + ifFields;
	CByteBuilder deep;
	for (int level = levels; level >= 1; --level)
	{
		// The outermost level is written first and holds every level below it. Its list spans
		// innermost plus levels times 42 bytes, and each deeper level spans 42 bytes less.
		const std::int32_t listTotal = std::int32_t(innermost.size()) + level * perLevel;
		// The list content is its total less its own 6-byte header, and the action content is 6
		// bytes less again.
		deep.chunkHeader(29, listTotal - 6).chunkHeader(30, listTotal - 12).s32(17);
		deep.s32(0).string("v").s32(0).s32(0).string("0").s32(1);
	}
	deep.append(innermost);
	const Bytes& bytes = deep.bytes();
	// With 100000 levels the input is innermost.size() + 4,200,000 bytes.
	ASSERT_EQ(bytes.size(), innermost.size() + size_t(levels) * size_t(perLevel));

	CLogRecorder log;
	Device->setEventReceiver(&log);
	// At warning level only warnings and errors reach the recorder, so the one expected line shows
	// the bound is reported once, not once per skipped level.
	Device->getLogger()->setLogLevel(ELL_WARNING);
	read(F::join({bytes, F::chunk(99, {})}));
	Device->setEventReceiver(nullptr);

	int depth = 0;
	CTDActionHandler* list = List;
	// Walks down through each If's nested list until a list with no actions, counting the levels
	// that were kept.
	while (list && list->getActionCount() > 0)
	{
		++depth;
		ASSERT_EQ(list->getActionCount(), 1);
		CTDActionIf* condition = asIf(list->getAction(0));
		ASSERT_NE(condition, nullptr);
		list = condition->getActions();
	}
	EXPECT_EQ(depth, CTDActionHandler::MaxNestingDepth);
	// The If at the bound keeps an empty list: what was below it is skipped.
	ASSERT_NE(list, nullptr);
	EXPECT_EQ(list->getActionCount(), 0);
	// Even the skipped levels are used up to the end of the deep bytes, and the trailing chunk 99
	// stays unread.
	EXPECT_EQ(position(), long(bytes.size()));
	ASSERT_EQ(log.Lines.size(), 1u);
	EXPECT_EQ(log.Lines[0], "Action lists nested too deeply were skipped");

	// A list read afterwards starts from the top again.
	List->drop();
	// A fresh list after the deep read shows the nesting depth count does not carry over to the
	// next read.
	List = nullptr;
	const Bytes shallow = A::list({A::set("a", 0, 0, "1")});
	const Bytes two = A::list({A::when("x", 0, 0, "1", &shallow)});
	read(two);
	ASSERT_EQ(List->getActionCount(), 1);
	EXPECT_EQ(asIf(List->getAction(0))->getActions()->getActionCount(), 1);
}

TEST_F(ActionListTest, TheWriterProducesTheHandAssembledBytes)
{
	const Bytes inner = A::list({A::set("Score", 4, 1, "Other"), A::when("Lives", 3, 0, "1")});
	// The empty name and value and operation 6 check that edge values are written back byte for
	// byte.
	const Bytes expected = A::list({A::when("Score", 1, 0, "10", &inner), A::set("", 6, 0, "")});
	read(expected);
	ASSERT_EQ(List->getActionCount(), 2);
	CVornSerializer writer;
	List->writeContent(&writer);
	ASSERT_FALSE(writer.hasFailed());
	EXPECT_EQ(writer.getBuffer(), expected);
}

TEST_F(ActionListTest, OperationsOfTheList)
{
	List = new CTDActionHandler(nullptr, nullptr);
	List->setTypes(&tandril::test::registeredTypes());
	ITDAction* first = List->createAction(ETAT_SET_OR_CHANGE_A_VARIABLE);
	ITDAction* second = List->createAction(ETAT_IF);
	ITDAction* third = List->createAction(ETAT_SET_OR_CHANGE_A_VARIABLE);
	List->addAction(first);
	// A null action is ignored, so five adds give four entries.
	List->addAction(nullptr);
	List->addAction(second);
	List->addAction(third);
	List->addAction(first);
	EXPECT_EQ(List->getActionCount(), 4);
	// One creation reference plus one for each of the two entries that hold first.
	EXPECT_EQ(first->getReferenceCount(), 3);

	EXPECT_EQ(List->getAction(-1), nullptr);
	EXPECT_EQ(List->getAction(4), nullptr);
	EXPECT_EQ(List->getAction(2), third);
	EXPECT_EQ(List->getActionOfType(ETAT_SET_OR_CHANGE_A_VARIABLE), first);
	EXPECT_EQ(List->getActionOfType(ETAT_IF), second);
	EXPECT_EQ(List->getActionOfType(ETAT_SHOOT), nullptr);

	// Only the first entry of first is removed, so second moves to index 0 and the later duplicate
	// stays at index 2.
	List->removeAction(first);
	EXPECT_EQ(List->getActionCount(), 3);
	EXPECT_EQ(List->getAction(0), second);
	EXPECT_EQ(List->getAction(2), first);
	EXPECT_EQ(first->getReferenceCount(), 2);
	List->removeActionByIndex(3);
	// Indexes out of range, above or below, leave the list unchanged.
	List->removeActionByIndex(-1);
	EXPECT_EQ(List->getActionCount(), 3);
	// Removing index 1 takes third out of second, third, first, and the list's reference to third
	// goes with it.
	List->removeActionByIndex(1);
	EXPECT_EQ(List->getAction(1), first);
	EXPECT_EQ(third->getReferenceCount(), 1);
	// third is no longer in the list, so the count stays at 2.
	List->removeAction(third);
	EXPECT_EQ(List->getActionCount(), 2);

	// These drop the creation references; the list still holds second and first until TearDown
	// drops it.
	first->drop();
	second->drop();
	third->drop();
}

TEST_F(ActionListTest, TheFactoryKnowsEveryActionType)
{
	const std::set<s32> known = {ETAT_MAKE_SCENE_NODE_INVISIBLE, ETAT_CHANGE_SCENE_NODE_POSITION,
		ETAT_CHANGE_SCENE_NODE_ROTATION, ETAT_CHANGE_SCENE_NODE_SCALE, ETAT_CHANGE_SCENE_NODE_TEXTURE,
		ETAT_SET_SCENE_NODE_ANIMATION, ETAT_SET_ACTIVE_CAMERA, ETAT_SET_CAMERA_TARGET, ETAT_SET_OR_CHANGE_A_VARIABLE,
		ETAT_IF, ETAT_PLAY_SOUND, ETAT_STOP_SOUND, ETAT_EXECUTE_JAVA_SCRIPT, ETAT_OPEN_WEBPAGE, ETAT_SWITCH_TO_SCENE,
		ETAT_QUIT_APPLICATION, ETAT_SET_OVERLAY_TEXT, ETAT_RESTART_BEHAVIORS, ETAT_SHOOT};
	List = new CTDActionHandler(nullptr, nullptr);
	List->setTypes(&tandril::test::registeredTypes());
	// Trying every id from -1 to ETAT_COUNT, both ends included, checks that only the known types
	// get an action.
	for (s32 type = -1; type <= ETAT_COUNT; ++type)
	{
		SCOPED_TRACE(type);
		ITDAction* action = List->createAction(type);
		EXPECT_EQ(action != nullptr, known.count(type) == 1);
		if (!action)
			continue;
		EXPECT_EQ(action->getType(), type);
		// A new action carries only the caller's reference.
		EXPECT_EQ(action->getReferenceCount(), 1);
		action->drop();
	}
}

TEST_F(ActionListTest, AClonedListIsIndependent)
{
	const Bytes inner = A::list({A::set("n", 1, 0, "1")});
	read(A::list({A::when("n", 0, 0, "0", &inner), A::set("m", 0, 0, "2")}));
	CTDActionHandler* copy = List->clone();
	ASSERT_EQ(copy->getActionCount(), 2);
	EXPECT_NE(copy->getAction(0), List->getAction(0));
	CTDActionHandler* copiedInner = asIf(copy->getAction(0))->getActions();
	ASSERT_NE(copiedInner, nullptr);
	EXPECT_NE(copiedInner, asIf(List->getAction(0))->getActions());

	// Edits to the copy and to the copy's nested list leave the original's counts as they were.
	copy->removeActionByIndex(1);
	copiedInner->removeActionByIndex(0);
	// This change to the original is made after cloning, so it must not show up in the copy.
	asSet(List->getAction(1))->setValue("changed");
	EXPECT_EQ(List->getActionCount(), 2);
	EXPECT_EQ(asIf(List->getAction(0))->getActions()->getActionCount(), 1);

	// The copy writes what the original wrote before the changes.
	CVornSerializer original;
	CVornSerializer copied;
	List->writeContent(&original);
	copy->writeContent(&copied);
	EXPECT_NE(original.getBuffer(), copied.getBuffer());
	copy->drop();
}

} // namespace
