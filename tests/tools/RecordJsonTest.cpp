// JSON descriptions of documents: writer output through unpack and pack,
// every registered record type from its fallbacks, and hand-written JSON
// against hand-assembled bytes.
#include "actions/CTDActionHandler.h"
#include "format/EVornChunkTag.h"
#include "actions/ETDActionType.h"
#include "actions/ITDAction.h"
#include "behaviours/EVornBehaviourType.h"
#include "format/IVornSerializationSupport.h"
#include "format/CVornDeserializer.h"
#include "document/CVornDocument.h"
#include "format/CVornTypeRegistry.h"
#include "support/CNoFiles.h"
#include "support/CRegisteredTypes.h"
#include "json/CRecordTypes.h"
#include "format/CVornSerializer.h"
#include "json/CDocumentPackage.h"
#include "json/CJsonText.h"
#include "json/CRecordDecoder.h"
#include "json/CRecordEncoder.h"
#include "nodes/CVornMeshSceneNode.h"
#include "nodes/CVornMetaDataEntryRoomMesh.h"
#include "nodes/EVornNodeType.h"
#include "document/CVornScene.h"
#include "support/CByteBuilder.h"
#include "support/CNullDeviceTest.h"
#include "support/CTemporaryDirectory.h"
#include "support/CVornFixtures.h"

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <filesystem>
#include <sstream>

using namespace irr;
using namespace tandril;
using namespace tandril::test;
using namespace tandril::tools;
using F = CVornFixtures;

namespace
{

// Used as the payload of every fdyt node built here, in writerOutput and in the deep-nesting test:
// a box from -2 to 2 on each axis, then the sixteen floats in the order listed, all inside chunk
// 10.
F::Bytes dummyPayload()
{
	CByteBuilder payload;
	F::box(payload, {-2, -2, -2}, {2, 2, 2});
	const float matrix[16] = {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
	for (float value : matrix)
		payload.f32(value);
	return F::chunk(10, payload.bytes());
}

//! A minimal skinned mesh record: no buffers, one named range.
F::Bytes skinnedRecord()
{
	// The range holds its name, then three floats.
	CByteBuilder range;
	range.string("walk").f32(0.f).f32(10.f).f32(0.025f);
	CByteBuilder record;
	// This record is embedded under the name "walker", both in the source document and in the
	// embedded files appended after the writer runs, so the two copies must stay the same.
	record.s32(0).f32(25.f).append(F::chunk(34, range.bytes()));
	return record.bytes();
}

//! Settings with every target group; group 22 names a texture.
F::Bytes settings()
{
	// The values in group 22, 35 and 36 come back in the description as Target22TextureName
	// "wall.tga", Target35Text "kept" and Target36Values[0] 1024, which the byte-for-byte test
	// checks.
	CByteBuilder group21, group22, group35, group36, all;
	group21.s32(800).s32(600).s32(5).s32(32).s32(0).s32(24).s32(0).u8(1).u8(0).u8(0).u8(1);
	group22.s32(512).s32(375).s32(40).s32(1).s32(1).string("wall.tga");
	group35.s32(640).s32(480).s32(40).s32(1).s32(0).string("kept").s32(9);
	group36.s32(1024).s32(768).s32(5).s32(16).s32(0).s32(16).s32(0).u8(0).u8(1).u8(0).u8(0);
	// The leading 1 comes before the title "Round trip", which comes back as Settings.Title.
	all.s32(1).string("Round trip").append(F::chunk(21, group21.bytes())).append(F::chunk(22, group22.bytes()))
		.append(F::chunk(35, group35.bytes())).append(F::chunk(36, group36.bytes()));
	return F::chunk(20, all.bytes());
}

// Folder is the shared working directory: unpackAndPack writes the unpacked files and
// document.json into it, so both modes of the byte-for-byte test write into the same folder.
class RecordJsonTest : public CNullDeviceTest
{
protected:
	//! A document with a node of every type that has landed, both scene
	//! types, settings, a script and embedded files, loaded by the player's
	//! loader and written back by the document writer (with the embedded
	//! files the writer leaves to the packer).
	std::vector<u8> writerOutput()
	{
		// The same texture bytes go into the source document and into the embedded files appended
		// after the writer, so the output matches what was loaded.
		const F::Bytes wall = F::tga(4, 4, 0x8040C0);
		CByteBuilder set;
		// The variable name "ticks" comes back as the first action's VariableName under the Timer
		// behaviour.
		set.s32(ETAT_SET_OR_CHANGE_A_VARIABLE).s32(0).string("ticks").s32(1).s32(0).string("1");
		CByteBuilder timer;
		// An interval of 250 comes back as IntervalMS; the list chunk wraps a single action chunk.
		timer.s32(EVBT_TIMER).s32(250).s32(0).s32(1).append(
			F::chunk(EVCT_ACTION_LIST, F::chunk(EVCT_ACTION, set.bytes())));
		// The wall node is found later by its name "wall"; chunk 25 carries the timer behaviour
		// after the mesh and material.
		const F::Bytes mesh = F::node("fmsh", 7, "wall", {1, 2, 3}, {0, 90, 0}, {1, 1, 2}, true, 1,
			F::join({F::meshPayload({F::quad(1.f, 5.f, "wall.tga")}), F::material("wall.tga", true),
				F::chunk(25, timer.bytes())}));
		// Six identical faces for the sky box's mesh.
		std::vector<F::Bytes> faces;
		for (int i = 0; i < 6; ++i)
			faces.push_back(F::quad(1.f, 1.f, "wall.tga"));
		const F::Bytes sky = F::node("fsky", -1, "sky", {}, {}, {1, 1, 1}, true, 0, F::meshPayload(faces));
		// The camera goes inside the group, so its Aspect of 1.5 is checked as the group's first
		// child's payload.
		const F::Bytes camera = F::node("fcam", 3, "eye", {0, 1, -5}, {}, {1, 1, 1}, true, 2,
			F::cameraPayload({0, 0, 10}, true, 1.1f, 1.5f));
		// As in the hand-written node test, the boolean and the integer after the scale are
		// visibility and culling; here culling 3 comes back as "frustum_sphere".
		const F::Bytes group = F::node("fdyt", -1, "group", {}, {}, {1, 1, 1}, false, 3,
			F::join({dummyPayload(), camera}));
		// Mesh, sky and group are joined in that order, which is the order the test expects
		// children 0, 1 and 2 to have.
		const F::Bytes courtyard = F::scene3D("Courtyard", 0xFF336699, {0, 5, -20}, {0, 0, 0},
			F::root(F::join({mesh, sky, group}), 0.25f));
		// The panorama scene names "wall.tga" as its texture, which comes back as PanoramaTexture.
		const F::Bytes gallery = F::panorama("Gallery", 0xFF000000, "wall.tga",
			F::root(F::node("fmsh", -1, "box", {}, {}, {1, 1, 1}, true, 1, F::meshPayload({F::quad(50.f, 50.f, "")}))));
		// Only the RIFF/WAVE header bytes; the sound is carried as opaque embedded bytes.
		CByteBuilder wav;
		wav.text("RIFF").s32(4).text("WAVE");
		// Start scene index 1 comes back as StartSceneIndex; the three embedded files keep their
		// order, so index 2 is the mesh.
		const F::Bytes source = F::document(1, settings(), {courtyard, gallery}, "print(\"hi\");",
			{F::embedded(CVornDocument::TextureKind, "wall.tga", wall),
				F::embedded(CVornDocument::SoundKind, "ding.wav", wav.bytes()),
				F::embedded(CVornDocument::MeshKind, "walker", skinnedRecord())});

		io::IReadFile* file = createReadFile(source);
		CVornDocument* document = new CVornDocument(Device, nullptr);
		// The load result is only an expectation, so a failed load still goes on to the writing
		// steps below.
		EXPECT_EQ(document->load(file), CVornDocument::ELR_LOADED);
		file->drop();

		// A room-mesh metadata entry on the wall.
		scene::ISceneManager* manager = document->getScene(0)->getSceneManager();
		CVornMeshSceneNode* wallNode =
			static_cast<CVornMeshSceneNode*>(manager->getSceneNodeFromName("wall"));
		EXPECT_NE(wallNode, nullptr);
		// The created entry is set up and added to the node, then the test drops the reference it
		// got from createMetaDataEntry; grid height 3 comes back as GridHeight.
		CVornMetaDataEntryRoomMesh* entry =
			static_cast<CVornMetaDataEntryRoomMesh*>(wallNode->createMetaDataEntry(CVornMetaDataEntryRoomMesh::EntryType));
		entry->setGridSize(2, 3);
		wallNode->addMetaDataEntry(entry);
		entry->drop();
		// Changed after loading so the description shows the writer's value, "wall.obj", not one
		// from the bytes.
		wallNode->setMeshSourceName("wall.obj");

		// The document writer runs first, then the embedded files chunk is appended by hand with
		// the same three records in the same order as in the source.
		CVornSerializer* writer = new CVornSerializer();
		document->write(writer);
		writer->beginChunk(EVCT_EMBEDDED_FILES);
		for (const F::Bytes& embedded : {F::embedded(CVornDocument::TextureKind, "wall.tga", wall),
				 F::embedded(CVornDocument::SoundKind, "ding.wav", wav.bytes()),
				 F::embedded(CVornDocument::MeshKind, "walker", skinnedRecord())})
			writer->writeBytes(embedded.data(), u32(embedded.size()));
		writer->endChunk();
		EXPECT_FALSE(writer->hasFailed());
		// The buffer is copied out before the writer is dropped.
		std::vector<u8> bytes = writer->getBuffer();
		writer->drop();
		document->drop();
		return bytes;
	}

	//! Unpacks into a folder and packs the folder's document.json again.
	std::vector<u8> unpackAndPack(const std::vector<u8>& document, bool inlineMeshes, json& description)
	{
		std::map<std::string, std::vector<u8>> files;
		std::vector<std::string> warnings;
		std::string error;
		// One unpack yields the description, the files it refers to by path, and warnings; a
		// document made by the writer must give none.
		EXPECT_TRUE(CDocumentPackage::unpack(document, inlineMeshes, description, files, warnings, error)) << error;
		EXPECT_TRUE(warnings.empty());
		for (const auto& [path, content] : files)
		{
			// Unpacked paths can include folders, such as "meshes/wall.tmesh", so parent folders
			// are made before each file is written.
			std::filesystem::create_directories(std::filesystem::path(Folder.file(path)).parent_path());
			Folder.write(path, std::vector<unsigned char>(content.begin(), content.end()));
		}
		// document.json is written into the same folder as the files the description names, and
		// pack then reads it from there.
		const std::string jsonPath = Folder.write("document.json", CJsonText::format(description));
		std::vector<u8> packed;
		std::ostringstream log;
		// The log stream is only a sink for pack's messages.
		EXPECT_TRUE(CDocumentPackage::pack(jsonPath, packed, log, error)) << error;
		return packed;
	}

	CTemporaryDirectory Folder;
};

// The same writer output must come back identical whether meshes are written inline in the JSON or
// to separate files.
TEST_F(RecordJsonTest, WriterOutputComesBackByteForByte)
{
	const std::vector<u8> document = writerOutput();
	for (bool inlineMeshes : {false, true})
	{
		SCOPED_TRACE(inlineMeshes ? "meshes inline" : "meshes in files");
		json description;
		// The packed bytes must equal the writer's output exactly, not just load the same way.
		EXPECT_EQ(unpackAndPack(document, inlineMeshes, description), document);

		// The description uses the records' own names.
		const json& courtyard = description["Scenes"][0];
		EXPECT_EQ(description["StartSceneIndex"], 1);
		EXPECT_EQ(description["Settings"]["Title"], "Round trip");
		EXPECT_EQ(description["Settings"]["Target22TextureName"], "wall.tga");
		EXPECT_EQ(description["Settings"]["Target35Text"], "kept");
		EXPECT_EQ(description["Settings"]["Target36Values"][0], 1024);
		EXPECT_EQ(courtyard["SceneType"], "3d");
		EXPECT_EQ(courtyard["BackgroundColor"], "#FF336699");
		// SceneGraph[0] is the scene root; its children keep the order they had when they were
		// joined.
		const json& children = courtyard["SceneGraph"][0]["children"];
		ASSERT_EQ(children.size(), 3u);
		EXPECT_EQ(children[0]["type"], "fmsh");
		EXPECT_EQ(children[0]["payload"]["MeshSourceName"], "wall.obj");
		EXPECT_EQ(children[0]["metadata"][0]["type"], "RoomMesh");
		EXPECT_EQ(children[0]["metadata"][0]["GridHeight"], 3);
		EXPECT_EQ(children[0]["materials"][0]["TextureLayer"][0]["Texture"], "wall.tga");
		EXPECT_EQ(children[0]["behaviours"][0]["type"], "Timer");
		EXPECT_EQ(children[0]["behaviours"][0]["IntervalMS"], 250);
		EXPECT_EQ(children[0]["behaviours"][0]["Actions"][0]["VariableName"], "ticks");
		EXPECT_EQ(children[1]["type"], "fsky");
		EXPECT_EQ(children[2]["type"], "fdyt");
		EXPECT_EQ(children[2]["culling"], "frustum_sphere");
		EXPECT_EQ(children[2]["children"][0]["payload"]["Aspect"], 1.5);
		EXPECT_EQ(description["Scenes"][1]["SceneType"], "panorama");
		EXPECT_EQ(description["Scenes"][1]["PanoramaTexture"], "wall.tga");
		EXPECT_EQ(description["GlobalScript"]["file"], "global-script.nut");
		EXPECT_EQ(description["EmbeddedFiles"][2]["kind"], "mesh");
		// Inline, the one-quad mesh lists its six indices (two triangles); otherwise the payload
		// names the mesh file.
		if (inlineMeshes)
			EXPECT_EQ(children[0]["payload"]["Mesh"]["Buffers"][0]["Indices"].size(), 6u);
		else
			EXPECT_EQ(children[0]["payload"]["Mesh"], "meshes/wall.tmesh");
	}
}

// Each type is encoded from an empty object, so every field takes its fallback; decoding and
// encoding again must give the same bytes.
TEST_F(RecordJsonTest, EveryRegisteredTypeComesBackFromItsFallbacks)
{
	CNoFiles assets;
	const json empty = json::object();
	u32 checked = 0;
	for (E_VORN_RECORD_FAMILY family : {EVRF_SCENE, EVRF_NODE, EVRF_BEHAVIOUR, EVRF_ACTION, EVRF_METADATA_ENTRY})
		for (u32 i = 0; i < tools::CRecordTypes::get().count(family); ++i)
		{
			const CVornTypeRegistry::SEntry* description = tools::CRecordTypes::get().get(family, i);
			// A registry entry may lack a name, so the trace falls back to "unnamed".
			SCOPED_TRACE(description->Name ? description->Name : "unnamed");
			CRecordEncoder first(empty, assets);
			const std::vector<u8> bytes = first.encodeRecord(family, description->Type);
			CRecordDecoder decoder(bytes);
			const json decoded = decoder.decodeRecord(family, description->Type);
			CRecordEncoder second(decoded, assets);
			EXPECT_EQ(second.encodeRecord(family, description->Type), bytes);
			++checked;
		}
	// Both scene types, the four node types and the room-mesh entry at least.
	EXPECT_GE(checked, 7u);
}

TEST_F(RecordJsonTest, HandWrittenCameraGivesHandAssembledBytes)
{
	// The string "inf" stands for an infinite aspect; fields left out of the JSON take their
	// fallbacks in the expected bytes.
	const json payload = json::parse(R"({"Target": [1, 2, 3], "Fovy": 1, "Aspect": "inf", "Active": true})");
	CNoFiles assets;
	CRecordEncoder encoder(payload, assets);
	CByteBuilder expected;
	F::box(expected, {-3.3333333f, -3.3333333f, -3.3333333f}, {3.3333333f, 3.3333333f, 3.3333333f});
	F::vector3(expected, {1, 2, 3});
	// The up vector is not in the JSON, so its fallback of (0, 1, 0) is expected.
	F::vector3(expected, {0, 1, 0});
	// Fovy 1 and the infinite aspect come from the JSON; the next two floats are fallbacks and the
	// final byte is Active true.
	expected.f32(1.f).f32(std::numeric_limits<float>::infinity()).f32(1.f).f32(3000.f).u8(1);
	EXPECT_EQ(encoder.encodeRecord(EVRF_NODE, EVNT_CAMERA), expected.bytes());
}

TEST_F(RecordJsonTest, HandWrittenNodeRecordGivesHandAssembledBytes)
{
	const json record = json::parse(R"({"type": "fdyt", "name": "g", "culling": "frustum_box", "visible": false,
		"children": [{"type": "fdyt", "id": 4}]})");
	CNoFiles assets;
	CRecordEncoder encoder(record, assets);
	CByteBuilder payload;
	F::box(payload, {-1, -1, -1}, {1, 1, 1});
	// i % 5 == 0 is true for indices 0, 5, 10 and 15, the diagonal, so this writes the identity
	// matrix.
	for (int i = 0; i < 16; ++i)
		payload.f32(i % 5 == 0 ? 1.f : 0.f);
	// The child gives only type and id, so it expects id 4, an empty name, visible true and
	// culling 1 as defaults.
	const F::Bytes child = F::node("fdyt", 4, "", {}, {}, {1, 1, 1}, true, 1, F::chunk(10, payload.bytes()));
	// The parent's "frustum_box" is written as 2 and "visible": false as false; its child record
	// follows its own payload chunk.
	const F::Bytes record9 = F::node("fdyt", -1, "g", {}, {}, {1, 1, 1}, false, 2,
		F::join({F::chunk(10, payload.bytes()), child}));
	// F::node gives the whole chunk 9; the record is its content.
	const std::vector<u8> expected(record9.begin() + 6, record9.end());
	// F::node returns the whole chunk 9, and a six-byte header is skipped so only the record's
	// content is compared.
	EXPECT_EQ(encoder.encodeRecord(EVRF_STRUCTURE, EVRS_NODE_RECORD), expected);
}

TEST_F(RecordJsonTest, IfActionWithNestedListMatchesHandBytesAndTheActionsOwnReader)
{
	const json action = json::parse(R"J({"VariableName": "score", "If": "Is bigger than (>)", "Value": "10",
		"Actions": [{"type": "SetOrChangeAVariable", "VariableName": "won", "Operation": "Add (+)", "Value": "1"}]})J");
	CNoFiles assets;
	CRecordEncoder encoder(action, assets);
	const std::vector<u8> bytes = encoder.encodeRecord(EVRF_ACTION, ETAT_IF);

	CByteBuilder set;
	set.s32(ETAT_SET_OR_CHANGE_A_VARIABLE).s32(0).string("won").s32(1).s32(0).string("1");
	CByteBuilder expected;
	// "Is bigger than (>)" is written as 2. In the nested action, "Add (+)" is written as 1, while
	// the mouse-over test, which gives no Operation, expects 0 there.
	expected.s32(0).string("score").s32(2).s32(0).string("10").s32(1).append(
		F::chunk(EVCT_ACTION_LIST, F::chunk(EVCT_ACTION, set.bytes())));
	EXPECT_EQ(bytes, expected.bytes());

	// The action's own reader takes exactly these bytes, and its writer
	// gives them back.
	io::IReadFile* file = createReadFile(bytes);
	// The reader gets the registered types before reading, because the content holds a nested
	// action.
	CVornDeserializer* reader = new CVornDeserializer(file, Device, nullptr);
	reader->setTypes(&tandril::test::registeredTypes());
	file->drop();
	ITDAction* created = createActionByType(ETAT_IF, nullptr, Device);
	ASSERT_NE(created, nullptr);
	created->readContent(reader);
	// The reader must end exactly at the last byte, so the encoder writes neither more nor fewer
	// fields than the action reads.
	EXPECT_TRUE(reader->isAtEnd());
	CVornSerializer* writer = new CVornSerializer();
	created->writeContent(writer);
	EXPECT_EQ(writer->getBuffer(), bytes);
	writer->drop();
	created->drop();
	reader->drop();
}

TEST_F(RecordJsonTest, MouseOverBehaviourWithTwoListsMatchesItsOwnReaderAndWriter)
{
	const json payload = json::parse(R"({"BoundingBoxTestOnly": true,
		"ActionOnEnterMouse": {"Actions": [{"type": "SetOrChangeAVariable", "VariableName": "over", "Value": "1"}]}})");
	CNoFiles assets;
	CRecordEncoder encoder(payload, assets);
	// Only the enter list is given, yet both lists' positions appear in the bytes.
	const std::vector<u8> bytes = encoder.encodeRecord(EVRF_BEHAVIOUR, EVBT_ON_MOUSE_MOVE);

	CByteBuilder set;
	set.s32(ETAT_SET_OR_CHANGE_A_VARIABLE).s32(0).string("over").s32(0).s32(0).string("1");
	CByteBuilder expected;
	expected.u8(1).u8(1).s32(0).s32(0).s32(1).append(
		F::chunk(EVCT_ACTION_LIST, F::chunk(EVCT_ACTION, set.bytes())));
	EXPECT_EQ(bytes, expected.bytes());

	scene::ISceneManager* manager = Device->getSceneManager();
	IVornSerializationSupport* content = nullptr;
	scene::ISceneNodeAnimator* behaviour =
		createAnimatorByType(EVBT_ON_MOUSE_MOVE, manager, Device->getCursorControl(), &content);
	ASSERT_NE(behaviour, nullptr);
	ASSERT_NE(content, nullptr);
	io::IReadFile* file = createReadFile(bytes);
	CVornDeserializer* reader = new CVornDeserializer(file, Device, nullptr);
	reader->setTypes(&tandril::test::registeredTypes());
	file->drop();
	content->readContent(reader);
	EXPECT_TRUE(reader->isAtEnd());
	CVornSerializer* writer = new CVornSerializer();
	content->writeContent(writer);
	EXPECT_EQ(writer->getBuffer(), bytes);
	writer->drop();
	reader->drop();
	behaviour->drop();

	// And back to JSON with both lists in their objects.
	CRecordDecoder decoder(bytes);
	const json decoded = decoder.decodeRecord(EVRF_BEHAVIOUR, EVBT_ON_MOUSE_MOVE);
	EXPECT_EQ(decoded["ActionOnEnterMouse"]["Actions"][0]["VariableName"], "over");
	// The leave list, given nowhere, decodes as an empty object.
	EXPECT_TRUE(decoded["ActionOnLeaveMouse"].empty());
}

TEST_F(RecordJsonTest, DamagedDocumentsGiveAnErrorOrADescriptionNeverACrash)
{
	const std::vector<u8> document = writerOutput();
	std::map<std::string, std::vector<u8>> files;
	std::vector<std::string> warnings;
	std::string error;
	json description;
	u32 refused = 0;
	// Truncated copies every 13 bytes, starting with an empty document; each refusal must come
	// with a message.
	for (size_t length = 0; length < document.size(); length += 13)
	{
		const std::vector<u8> cut(document.begin(), document.begin() + long(length));
		error.clear();
		if (!CDocumentPackage::unpack(cut, false, description, files, warnings, error))
		{
			EXPECT_FALSE(error.empty());
			++refused;
		}
	}
	// At least one cut must be refused, so unpack cannot simply accept everything.
	EXPECT_GT(refused, 0u);
	// From byte 12 on, every 11th byte is XORed with 0xA5, one byte per copy; unpack must either
	// succeed or report an error.
	for (size_t at = 12; at < document.size(); at += 11)
	{
		std::vector<u8> damaged = document;
		damaged[at] ^= 0xA5;
		error.clear();
		const bool decoded = CDocumentPackage::unpack(damaged, true, description, files, warnings, error);
		EXPECT_TRUE(decoded || !error.empty());
	}
}

TEST_F(RecordJsonTest, DeepNestingIsRefusedWithAMessage)
{
	// Node records nested far deeper than any reader goes.
	F::Bytes inner = F::node("fdyt", -1, "", {}, {}, {1, 1, 1}, true, 1, dummyPayload());
	// 1501 fdyt records nested one inside another, well past any depth limit.
	for (int i = 0; i < 1500; ++i)
		inner = F::node("fdyt", -1, "", {}, {}, {1, 1, 1}, true, 1, F::join({dummyPayload(), inner}));
	const F::Bytes document = F::document(0, F::settings("deep"), {F::scene3D("s", 0, {}, {}, F::root(inner))});
	json description;
	std::map<std::string, std::vector<u8>> files;
	std::vector<std::string> warnings;
	std::string error;
	EXPECT_FALSE(CDocumentPackage::unpack(document, false, description, files, warnings, error));
	EXPECT_NE(error.find("nested more than"), std::string::npos) << error;

	// The JSON form of the same nesting: 1500 levels of a single child, ending in one node with
	// only a type.
	json nested = json::object();
	json* at = &nested;
	for (int i = 0; i < 1500; ++i)
	{
		(*at)["type"] = "fdyt";
		(*at)["children"] = json::array({json::object()});
		at = &(*at)["children"][0];
	}
	(*at)["type"] = "fdyt";
	CNoFiles assets;
	CRecordEncoder encoder(nested, assets);
	// Encoding must throw CJsonError with the depth message; returning normally counts as a
	// failure.
	try
	{
		encoder.encodeRecord(EVRF_STRUCTURE, EVRS_NODE_RECORD);
		ADD_FAILURE() << "deep JSON was accepted";
	}
	catch (const CJsonError& e)
	{
		EXPECT_NE(std::string(e.what()).find("nested more than"), std::string::npos);
	}
}

} // namespace
