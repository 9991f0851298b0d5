// What `tandril pack` says about bad descriptions: the JSON file, line and
// column, or the asset and what is wrong with it.
#include "json/CAssetLibrary.h"
#include "json/CDocumentPackage.h"
#include "json/CJsonSource.h"
#include "support/CByteBuilder.h"
#include "support/CChildProcess.h"
#include "support/CTemporaryDirectory.h"
#include "support/CVornFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <sys/stat.h>

using namespace tandril::test;
using namespace tandril::tools;

namespace
{

// One bad description, the error fragments it must produce, and a Case label that becomes the test
// name.
struct SBadDescription
{
	const char* Case;
	const char* Json;
	//! Texts the error must contain, in order.
	std::vector<std::string> Expected;
};

const SBadDescription BadDescriptions[] = {
	{"malformed", "{\n\t\"Scenes\": [\n\t\t{\"Name\": \"a\",}\n\t]\n}\n", {"doc.json:3:", "syntax error"}},
	{"unknown top-level field", "{\n\t\"Sceens\": []\n}\n", {"doc.json:2:", "unknown field \"Sceens\""}},
	{"unknown payload field",
		"{\"Scenes\": [{\"SceneType\": \"3d\", \"SceneGraph\": [{\"children\": [\n"
		"  {\"type\": \"fcam\", \"payload\": {\"Fovyy\": 1}}]}]}]}\n",
		{"doc.json:2:", "/Scenes/0/SceneGraph/0/children/0/payload/Fovyy", "unknown field \"Fovyy\""}},
	{"wrong type", "{\n\t\"Settings\": {\"Title\": 5}\n}\n", {"doc.json:2:", "expected a string"}},
	{"unknown node type",
		"{\"Scenes\": [{\"SceneType\": \"3d\", \"SceneGraph\": [{\"children\": [\n  {\"type\": \"fxyz\"}]}]}]}\n",
		{"doc.json:2:", "no JSON form for node type \"fxyz\""}},
	{"node without type", "{\"Scenes\": [{\"SceneType\": \"3d\", \"SceneGraph\": [{\"children\": [\n  {\"name\": \"x\"}]}]}]}\n",
		{"doc.json:2:", "\"type\" is required"}},
	{"unknown enumeration value",
		"{\"Scenes\": [{\"SceneType\": \"3d\", \"SceneGraph\": [{\"children\": [\n  {\"type\": \"fdyt\", \"culling\": \"sometimes\"}]}]}]}\n",
		{"doc.json:2:", "unknown value \"sometimes\"", "\"frustum_box\""}},
	{"missing texture file",
		"{\"EmbeddedFiles\": [\n  {\"kind\": \"texture\", \"name\": \"a.png\", \"file\": \"nowhere/a.png\"}]}\n",
		{"doc.json:2:", "cannot read", "nowhere/a.png"}},
	{"texture that is no image",
		"{\"EmbeddedFiles\": [\n  {\"kind\": \"texture\", \"name\": \"a.png\", \"file\": \"notes.txt\"}]}\n",
		{"doc.json:2:", "texture \"a.png\"", "notes.txt\" is not an image pack can read (PNG, JPEG, BMP, TGA, GIF"}},
	{"damaged image in a format that is converted",
		"{\"EmbeddedFiles\": [\n  {\"kind\": \"texture\", \"name\": \"a.gif\", \"file\": \"cut.gif\"}]}\n",
		{"doc.json:2:", "texture \"a.gif\"", "cut.gif\" (GIF) is damaged; nothing was written"}},
	{"image too large to convert",
		"{\"EmbeddedFiles\": [\n  {\"kind\": \"texture\", \"name\": \"w.ppm\", \"file\": \"wide.ppm\"}]}\n",
		{"doc.json:2:", "wide.ppm\" (PPM) is 20000 x 2 pixels; textures may have at most 16384 on a side"}},
	{"sound that is no sound",
		"{\"EmbeddedFiles\": [\n  {\"kind\": \"sound\", \"name\": \"s.wav\", \"file\": \"notes.txt\"}]}\n",
		{"doc.json:2:", "notes.txt\" is not a WAV or Ogg Vorbis sound"}},
	{"mesh that cannot be imported",
		"{\"Scenes\": [{\"SceneType\": \"3d\", \"SceneGraph\": [{\"children\": [\n  {\"type\": \"fmsh\", \"payload\": {\"Mesh\": \"notes.obj\"}}]}]}]}\n",
		{"doc.json:2:", "notes.obj\" cannot be imported", "nothing was written"}},
	{"FIFO as a mesh",
		"{\"Scenes\": [{\"SceneType\": \"3d\", \"SceneGraph\": [{\"children\": [\n  {\"type\": \"fmsh\", \"payload\": {\"Mesh\": \"pipe.obj\"}}]}]}]}\n",
		{"doc.json:2:", "pipe.obj\" is not a regular file"}},
	{"damaged static mesh record",
		"{\"Scenes\": [{\"SceneType\": \"3d\", \"SceneGraph\": [{\"children\": [\n  {\"type\": \"fmsh\", \"payload\": {\"Mesh\": \"cut.tmesh\"}}]}]}]}\n",
		{"doc.json:2:", "cut.tmesh\" is not a whole static mesh record"}},
	{"damaged skinned mesh record",
		"{\"EmbeddedFiles\": [\n  {\"kind\": \"mesh\", \"name\": \"w\", \"file\": \"notes.tskin\"}]}\n",
		{"doc.json:2:", "notes.tskin\" is not a whole skinned mesh record"}},
	{"device as a texture",
		"{\"EmbeddedFiles\": [\n  {\"kind\": \"texture\", \"name\": \"z.png\", \"file\": \"/dev/zero\"}]}\n",
		{"doc.json:2:", "\"/dev/zero\" is not a regular file"}},
	{"device as a sound",
		"{\"EmbeddedFiles\": [\n  {\"kind\": \"sound\", \"name\": \"z.wav\", \"file\": \"/dev/zero\"}]}\n",
		{"doc.json:2:", "\"/dev/zero\" is not a regular file"}},
	{"device as the script", "{\n\t\"GlobalScript\": {\"file\": \"/dev/zero\"}\n}\n",
		{"doc.json:2:", "\"/dev/zero\" is not a regular file"}},
	{"texture over its limit",
		"{\"EmbeddedFiles\": [\n  {\"kind\": \"texture\", \"name\": \"h.tga\", \"file\": \"huge.tga\"}]}\n",
		{"doc.json:2:", "huge.tga\" is larger than the 64 MiB a texture may have"}},
	{"import option on a texture",
		"{\"EmbeddedFiles\": [\n  {\"kind\": \"texture\", \"name\": \"t.tga\", \"file\": {\"path\": \"t.tga\", \"animations\": []}}]}\n",
		{"doc.json:2:", "unknown field \"animations\""}},
	{"texture that does not decode",
		"{\"EmbeddedFiles\": [\n  {\"kind\": \"texture\", \"name\": \"t.png\", \"file\": \"broken.png\"}]}\n",
		{"doc.json", "embedded texture \"t.png\" cannot be decoded"}},
};

// Writes the asset files the bad descriptions refer to; each is made to fail one particular check.
class PackErrorsTest : public ::testing::TestWithParam<SBadDescription>
{
protected:
	void SetUp() override
	{
		// notes.txt is plain text, standing as a file that is neither an image nor a sound.
		Folder.write("notes.txt", std::string("just words\n"));
		Folder.write("notes.obj", std::string("this is not a mesh\n"));
		const CVornFixtures::Bytes tga = CVornFixtures::tga(2, 2, 0xFF0000);
		// t.tga is a valid 2x2 image, so the import-option case fails on its unknown "animations"
		// field and not on the file.
		Folder.write("t.tga", std::vector<unsigned char>(tga.begin(), tga.end()));
		// A real PNG signature followed by junk, so the file is recognised as PNG but cannot be
		// decoded.
		const std::string broken = std::string("\x89PNG\r\n\x1a\n") + "not really an image";
		Folder.write("broken.png", std::vector<unsigned char>(broken.begin(), broken.end()));
		// Text that is not a skinned mesh record, for the case that embeds it as a mesh.
		Folder.write("notes.tskin", std::string("not a skinned mesh record"));
		// Thirteen bytes: a GIF signature and a few header bytes with nothing after them. The
		// length is given because the literal holds NUL bytes that would otherwise end the string
		// early.
		Folder.write("cut.gif", std::string("GIF89a\x02\x00\x02\x00\x00\x00\x00", 13));
		// The pixel data is complete, 20000 × 2 × 3 = 120000 bytes, so the only fault is the width
		// being over 16384.
		Folder.write("wide.ppm", std::string("P6\n20000 2\n255\n") + std::string(120000, '\x7f'));
		// A FIFO named like an OBJ file, for the case that uses a non-regular file as a mesh.
		mkfifo(Folder.file("pipe.obj").c_str(), 0600);
		// A mesh record whose buffer chunk claims more bytes than follow it.
		CByteBuilder cut;
		// 24 zero bytes, then a header for chunk 15 claiming 1000 bytes, with only 10 bytes after
		// it.
		cut.fill(24, 0).chunkHeader(15, 1000).fill(10, 0);
		Folder.write("cut.tmesh", cut.bytes());
		// Sparse: its size alone puts it over the limit.
		std::filesystem::resize_file(Folder.write("huge.tga", std::string("x")), (size_t(64) << 20) + 1);
	}

	CTemporaryDirectory Folder;
};

// Every expected fragment must appear, in the listed order. Each search starts just past the
// previous match.
TEST_P(PackErrorsTest, NamesWhereAndWhat)
{
	const SBadDescription& bad = GetParam();
	const std::string path = Folder.write("doc.json", std::string(bad.Json));
	std::vector<irr::u8> document;
	std::ostringstream log;
	std::string error;
	ASSERT_FALSE(CDocumentPackage::pack(path, document, log, error));
	size_t at = 0;
	for (const std::string& expected : bad.Expected)
	{
		const size_t found = error.find(expected, at);
		EXPECT_NE(found, std::string::npos) << "\"" << expected << "\" not in: " << error;
		// The start position moves only after a match, so a missing fragment is reported without
		// hiding whether the ones after it are present.
		if (found != std::string::npos)
			at = found + expected.size();
	}
}

// Parameter names may hold only letters, digits and underscores, so every other character becomes
// '_'; "FIFO as a mesh" becomes FIFO_as_a_mesh.
INSTANTIATE_TEST_SUITE_P(Cases, PackErrorsTest, ::testing::ValuesIn(BadDescriptions),
	[](const ::testing::TestParamInfo<SBadDescription>& info) {
		std::string name = info.param.Case;
		for (char& c : name)
			if (!std::isalnum(static_cast<unsigned char>(c)))
				c = '_';
		return name;
	});

// The unknown field "Titel" must fail with no output written. The corrected "Title" must write a
// document starting with the eight bytes "vorn0220".
TEST(PackCommandTest, WritesNothingOnFailureAndTheDocumentOnSuccess)
{
	CTemporaryDirectory folder;
	const std::string tandril = std::string(TANDRIL_BINARY_DIR) + "/bin/tandril";
	const std::string output = folder.file("out.vorn");
	folder.write("bad.json", std::string("{\"Settings\": {\"Titel\": \"x\"}}"));
	CChildProcess bad({tandril, "pack", folder.file("bad.json"), "-o", output});
	EXPECT_EQ(bad.wait(30000), 1);
	EXPECT_FALSE(std::filesystem::exists(output));
	// A count of 1 means bad.json is the only entry left: no partial or temporary output remains
	// beside it.
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()), 1);

	folder.write("good.json", std::string("{\"Settings\": {\"Title\": \"x\"}}"));
	CChildProcess good({tandril, "pack", folder.file("good.json"), "-o", output});
	EXPECT_EQ(good.wait(30000), 0);
	const std::vector<unsigned char> bytes = CTemporaryDirectory::read(output);
	// Twelve bytes at least, so that reading the first eight below stays inside the file.
	ASSERT_GE(bytes.size(), 12u);
	EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), "vorn0220");
}

// The same description is packed twice: without --werror the warning is only logged and the
// document written; with --werror the exit is 1 and nothing is written. Both logs must contain the
// warning.
TEST(PackCommandTest, WerrorTurnsAWarningIntoAFailureThatWritesNothing)
{
	CTemporaryDirectory folder;
	const std::string tandril = std::string(TANDRIL_BINARY_DIR) + "/bin/tandril";
	// A material naming a texture that is not embedded is only a warning.
	const std::string description = folder.write("show.json",
		std::string(R"({"Scenes": [{"SceneType": "3d", "SceneGraph": [{"children": [{"type": "fmsh",
			"materials": [{"TextureLayer": [{"Texture": "missing.png"}]}]}]}]}]})"));
	const struct
	{
		std::vector<std::string> Extra;
		int Exit;
		bool Written;
	} cases[] = {{{}, 0, true}, {{"--werror"}, 1, false}};
	for (const auto& c : cases)
	{
		const std::string output = folder.file("show.vorn");
		// The output is removed before each run, so the existence check reflects that run alone.
		std::filesystem::remove(output);
		std::vector<std::string> command = {tandril, "pack", description, "-o", output};
		command.insert(command.end(), c.Extra.begin(), c.Extra.end());
		CChildProcess pack(command, {}, folder.file("log.txt"));
		EXPECT_EQ(pack.wait(30000), c.Exit) << c.Extra.size();
		EXPECT_EQ(std::filesystem::exists(output), c.Written) << c.Extra.size();
		const std::vector<unsigned char> log = CTemporaryDirectory::read(folder.file("log.txt"));
		EXPECT_NE(std::string(log.begin(), log.end()).find("warning: texture \"missing.png\""), std::string::npos);
	}
}

// Unpack must refuse an occupied folder and a non-document, and must remove a folder it had
// already begun to write when a later node fails.
TEST(UnpackCommandTest, LeavesAnOccupiedFolderAloneAndWritesNothingForABadDocument)
{
	CTemporaryDirectory folder;
	const std::string tandril = std::string(TANDRIL_BINARY_DIR) + "/bin/tandril";
	const CVornFixtures::Bytes bytes = CVornFixtures::document(0, CVornFixtures::settings("x"), {});
	const std::string document = folder.write("doc.vorn", std::vector<unsigned char>(bytes.begin(), bytes.end()));
	std::filesystem::create_directories(folder.file("out"));
	folder.write("out/keep.txt", std::string("mine"));

	// A target that already holds a file is refused and keep.txt is left untouched.
	CChildProcess occupied({tandril, "unpack", document, folder.file("out")});
	EXPECT_EQ(occupied.wait(30000), 1);
	EXPECT_TRUE(std::filesystem::exists(folder.file("out/keep.txt")));
	EXPECT_FALSE(std::filesystem::exists(folder.file("out/document.json")));

	const std::string notes = folder.write("notes.txt", std::string("not a document"));
	// A file that is not a document must not even create the target folder.
	CChildProcess wrong({tandril, "unpack", notes, folder.file("fresh")});
	EXPECT_EQ(wrong.wait(30000), 1);
	EXPECT_FALSE(std::filesystem::exists(folder.file("fresh")));

	// A document that goes wrong after its first node, whose text is under
	// way by then: the partly written folder goes too.
	using F = CVornFixtures;
	const F::Bytes nodes = F::join({F::node("fdyt", 1, "first", {}, {}, {1, 1, 1}, true, 0, {}),
		F::node("fdyt", 2, "second", {}, {}, {1, 1, 1}, true, 0, {})});
	F::Bytes damaged = F::document(0, F::settings("x"), {F::scene3D("s", 0, {}, {0, 0, 1}, F::root(nodes))});
	const size_t second = std::string(damaged.begin(), damaged.end()).find("second");
	ASSERT_NE(second, std::string::npos);
	// The four bytes just before the second node's name become 0x7f each. The log must then report
	// a read beyond the end of the record, which happens after the first node has been written.
	for (size_t i = second - 4; i < second; ++i)
		damaged[i] = 0x7f;
	const std::string cut = folder.write("damaged.vorn", std::vector<unsigned char>(damaged.begin(), damaged.end()));
	CChildProcess broken({tandril, "unpack", cut, folder.file("fresh")}, {}, folder.file("log.txt"));
	EXPECT_EQ(broken.wait(30000), 1);
	EXPECT_FALSE(std::filesystem::exists(folder.file("fresh")));
	const std::vector<unsigned char> log = CTemporaryDirectory::read(folder.file("log.txt"));
	EXPECT_NE(std::string(log.begin(), log.end()).find("more than the record holds"), std::string::npos);
	// The log is removed so that it is not counted among the entries checked at the end.
	std::filesystem::remove(folder.file("log.txt"));

	// --force replaces only an earlier unpack's output, which this is not.
	CChildProcess forced({tandril, "unpack", "--force", document, folder.file("out")});
	EXPECT_EQ(forced.wait(30000), 1);
	EXPECT_TRUE(std::filesystem::exists(folder.file("out/keep.txt")));
	EXPECT_FALSE(std::filesystem::exists(folder.file("out/document.json")));
	// Nothing is left beside the target.
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), std::filesystem::directory_iterator()), 4);
}

// The same description is packed to a .vorn file and published as a program. The program must end
// with exactly the packed bytes followed by a 48-byte trailer.
TEST(PackCommandTest, PublishTakesAJsonDescription)
{
	CTemporaryDirectory folder;
	const std::string tandril = std::string(TANDRIL_BINARY_DIR) + "/bin/tandril";
	const std::string description = folder.write("show.json", std::string("{\"Settings\": {\"Title\": \"Show\"}}"));
	CChildProcess pack({tandril, "pack", description, "-o", folder.file("show.vorn")});
	ASSERT_EQ(pack.wait(30000), 0);
	CChildProcess publish({tandril, "publish", "--player", std::string(TANDRIL_BINARY_DIR) + "/bin/tandril-player",
		description, "-o", folder.file("show")});
	ASSERT_EQ(publish.wait(30000), 0);
	const std::vector<unsigned char> document = CTemporaryDirectory::read(folder.file("show.vorn"));
	const std::vector<unsigned char> program = CTemporaryDirectory::read(folder.file("show"));
	// Larger than the document plus 48 bytes, so the offset computed below lies inside the
	// program.
	ASSERT_GT(program.size(), document.size() + 48);
	// The program ends with the packed document and the 48-byte trailer.
	EXPECT_TRUE(std::equal(document.begin(), document.end(), program.end() - 48 - long(document.size())));
}

} // namespace

namespace
{

// Every size limit printed by pack's help must match the constant the code enforces, shown in MiB,
// and so must the nesting depth.
TEST(PackCommandTest, HelpStatesTheLimitsOfEveryKind)
{
	const std::string help = CChildProcess::capture(std::string(TANDRIL_BINARY_DIR) + "/bin/tandril pack --help");
	const struct
	{
		const char* Kind;
		size_t Limit;
	} limits[] = {{"description", CJsonSource::MaxFileSize}, {"texture", CAssetLibrary::MaxTextureSize},
		{"sound", CAssetLibrary::MaxSoundSize}, {"script", CAssetLibrary::MaxScriptSize},
		{"mesh to import", CAssetLibrary::MaxMeshFileSize}};
	for (const auto& limit : limits)
	{
		// Each kind is looked for at the start of an indented line, after two spaces.
		const size_t line = help.find(std::string("  ") + limit.Kind);
		ASSERT_NE(line, std::string::npos) << limit.Kind << " in:\n" << help;
		// Runs from the kind to the end of its line; if there is no newline after it, substr takes
		// the rest of the text.
		const std::string rest = help.substr(line, help.find('\n', line) - line);
		// Bytes become whole MiB by shifting right by 20; a 64 MiB limit is 67108864 >> 20 = 64.
		EXPECT_NE(rest.find(" " + std::to_string(limit.Limit >> 20) + " MiB"), std::string::npos) << rest;
	}
	EXPECT_NE(help.find("nested at most " + std::to_string(CJsonSource::MaxDepth) + " deep"), std::string::npos);
}

} // namespace
