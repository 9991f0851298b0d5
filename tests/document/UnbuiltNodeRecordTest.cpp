// Records of the document's own node types that yield no node: unlike
// unknown types they do not hand their children on to the parent; the
// children are skipped with a log line and the records after them read on.
#include "document/CVornSceneGraphReader.h"
#include "document/RecordBytes.h"
#include "format/CVornDeserializer.h"
#include "format/CVornTypeRegistry.h"
#include "nodes/CVornMeshSceneNode.h"
#include "nodes/EVornNodeType.h"
#include "support/CNullDeviceTest.h"
#include "support/CRegisteredTypes.h"

#include <ILogger.h>
#include <ISceneManager.h>
#include <ISceneNode.h>
#include <irrlicht.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace irr;
using namespace tandril;
using namespace tandril::test;

namespace
{

// Collects the text of every log event and returns true for it, which marks it handled. Any other
// event is left unhandled.
class CLines : public IEventReceiver
{
public:
	bool OnEvent(const SEvent& event) override
	{
		if (event.EventType != EET_LOG_TEXT_EVENT)
			return false;
		Lines.push_back(event.LogEvent.Text);
		return true;
	}
	std::vector<std::string> Lines;
};

//! A factory that fails as one without memory would.
IReferenceCounted* failToCreate(const SVornCreation&)
{
	return nullptr;
}

// Builds a chunk 9 from the node fields followed by the children's bytes in the given order, so a
// payload chunk can be placed before or after child records.
CByteBuilder record(const SNodeFields& fields, std::initializer_list<CByteBuilder> children)
{
	CByteBuilder content = nodeFields(fields);
	for (const CByteBuilder& child : children)
		content.append(child.bytes());
	return chunk(9, content);
}

SNodeFields fieldsOf(const char* type, const std::string& name)
{
	SNodeFields fields;
	fields.Type = type;
	fields.Name = name;
	return fields;
}

// The fixed chunk 10 payload given to the "fpth" records; these tests never check its values.
CByteBuilder pathPayload()
{
	CByteBuilder bytes;
	bytes.f32(0).f32(0).f32(0).f32(0).f32(0).f32(0).f32(0.5f).u8(0).s32(0).s32(2);
	bytes.f32(0).f32(0).f32(0).f32(1).f32(0).f32(0);
	return bytes;
}

class UnbuiltNodeRecordTest : public CNullDeviceTest
{
protected:
	// Routes log events to Log and raises the level to warnings. The expected line counts
	// therefore include only warnings and errors.
	void SetUp() override
	{
		CNullDeviceTest::SetUp();
		Device->setEventReceiver(&Log);
		Device->getLogger()->setLogLevel(ELL_WARNING);
	}

	// The receiver is the member Log, so it is detached before the base class tears the device
	// down.
	void TearDown() override
	{
		if (Device)
			Device->setEventReceiver(nullptr);
		CNullDeviceTest::TearDown();
	}

	// Wraps the records in a chunk 8 and reads them under the root node. The final check requires
	// every byte to be consumed, so skipped children must not leave unread input behind.
	void readGraph(const CByteBuilder& records, const CVornTypeRegistry& types)
	{
		io::IReadFile* file = createReadFile(chunk(8, records).bytes());
		CVornDeserializer reader(file, Device, nullptr);
		reader.setTypes(&types);
		file->drop();
		ASSERT_EQ(reader.readChunkHeader(), 8);
		CVornSceneGraphReader::readSceneGraph(&reader, manager()->getRootSceneNode(), manager());
		EXPECT_TRUE(reader.isAtEnd());
	}

	scene::ISceneManager* manager() { return Device->getSceneManager(); }

	CLines Log;
};

TEST_F(UnbuiltNodeRecordTest, AKnownTypeThatYieldsNoNodeSkipsItsChildrenWithALogLine)
{
	CVornTypeRegistry types;
	types.add({EVRF_NODE, EVNT_MESH, "fmsh", &CVornMeshSceneNode::create, nullptr});
	// "fpth" is a known node type whose factory returns null, so its records are recognised but
	// build nothing.
	types.add({EVRF_NODE, EVNT_PATH, "fpth", &failToCreate, nullptr});
	const CByteBuilder mesh = chunk(10, meshPayload({}));
	// Stage holds "route" (payload, then children "a" and "b") followed by its sibling "after".
	readGraph(record(fieldsOf("smng", "Stage"),
				  {record(fieldsOf("fpth", "route"), {chunk(10, pathPayload()), record(fieldsOf("fmsh", "a"), {mesh}),
														  record(fieldsOf("fmsh", "b"), {mesh})}),
					  record(fieldsOf("fmsh", "after"), {mesh})}),
		types);

	EXPECT_EQ(manager()->getSceneNodeFromName("a"), nullptr);
	EXPECT_EQ(manager()->getSceneNodeFromName("b"), nullptr);
	EXPECT_EQ(manager()->getSceneNodeFromName("route"), nullptr);
	ASSERT_NE(manager()->getSceneNodeFromName("after"), nullptr);
	// Exactly one line is logged for the failed record; its skipped children log nothing of their
	// own.
	ASSERT_EQ(Log.Lines.size(), 1u);
	EXPECT_EQ(Log.Lines[0], "Node \"route\" of type \"fpth\" was not created; its child records are skipped");
}

TEST_F(UnbuiltNodeRecordTest, ChildrenBeforeAKnownTypesPayloadAreSkippedUnknownTypesPassThemOn)
{
	const CByteBuilder mesh = chunk(10, meshPayload({}));
	const struct
	{
		const char* Type;
		bool ChildKept;
	} cases[] = {{"fpth", false}, {"abcd", true}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.Type);
		// The scene and the log are reset so each case starts from nothing.
		manager()->clear();
		Log.Lines.clear();
		readGraph(record(fieldsOf("smng", "Stage"),
					  {record(fieldsOf(c.Type, "outer"), {record(fieldsOf("fmsh", "early"), {mesh}), chunk(10, pathPayload())})}),
			registeredTypes());
		scene::ISceneNode* early = manager()->getSceneNodeFromName("early");
		EXPECT_EQ(early != nullptr, c.ChildKept);
		EXPECT_EQ(Log.Lines.size(), c.ChildKept ? 0u : 1u);
		// A kept child hangs directly from the root scene node, not from "outer".
		if (early)
			EXPECT_EQ(early->getParent(), manager()->getRootSceneNode());
	}
}

} // namespace
