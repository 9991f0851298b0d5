/*
 * Tests how CTDTargetNode chooses a scene node. It can resolve its Id or fall back on the current
 * node, write and read that choice as an enumeration attribute whose literals list the options,
 * and describe its two fields to the binary reader and writer in a fixed order. The fixture builds
 * a small scene on a null device, a node named door with id 42 and its child lamp with id 77, plus
 * one wrapped attribute collection. Each test builds its targets by value through the static
 * helper target.
 */
#include "actions/CTDTargetNode.h"
#include "format/CVornDeserializer.h"
#include "format/CVornFieldReader.h"
#include "format/CVornFieldWriter.h"
#include "format/CVornSerializer.h"
#include "scene/CVornAttributes.h"
#include "support/CByteBuilder.h"
#include "support/CNullDeviceTest.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

#include <string>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

class TargetNodeTest : public CNullDeviceTest
{
protected:
	void SetUp() override
	{
		CNullDeviceTest::SetUp();
		Manager = Device->getSceneManager();
		// Lamp is a child of Door, so resolving id 77 only succeeds if the lookup searches below
		// the root's direct children.
		Door = Manager->addEmptySceneNode(nullptr, 42);
		Door->setName("door");
		Lamp = Manager->addEmptySceneNode(Door, 77);
		Lamp->setName("lamp");
		// The local handle to the inner collection is released at once; the fixture keeps only
		// Attributes, which TearDown drops.
		io::IAttributes* inner = Device->getFileSystem()->createEmptyAttributes();
		Attributes = new CVornAttributes(inner);
		inner->drop();
	}

	void TearDown() override
	{
		Attributes->drop();
		CNullDeviceTest::TearDown();
	}

	static CTDTargetNode target(s32 id, bool current)
	{
		CTDTargetNode result;
		result.Id = id;
		result.UseCurrentNode = current;
		return result;
	}

	scene::ISceneManager* Manager = nullptr;
	scene::ISceneNode* Door = nullptr;
	scene::ISceneNode* Lamp = nullptr;
	CVornAttributes* Attributes = nullptr;
};

TEST_F(TargetNodeTest, TheCurrentNodeOrTheNodeWithTheId)
{
	// With UseCurrentNode set, the id is ignored and the passed node comes back, even when it is
	// null. Otherwise the manager looks the id up: 77 finds Lamp, while -1, an unused 5 and a null
	// manager all give null.
	EXPECT_EQ(target(77, true).resolve(Door, Manager), Door);
	EXPECT_EQ(target(-1, true).resolve(nullptr, Manager), nullptr);
	EXPECT_EQ(target(77, false).resolve(Door, Manager), Lamp);
	EXPECT_EQ(target(-1, false).resolve(Door, Manager), nullptr);
	EXPECT_EQ(target(5, false).resolve(Door, Manager), nullptr);
	EXPECT_EQ(target(77, false).resolve(Door, nullptr), nullptr);
}

TEST_F(TargetNodeTest, TheAttributeShowsTheChoiceAmongItsLiterals)
{
	struct SCase
	{
		s32 Id;
		bool Current;
		const char* Value;
		u32 LiteralCount;
	};
	// The lamp literal is appended only when Id names an existing node, even if the current node
	// is the chosen option. The shown value is empty when neither the flag nor a resolvable id
	// applies.
	for (const SCase& c : {SCase{77, false, "lamp", 4}, SCase{77, true, "[the current scene node]", 4},
			 SCase{-1, true, "[the current scene node]", 3}, SCase{-1, false, "", 3}, SCase{5, false, "", 3}})
	{
		SCOPED_TRACE(c.Value);
		target(c.Id, c.Current).writeAttribute(Attributes, "Change which SceneNode", Manager);
		EXPECT_STREQ(Attributes->getAttributeAsEnumeration("Change which SceneNode"), c.Value);
		core::array<core::stringc> literals;
		Attributes->getAttributeEnumerationLiteralsOfEnumeration("Change which SceneNode", literals);
		ASSERT_EQ(literals.size(), c.LiteralCount);
		EXPECT_EQ(literals[0], "");
		EXPECT_EQ(literals[1], "<select>");
		EXPECT_EQ(literals[2], "[the current scene node]");
		if (c.LiteralCount == 4)
			EXPECT_EQ(literals[3], "lamp");
		// Cleared after each case so the next write and its literal list start from an empty
		// collection.
		Attributes->clear();
	}
}

TEST_F(TargetNodeTest, ReadingTheAttribute)
{
	struct SCase
	{
		s32 Id;
		bool Current;
		const char* Value;
		s32 ExpectedId;
		bool ExpectedCurrent;
	};
	// A numeric text of 10 or more becomes the id and clears the flag. Texts below 10, with
	// trailing letters, or too large for s32 clear the id. A node name keeps the id only when it
	// names the node the old id already points to: lamp keeps 77, but lamp after 42 (door) gives
	// -1.
	for (const SCase& c : {
			 SCase{-1, true, "42", 42, false},            // an id from the authoring tool
			 SCase{-1, false, "1000000", 1000000, false}, // even one no node has
			 SCase{77, false, "9", -1, false},            // below 10: not an id
			 SCase{77, false, "12abc", -1, false},
			 SCase{77, false, "99999999999", -1, false},
			 SCase{77, false, "lamp", 77, false},         // the chosen node's name keeps it
			 SCase{77, true, "lamp", 77, true},
			 SCase{42, false, "lamp", -1, false},         // another node's name clears it
			 SCase{77, false, "[the current scene node]", -1, true},
			 SCase{77, true, "<select>", -1, false},
			 SCase{77, true, "", -1, false},
		 })
	{
		SCOPED_TRACE(std::string(c.Value) + " after " + std::to_string(c.Id));
		Attributes->setAttribute("Target", c.Value);
		CTDTargetNode choice = target(c.Id, c.Current);
		choice.readAttribute(Attributes, "Target", Manager);
		EXPECT_EQ(choice.Id, c.ExpectedId);
		EXPECT_EQ(choice.UseCurrentNode, c.ExpectedCurrent);
	}
}

TEST_F(TargetNodeTest, ItsFieldsAreTheIdThenTheFlag)
{
	CByteBuilder bytes;
	// Five bytes in all: the s32 42 followed by a single byte 1. The same describe call must
	// consume exactly these bytes through the reader and reproduce them through the writer.
	bytes.s32(42).u8(1);
	// The const_cast is only to satisfy the Irrlicht signature, and the final false tells the
	// memory file not to free the builder's bytes.
	io::IReadFile* file = Device->getFileSystem()->createMemoryReadFile(
		const_cast<u8*>(bytes.bytes().data()), s32(bytes.bytes().size()), "target", false);
	CVornDeserializer reader(file, Device, nullptr);
	file->drop();
	CTDTargetNode target;
	CVornFieldReader in(&reader);
	target.describe(in, "TargetNodeId", "UseCurrentNode");
	EXPECT_EQ(target.Id, 42);
	EXPECT_TRUE(target.UseCurrentNode);
	EXPECT_TRUE(reader.isAtEnd());

	CVornSerializer writer;
	CVornFieldWriter out(&writer);
	target.describe(out, "TargetNodeId", "UseCurrentNode");
	EXPECT_EQ(writer.getBuffer(), bytes.bytes());
}

} // namespace
