// The JSON reader shared by pack, publish, run and run --input: places of
// values, nesting bounded while reading, repeated keys, and files that are
// not regular files.
#include "json/CDocumentPackage.h"
#include "json/CJsonSource.h"
#include "run/CInputScript.h"
#include "support/CTemporaryDirectory.h"

#include <gtest/gtest.h>

#include <sstream>
#include <sys/stat.h>

using namespace tandril::test;
using namespace tandril::tools;

namespace
{

// n opening brackets then n closing ones; nested(2) is "[[]]", 2 levels deep.
std::string nested(size_t depth)
{
	return std::string(depth, '[') + std::string(depth, ']');
}

struct SPlace
{
	const char* Case;
	const char* Json;
	const char* Pointer;
	const char* Expected;
};

// where takes a JSON pointer and names the file, line and column of the value. For "/a" in the
// second case, the { stands after two spaces, "a", the colon and a space, at column 8. In the last
// case é is two bytes but one column, so the { of "a" is at column 18.
const SPlace Places[] = {
	{"root", "{\"a\": 1}", "", "f.json:1:1"},
	{"object member", "{\n  \"a\": {\"b\": [1, 2]}\n}", "/a", "f.json:2:8"},
	{"array element", "[\n 1,\n [3,\n  {\"x\": 4}]]", "/1/1", "f.json:4:3"},
	{"element after nested siblings", "[[[1], [2]], {\"k\": [[]]},\n  {\"z\": {}}]", "/2/z", "f.json:2:9"},
	{"missing member gives the parent", "{\"a\":\n  {\"b\": 1}}", "/a/nothing", "f.json:2:3"},
	{"index past the end gives the array", "{\"a\":\n [1]}", "/a/7", "f.json:2:2"},
	{"escaped key", "{\"x\": 0,\n \"a/b~c\": {}}", "/a~1b~0c", "f.json:2:11"},
	{"columns count characters", "{\"caf\xC3\xA9\": 1, \"a\": {}}", "/a", "f.json:1:18"},
};

class JsonPlaceTest : public ::testing::TestWithParam<SPlace>
{
};

TEST_P(JsonPlaceTest, NamesLineAndColumn)
{
	const SPlace& place = GetParam();
	CJsonSource source;
	// The text must parse before where can be asked.
	ASSERT_TRUE(source.parse("f.json", place.Json)) << source.error();
	EXPECT_EQ(source.where(place.Pointer), place.Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonPlaceTest, ::testing::ValuesIn(Places),
	[](const ::testing::TestParamInfo<SPlace>& info) {
		// Test names may hold only letters, digits and underscores, so every other character
		// becomes _.
		std::string name = info.param.Case;
		for (char& c : name)
			if (!isalnum(static_cast<unsigned char>(c)))
				c = '_';
		return name;
	});

struct SBadJson
{
	const char* Case;
	std::string Json;
	std::vector<std::string> Expected;
};

class BadJsonTest : public ::testing::TestWithParam<SBadJson>
{
};

TEST_P(BadJsonTest, IsRefusedWithItsPlace)
{
	// Each expected part must appear in the error after the end of the previous one, and a refused
	// text leaves the root null.
	const SBadJson& bad = GetParam();
	CJsonSource source;
	EXPECT_FALSE(source.parse("f.json", bad.Json));
	size_t at = 0;
	for (const std::string& part : bad.Expected)
	{
		const size_t found = source.error().find(part, at);
		ASSERT_NE(found, std::string::npos) << "\"" << part << "\" in: " << source.error();
		at = found + part.size();
	}
	EXPECT_TRUE(source.root().is_null());
}

INSTANTIATE_TEST_SUITE_P(Cases, BadJsonTest,
	::testing::Values(SBadJson{"one_level_too_deep", nested(CJsonSource::MaxDepth + 1),
						  {"f.json:1:1025:", "nested more than 1024 deep"}},
		SBadJson{"hundred_thousand_brackets", nested(100000), {"f.json:1:1025:", "nested more than 1024 deep"}},
		SBadJson{"deep_objects", std::string(5000, ' ') + [] {
			std::string text;
			for (int i = 0; i < 3000; ++i)
				text += "{\"a\":";
			return text;
		}(),
			{"f.json:1:", "nested more than 1024 deep"}},
		SBadJson{"repeated_key", "{\"Scenes\": [],\n \"Title\": 1, \"Scenes\": 2}", {"f.json:2:", "duplicate key \"Scenes\""}},
		SBadJson{"syntax", "{\n\"a\": }", {"f.json:2:", "syntax error"}},
		SBadJson{"truncated", "[1, 2", {"f.json:1:", "syntax error"}}),
	[](const ::testing::TestParamInfo<SBadJson>& info) { return std::string(info.param.Case); });

TEST(JsonSourceTest, DeepestAllowedNestingAndWideObjectsRead)
{
	CJsonSource source;
	// Exactly MaxDepth levels still read.
	ASSERT_TRUE(source.parse("f.json", nested(CJsonSource::MaxDepth))) << source.error();
	std::string wide = "{";
	for (int i = 0; i < 200000; ++i)
		wide += (i ? ",\"k" : "\"k") + std::to_string(i) + "\": [" + std::to_string(i) + "]";
	wide += "}";
	ASSERT_TRUE(source.parse("f.json", wide)) << source.error();
	ASSERT_EQ(source.root().size(), 200000u);
	EXPECT_EQ(source.root().back()[0], 199999);
	// The text ends in [199999]}, so the [ of the last value is at column size minus 8.
	EXPECT_EQ(source.where("/k199999"), "f.json:1:" + std::to_string(wide.size() - 8));
}

//! Files that are no regular files are refused by every reader of JSON.
class JsonFileKindTest : public ::testing::TestWithParam<const char*>
{
protected:
	// A named pipe made in the temporary folder, the folder itself, or the /dev/zero device.
	std::string path() const
	{
		const std::string kind = GetParam();
		if (kind == "fifo")
		{
			const std::string fifo = Folder.file("events.json");
			mkfifo(fifo.c_str(), 0600);
			return fifo;
		}
		if (kind == "folder")
			return Folder.path();
		return "/dev/zero";
	}

	CTemporaryDirectory Folder;
};

TEST_P(JsonFileKindTest, IsNotReadAsJson)
{
	const std::string file = path();
	CJsonSource source;
	// Both readers refuse each kind with the same message.
	EXPECT_FALSE(source.load(file));
	EXPECT_NE(source.error().find("is not a regular file"), std::string::npos) << source.error();

	CInputScript input;
	std::string error;
	EXPECT_FALSE(input.load(file, error));
	EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Kinds, JsonFileKindTest, ::testing::Values("fifo", "folder", "dev_zero"));

// The 100000-deep file fails both in pack and in input loading with the depth message, giving its
// file name and the place at column 1025.
TEST(JsonSourceTest, PackAndInputFilesUseTheBoundedReader)
{
	CTemporaryDirectory folder;
	const std::string deep = folder.write("deep.json", nested(100000));
	std::vector<irr::u8> document;
	std::ostringstream log;
	std::string error;
	EXPECT_FALSE(CDocumentPackage::pack(deep, document, log, error));
	EXPECT_NE(error.find("deep.json:1:1025: arrays and objects nested more than 1024 deep"), std::string::npos)
		<< error;
	CInputScript input;
	error.clear();
	EXPECT_FALSE(input.load(deep, error));
	EXPECT_NE(error.find("deep.json:1:1025: arrays and objects nested"), std::string::npos) << error;
}

} // namespace
