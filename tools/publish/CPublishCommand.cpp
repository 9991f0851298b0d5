/*
 * Implements `tandril publish`: run turns the options into an SExecutableTrailer, picks the target
 * and its player, packs a JSON description into a temporary document when needed, and calls
 * publish. publish checks the player in turn (any trailer it already has, the target's header
 * kind, the length its headers state, the embedded player marker) and the document's magic. It
 * then streams the player's program part, the document and the encoded trailer into a CAtomicFile
 * committed with mode 0755. The trailer holds the document's offset and size, so both must fit in
 * 32 bits.
 */
#include "publish/CPublishCommand.h"

#include "common/CArguments.h"
#include "common/CAtomicFile.h"
#include "common/CInputFile.h"
#include "publish/CProgramLength.h"
#include "publish/CToolPaths.h"
#include "json/CDocumentPackage.h"
#include "json/CTemporaryDocument.h"
#include "player/SPlayerMarker.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <vector>

namespace tandril::tools
{

namespace
{

// Printed on stdout for --help, and on stderr after a parse or usage error.
const char Usage[] =
	"usage: tandril publish [--target linux|windows] [--player PLAYER] DOCUMENT -o OUTPUT [options]\n"
	"\n"
	"Writes a presentation program: the player followed by the document and a\n"
	"48-byte trailer that tells it how to open its window. DOCUMENT may also be a\n"
	"JSON description (DOCUMENT.json), which is packed first.\n"
	"\n"
	"  --target SYSTEM    linux (default) or windows: the system the program runs on\n"
	"  --player PLAYER    player program (default: tandril-player, or tandril-player.exe\n"
	"                     for windows, beside tandril)\n"
	"  -o, --output FILE  the program to write (replaced atomically)\n"
	"  --width N          window width in pixels (default 640)\n"
	"  --height N         window height in pixels (default 480)\n"
	"  --fullscreen       open fullscreen\n"
	"  --driver NAME      opengl (default), burnings, software, null, d3d9, d3d8\n"
	"  --bits N           colour bits per pixel in fullscreen (default 16)\n"
	"  --zbits N          depth-buffer bits (default 16)\n"
	"  --stencil          request a stencil buffer\n"
	"  --vsync            vertical synchronisation\n"
	"  --antialias        full-screen anti-aliasing: the player asks the display for\n"
	"                     4 samples per pixel and settles for fewer, or none, when\n"
	"                     it offers no such visual, saying so in its log (and in\n"
	"                     the debug console with -debug)\n";

struct SDriverName
{
	const char* Name;
	int Driver;
};

// Maps names to driver numbers for driverFromName; defaultTrailer's DriverType 5 is "opengl" in
// this table.
const SDriverName DriverNames[] = {
	{"null", 0}, {"software", 1}, {"burnings", 2}, {"d3d8", 3}, {"d3d9", 4}, {"opengl", 5}};

// The caller positions the stream first; false when fewer than four bytes remain.
bool readHeaderMagic(std::ifstream& in, char magic[4])
{
	in.read(magic, 4);
	return in.gcount() == 4;
}

bool copyRange(std::ifstream& in, unsigned long long count, CAtomicFile& out, std::string& error,
	const std::string& name)
{
	// One 1 MiB buffer is reused for every chunk, so memory use stays the same whatever count is.
	std::vector<char> buffer(1 << 20);
	while (count > 0)
	{
		const size_t chunk = size_t(std::min<unsigned long long>(count, buffer.size()));
		in.read(buffer.data(), std::streamsize(chunk));
		// A short read means the file ended before the size measured when it was opened; the copy
		// stops with an error naming the file.
		if (size_t(in.gcount()) != chunk)
		{
			error = "cannot read " + name;
			return false;
		}
		if (!out.write(buffer.data(), chunk))
		{
			error = out.error();
			return false;
		}
		count -= chunk;
	}
	return true;
}

//! Whether the first count bytes hold the player's marker, read in blocks
//! that overlap by the marker's length.
bool holdsPlayerMarker(std::ifstream& in, unsigned long long count)
{
	// The marker is stored with every character raised by one, and subtracting one restores it.
	static constexpr auto Shifted = SPlayerMarker::shifted();
	std::string marker;
	for (char c : Shifted)
		marker += char(c - 1);
	std::string window;
	std::vector<char> buffer(1 << 20);
	in.seekg(0);
	while (count > 0)
	{
		const size_t chunk = size_t(std::min<unsigned long long>(count, buffer.size()));
		in.read(buffer.data(), std::streamsize(chunk));
		if (size_t(in.gcount()) != chunk)
			return false;
		window.append(buffer.data(), chunk);
		if (window.find(marker) != std::string::npos)
			return true;
		// Keeps the last marker.size() - 1 bytes, so a marker split across two blocks is still
		// found; a 16-byte marker carries 15 bytes over.
		window.erase(0, window.size() - std::min(window.size(), marker.size() - 1));
		count -= chunk;
	}
	return false;
}

std::uint32_t readLittleEndian(const unsigned char* bytes, int count)
{
	std::uint32_t value = 0;
	// Builds the value from the highest byte down, so bytes 64 86 give 0x8664.
	for (int i = count - 1; i >= 0; --i)
		value = (value << 8) | bytes[i];
	return value;
}

//! Whether the program's headers are those of the target's programs: ELF
//! for Linux, a PE image for x86-64 for Windows.
bool isProgramFor(std::ifstream& in, unsigned long long size, CPublishCommand::ETarget target)
{
	unsigned char head[64] = {};
	in.seekg(0);
	// Files under 64 bytes are refused, since the PE offset field at 0x3C must lie inside the
	// bytes read.
	if (size < sizeof(head) || !in.read(reinterpret_cast<char*>(head), sizeof(head)))
		return false;
	if (target == CPublishCommand::ETarget::Linux)
		return std::memcmp(head, "\x7f" "ELF", 4) == 0;
	if (std::memcmp(head, "MZ", 2) != 0)
		return false;
	const std::uint32_t peOffset = readLittleEndian(head + 0x3C, 4);
	unsigned char pe[6] = {};
	// size is at least 64 here, so the subtraction cannot wrap; the six bytes read are the PE
	// signature followed by the machine field.
	if (peOffset > size - sizeof(pe))
		return false;
	in.seekg(std::streamoff(peOffset));
	if (!in.read(reinterpret_cast<char*>(pe), sizeof(pe)))
		return false;
	// Only x86-64 images pass, the same machine CPeProgramLength demands.
	return std::memcmp(pe, "PE\0\0", 4) == 0 && readLittleEndian(pe + 4, 2) == 0x8664;
}

const char* targetName(CPublishCommand::ETarget target)
{
	return target == CPublishCommand::ETarget::Windows ? "windows" : "linux";
}

} // namespace

// Names are matched exactly, and an unknown name leaves target unchanged.
bool CPublishCommand::targetFromName(const std::string& name, ETarget& target)
{
	if (name == "linux")
		target = ETarget::Linux;
	else if (name == "windows")
		target = ETarget::Windows;
	else
		return false;
	return true;
}

const char* CPublishCommand::playerName(ETarget target)
{
	return target == ETarget::Windows ? "tandril-player.exe" : "tandril-player";
}

// Every other field keeps SExecutableTrailer's defaults, and run overrides them from the command
// line.
SExecutableTrailer CPublishCommand::defaultTrailer()
{
	SExecutableTrailer trailer;
	trailer.Magic = SExecutableTrailer::MagicValue;
	trailer.DriverType = 5;
	return trailer;
}

// Returns -1 for a name that is not in DriverNames.
int CPublishCommand::driverFromName(const std::string& name)
{
	for (const SDriverName& entry : DriverNames)
		if (name == entry.Name)
			return entry.Driver;
	return -1;
}

bool CPublishCommand::publish(const std::string& player, const std::string& document, const std::string& output,
	SExecutableTrailer trailer, std::string& error, ETarget target)
{
	// The 0xFFFFFFFF limit matches the 32-bit offset and size fields of the trailer.
	if (!CInputFile::check(player, size_t(0xFFFFFFFFull), "player program", error))
		return false;
	// Opened at its end so that tellg gives the file size.
	std::ifstream playerIn(player, std::ios::binary | std::ios::ate);
	if (!playerIn)
	{
		error = "cannot open the player " + player;
		return false;
	}
	if (!CInputFile::check(document, size_t(0xFFFFFFFFull), "document", error))
		return false;
	std::ifstream documentIn(document, std::ios::binary | std::ios::ate);
	if (!documentIn)
	{
		error = "cannot open the document " + document;
		return false;
	}

	const unsigned long long playerFileSize = (unsigned long long)playerIn.tellg();
	const unsigned long long documentSize = (unsigned long long)documentIn.tellg();

	// A player that already carries a presentation contributes only its program part.
	unsigned long long playerSize = playerFileSize;
	// For a 5000-byte player ending in a 48-byte trailer that places a 952-byte document at byte
	// 4000, playerSize becomes 4000.
	if (playerFileSize >= SExecutableTrailer::Size)
	{
		irr::u8 bytes[SExecutableTrailer::Size];
		playerIn.seekg(std::streamoff(playerFileSize - SExecutableTrailer::Size));
		playerIn.read(reinterpret_cast<char*>(bytes), SExecutableTrailer::Size);
		SExecutableTrailer existing;
		existing.decode(bytes);
		if (playerIn && existing.locatesDocument(playerFileSize))
			playerSize = existing.DocumentOffset;
	}

	// The trailer probe may leave the stream at its end or failed, so flags are cleared before
	// each check that reads it again.
	playerIn.clear();
	if (!isProgramFor(playerIn, playerSize, target))
	{
		error = player + " is not a Tandril player program for " + targetName(target) + " (name " + playerName(target)
			+ " with --player, or choose the target with --target)";
		return false;
	}

	// The trailer alone can be rewritten to place the document anywhere: the
	// program part must be the whole program its headers describe.
	playerIn.clear();
	unsigned long long programLength = playerSize;
	std::string why;
	// measure reads only header fields, so a document and trailer after the program do not change
	// the length it gives; that length is then compared with playerSize.
	if (!CProgramLength::measure(playerIn, playerFileSize, programLength, why))
	{
		error = player + " is not a Tandril player program (it " + why + ")";
		return false;
	}
	// A 100000-byte program with 8 bytes appended measures 100000 against 100008 and is refused,
	// as is one whose trailer places a document inside the program.
	if (programLength != playerSize)
	{
		error = player + " is not a whole player program: its program is " + std::to_string(programLength)
			+ " bytes long, but "
			+ (playerSize == playerFileSize ? "the file has " + std::to_string(playerFileSize) + " bytes"
											: "its trailer places a document at byte " + std::to_string(playerSize));
		return false;
	}

	playerIn.clear();
	if (!holdsPlayerMarker(playerIn, playerSize))
	{
		error = player + " is not a Tandril player program (name " + playerName(target) + " with --player)";
		return false;
	}

	documentIn.seekg(0);
	char magic[4];
	// Both "vorn" and "vorN" are accepted as a document's first four bytes.
	if (!readHeaderMagic(documentIn, magic) || (std::memcmp(magic, "vorn", 4) != 0 && std::memcmp(magic, "vorN", 4) != 0))
	{
		error = document + " is not a Tandril document (it does not start with \"vorn\")";
		return false;
	}
	// Each file passed the 4 GiB limit alone, but the document must also end within the range a
	// 32-bit offset plus size can describe.
	if (playerSize + documentSize > 0xFFFFFFFFull)
	{
		error = "the player and the document together exceed 4 GiB, which the trailer cannot describe";
		return false;
	}

	// Magic, offset and size always come from here, whatever the caller's trailer held.
	trailer.Magic = SExecutableTrailer::MagicValue;
	trailer.DocumentOffset = irr::u32(playerSize);
	trailer.DocumentSize = irr::u32(documentSize);

	CAtomicFile out(output);
	if (!out.isOpen())
	{
		error = out.error();
		return false;
	}
	// The checks moved both streams, so both copies start from byte 0.
	playerIn.seekg(0);
	documentIn.seekg(0);
	if (!copyRange(playerIn, playerSize, out, error, player) || !copyRange(documentIn, documentSize, out, error, document))
		return false;

	irr::u8 bytes[SExecutableTrailer::Size];
	trailer.encode(bytes);
	// The trailer comes last, and mode 0755 makes the output executable.
	if (!out.write(bytes, sizeof(bytes)) || !out.commit(0755))
	{
		error = out.error();
		return false;
	}
	return true;
}

int CPublishCommand::run(int argc, const char* const* argv)
{
	CArguments arguments;
	const bool parsed = arguments.parse(argc, argv,
		{"target", "player", "o", "output", "width", "height", "driver", "bits", "zbits"},
		{"fullscreen", "stencil", "vsync", "antialias", "help", "h"});
	// Help is honoured only when the command line parsed, and then wins over everything else.
	if (parsed && (arguments.has("help") || arguments.has("h")))
	{
		std::cout << Usage;
		return 0;
	}
	if (!parsed)
	{
		std::cerr << "tandril publish: " << arguments.error() << "\n" << Usage;
		return 2;
	}

	// -o wins over --output.
	const std::string output = arguments.value("o", arguments.value("output"));
	if (arguments.positional().size() != 1 || output.empty())
	{
		std::cerr << "tandril publish: name one document and the output with -o\n" << Usage;
		return 2;
	}

	SExecutableTrailer trailer = defaultTrailer();
	// The trailer's defaults are the starting values, so an option left out keeps its default; the
	// bounds given here are 1 to 65535 for window sizes and 1 to 255 for bit depths.
	long width = trailer.WindowWidth, height = trailer.WindowHeight, bits = trailer.Bits, zbits = trailer.ZBufferBits;
	if (!arguments.intValue("width", 1, 65535, width) || !arguments.intValue("height", 1, 65535, height)
		|| !arguments.intValue("bits", 1, 255, bits) || !arguments.intValue("zbits", 1, 255, zbits))
	{
		std::cerr << "tandril publish: " << arguments.error() << "\n";
		return 2;
	}
	trailer.WindowWidth = irr::s32(width);
	trailer.WindowHeight = irr::s32(height);
	trailer.Bits = irr::u8(bits);
	trailer.ZBufferBits = irr::u8(zbits);
	trailer.Fullscreen = arguments.has("fullscreen") ? 1 : 0;
	trailer.Stencilbuffer = arguments.has("stencil") ? 1 : 0;
	trailer.Vsync = arguments.has("vsync") ? 1 : 0;
	trailer.AntiAlias = arguments.has("antialias") ? 1 : 0;
	if (arguments.has("driver"))
	{
		const int driver = driverFromName(arguments.value("driver"));
		if (driver < 0)
		{
			std::cerr << "tandril publish: unknown driver '" << arguments.value("driver")
					  << "' (opengl, burnings, software, null, d3d9, d3d8)\n";
			return 2;
		}
		trailer.DriverType = irr::s8(driver);
	}

	// Linux unless --target names windows; the target also chooses the default player's name.
	ETarget target = ETarget::Linux;
	if (arguments.has("target") && !targetFromName(arguments.value("target"), target))
	{
		std::cerr << "tandril publish: unknown target '" << arguments.value("target") << "' (linux, windows)\n";
		return 2;
	}
	// Without --player, the player is the target's player program beside tandril, found through
	// CToolPaths.
	const std::string player = arguments.value("player", CToolPaths::siblingProgram(playerName(target)));
	std::string error;
	std::string document = arguments.positional()[0];
	// packed stays in scope until publish has read the document; it is filled only for a JSON
	// path, and its path then replaces the positional argument.
	CTemporaryDocument packed;
	if (CDocumentPackage::isJsonPath(document) && !packed.pack(document, error))
	{
		std::cerr << "tandril publish: " << error << "\n";
		return 1;
	}
	if (!packed.path().empty())
		document = packed.path();
	if (!publish(player, document, output, trailer, error, target))
	{
		std::cerr << "tandril publish: " << error << "\n";
		return 1;
	}
	std::cout << "published " << output << "\n";
	return 0;
}

} // namespace tandril::tools
