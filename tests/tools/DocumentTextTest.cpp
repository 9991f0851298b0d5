// Document text is Latin-1, the tools' text UTF-8: pack converts and refuses
// what Latin-1 lacks with the character's own line and column, and every
// tool that writes JSON or a listing converts back.
#include "format/CLatin1Text.h"
#include "json/CDocumentPackage.h"
#include "json/CJsonText.h"
#include "support/CChildProcess.h"
#include "support/CTemporaryDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace tandril;
using namespace tandril::test;
using namespace tandril::tools;

namespace
{

// One row of the conversion table: the UTF-8 input, the Latin-1 text expected from it, whether
// fromUtf8 accepts it, and where the refused character starts.
struct SConversion
{
	const char* Case;
	std::string Utf8;
	//! Empty with Accepted false: refused.
	std::string Latin1;
	bool Accepted;
	// Byte offset in Utf8 of the first character fromUtf8 refuses, checked only when Accepted is
	// false: "ok " is three bytes, so the emoji case expects 3, and "ab" followed by a cut-off
	// sequence expects 2.
	size_t OutsideAt;
};

TEST(Latin1TextTest, ConvertsBothWaysAndNamesWhereItStops)
{
	const SConversion cases[] = {
		{"ASCII", "Hall 7", "Hall 7", true, 0},
		{"two-byte characters", "caf\xC3\xA9 Z\xC3\xBCrich", "caf\xE9 Z\xFCrich", true, 0},
		{"the ends of Latin-1", "\xC2\x80\xC3\xBF", "\x80\xFF", true, 0},
		{"euro sign", "a\xE2\x82\xAC", "", false, 1},
		{"emoji after text", "ok \xF0\x9F\x98\x80!", "", false, 3},
		{"a Latin-1 byte that is not UTF-8", "caf\xE9", "", false, 3},
		{"overlong form of a slash", "\xC0\xAF", "", false, 0},
		{"encoded surrogate", "x\xED\xA0\x80", "", false, 1},
		{"cut short", "ab\xC3", "", false, 2},
	};
	for (const SConversion& c : cases)
	{
		SCOPED_TRACE(c.Case);
		// Sentinels: a refused conversion must leave latin1 as "unchanged", and a refusal must
		// overwrite 99 with the position.
		std::string latin1 = "unchanged";
		size_t outsideAt = 99;
		EXPECT_EQ(CLatin1Text::fromUtf8(c.Utf8, latin1, &outsideAt), c.Accepted);
		if (c.Accepted)
		{
			EXPECT_EQ(latin1, c.Latin1);
			// Converting back must reproduce the input exactly, so an accepted conversion loses
			// nothing.
			EXPECT_EQ(CLatin1Text::toUtf8(latin1), c.Utf8);
		}
		else
		{
			EXPECT_EQ(latin1, "unchanged");
			EXPECT_EQ(outsideAt, c.OutsideAt);
		}
	}
	std::string every;
	// Every byte from 1 to 255 must survive toUtf8 then fromUtf8; NUL is left out of the string,
	// and the position pointer is omitted, so fromUtf8 works without it.
	for (int b = 1; b < 256; ++b)
		every += char(b);
	std::string back;
	ASSERT_TRUE(CLatin1Text::fromUtf8(CLatin1Text::toUtf8(every), back));
	EXPECT_EQ(back, every);
	// describeCharacter reads the character starting at the given byte offset and quotes its UTF-8
	// bytes with its code point: offset 1 in "a€" is the euro sign, U+20AC.
	EXPECT_EQ(CLatin1Text::describeCharacter("a\xE2\x82\xAC", 1), "\"\xE2\x82\xAC\" (U+20AC)");
	EXPECT_EQ(CLatin1Text::describeCharacter("\xF0\x9F\x98\x80", 0), "\"\xF0\x9F\x98\x80\" (U+1F600)");
	std::string replaced;
	// Both a surrogate and a value past U+10FFFF are written as the replacement character U+FFFD
	// (EF BF BD), one for each call.
	CLatin1Text::appendUtf8(replaced, char32_t(0xD800));
	CLatin1Text::appendUtf8(replaced, char32_t(0x110000));
	EXPECT_EQ(replaced, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

//! The int32 length and the bytes of a stored string.
std::string stored(const std::string& bytes)
{
	// Little-endian length followed by the bytes: "T" becomes 01 00 00 00 'T'; tests search a
	// packed document for this instead of parsing it.
	const unsigned n = unsigned(bytes.size());
	return std::string{char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF), char(n >> 24)} + bytes;
}

// pack runs CDocumentPackage in this process; tool runs the built tandril binary as a child with
// DISPLAY empty, capturing its output in a file in Folder.
class DocumentTextTest : public ::testing::Test
{
protected:
	//! Packs description text; the document's bytes, or empty with error set.
	std::string pack(const std::string& text, std::string& error)
	{
		// Written as doc.json, which is why expected errors begin "doc.json:"; each call
		// overwrites the previous text.
		const std::string path = Folder.write("doc.json", text);
		std::vector<irr::u8> document;
		std::ostringstream log;
		// Empty return means refused; the callers check document.empty() for that.
		if (!CDocumentPackage::pack(path, document, log, error))
			return "";
		return std::string(document.begin(), document.end());
	}

	//! Standard output and error of the tool.
	std::string tool(const std::vector<std::string>& arguments)
	{
		std::vector<std::string> command = {std::string(TANDRIL_BINARY_DIR) + "/bin/tandril"};
		command.insert(command.end(), arguments.begin(), arguments.end());
		const std::string output = Folder.file("output.txt");
		CChildProcess process(command, {"DISPLAY="}, output);
		// Every tool run in these tests must exit with 0, or the test fails here.
		EXPECT_EQ(process.wait(120000), 0);
		const std::vector<unsigned char> bytes = CTemporaryDirectory::read(output);
		return std::string(bytes.begin(), bytes.end());
	}

	// Shared by pack and tool for the test's life; doc.json and output.txt are overwritten on each
	// call.
	CTemporaryDirectory Folder;
};

struct SPackCase
{
	const char* Case;
	//! Goes between the quotes of the title on line 2, whose text starts at
	//! column 25, and of a node's name on line 4, at column 13.
	const char* Title;
	const char* NodeName;
	//! Stored bytes of the title and the name, or the error expected.
	std::string TitleBytes;
	std::string NameBytes;
	// Null means pack must succeed; otherwise a substring the error must contain.
	const char* Error;
};

TEST_F(DocumentTextTest, PackStoresLatin1OrNamesTheCharacterItCannot)
{
	const SPackCase cases[] = {
		{"ASCII", "Tour", "Door", "Tour", "Door", nullptr},
		{"accented", "Caf\xC3\xA9", "Z\xC3\xBCrich", "Caf\xE9", "Z\xFCrich", nullptr},
		{"escapes", "\\u00e9t\\u00e9", "\\u00ff\\\"", "\xE9t\xE9", "\xFF\"", nullptr},
		{"euro sign in the title", "Caf\xC3\xA9 \xE2\x82\xAC", "n",  "", "",
			"doc.json:2:30: /Settings/Title: the character \"\xE2\x82\xAC\" (U+20AC) is outside Latin-1"},
		{"emoji in a node name", "t", "ab\xF0\x9F\x98\x80", "", "",
			"doc.json:4:15: /Scenes/0/SceneGraph/0/children/0/name: the character \"\xF0\x9F\x98\x80\" (U+1F600) is "
			"outside Latin-1"},
		{"euro sign as an escape after an escaped quote", "\\\"\\u20ac", "n", "", "",
			"doc.json:2:27: /Settings/Title: the character \"\xE2\x82\xAC\" (U+20AC)"},
		{"emoji as a surrogate pair after others", "\\u00e9\\ud83d\\ude00", "n", "", "",
			"doc.json:2:31: /Settings/Title: the character \"\xF0\x9F\x98\x80\" (U+1F600)"},
	};
	for (const SPackCase& c : cases)
	{
		SCOPED_TRACE(c.Case);
		const std::string text = std::string("{\n\t\"Settings\": {\"Title\": \"") + c.Title
			+ "\"},\n\t\"Scenes\": [{\"SceneType\": \"3d\", \"SceneGraph\": [{\"type\": \"smng\", \"children\": [\n"
			  "\t\t{\"name\": \""
			+ c.NodeName + "\", \"type\": \"fdyt\"}]}]}]\n}\n";
		std::string error;
		const std::string document = pack(text, error);
		if (c.Error)
		{
			// A refusal yields no document at all, not a partial one.
			EXPECT_TRUE(document.empty());
			EXPECT_NE(error.find(c.Error), std::string::npos) << error;
			continue;
		}
		ASSERT_FALSE(document.empty()) << error;
		// Finding the stored Latin-1 form proves the text was converted: "Café" is stored as
		// length 4 and the byte E9.
		EXPECT_NE(document.find(stored(c.TitleBytes)), std::string::npos);
		EXPECT_NE(document.find(stored(c.NameBytes)), std::string::npos);
	}
}

TEST_F(DocumentTextTest, EveryByteComesBackThroughUnpackAndShowsAsItsCharacter)
{
	// Bytes 0x80 to 0xFF as raw bytes; unpack gives them as characters, a
	// NUL still as bytes.
	std::string high;
	std::string hex;
	for (int b = 0x80; b <= 0xFF; ++b)
	{
		high += char(b);
		char digits[3];
		// Size 3 holds two hex digits and the terminating NUL.
		std::snprintf(digits, sizeof digits, "%02x", b);
		hex += digits;
	}
	// A name given as {"hex": ...} packs raw bytes: the first child gets the 128 bytes 0x80 to
	// 0xFF, the second 61 00 E9, which holds a NUL.
	const json source = {{"Settings", {{"Title", "Caf\xC3\xA9"}}},
		{"Scenes", {{{"SceneType", "3d"}, {"Name", "Z\xC3\xBCrich"},
					   {"SceneGraph", {{{"type", "smng"}, {"children", {{{"type", "fdyt"}, {"name", {{"hex", hex}}}},
																			{{"type", "fdyt"}, {"name", {{"hex", "6100e9"}}}}}}}}}}}}};
	std::string error;
	const std::string document = pack(CJsonText::format(source), error);
	ASSERT_FALSE(document.empty()) << error;
	EXPECT_NE(document.find(stored(high)), std::string::npos);

	json description;
	std::map<std::string, std::vector<irr::u8>> files;
	std::vector<std::string> warnings;
	// The NUL-free name comes back as a UTF-8 string; the one with a NUL keeps its hex form.
	ASSERT_TRUE(CDocumentPackage::unpack(std::vector<irr::u8>(document.begin(), document.end()), false, description,
		files, warnings, error))
		<< error;
	const json& children = description["Scenes"][0]["SceneGraph"][0]["children"];
	EXPECT_EQ(children[0]["name"], CLatin1Text::toUtf8(high));
	EXPECT_EQ(children[1]["name"], json({{"hex", "6100e9"}}));
	EXPECT_EQ(description["Settings"]["Title"], "Caf\xC3\xA9");
	EXPECT_EQ(description["Scenes"][0]["Name"], "Z\xC3\xBCrich");
	std::string again;
	// Repacking the unpacked description must give the identical bytes, so both the string and hex
	// forms map back to the same stored bytes; again receives any error.
	EXPECT_EQ(pack(CJsonText::format(description), again), document) << again;

	const std::string path = Folder.write("doc.tdoc", std::vector<unsigned char>(document.begin(), document.end()));
	const std::string listing = tool({"dump", path});
	EXPECT_NE(listing.find("\"Caf\xC3\xA9\""), std::string::npos) << listing;
	EXPECT_NE(listing.find("\"Z\xC3\xBCrich\""), std::string::npos);
	// The control characters of Latin-1 stay escaped in a listing.
	EXPECT_NE(listing.find("\"\\x80\\x81\\x82"), std::string::npos);
	// Both the JSON and the default report of inspect must quote the text as UTF-8, including all
	// 128 high bytes; an empty form adds no flag.
	for (const char* form : {"--json", ""})
	{
		SCOPED_TRACE(form);
		std::vector<std::string> arguments = {"inspect", path};
		if (*form)
			arguments.push_back(form);
		const std::string report = tool(arguments);
		EXPECT_NE(report.find("\"Caf\xC3\xA9\""), std::string::npos) << report;
		EXPECT_NE(report.find("\"Z\xC3\xBCrich\""), std::string::npos);
		EXPECT_NE(report.find("\"" + CLatin1Text::toUtf8(high) + "\""), std::string::npos);
	}
}

TEST_F(DocumentTextTest, RunReportGivesTheDocumentsTextAsUtf8)
{
	// Names, an overlay's text, a variable's value and a console line, each
	// with characters above 0x7F.
	const json source = {{"StartSceneIndex", 0}, {"Settings", {{"Title", "Caf\xC3\xA9"}}},
		{"GlobalScript", "tdbSetTandrilVariable(\"Stadt\", \"Z\xC3\xBCrich\"); print(\"Gr\xC3\xB6\xC3\x9F" "e\");"},
		{"Scenes", {{{"SceneType", "3d"}, {"Name", "Z\xC3\xBCrich"},
					   {"SceneGraph", {{{"type", "smng"}, {"children", {{{"type", "f2do"}, {"name", "Caf\xC3\xA9"},
																			{"payload", {{"DrawText", true},
																							{"Text", "Gr\xC3\xBC\xC3\x9F" "e"}}}}}}}}}}}}};
	const std::string path = Folder.write("doc.json", CJsonText::format(source));
	// Two frames at 160x120 are enough for the global script and the overlay to leave their state
	// in state.json.
	tool({"run", path, "--frames", "2", "--size", "160x120", "--report", Folder.file("state.json")});
	std::ifstream in(Folder.file("state.json"));
	ASSERT_TRUE(in.good());
	const json report = json::parse(in);
	EXPECT_EQ(report["scene"], "Z\xC3\xBCrich");
	json overlay;
	// The last node of type f2do wins; the document has only one.
	for (const json& node : report["nodes"])
		if (node["type"] == "f2do")
			overlay = node;
	EXPECT_EQ(overlay["name"], "Caf\xC3\xA9");
	EXPECT_EQ(overlay["text"], "Gr\xC3\xBC\xC3\x9F" "e");
	// Only the variable set by the global script may appear.
	ASSERT_EQ(report["variables"].size(), 1u);
	EXPECT_EQ(report["variables"][0]["name"], "Stadt");
	EXPECT_EQ(report["variables"][0]["value"], "Z\xC3\xBCrich");
	bool printed = false;
	// The printed text may sit anywhere in any console line.
	for (const json& line : report["console"])
		printed = printed || line.get<std::string>().find("Gr\xC3\xB6\xC3\x9F" "e") != std::string::npos;
	EXPECT_TRUE(printed) << report["console"].dump();
}

} // namespace
