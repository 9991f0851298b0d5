/*
 * Runs the dump command in process with standard output captured, against hand-built documents:
 * one well-formed document, copies of it with a single byte changed or cut short, the same bytes
 * inside a published program's trailer, and chains of nested nodes. Each table row pairs the bytes
 * with an exit code and text the listing must contain. The expected offsets follow from the @
 * marks in goodDocument, which the byte-changing rows aim at. A last test covers the command line:
 * help, a missing file and wrong argument counts.
 */
#include "dump/CDumpCommand.h"
#include "support/CByteBuilder.h"
#include "support/CTemporaryDirectory.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using tandril::test::CByteBuilder;
using tandril::test::CTemporaryDirectory;

namespace
{

//! Header, chunk 1 with a start index, settings (title "T" and a chunk 21)
//! and a 3D scene whose graph holds the root record; then chunk 12 with one
//! texture entry.
std::vector<std::uint8_t> goodDocument()
{
	// Chunk headers are 6 bytes after a 12-byte file header, so the document chunk at 12 holds 167
	// = 10 + 61 + 96 bytes and ends at 185, where chunk 12 starts; the file ends at 216. The
	// node's 60 bytes are its 54 bytes of fields plus the 6-byte empty payload header.
	return CByteBuilder()
		.header("vorn", "0220")
		.chunkHeader(1, 10 + 61 + 96) // @12
		.chunkHeader(1004, 4).s32(2) // @18
		.chunkHeader(20, 4 + 5 + 46) // @28
		.s32(1).string("T")
		.chunkHeader(21, 40).fill(40, 0) // @43
		.chunkHeader(2, 4 + 14 + 72) // @89
		.s32(0)
		.chunkHeader(26, 8).string("Hall") // @99
		.chunkHeader(8, 66) // @113
		.chunkHeader(9, 54 + 6) // @119
		.text("unkn").s32(-1).string("r").fill(36, 0).u8(1).s32(1)
		.chunkHeader(10, 0) // @179
		.chunkHeader(12, 6 + 19) // @185
		.chunkHeader(13, 4 + 9 + 4 + 2) // @191
		.s32(1).string("a.png").s32(2).text("PN")
		.bytes();
}

// Everything after the first line of output, which names the file; each nesting level indents by
// two spaces.
const char GoodListing[] =
	"header: magic \"vorn\", version \"0220\", flags 0\n"
	"12: tag 1 (document) length 167\n"
	"  18: tag 1004 (start scene index) length 4: index 2\n"
	"  28: tag 20 (settings) length 55: value 1, title \"T\"\n"
	"    43: tag 21 (target 21 values and flags) length 40\n"
	"  89: tag 2 (scene) length 90: 3D scene\n"
	"    99: tag 26 (scene name and background colour) length 8: name \"Hall\"\n"
	"    113: tag 8 (scene graph) length 66\n"
	"      119: tag 9 (node) length 60: type \"unkn\", id -1, name \"r\"\n"
	"        179: tag 10 (node payload) length 0\n"
	"185: tag 12 (embedded files) length 25\n"
	"  191: tag 13 (embedded file) length 19: name \"a.png\", texture, 2 bytes\n"
	"well-formed\n";

// Changes one byte of a copy: offset 45 is the low length byte of chunk 21 at 43, making it 41 so
// the chunk ends at 90, past its parent's end at 89; offset 184 is the top length byte of chunk 10
// at 179, giving 0xFF000000, or -16777216.
std::vector<std::uint8_t> withByte(std::vector<std::uint8_t> bytes, std::size_t offset, std::uint8_t value)
{
	bytes[offset] = value;
	return bytes;
}

// Keeps the first size bytes: 150 cuts inside the scene graph, which runs from 113 to 185; 8 is
// shorter than the 12-byte header.
std::vector<std::uint8_t> cut(std::vector<std::uint8_t> bytes, std::size_t size)
{
	bytes.resize(size);
	return bytes;
}

//! 100 bytes standing in for the player, the document, then the trailer.
std::vector<std::uint8_t> published(const std::vector<std::uint8_t>& document, std::uint32_t sizeField)
{
	// The trailer gives the document's offset 100 and sizeField: 216 fits, so listing offsets grow
	// by 100; 217 reaches into the trailer, and 0xFFFFFFF0 overflows when added to the offset.
	return CByteBuilder()
		.fill(100, 0x7F)
		.append(document)
		.s32(0x12349876).s32(100).s32(static_cast<std::int32_t>(sizeField))
		.s32(640).s32(480).s32(0).fill(8, 0).fill(16, 0)
		.bytes();
}

//! A 3D scene whose graph nests count node records, each the only child of
//! the one before.
std::vector<std::uint8_t> nestedNodes(int count)
{
	// Each node's length counts its 54 bytes of fields plus every deeper node: with count 3 the
	// outermost is 54 + 2·60 = 174. The first node starts at 34, so node 268 is at 34 + 268·60 =
	// 16114, the offset the ten-thousand row expects.
	constexpr std::int32_t NodeFields = 54;
	constexpr std::int32_t NodeChunk = 6 + NodeFields;
	const std::int32_t graph = count * NodeChunk;
	const std::int32_t scene = 4 + 6 + graph;
	CByteBuilder builder;
	builder.header("vorn", "0220").chunkHeader(1, 6 + scene).chunkHeader(2, scene).s32(0).chunkHeader(8, graph);
	for (int level = 0; level < count; ++level)
		builder.chunkHeader(9, NodeFields + (count - 1 - level) * NodeChunk)
			.text("unkn").s32(level).string("r").fill(36, 0).u8(1).s32(1);
	return builder.bytes();
}

struct SDumpCase
{
	const char* Name;
	std::vector<std::uint8_t> Bytes;
	// 0 for a listed document, 1 for a framing or content error, 2 for a wrong command line.
	int ExitCode;
	//! Text the listing must contain; the whole listing after the first line
	//! when it starts with "header:".
	std::string Expected;
};

// Lets googletest name a failing case by Name instead of printing its bytes.
void PrintTo(const SDumpCase& testCase, std::ostream* out)
{
	*out << testCase.Name;
}

class DumpCommandTest : public ::testing::TestWithParam<SDumpCase>
{
protected:
	CTemporaryDirectory Directory;

	// arguments is taken by value so "dump" can be put in front as argv[0]; argv points into its
	// strings, which live until the call returns.
	int run(std::vector<std::string> arguments, std::string& output)
	{
		arguments.insert(arguments.begin(), "dump");
		std::vector<char*> argv;
		for (std::string& argument : arguments)
			argv.push_back(argument.data());
		std::ostringstream captured;
		// Only standard output is redirected, so messages on the error stream are not captured;
		// the buffer is restored before returning.
		std::streambuf* previous = std::cout.rdbuf(captured.rdbuf());
		const int exitCode = tandril::tools::runDumpCommand(int(argv.size()), argv.data());
		std::cout.rdbuf(previous);
		output = captured.str();
		return exitCode;
	}
};

TEST_P(DumpCommandTest, ListsChunksAndFramingErrors)
{
	const SDumpCase& testCase = GetParam();
	const std::string path = Directory.write("input", testCase.Bytes);
	std::string output;
	EXPECT_EQ(run({path}, output), testCase.ExitCode) << output;
	// A starts-with test: the whole listing after its first line must then match exactly.
	if (testCase.Expected.rfind("header:", 0) == 0)
		EXPECT_EQ(output.substr(output.find('\n') + 1), testCase.Expected);
	else
		EXPECT_NE(output.find(testCase.Expected), std::string::npos) << output;
}

INSTANTIATE_TEST_SUITE_P(Table, DumpCommandTest,
	::testing::Values(
		SDumpCase{"WellFormed", goodDocument(), 0, GoodListing},
		SDumpCase{"UpperCaseMagic", withByte(goodDocument(), 3, 'N'), 0, "well-formed"},
		SDumpCase{"InsidePublishedProgram", published(goodDocument(), 216), 0,
			"112: tag 1 (document) length 167\n  118: tag 1004"},
		SDumpCase{"Truncated", cut(goodDocument(), 150), 1,
			"    113: tag 8 (scene graph) length 66\n"
			"      error at offset 113: chunk 8 of length 66 ends at 185, past the end of the file at 150\n"},
		SDumpCase{"ChildPastParent", withByte(goodDocument(), 45, 41), 1,
			"error at offset 43: chunk 21 of length 41 ends at 90, past the end of its parent at 89"},
		SDumpCase{"StrayBytes", CByteBuilder().append(goodDocument()).u8(1).u8(2).u8(3).bytes(), 1,
			"error at offset 216: 3 stray byte(s), too few for a chunk header"},
		SDumpCase{"NegativeLength", withByte(goodDocument(), 184, 0xFF), 1,
			"error at offset 179: chunk 10 has the negative length -16777216"},
		SDumpCase{"UnknownTagIsNotAnError", withByte(goodDocument(), 179, 99), 0,
			"179: tag 99 (unknown, skipped) length 0"},
		SDumpCase{"NodeNameLengthOutOfRange", withByte(goodDocument(), 136, 0x80), 1,
			"error at offset 119: chunk 9: a string length of -2147483647 is out of range"},
		SDumpCase{"EntryContentPastEntry", withByte(goodDocument(), 210, 9), 1,
			"its content of 9 bytes does not fit in the entry"},
		SDumpCase{"VersionTooNew", withByte(goodDocument(), 6, '3'), 1,
			"error at offset 4: the version is newer than \"0220\""},
		SDumpCase{"WrongMagic", withByte(goodDocument(), 0, 'V'), 1, "error at offset 0: the magic \"Vorn\""},
		SDumpCase{"TooShort", cut(goodDocument(), 8), 1, "too short for a document header"},
		SDumpCase{"TrailerReachingIntoItself", published(goodDocument(), 217), 1,
			"the executable trailer places the document (offset 100, 217 bytes) outside"},
		SDumpCase{"NestedAsDeepAsTheLoaderReads", nestedNodes(200), 0, "id 199, name \"r\"\nwell-formed\n"},
		SDumpCase{"NestedTenThousandDeep", nestedNodes(10000), 1,
			"error at offset 16114: chunk 9: nested deeper than 272 levels; its children are not listed"},
		SDumpCase{"TrailerOverflowing", published(goodDocument(), 0xFFFFFFF0u), 1,
			"the executable trailer places the document"}),
	[](const ::testing::TestParamInfo<SDumpCase>& info) { return std::string(info.param.Name); });

// A missing file exits 1 with nothing on standard output; no argument or two arguments exit 2.
TEST_F(DumpCommandTest, CommandLine)
{
	std::string output;
	EXPECT_EQ(run({"--help"}, output), 0);
	EXPECT_NE(output.find("usage: tandril dump FILE"), std::string::npos);
	EXPECT_EQ(run({Directory.file("missing.vorn")}, output), 1);
	EXPECT_EQ(output, "") << "the missing file is reported on the error stream";
	EXPECT_EQ(run({}, output), 2);
	EXPECT_EQ(run({"a", "b"}, output), 2);
}

} // namespace
