// Documents through pack, unpack and pack again: a record between fields
// (the mouse-over behaviour's first list), names that are not plain text,
// and every registered record type.
#include "format/CVornTypeRegistry.h"
#include "json/CDocumentPackage.h"
#include "json/CJsonText.h"
#include "json/CRecordTypes.h"
#include "support/CTemporaryDirectory.h"

#include <gtest/gtest.h>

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

	//! Unpacks into a fresh folder and packs its document.json again.
	std::vector<u8> unpackAndPack(const std::vector<u8>& document, json& description,
		std::vector<std::string>& warnings)
	{
		std::map<std::string, std::vector<u8>> files;
		std::string error;
		EXPECT_TRUE(CDocumentPackage::unpack(document, false, description, files, warnings, error)) << error;
		const std::string folder = "out-" + std::to_string(Written++);
		for (const auto& [path, content] : files)
		{
			LongestFileName = std::max(LongestFileName, std::filesystem::path(path).filename().string().size());
			std::filesystem::create_directories(std::filesystem::path(Folder.file(folder + "/" + path)).parent_path());
			Folder.write(folder + "/" + path, std::vector<unsigned char>(content.begin(), content.end()));
		}
		std::filesystem::create_directories(Folder.file(folder));
		const std::string jsonPath = Folder.write(folder + "/document.json", CJsonText::format(description));
		std::vector<u8> packed;
		std::ostringstream log;
		EXPECT_TRUE(CDocumentPackage::pack(jsonPath, packed, log, error)) << error;
		return packed;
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
		std::vector<u8> document;
		std::string error;
		ASSERT_TRUE(pack(source, document, error)) << error;
		json description;
		std::vector<std::string> warnings;
		EXPECT_EQ(unpackAndPack(document, description, warnings), document);
		EXPECT_TRUE(warnings.empty());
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
	std::vector<u8> document;
	std::string error;
	ASSERT_TRUE(pack(source, document, error)) << error;
	json description;
	std::vector<std::string> warnings;
	EXPECT_EQ(unpackAndPack(document, description, warnings), document);
	EXPECT_TRUE(warnings.empty());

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

} // namespace
