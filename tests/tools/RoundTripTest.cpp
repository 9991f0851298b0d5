// Documents through pack, unpack and pack again: a record between fields
// (the mouse-over behaviour's first list), names that are not plain text,
// and every registered record type.
#include "format/CVornTypeRegistry.h"
#include "format/IVornSerializationSupport.h"
#include "json/CDocumentPackage.h"
#include "json/CJsonText.h"
#include "json/CRecordTypes.h"
#include "support/CTemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

using namespace irr;
using namespace tandril;
using namespace tandril::test;
using namespace tandril::tools;

namespace
{

class RoundTripTest : public ::testing::Test
{
protected:
	//! Packs a description written into the folder; false with error set.
	bool pack(const json& description, std::vector<u8>& document, std::string& error)
	{
		const std::string path = Folder.write("in-" + std::to_string(Written++) + ".json", CJsonText::format(description));
		std::ostringstream log;
		return CDocumentPackage::pack(path, document, log, error);
	}

	//! Unpacks into a fresh folder and packs its document.json again. The
	//! text is the one written while decoding, which must be the text of
	//! the description kept whole, with the same files and warnings.
	std::vector<u8> unpackAndPack(const std::vector<u8>& document, json& description,
		std::vector<std::string>& warnings)
	{
		std::map<std::string, std::vector<u8>> files;
		std::string error;
		EXPECT_TRUE(CDocumentPackage::unpack(document, false, description, files, warnings, error)) << error;
		std::ostringstream streamed;
		std::map<std::string, std::vector<u8>> streamedFiles;
		std::vector<std::string> streamedWarnings;
		EXPECT_TRUE(CDocumentPackage::unpack(document, false, streamed, streamedFiles, streamedWarnings, error))
			<< error;
		EXPECT_EQ(streamed.str(), CJsonText::format(description));
		EXPECT_EQ(streamedFiles, files);
		EXPECT_EQ(streamedWarnings, warnings);
		const std::string folder = "out-" + std::to_string(Written++);
		for (const auto& [path, content] : files)
		{
			LongestFileName = std::max(LongestFileName, std::filesystem::path(path).filename().string().size());
			std::filesystem::create_directories(std::filesystem::path(Folder.file(folder + "/" + path)).parent_path());
			Folder.write(folder + "/" + path, std::vector<unsigned char>(content.begin(), content.end()));
		}
		std::filesystem::create_directories(Folder.file(folder));
		const std::string jsonPath = Folder.write(folder + "/document.json", streamed.str());
		std::vector<u8> packed;
		std::ostringstream log;
		EXPECT_TRUE(CDocumentPackage::pack(jsonPath, packed, log, error)) << error;
		return packed;
	}

	//! Packs the description, unpacks it and packs it again, expecting the
	//! same bytes and no warnings; the unpacked description.
	json roundTrip(const json& source)
	{
		std::vector<u8> document;
		std::string error;
		if (!pack(source, document, error))
		{
			ADD_FAILURE() << error;
			return json();
		}
		json description;
		std::vector<std::string> warnings;
		EXPECT_EQ(unpackAndPack(document, description, warnings), document);
		EXPECT_TRUE(warnings.empty());
		return description;
	}

	//! A 3D scene whose root holds the given children.
	static json sceneWith(const json& children)
	{
		return json{{"SceneType", "3d"}, {"SceneGraph", json::array({json{{"type", "smng"}, {"children", children}}})}};
	}

	//! A 2x2 24-bit BMP image whose first pixel has the given blue value.
	std::string bitmap(const std::string& name, u8 blue)
	{
		std::vector<unsigned char> bytes = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2,
			0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
		for (int row = 0; row < 2; ++row)
			bytes.insert(bytes.end(), {blue, 0, 255, 0, 0, 255, 0, 0});
		return Folder.write(name, bytes);
	}

	CTemporaryDirectory Folder;
	int Written = 0;
	size_t LongestFileName = 0;
};

json setVariable(const std::string& name)
{
	return json{{"type", "SetOrChangeAVariable"}, {"VariableName", name}, {"Value", "1"}};
}

TEST_F(RoundTripTest, ActionListsBetweenFieldsComeBackByteForByte)
{
	// The first list is followed by the second list's presence flag, so its
	// chunk sits between fields instead of after them.
	const json behaviours[] = {
		{{"type", "OnMouseMove"}, {"ActionOnLeaveMouse", {{"Actions", {setVariable("out")}}}},
			{"ActionOnEnterMouse", {{"Actions", {setVariable("in")}}}}},
		{{"type", "OnMouseMove"}, {"ActionOnLeaveMouse", {{"Actions", {setVariable("out")}}}}},
		{{"type", "OnMouseMove"}, {"NoActionWhenOccluded", true},
			{"ActionOnEnterMouse", {{"Actions", {setVariable("in")}}}}},
		{{"type", "Timer"}, {"IntervalMS", 40},
			{"Actions", {{{"type", "If"}, {"VariableName", "n"}, {"Actions", {setVariable("a"), setVariable("b")}}},
							setVariable("c")}}},
	};
	for (const json& behaviour : behaviours)
	{
		SCOPED_TRACE(behaviour.dump());
		const json source = {{"Scenes", {sceneWith({{{"type", "fdyt"}, {"behaviours", {behaviour}}}})}}};
		json description = roundTrip(source);
		const json& unpacked = description["Scenes"][0]["SceneGraph"][0]["children"][0]["behaviours"][0];
		for (const char* list : {"ActionOnLeaveMouse", "ActionOnEnterMouse"})
			if (behaviour.contains(list))
				EXPECT_EQ(unpacked[list]["Actions"][0]["VariableName"], behaviour[list]["Actions"][0]["VariableName"]);
	}
}

TEST_F(RoundTripTest, NamesGetAnExactErrorOrComeBackByteForByte)
{
	struct SCase
	{
		const char* What;
		json NodeName;
		std::vector<json> EmbeddedNames;
		//! Empty: packs, and comes back byte for byte.
		const char* Error;
	};
	const SCase cases[] = {
		{"NUL in a node name as text", std::string("a\0b", 3), {}, "/children/0/name: the text holds a NUL character"},
		{"NUL in a node name as bytes", json{{"hex", "610062"}}, {}, ""},
		{"NUL in an embedded name as text", "", {std::string("x\0y.bmp", 7)}, "/EmbeddedFiles/0/name: the text holds a NUL"},
		{"NUL in an embedded name as bytes", "", {json{{"hex", "7800792e626d70"}}}, ""},
		{"one embedded name twice", "", {"x.bmp", "y.bmp", "x.bmp"},
			"/EmbeddedFiles/2/name: the name \"x.bmp\" is already used by /EmbeddedFiles/0 of the same kind"},
		{"embedded names that differ after a NUL", "", {json{{"hex", "7800612e626d70"}}, json{{"hex", "7800622e626d70"}}},
			"/EmbeddedFiles/1/name: the name {\"hex\":\"7800622e626d70\"} is already used by /EmbeddedFiles/0"},
		{"a node name of 5,000 characters", std::string(5000, 'N'), {}, ""},
		{"an embedded name of 5,000 characters", "", {std::string(5000, 'L') + ".bmp"}, ""},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.What);
		json files = json::array();
		for (size_t i = 0; i < c.EmbeddedNames.size(); ++i)
			files.push_back({{"kind", "texture"}, {"name", c.EmbeddedNames[i]},
				{"file", bitmap("image" + std::to_string(i) + ".bmp", u8(i))}});
		const json source = {{"Scenes", {sceneWith({{{"type", "fdyt"}, {"name", c.NodeName}}})}}, {"EmbeddedFiles", files}};
		std::vector<u8> document;
		std::string error;
		const bool packed = pack(source, document, error);
		if (*c.Error)
		{
			EXPECT_FALSE(packed);
			EXPECT_NE(error.find(c.Error), std::string::npos) << error;
			continue;
		}
		ASSERT_TRUE(packed) << error;
		json description;
		std::vector<std::string> warnings;
		LongestFileName = 0;
		EXPECT_EQ(unpackAndPack(document, description, warnings), document);
		EXPECT_TRUE(warnings.empty());
		// Files are named after records, cut short enough for any file system.
		EXPECT_LE(LongestFileName, 120u);
	}
}

TEST_F(RoundTripTest, UnpackWarnsOfADuplicateNameThatPackWouldRefuse)
{
	// Pack refuses to write such a document, so its output with two names
	// is patched to make them equal.
	const json source = {{"Scenes", {sceneWith(json::array())}},
		{"EmbeddedFiles", {{{"kind", "texture"}, {"name", "a.bmp"}, {"file", bitmap("a.bmp", 1)}},
							  {{"kind", "texture"}, {"name", "b.bmp"}, {"file", bitmap("b.bmp", 2)}}}}};
	std::vector<u8> document;
	std::string error;
	ASSERT_TRUE(pack(source, document, error)) << error;
	const std::string bytes(document.begin(), document.end());
	const size_t second = bytes.find("b.bmp");
	ASSERT_NE(second, std::string::npos);
	document[second] = 'a';

	json description;
	std::map<std::string, std::vector<u8>> files;
	std::vector<std::string> warnings;
	ASSERT_TRUE(CDocumentPackage::unpack(document, false, description, files, warnings, error)) << error;
	ASSERT_EQ(warnings.size(), 1u);
	EXPECT_NE(warnings[0].find("/EmbeddedFiles/1/name: the name \"a.bmp\" is already used"), std::string::npos)
		<< warnings[0];
	EXPECT_EQ(files.size(), 2u);
}

TEST_F(RoundTripTest, NestedNodesOfSeveralScenesWithFilesComeBackByteForByte)
{
	// Nodes nested three deep beside empty and leaf siblings, with materials
	// and behaviours before their children, in scenes before and after an
	// empty one; embedded files, a mesh and a script after the scene graph.
	const auto node = [](const std::string& name, const json& children) {
		json record = {{"type", "fdyt"}, {"name", name},
			{"behaviours", {{{"type", "Timer"}, {"Actions", {setVariable(name)}}}}}};
		if (!children.empty())
			record["children"] = children;
		return record;
	};
	const json mesh = {{"type", "fmsh"}, {"name", "box"},
		{"materials", {{{"MaterialType", "solid"}}}}};
	const json deep = {node("a", {node("a1", {node("a11", json::array()), mesh}), node("a2", json::array())}),
		node("b", json::array()), mesh};
	const json source = {{"Scenes", {sceneWith(deep), sceneWith(json::array()), sceneWith(json::array({node("c", deep)}))}},
		{"GlobalScript", "local y = 2;"},
		{"EmbeddedFiles", {{{"kind", "texture"}, {"name", "a.bmp"}, {"file", bitmap("a.bmp", 1)}},
							  {{"kind", "texture"}, {"name", "b.bmp"}, {"file", bitmap("b.bmp", 2)}}}}};
	json description = roundTrip(source);
	EXPECT_EQ(description["Scenes"][2]["SceneGraph"][0]["children"][0]["children"][0]["children"][0]["children"][0]
				  ["name"],
		"a11");
}

//! The JSON payload of a type with a value other than the default in
//! every field it can fill without files: each walk over a field list
//! writes what it was given, so a field that is read or written wrongly
//! shows as a difference. Files, meshes and scripts are left out.
class CFilledFields : public IVornRecordFields
{
public:
	explicit CFilledFields(json& target) : Current(&target) {}

	s32 int32(const char* name, s32 fallback) override { return set(name, fallback + 3); }
	f32 float32(const char* name, f32 fallback) override { return set(name, fallback + 0.5f); }
	bool bool8(const char* name, bool fallback) override { return set(name, !fallback); }
	u8 byte8(const char* name, u8 fallback) override { return set(name, u8(fallback + 5)); }
	u16 uint16(const char* name, u16 fallback) override { return set(name, u16(fallback + 7)); }
	void reserved() override {}
	s32 presenceFlag(const char*, s32) override { return 1; }
	u32 colour(const char* name, u32 fallback) override
	{
		const u32 value = fallback ^ 0x10203040u;
		char text[10];
		std::snprintf(text, sizeof text, "#%08X", unsigned(value));
		set(name, std::string(text));
		return value;
	}
	s32 enumeration(const char* name, const SVornEnumValue* values, s32 fallback) override
	{
		// The last named value that is not the fallback.
		const SVornEnumValue* chosen = nullptr;
		for (const SVornEnumValue* v = values; v && v->Name; ++v)
			if (v->Value != fallback)
				chosen = v;
		if (!chosen)
			return fallback;
		set(name, std::string(chosen->Name));
		return chosen->Value;
	}
	u32 fourCC(const char*, u32 fallback) override { return fallback; }
	core::stringc string(const char* name, const core::stringc& fallback) override
	{
		set(name, std::string(fallback.c_str()) + "filled");
		return core::stringc(fallback + "filled");
	}
	void text(const char*) override {}
	video::ITexture* texture(const char*, video::ITexture* fallback) override { return fallback; }
	void meshReference(const char*) override {}
	core::vector2df vector2(const char* name, const core::vector2df& fallback) override
	{
		set(name, json::array({fallback.X + 1, fallback.Y + 2}));
		return fallback + core::vector2df(1, 2);
	}
	core::vector3df vector3(const char* name, const core::vector3df& fallback) override
	{
		set(name, json::array({fallback.X + 1, fallback.Y + 2, fallback.Z + 3}));
		return fallback + core::vector3df(1, 2, 3);
	}
	core::aabbox3df box(const char* name, const core::aabbox3df& fallback) override
	{
		set(name, json{{"MinEdge", {-2, -3, -4}}, {"MaxEdge", {5, 6, 7}}});
		return fallback;
	}
	core::matrix4 matrix(const char* name, const core::matrix4& fallback) override
	{
		json values = json::array();
		for (int i = 0; i < 16; ++i)
			values.push_back(fallback[i] + f32(i) / 4);
		set(name, values);
		return fallback;
	}
	video::SColorf colourf(const char* name, const video::SColorf& fallback) override
	{
		set(name, json::array({0.25, 0.5, 0.75, 1}));
		return fallback;
	}
	core::quaternion quaternion(const char* name, const core::quaternion& fallback) override
	{
		set(name, json::array({0.5, 0.5, 0.5, 0.5}));
		return fallback;
	}
	void object(const char* name, const FFields& fields) override { nested(name, fields); }
	void repeat(const char* name, u32 count, const FFields& element) override
	{
		elements(name, count < 2 ? count : 2, element);
	}
	void list(const char* name, const FFields& element) override { elements(name, 2, element); }
	void packed(const char*, const FFields&) override {}
	void chunk(u16, const char* name, const FFields& content, bool) override { nested(name, content); }
	void fieldChunk(u16, const FFields& content, bool) override { content(); }
	void chunks(u16, const char* name, const FFields& content) override { elements(name, 1, content); }
	void payload(E_VORN_RECORD_FAMILY family, u32 type) override { CRecordTypes::get().describe(*this, family, type); }
	void typed(E_VORN_RECORD_FAMILY family, const char* name) override
	{
		// The family's first type, whose lists end within a few levels.
		const CVornTypeRegistry::SEntry* entry = CRecordTypes::get().get(family, 0);
		set(name, std::string(entry->Name));
		CRecordTypes::get().describe(*this, family, entry->Type);
	}
	void member(IVornSerializationSupport& object) override { object.describe(*this); }
	void staticMesh(const char*) override {}
	void embeddedFile(const char*, s32) override {}

private:
	template <typename T> T set(const char* name, T value)
	{
		if (name)
			(*Current)[name] = value;
		else
			*Current = value;
		return value;
	}

	//! Records nest in themselves (node records, action lists); the few
	//! levels below this are enough.
	static constexpr int MaxDepth = 6;

	void nested(const char* name, const FFields& fields)
	{
		if (Depth >= MaxDepth)
			return;
		++Depth;
		json value = json::object();
		json* saved = Current;
		Current = &value;
		fields();
		Current = saved;
		--Depth;
		set(name, value);
	}

	void elements(const char* name, u32 count, const FFields& element)
	{
		if (Depth >= MaxDepth)
			return;
		++Depth;
		json values = json::array();
		json* saved = Current;
		for (u32 i = 0; i < count; ++i)
		{
			// An element of nothing that can be filled (a texture name) ends
			// the list.
			json value;
			Current = &value;
			element();
			if (value.is_null())
				break;
			values.push_back(value);
		}
		Current = saved;
		--Depth;
		set(name, values);
	}

	json* Current;
	int Depth = 0;
};

//! A record of a registered type with every field filled, under "type".
json filled(E_VORN_RECORD_FAMILY family, const CVornTypeRegistry::SEntry& entry)
{
	json record = json::object();
	CFilledFields fields(record);
	CRecordTypes::get().describe(fields, family, entry.Type);
	if (family == EVRF_NODE)
		return json{{"type", entry.Name}, {"name", entry.Name}, {"payload", record}};
	record["type"] = entry.Name;
	return record;
}

//! One document that holds every registered scene, node, behaviour, action
//! and metadata entry type, each with its defaults.
json everyRegisteredType(u32& types)
{
	const CVornTypeRegistry& registry = CRecordTypes::get();
	const auto names = [&](E_VORN_RECORD_FAMILY family) {
		std::vector<std::string> result;
		for (u32 i = 0; i < registry.count(family); ++i)
			result.push_back(registry.get(family, i)->Name);
		types += u32(result.size());
		return result;
	};
	json actions = json::array();
	for (const std::string& name : names(EVRF_ACTION))
		actions.push_back({{"type", name}});
	json behaviours = json::array();
	for (const std::string& name : names(EVRF_BEHAVIOUR))
		behaviours.push_back({{"type", name}});
	// Each behaviour that runs a list runs every action.
	for (json& behaviour : behaviours)
		if (behaviour["type"] == "Timer" || behaviour["type"] == "OnClick")
			behaviour["Actions"] = actions;
	json metadata = json::array();
	for (const std::string& name : names(EVRF_METADATA_ENTRY))
		metadata.push_back({{"type", name}});

	json nodes = json::array();
	for (const std::string& name : names(EVRF_NODE))
		nodes.push_back({{"type", name}, {"name", name}});
	nodes.push_back({{"type", "fdyt"}, {"name", "behaviours"}, {"behaviours", behaviours}});
	nodes.push_back({{"type", "fmsh"}, {"name", "metadata"}, {"metadata", metadata}});

	json scenes = json::array();
	for (const std::string& name : names(EVRF_SCENE))
		scenes.push_back({{"SceneType", name}, {"Name", name},
			{"SceneGraph", {{{"type", "smng"}, {"children", nodes}}}}});
	return {{"Scenes", scenes}, {"GlobalScript", "local x = 1;"}};
}

TEST_F(RoundTripTest, EveryRegisteredRecordTypeComesBackByteForByte)
{
	u32 types = 0;
	const json source = everyRegisteredType(types);
	json description = roundTrip(source);

	// Every record is in the description under its type's name.
	const json& nodes = description["Scenes"][0]["SceneGraph"][0]["children"];
	ASSERT_EQ(nodes.size(), source["Scenes"][0]["SceneGraph"][0]["children"].size());
	for (size_t i = 0; i < nodes.size(); ++i)
		EXPECT_EQ(nodes[i]["type"], source["Scenes"][0]["SceneGraph"][0]["children"][i]["type"]);
	const json& behaviours = nodes[nodes.size() - 2]["behaviours"];
	ASSERT_EQ(behaviours.size(), CRecordTypes::get().count(EVRF_BEHAVIOUR));
	for (u32 i = 0; i < behaviours.size(); ++i)
		EXPECT_EQ(behaviours[i]["type"], CRecordTypes::get().get(EVRF_BEHAVIOUR, i)->Name);
	for (const json& behaviour : behaviours)
		if (behaviour["type"] == "Timer")
			EXPECT_EQ(behaviour["Actions"].size(), CRecordTypes::get().count(EVRF_ACTION));
	EXPECT_EQ(nodes.back()["metadata"].size(), CRecordTypes::get().count(EVRF_METADATA_ENTRY));
	EXPECT_EQ(description["Scenes"].size(), CRecordTypes::get().count(EVRF_SCENE));
	// The types registered today at least: 2 scenes, 10 nodes, 7 behaviours,
	// 2 actions, 1 metadata entry.
	EXPECT_GE(types, 22u);
}

TEST_F(RoundTripTest, EveryRegisteredRecordTypeWithItsFieldsFilledComesBackByteForByte)
{
	const CVornTypeRegistry& registry = CRecordTypes::get();
	const auto all = [&](E_VORN_RECORD_FAMILY family) {
		json records = json::array();
		for (u32 i = 0; i < registry.count(family); ++i)
			records.push_back(filled(family, *registry.get(family, i)));
		return records;
	};
	json nodes = all(EVRF_NODE);
	json behaviours = all(EVRF_BEHAVIOUR);
	behaviours.push_back({{"type", "Timer"}, {"Actions", all(EVRF_ACTION)}});
	nodes.push_back({{"type", "fdyt"}, {"behaviours", behaviours}});
	nodes.push_back({{"type", "fmsh"}, {"metadata", all(EVRF_METADATA_ENTRY)}});
	json scenes = all(EVRF_SCENE);
	for (u32 i = 0; i < scenes.size(); ++i)
	{
		scenes[i]["SceneType"] = scenes[i]["type"];
		scenes[i].erase("type");
		scenes[i]["SceneGraph"] = {{{"type", "smng"}, {"children", nodes}}};
	}
	const json source = {{"Scenes", scenes}};

	json description = roundTrip(source);
	// The filled values are read back, not the defaults.
	const json& unpacked = description["Scenes"][0]["SceneGraph"][0]["children"];
	for (u32 i = 0; i < registry.count(EVRF_NODE); ++i)
		for (const auto& field : nodes[i]["payload"].items())
			if (field.value().is_string() || field.value().is_boolean() || field.value().is_number_integer())
				EXPECT_EQ(unpacked[i]["payload"][field.key()], field.value()) << nodes[i]["type"] << " " << field.key();
}

} // namespace
