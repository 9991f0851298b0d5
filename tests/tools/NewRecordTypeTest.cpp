// A behaviour type written the way every new record type is: one class with
// its field list and factory, one registry line. Loading, writing, pack,
// unpack, inspect and dump must all follow from that alone.
#include "actions/CTDActionHandler.h"
#include "behaviours/CVornActionListField.h"
#include "behaviours/CVornAnimator.h"
#include "document/CVornSceneGraphReader.h"
#include "document/CVornSceneGraphWriter.h"
#include "document/registerVornTypes.h"
#include "dump/CChunkTreePrinter.h"
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "format/CVornTypeRegistry.h"
#include "format/EVornChunkTag.h"
#include "format/IVornRecordFields.h"
#include "inspect/CBehaviourReport.h"
#include "json/CRecordDecoder.h"
#include "json/CRecordEncoder.h"
#include "support/CByteBuilder.h"
#include "support/CNoFiles.h"
#include "support/CNullDeviceTest.h"
#include "support/CVornFixtures.h"

#include <irrlicht.h>

#include <gtest/gtest.h>

#include <sstream>

using namespace irr;
using namespace tandril;
using namespace tandril::test;
using namespace tandril::tools;

namespace
{

using F = CVornFixtures;

// The one id used for registration, the payload's type prefix and the dump's text "behaviour type
// 150".
constexpr s32 SpinType = 150;

// Ends with a null name; Direction keeps the number, while the decoder and inspect show the name.
const SVornEnumValue Directions[] = {{"Clockwise", 0}, {"Counterclockwise", 1}, {nullptr, 0}};

//! The one file pair of the new type (here in the test itself).
class CTestSpin : public CVornAnimator
{
public:
	explicit CTestSpin(scene::ISceneManager* manager) : CVornAnimator(manager) {}

	static IReferenceCounted* create(const SVornCreation& creation) { return new CTestSpin(creation.SceneManager); }

	// Each call takes the current value and its result is assigned back, so one list serves both
	// writing and reading; its order fixes the byte order of payload().
	void describe(IVornRecordFields& f) override
	{
		Speed = f.float32("Speed", Speed);
		Direction = f.enumeration("Direction", Directions, Direction);
		Axis = f.vector3("Axis", Axis);
		Label = f.string("Label", Label);
		// Lines up with the s32 0 that follows the label in payload().
		f.reserved();
		f.member(Action);
	}

	void animateNode(scene::ISceneNode*, u32) override {}
	// The clone gets only a scene manager, so every field starts at its initializer, not at this
	// object's values.
	scene::ISceneNodeAnimator* createClone(scene::ISceneNode*, scene::ISceneManager* manager) override
	{
		return new CTestSpin(manager ? manager : SceneManager);
	}
	scene::ESCENE_NODE_ANIMATOR_TYPE getType() const override { return toAnimatorType(SpinType); }
	void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const override
	{
		// Attributes go through the same field list, so their names are those given in describe.
		writeFieldAttributes(out);
	}
	void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*) override
	{
		readFieldAttributes(in);
	}

	// These initializers are what the encoder writes for fields the JSON leaves out, as the
	// defaults check below shows.
	f32 Speed = 1.5f;
	s32 Direction = 0;
	core::vector3df Axis = core::vector3df(0.f, 1.f, 0.f);
	core::stringc Label = "spin";
	CVornActionListField Action;
};

class NewRecordTypeTest : public CNullDeviceTest
{
protected:
	void SetUp() override
	{
		CNullDeviceTest::SetUp();
		// The built-in types go in first; the one added line is all the new type needs.
		registerVornTypes(Types);
		// The one registration line.
		Types.add({EVRF_BEHAVIOUR, SpinType, "Spin", &CTestSpin::create, nullptr});
	}

	//! The payload as the format tables lay it out: speed, direction, axis,
	//! label, reserved, then a list holding one set-variable action.
	static F::Bytes payload()
	{
		CByteBuilder action;
		// Built on its own so it can be wrapped in an action chunk inside an action-list chunk
		// below.
		action.s32(16).s32(0).string("score").s32(1).s32(0).string("5");
		CByteBuilder out;
		// 2.5, Counterclockwise as 1, axis (1,0,0), "wheel", the reserved s32 0, then an s32 1
		// ahead of the list chunk.
		out.f32(2.5f).s32(1).f32(1.f).f32(0.f).f32(0.f).string("wheel").s32(0).s32(1);
		out.append(F::chunk(EVCT_ACTION_LIST, F::chunk(EVCT_ACTION, action.bytes())));
		return out.bytes();
	}

	//! A scene graph whose one dummy node carries the behaviour.
	static F::Bytes graph()
	{
		CByteBuilder behaviour;
		// A behaviour chunk is the type id followed by the payload, which is exactly what
		// writeBehaviour must write back.
		behaviour.s32(SpinType).append(payload());
		CByteBuilder dummy;
		F::box(dummy, {-1, -1, -1}, {1, 1, 1});
		// i % 5 == 0 holds for 0, 5, 10 and 15, the diagonal of a 4x4 matrix, so the sixteen
		// floats form the identity.
		for (int i = 0; i < 16; ++i)
			dummy.f32(i % 5 == 0 ? 1.f : 0.f);
		// Id 7 is how load finds the node again through getSceneNodeFromId.
		const F::Bytes node = F::node("fdyt", 7, "Wheel", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, true, 1,
			F::join({F::chunk(EVCT_NODE_PAYLOAD, dummy.bytes()), F::chunk(EVCT_BEHAVIOUR, behaviour.bytes())}));
		return F::root(node);
	}

	CTestSpin* load()
	{
		const F::Bytes bytes = F::chunk(EVCT_SCENE_GRAPH, graph());
		// With the last argument false, the memory file does not free the buffer; bytes is a local
		// that stays alive until load returns.
		io::IReadFile* file = Device->getFileSystem()->createMemoryReadFile(
			const_cast<u8*>(bytes.data()), s32(bytes.size()), "graph", false);
		CVornDeserializer reader(file, Device, nullptr);
		reader.setTypes(&Types);
		file->drop();
		// The graph is wrapped in an EVCT_SCENE_GRAPH chunk, and its header is read before
		// readSceneGraph gets the reader.
		reader.readChunkHeader();
		scene::ISceneManager* manager = Device->getSceneManager();
		CVornSceneGraphReader::readSceneGraph(&reader, manager->getRootSceneNode(), manager);
		scene::ISceneNode* node = manager->getSceneNodeFromId(7);
		// Returns null when the node is missing or has no animator, and the dynamic_cast returns
		// null when the animator is not a CTestSpin, so callers' ASSERT_NE covers all three cases.
		if (!node || node->getAnimators().empty())
			return nullptr;
		return dynamic_cast<CTestSpin*>(*node->getAnimators().begin());
	}

	CVornTypeRegistry Types;
};

TEST_F(NewRecordTypeTest, LoadsFromTheBytesOfItsFieldListAndWritesThemBack)
{
	CTestSpin* spin = load();
	ASSERT_NE(spin, nullptr);
	EXPECT_FLOAT_EQ(spin->Speed, 2.5f);
	EXPECT_EQ(spin->Direction, 1);
	EXPECT_EQ(spin->Axis, core::vector3df(1.f, 0.f, 0.f));
	EXPECT_STREQ(spin->Label.c_str(), "wheel");
	ASSERT_NE(spin->Action.get(), nullptr);
	EXPECT_EQ(spin->Action.get()->getActionCount(), 1);

	CVornSerializer writer;
	CVornSceneGraphWriter::writeBehaviour(&writer, spin);
	CByteBuilder expected;
	expected.s32(SpinType).append(payload());
	// The bytes written back equal the loaded ones, so describe reads and writes the same layout.
	EXPECT_EQ(writer.getBuffer(), expected.bytes());
}

TEST_F(NewRecordTypeTest, UnpacksAndPacksThroughTheSameFieldList)
{
	// Both decoder and encoder get the registry; without it they could not find the Spin type.
	CRecordDecoder decoder(payload(), &Types);
	const json decoded = decoder.decodeRecord(EVRF_BEHAVIOUR, SpinType);
	EXPECT_EQ(decoded["Speed"], 2.5);
	EXPECT_EQ(decoded["Direction"], "Counterclockwise");
	EXPECT_EQ(decoded["Axis"], json::array({1, 0, 0}));
	EXPECT_EQ(decoded["Label"], "wheel");
	ASSERT_EQ(decoded["Actions"].size(), 1u);
	// The nested action decodes to its type name rather than its number.
	EXPECT_EQ(decoded["Actions"][0]["type"], "SetOrChangeAVariable");

	CNoFiles files;
	CRecordEncoder encoder(decoded, files, &Types);
	EXPECT_EQ(encoder.encodeRecord(EVRF_BEHAVIOUR, SpinType), payload());

	// Fields left out take a new object's values.
	const json empty = json::object();
	CRecordEncoder defaults(empty, files, &Types);
	CByteBuilder expected;
	// The last s32 is 0 where payload() has 1, and no action-list chunk follows it.
	expected.f32(1.5f).s32(0).f32(0.f).f32(1.f).f32(0.f).string("spin").s32(0).s32(0);
	EXPECT_EQ(defaults.encodeRecord(EVRF_BEHAVIOUR, SpinType), expected.bytes());
}

TEST_F(NewRecordTypeTest, InspectNamesItAndShowsItsFieldsAsAttributes)
{
	CTestSpin* spin = load();
	ASSERT_NE(spin, nullptr);
	const auto report = CBehaviourReport::describe(Device->getSceneManager()->getSceneNodeFromId(7), Types);
	ASSERT_EQ(report.size(), 1u);
	EXPECT_EQ(report[0]["kind"], "Spin");
	EXPECT_EQ(report[0]["settings"]["Label"], "wheel");
	EXPECT_EQ(report[0]["settings"]["Direction"], "Counterclockwise");

	// The attributes go back in under the same names.
	io::IAttributes* attributes = Device->getFileSystem()->createEmptyAttributes(Device->getVideoDriver());
	spin->serializeAttributes(attributes, nullptr);
	// Setting "Clockwise" by name must come back as the number 0.
	attributes->setAttribute("Speed", 9.f);
	attributes->setAttribute("Direction", "Clockwise");
	spin->deserializeAttributes(attributes, nullptr);
	attributes->drop();
	EXPECT_FLOAT_EQ(spin->Speed, 9.f);
	EXPECT_EQ(spin->Direction, 0);
	// Label was written out by serializeAttributes and not changed, so it comes back as "wheel".
	EXPECT_STREQ(spin->Label.c_str(), "wheel");
}

TEST_F(NewRecordTypeTest, DumpNamesIt)
{
	const F::Bytes document = F::document(0, F::settings("t"), {F::scene3D("s", 0xFF000000, {0, 0, 0}, {0, 0, 1}, graph())});
	std::ostringstream out;
	// The registry passed here is what lets the printer name the type as well as give its number.
	CChunkTreePrinter printer(document.data(), document.size(), 0, out, Types);
	EXPECT_TRUE(printer.print());
	EXPECT_NE(out.str().find("behaviour type 150 (Spin)"), std::string::npos) << out.str();
}

} // namespace
