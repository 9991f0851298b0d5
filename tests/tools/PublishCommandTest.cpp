/*
 * Tests CPublishCommand, which copies a player program, appends a document and then an encoded
 * SExecutableTrailer giving the document's offset and size and the window and driver settings, and
 * makes the result executable. Tests either drive the command line through run or call publish
 * directly with a trailer and a target. The fixture writes a 1000-byte Linux fixture player and an
 * 18-byte document into its temporary directory, while the Windows cases use a 1000-byte PE
 * player. A player is expected to be accepted when its headers measure it to the whole file, or to
 * the byte where its trailer places a document, so a published program can be published again with
 * its old document replaced. The refusals tested here leave no output file.
 */
#include "player/SPlayerMarker.h"
#include "publish/CPublishCommand.h"
#include "support/CTemporaryDirectory.h"
#include "support/CVornFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <sys/stat.h>
#include <vector>

using tandril::SExecutableTrailer;
using tandril::test::CTemporaryDirectory;
using tandril::tools::CPublishCommand;

namespace
{

// Eighteen bytes with embedded nulls, so the length is passed explicitly. Publish accepts these
// bytes as a document, while plain text such as "hello world" is refused.
const std::string Document("vorn0220\0\0\0\0\x01\x00\x00\x00\x00\x00", 18);

class PublishCommandTest : public ::testing::Test
{
protected:
	// This member is declared before the path members below, so it is constructed first and their
	// initialisers can write into it.
	CTemporaryDirectory Directory;
	//! 1000 bytes holding the player's marker in a program whose ELF header
	//! says it is 1000 bytes long, which is all publish asks of a player.
	static std::vector<unsigned char> playerBytes()
	{
		const tandril::test::CVornFixtures::Bytes bytes = tandril::test::CVornFixtures::playerProgram(1000);
		return std::vector<unsigned char>(bytes.begin(), bytes.end());
	}

	//! The same as text.
	static std::string playerText()
	{
		const std::vector<unsigned char> bytes = playerBytes();
		return std::string(bytes.begin(), bytes.end());
	}

	//! A 1000-byte Windows program for the given machine holding the
	//! player's marker, whose headers say it is 1000 bytes long: a Windows
	//! player as publish sees one.
	static std::string windowsPlayerBytes(unsigned machine = 0x8664)
	{
		tandril::test::CVornFixtures::Bytes bytes = tandril::test::CVornFixtures::windowsPlayerProgram(1000);
		// The COFF header's machine field, after "PE\0\0" at 0x40.
		bytes[0x44] = std::uint8_t(machine & 0xFF);
		bytes[0x45] = std::uint8_t(machine >> 8);
		return std::string(bytes.begin(), bytes.end());
	}

	//! The bytes with a trailer placing a document of documentSize bytes at offset.
	static std::string withTrailer(std::string bytes, irr::u32 offset, irr::u32 documentSize)
	{
		// Starting from the defaults means only the placement differs. The
		// SExecutableTrailer::Size encoded bytes go last, where trailerOf and publish read a
		// trailer.
		SExecutableTrailer trailer = CPublishCommand::defaultTrailer();
		trailer.DocumentOffset = offset;
		trailer.DocumentSize = documentSize;
		unsigned char encoded[SExecutableTrailer::Size];
		trailer.encode(encoded);
		return bytes + std::string(encoded, encoded + sizeof(encoded));
	}

	// The player and the document are written when each test is constructed. Output is only a path
	// and is never created here, so its absence shows that a run was refused.
	std::string Player = Directory.write("player", playerBytes());
	std::string DocumentPath = Directory.write("doc.vorn", Document);
	std::string Output = Directory.file("out");

	int run(std::vector<std::string> arguments)
	{
		// "publish" takes argv[0]'s place, so the arguments after it are read as options, just as
		// on a real command line. The c_str pointers stay valid because arguments outlives the
		// call.
		arguments.insert(arguments.begin(), "publish");
		std::vector<const char*> argv;
		for (const std::string& a : arguments)
			argv.push_back(a.c_str());
		return CPublishCommand::run(int(argv.size()), argv.data());
	}

	SExecutableTrailer trailerOf(const std::vector<unsigned char>& bytes)
	{
		SExecutableTrailer t;
		// Decodes the last SExecutableTrailer::Size bytes, so the vector must be at least that
		// long.
		t.decode(bytes.data() + bytes.size() - SExecutableTrailer::Size);
		return t;
	}
};

TEST_F(PublishCommandTest, AppendsDocumentAndTrailer)
{
	ASSERT_EQ(run({"--player", Player, DocumentPath, "-o", Output}), 0);
	const std::vector<unsigned char> bytes = CTemporaryDirectory::read(Output);
	// The player's 1000 bytes come first, then the document unchanged at offset 1000, then the
	// 48-byte trailer.
	ASSERT_EQ(bytes.size(), 1000 + Document.size() + 48);
	EXPECT_EQ(std::string(bytes.begin() + 1000, bytes.begin() + 1000 + long(Document.size())), Document);

	const SExecutableTrailer t = trailerOf(bytes);
	EXPECT_EQ(t.Magic, SExecutableTrailer::MagicValue);
	EXPECT_EQ(t.DocumentOffset, 1000u);
	EXPECT_EQ(t.DocumentSize, Document.size());
	// Defaults: the player's own, rendering through OpenGL.
	EXPECT_EQ(t.WindowWidth, 640);
	EXPECT_EQ(t.WindowHeight, 480);
	EXPECT_EQ(t.DriverType, 5);
	EXPECT_EQ(t.ZBufferBits, 16);
	EXPECT_EQ(t.Bits, 16);
	// ORing the four flags gives zero only when each of them is off.
	EXPECT_EQ(t.Fullscreen | t.Stencilbuffer | t.Vsync | t.AntiAlias, 0);
	EXPECT_EQ(t.Reserved31, 255);
	EXPECT_EQ(t.Reserved20, 0);

	// The output must have the owner-execute bit set so it can be run directly.
	struct stat info;
	ASSERT_EQ(stat(Output.c_str(), &info), 0);
	EXPECT_TRUE(info.st_mode & S_IXUSR);
}

TEST_F(PublishCommandTest, OptionsFillTheTrailer)
{
	// Both forms of option value are accepted: "--height=768" and a value given in the next
	// argument.
	ASSERT_EQ(run({"--player", Player, DocumentPath, "-o", Output, "--width", "1024", "--height=768", "--fullscreen",
				  "--driver", "burnings", "--bits", "32", "--zbits", "24", "--stencil", "--vsync", "--antialias"}),
		0);
	const SExecutableTrailer t = trailerOf(CTemporaryDirectory::read(Output));
	EXPECT_EQ(t.WindowWidth, 1024);
	EXPECT_EQ(t.WindowHeight, 768);
	EXPECT_EQ(t.Fullscreen, 1);
	// "burnings" is driver 2, as in the DriverNames table.
	EXPECT_EQ(t.DriverType, 2);
	EXPECT_EQ(t.Bits, 32);
	EXPECT_EQ(t.ZBufferBits, 24);
	EXPECT_EQ(t.Stencilbuffer, 1);
	EXPECT_EQ(t.Vsync, 1);
	EXPECT_EQ(t.AntiAlias, 1);
}

TEST_F(PublishCommandTest, DriverNames)
{
	// Each name maps to a driver number. An unknown name such as "vulkan" gives -1, and on the
	// command line it makes the run exit with 2.
	const std::pair<const char*, int> names[]
		= {{"null", 0}, {"software", 1}, {"burnings", 2}, {"d3d8", 3}, {"d3d9", 4}, {"opengl", 5}, {"vulkan", -1}};
	for (const auto& [name, driver] : names)
		EXPECT_EQ(CPublishCommand::driverFromName(name), driver) << name;
}

TEST_F(PublishCommandTest, RepublishingReplacesTheEarlierDocument)
{
	ASSERT_EQ(run({"--player", Player, DocumentPath, "-o", Output}), 0);
	const std::string second = Directory.file("second");
	// The first output now serves as the player. The result has the same length and the document
	// again starts at 1000, so the earlier document and trailer are not carried into the program
	// part.
	ASSERT_EQ(run({"--player", Output, DocumentPath, "-o", second, "--width", "800"}), 0);
	const std::vector<unsigned char> bytes = CTemporaryDirectory::read(second);
	EXPECT_EQ(bytes.size(), 1000 + Document.size() + 48);
	EXPECT_EQ(trailerOf(bytes).DocumentOffset, 1000u);
	EXPECT_EQ(trailerOf(bytes).WindowWidth, 800);
}

TEST_F(PublishCommandTest, FailuresLeaveNoOutput)
{
	// This third file sits beside player and doc.vorn, which is why exactly three directory
	// entries are expected at the end.
	const std::string notADocument = Directory.write("notes.txt", std::string("hello world"));
	struct SCase
	{
		const char* Name;
		std::vector<std::string> Arguments;
		int ExitCode;
	};
	// Exit code 2 marks command-line errors: an unknown driver, target or option, a bad width, or
	// no output. Exit code 1 marks a file that is missing, is not a document, is the wrong kind of
	// player, or cannot be written.
	const SCase cases[] = {
		{"missing document", {"--player", Player, Directory.file("missing.vorn"), "-o", Output}, 1},
		{"missing player", {"--player", Directory.file("missing"), DocumentPath, "-o", Output}, 1},
		{"not a document", {"--player", Player, notADocument, "-o", Output}, 1},
		{"unknown driver", {"--player", Player, DocumentPath, "-o", Output, "--driver", "vulkan"}, 2},
		{"unknown target", {"--target", "macos", "--player", Player, DocumentPath, "-o", Output}, 2},
		{"Linux player for Windows", {"--target", "windows", "--player", Player, DocumentPath, "-o", Output}, 1},
		{"width out of range", {"--player", Player, DocumentPath, "-o", Output, "--width", "0"}, 2},
		{"width not a number", {"--player", Player, DocumentPath, "-o", Output, "--width", "wide"}, 2},
		{"unknown option", {"--player", Player, DocumentPath, "-o", Output, "--colour"}, 2},
		{"no output", {"--player", Player, DocumentPath}, 2},
		{"output folder missing", {"--player", Player, DocumentPath, "-o", Directory.file("no/such/dir/out")}, 1},
	};
	for (const SCase& c : cases)
	{
		EXPECT_EQ(run(c.Arguments), c.ExitCode) << c.Name;
		struct stat info;
		// A non-zero stat result means Output does not exist, even after all the earlier cases
		// have run.
		EXPECT_NE(stat(Output.c_str(), &info), 0) << c.Name;
	}
	// Nothing half-written is left beside the output either.
	EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Directory.path()), std::filesystem::directory_iterator()), 3);
}

// One way to make something that is not a usable player, with the text its error must contain.
struct SBadPlayer
{
	const char* Name;
	//! Makes the player in the folder and returns its path.
	std::string (*Make)(const CTemporaryDirectory& folder);
	const char* Message;
};

const SBadPlayer BadPlayers[] = {
	{"random_bytes",
		[](const CTemporaryDirectory& folder) {
			// A fixed seed gives the same 100000 bytes on every run, and each byte is the top
			// eight bits of the next state.
			std::string bytes(100000, '\0');
			unsigned state = 12345;
			for (char& c : bytes)
				c = char((state = state * 1103515245u + 12345u) >> 24);
			return folder.write("random", bytes);
		},
		"is not a Tandril player program"},
	{"folder", [](const CTemporaryDirectory& folder) { return folder.path(); }, "is not a regular file"},
	{"device", [](const CTemporaryDirectory&) { return std::string("/dev/zero"); }, "is not a regular file"},
	{"fifo",
		[](const CTemporaryDirectory& folder) {
			// A named pipe exists at this path, yet it is not a regular file.
			mkfifo(folder.file("pipe").c_str(), 0600);
			return folder.file("pipe");
		},
		"is not a regular file"},
	{"the_tool_itself", [](const CTemporaryDirectory&) { return std::string(TANDRIL_BINARY_DIR) + "/bin/tandril"; },
		"is not a Tandril player program"},
	{"marker_only_in_the_appended_document",
		[](const CTemporaryDirectory& folder) {
			// A program part without the marker followed by a document that holds it.
			const std::string document = std::string("vorn0220") + tandril::SPlayerMarker::Text;
			// The trailer places the document at 1000, so the player's marker appears only in the
			// appended part. Finding it there must not make the file a player.
			SExecutableTrailer trailer = CPublishCommand::defaultTrailer();
			trailer.DocumentOffset = 1000;
			trailer.DocumentSize = irr::u32(document.size());
			unsigned char bytes[SExecutableTrailer::Size];
			trailer.encode(bytes);
			return folder.write("published", std::string(1000, 'x') + document + std::string(bytes, bytes + sizeof(bytes)));
		},
		"is not a Tandril player program"},
};

class PublishPlayerTest : public ::testing::TestWithParam<SBadPlayer>
{
protected:
	CTemporaryDirectory Directory;
};

TEST_P(PublishPlayerTest, AnythingButOurPlayerIsRefused)
{
	const std::string document = Directory.write("doc.vorn", Document);
	// Builds the bad player inside this test's own directory.
	const std::string player = GetParam().Make(Directory);
	std::string error;
	EXPECT_FALSE(CPublishCommand::publish(player, document, Directory.file("out"), CPublishCommand::defaultTrailer(), error));
	// Only part of the message is matched, because the full error also names the path.
	EXPECT_NE(error.find(GetParam().Message), std::string::npos) << error;
	EXPECT_FALSE(std::filesystem::exists(Directory.file("out")));
}

// Each instance is named after its Name, so these names use only letters, digits and underscores,
// as gtest test names require.
INSTANTIATE_TEST_SUITE_P(Players, PublishPlayerTest, ::testing::ValuesIn(BadPlayers),
	[](const ::testing::TestParamInfo<SBadPlayer>& info) { return std::string(info.param.Name); });

TEST_F(PublishCommandTest, TheBuiltPlayerIsAccepted)
{
	std::string error;
	EXPECT_TRUE(CPublishCommand::publish(std::string(TANDRIL_BINARY_DIR) + "/bin/tandril-player", DocumentPath, Output,
		CPublishCommand::defaultTrailer(), error))
		<< error;
}

TEST_F(PublishCommandTest, APlayerCutShortOrLengthenedIsRefused)
{
	// The real built player, which must be longer than 1,200,000 bytes for the cut and rewritten
	// cases to fall inside it.
	std::vector<unsigned char> player = CTemporaryDirectory::read(std::string(TANDRIL_BINARY_DIR) + "/bin/tandril-player");
	const std::string size = std::to_string(player.size());
	ASSERT_GT(player.size(), 1200000u);

	// A published program whose trailer was rewritten to place its document
	// inside the player: only the first 1,200,000 bytes would be copied.
	std::vector<unsigned char> rewritten = player;
	rewritten.insert(rewritten.end(), Document.begin(), Document.end());
	SExecutableTrailer trailer = CPublishCommand::defaultTrailer();
	trailer.DocumentOffset = 1200000;
	// The claimed document runs from byte 1200000 to the end of the appended document, so it
	// covers the rest of the player as well.
	trailer.DocumentSize = irr::u32(rewritten.size() - 1200000);
	unsigned char bytes[SExecutableTrailer::Size];
	trailer.encode(bytes);
	rewritten.insert(rewritten.end(), bytes, bytes + sizeof(bytes));
	// Cut to 1,200,000 bytes, the player's ELF headers now reach past the file's end.
	std::vector<unsigned char> cut(player.begin(), player.begin() + 1200000);
	std::vector<unsigned char> lengthened = player;
	// Adds 1000 zero bytes beyond what the headers measure.
	lengthened.resize(player.size() + 1000, 0);
	const struct
	{
		const char* Name;
		// These references bind to the local vectors above, which outlive the array.
		const std::vector<unsigned char>& Bytes;
		std::string Error;
	} cases[] = {
		{"rewritten", rewritten,
			" is not a whole player program: its program is " + size
				+ " bytes long, but its trailer places a document at byte 1200000"},
		{"cut", cut, " is not a Tandril player program (it has ELF headers that place parts past the file's end)"},
		{"lengthened", lengthened,
			" is not a whole player program: its program is " + size + " bytes long, but the file has "
				+ std::to_string(player.size() + 1000) + " bytes"},
	};
	for (const auto& c : cases)
	{
		const std::string path = Directory.write(c.Name, c.Bytes);
		std::string error;
		EXPECT_FALSE(CPublishCommand::publish(path, DocumentPath, Output, CPublishCommand::defaultTrailer(), error));
		// The error is the path followed by the case's text, and it is compared whole.
		EXPECT_EQ(error, path + c.Error);
		EXPECT_FALSE(std::filesystem::exists(Output)) << c.Name;
	}

	// The whole program, published or not, is a player.
	std::string error;
	ASSERT_TRUE(CPublishCommand::publish(Directory.write("whole-player", player), DocumentPath, Output,
		CPublishCommand::defaultTrailer(), error)) << error;
	// Publishing that output again must succeed, and the result is the same size as the first, so
	// the earlier document has been replaced.
	ASSERT_TRUE(CPublishCommand::publish(Output, DocumentPath, Directory.file("again"),
		CPublishCommand::defaultTrailer(), error)) << error;
	EXPECT_EQ(CTemporaryDirectory::read(Directory.file("again")).size(), player.size() + Document.size() + 48);
}

TEST_F(PublishCommandTest, AWindowsPlayerIsMeasuredByItsHeaders)
{
	const CPublishCommand::ETarget windows = CPublishCommand::ETarget::Windows;
	const std::string player = windowsPlayerBytes();
	std::string error;
	ASSERT_TRUE(CPublishCommand::publish(Directory.write("player.exe", player), DocumentPath,
		Directory.file("published.exe"), CPublishCommand::defaultTrailer(), error, windows))
		<< error;
	const std::vector<unsigned char> publishedBytes = CTemporaryDirectory::read(Directory.file("published.exe"));
	const std::string published(publishedBytes.begin(), publishedBytes.end());
	// The file holds 1000 program bytes, the 18-byte document and the 48-byte trailer.
	ASSERT_EQ(published.size(), 1000 + Document.size() + 48);

	// Without its trailer the file has 1018 bytes against a 1000-byte program. The rewritten
	// trailer places a document at byte 900, inside the program. Cut to 900 bytes, the player's PE
	// headers reach past the file's end.
	const struct
	{
		const char* Name;
		std::string Bytes;
		std::string Error;
	} cases[] = {
		{"a published program without its trailer", published.substr(0, published.size() - 48),
			" is not a whole player program: its program is 1000 bytes long, but the file has " +
				std::to_string(1000 + Document.size()) + " bytes"},
		{"bytes appended to the player", player + std::string(100, 'x'),
			" is not a whole player program: its program is 1000 bytes long, but the file has 1100 bytes"},
		{"a trailer placing the document inside the program",
			withTrailer(player + Document, 900, 100 + irr::u32(Document.size())),
			" is not a whole player program: its program is 1000 bytes long, but its trailer places a document at byte "
			"900"},
		{"the player cut short", player.substr(0, 900),
			" is not a Tandril player program (it has PE headers that place parts past the file's end)"},
	};
	for (const auto& c : cases)
	{
		// Each case overwrites the same candidate path. Output is never created, so no refusal
		// leaves anything to remove.
		const std::string path = Directory.write("candidate.exe", c.Bytes);
		EXPECT_FALSE(
			CPublishCommand::publish(path, DocumentPath, Output, CPublishCommand::defaultTrailer(), error, windows))
			<< c.Name;
		EXPECT_EQ(error, path + c.Error) << c.Name;
		EXPECT_FALSE(std::filesystem::exists(Output)) << c.Name;
	}

	// A published program is a whole player followed by its document: as for
	// Linux, publishing it again replaces the document.
	ASSERT_TRUE(CPublishCommand::publish(
		Directory.file("published.exe"), DocumentPath, Output, CPublishCommand::defaultTrailer(), error, windows))
		<< error;
	// The files must match byte for byte: republishing with the same document and trailer
	// reproduces the first output exactly.
	EXPECT_EQ(CTemporaryDirectory::read(Output), publishedBytes);
}

TEST_F(PublishCommandTest, EachTargetTakesOnlyItsOwnKindOfPlayer)
{
	struct SCase
	{
		const char* Name;
		std::string Bytes;
		CPublishCommand::ETarget Target;
		bool Accepted;
	};
	// The last case rewrites the four bytes at 0x3C, where the DOS header points to the PE header,
	// so that they point beyond the 1000-byte file.
	const SCase cases[] = {
		{"Linux player for Linux", playerText(), CPublishCommand::ETarget::Linux, true},
		{"Windows player for Windows", windowsPlayerBytes(), CPublishCommand::ETarget::Windows, true},
		{"Windows player for Linux", windowsPlayerBytes(), CPublishCommand::ETarget::Linux, false},
		{"Linux player for Windows", playerText(), CPublishCommand::ETarget::Windows, false},
		{"32-bit Windows player", windowsPlayerBytes(0x014C), CPublishCommand::ETarget::Windows, false},
		{"PE header beyond the file", windowsPlayerBytes().replace(0x3C, 4, std::string("\xf0\x03\0\0", 4)),
			CPublishCommand::ETarget::Windows, false},
	};
	for (const SCase& c : cases)
	{
		const std::string player = Directory.write("candidate", c.Bytes);
		std::string error;
		EXPECT_EQ(CPublishCommand::publish(player, DocumentPath, Output, CPublishCommand::defaultTrailer(), error, c.Target),
			c.Accepted)
			<< c.Name;
		// An accepted player gives 1000 + 18 + 48 bytes. A refused one gets an error naming the
		// player file expected for the target and suggesting the --target option.
		if (c.Accepted)
			EXPECT_EQ(CTemporaryDirectory::read(Output).size(), 1000 + Document.size() + 48) << c.Name;
		else
			EXPECT_EQ(error,
				player + " is not a Tandril player program for "
					+ (c.Target == CPublishCommand::ETarget::Windows ? "windows (name tandril-player.exe"
																	 : "linux (name tandril-player")
					+ " with --player, or choose the target with --target)")
				<< c.Name;
		// Clears an accepted case's output so the next case starts without one.
		// std::filesystem::remove only returns false when the file is missing.
		std::filesystem::remove(Output);
	}
}

TEST_F(PublishCommandTest, TargetNames)
{
	CPublishCommand::ETarget target = CPublishCommand::ETarget::Linux;
	// Target names are case-sensitive: "windows" is known, but "Windows" is not.
	EXPECT_TRUE(CPublishCommand::targetFromName("windows", target));
	EXPECT_EQ(target, CPublishCommand::ETarget::Windows);
	EXPECT_TRUE(CPublishCommand::targetFromName("linux", target));
	EXPECT_EQ(target, CPublishCommand::ETarget::Linux);
	EXPECT_FALSE(CPublishCommand::targetFromName("Windows", target));
	// These are the file names that the refusal message in EachTargetTakesOnlyItsOwnKindOfPlayer
	// tells the user to pass.
	EXPECT_STREQ(CPublishCommand::playerName(CPublishCommand::ETarget::Windows), "tandril-player.exe");
	EXPECT_STREQ(CPublishCommand::playerName(CPublishCommand::ETarget::Linux), "tandril-player");
}

TEST_F(PublishCommandTest, HelpSucceeds)
{
	// "--help" needs no player, document or output, and it still exits 0.
	EXPECT_EQ(run({"--help"}), 0);
}

} // namespace
