// pack names the files a description asked for, also when it fails, so
// that `run --watch` can wait for the one that is missing or wrong.
#include "json/CDocumentPackage.h"
#include "support/CTemporaryDirectory.h"
#include "support/CVornFixtures.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace tandril::tools;
using tandril::test::CTemporaryDirectory;

namespace
{

// One description, whether pack must succeed on it, and the files pack must report having asked
// for.
struct SCase
{
	const char* Name;
	const char* Description;
	bool Packs;
	//! Besides the description itself, relative to its folder.
	std::set<std::string> Files;
};

class PackedFilesTest : public ::testing::TestWithParam<SCase>
{
};

// wall.tga and main.nut exist in every case's folder; each description decides which of them, or
// which absent file, it names.
TEST_P(PackedFilesTest, NamesEveryFileAskedFor)
{
	const SCase& c = GetParam();
	CTemporaryDirectory folder;
	const tandril::test::CVornFixtures::Bytes texture = tandril::test::CVornFixtures::tga(4, 4, 0x808080);
	folder.write("wall.tga", std::vector<unsigned char>(texture.begin(), texture.end()));
	folder.write("main.nut", std::string("local a = 1;\n"));
	const std::string description = folder.write("doc.json", std::string(c.Description));
	std::vector<irr::u8> document;
	std::ostringstream log;
	std::string error;
	std::set<std::string> files;
	// The fifth argument collects the full paths of every file the description asked for, whether
	// or not packing succeeds.
	EXPECT_EQ(CDocumentPackage::pack(description, document, log, error, &files), c.Packs) << error;
	// The description itself is always reported, even when it does not parse, as in DoesNotParse,
	// where it is the only entry.
	std::set<std::string> expected = {description};
	for (const std::string& file : c.Files)
		expected.insert(folder.file(file));
	EXPECT_EQ(files, expected);
}

// MissingTexture still reports gone.tga although it does not exist, so a watcher knows to wait for
// it. NotAnImage reports main.nut, the file that was read and rejected.
INSTANTIATE_TEST_SUITE_P(Cases, PackedFilesTest,
	::testing::Values(
		SCase{"TextureAndScript", R"({"GlobalScript": {"file": "main.nut"},
			"EmbeddedFiles": [{"kind": "texture", "name": "wall.tga", "file": "wall.tga"}]})",
			true, {"main.nut", "wall.tga"}},
		SCase{"MissingTexture", R"({"EmbeddedFiles": [{"kind": "texture", "name": "gone.tga", "file": "gone.tga"}]})",
			false, {"gone.tga"}},
		SCase{"NotAnImage", R"({"EmbeddedFiles": [{"kind": "texture", "name": "main.tga", "file": "main.nut"}]})",
			false, {"main.nut"}},
		SCase{"DoesNotParse", R"({"EmbeddedFiles": [)", false, {}}),
	[](const ::testing::TestParamInfo<SCase>& info) { return std::string(info.param.Name); });

} // namespace
