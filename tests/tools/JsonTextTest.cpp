// The description's text: one field per line, flat arrays on one line, and
// every scalar and key written exactly as the JSON library writes it alone.

#include "json/CJsonText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace tandril::tools;

namespace
{

// Every kind of value, floats as the decoder gives them (singles widened to
// doubles), keys and strings that need escaping, text beyond ASCII.
const char* const Fixture = R"({
	"null": null, "true": true, "false": false, "int": -2147483648, "unsigned": 4294967295,
	"big": 18446744073709551615,
	"floats": [0.0, -0.0, 1.0, 0.1, 0.30000001192092896, 1e30, -3.4028234663852886e38, 1.401298464324817e-45,
		123456.789, 5e-7, 1e16, 1e15],
	"text": "tab\t quote\" back\\ slash/ newline\n bell\u0007 del\u007f \u00e9 \u2713 \ud83d\ude00",
	"hex": {"hex": "00ff41"}, "key \"quoted\"\t": 1, "\u043a\u043b\u044e\u0447": "\u00fc", "\u0001": [],
	"emptyObject": {}, "emptyArray": [], "flat": [1, "two", null, false, 2.5],
	"nested": [[1, 2], {"a": [3, 4], "b": {}}, [], [[]]],
	"named": {"Children": [{"hex": "6e00"}, {"x": [1.5, "nan", "-inf"]}]}
})";

const char* const Expected =
		"{\n"
		"\t\"null\": null,\n"
		"\t\"true\": true,\n"
		"\t\"false\": false,\n"
		"\t\"int\": -2147483648,\n"
		"\t\"unsigned\": 4294967295,\n"
		"\t\"big\": 18446744073709551615,\n"
		"\t\"floats\": [0.0, -0.0, 1.0, 0.1, 0.30000001192092896, 1e+30, -3.4028234663852886e+38, 1.401298464324817e-45, 123456.789, 5e-07, 1e+16, 1e+15],\n"
		"\t\"text\": \"tab\\t quote\\\" back\\\\ slash/ newline\\n bell\\u0007 del\x7f"" \xc3""\xa9"" \xe2""\x9c""\x93"" \xf0""\x9f""\x98""\x80""\",\n"
		"\t\"hex\": {\n"
		"\t\t\"hex\": \"00ff41\"\n"
		"\t},\n"
		"\t\"key \\\"quoted\\\"\\t\": 1,\n"
		"\t\"\xd0""\xba""\xd0""\xbb""\xd1""\x8e""\xd1""\x87""\": \"\xc3""\xbc""\",\n"
		"\t\"\\u0001\": [],\n"
		"\t\"emptyObject\": {},\n"
		"\t\"emptyArray\": [],\n"
		"\t\"flat\": [1, \"two\", null, false, 2.5],\n"
		"\t\"nested\": [\n"
		"\t\t[1, 2],\n"
		"\t\t{\n"
		"\t\t\t\"a\": [3, 4],\n"
		"\t\t\t\"b\": {}\n"
		"\t\t},\n"
		"\t\t[],\n"
		"\t\t[\n"
		"\t\t\t[]\n"
		"\t\t]\n"
		"\t],\n"
		"\t\"named\": {\n"
		"\t\t\"Children\": [\n"
		"\t\t\t{\n"
		"\t\t\t\t\"hex\": \"6e00\"\n"
		"\t\t\t},\n"
		"\t\t\t{\n"
		"\t\t\t\t\"x\": [1.5, \"nan\", \"-inf\"]\n"
		"\t\t\t}\n"
		"\t\t]\n"
		"\t}\n"
		"}\n";

TEST(JsonTextTest, WritesEveryKindOfValueAsBefore)
{
	EXPECT_EQ(CJsonText::format(json::parse(Fixture)), Expected);
}

TEST(JsonTextTest, StreamsTheSameTextInParts)
{
	// Large enough for many parts, so that parts meet inside every kind of value.
	json large = json::array();
	for (int i = 0; i < 2000; ++i)
		large.push_back(json::parse(Fixture));
	std::ostringstream streamed;
	ASSERT_TRUE(CJsonText::write(large, streamed));
	EXPECT_GT(streamed.str().size(), size_t(1) << 20);
	EXPECT_EQ(streamed.str(), CJsonText::format(large));
}

TEST(JsonTextTest, TellsWhenTheSinkFails)
{
	std::ofstream folder("/", std::ios::binary);
	EXPECT_FALSE(CJsonText::write(json::parse(Fixture), folder));
}

TEST(JsonTextTest, RefusesTextThatIsNotUtf8)
{
	const std::string invalid = "\xff\xfe";
	for (const json& value : {json(invalid), json{{invalid, 1}}, json::array({1, invalid})})
		EXPECT_THROW(CJsonText::format(value), json::type_error) << value.size();
}

} // namespace
