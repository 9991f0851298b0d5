/*
 * Implements the inspect subcommand: it parses the arguments, opens the file through a
 * null-renderer engine device, and gives the document loader either the whole file or the window
 * of a presentation program that the trailer describes. The load result, the description of where
 * the document came from, a damage summary and, after a successful load, the document's own
 * description are gathered into one ordered JSON report. CDocumentReport::write prints that report
 * through a CReportStream as text or JSON. Reasons and damage go to the error stream, and the exit
 * code is 0 only for a load with no damage.
 */
#include "inspect/CInspectCommand.h"

#include "common/CInputFile.h"
#include "format/CVornDeserializer.h"
#include "document/CVornDocument.h"
#include "inspect/CDocumentReport.h"
#include "inspect/CReportStream.h"
#include "player/SExecutableTrailer.h"

#include <irrlicht.h>

#include <cstring>
#include <iostream>
#include <string>

using namespace irr;
using nlohmann::ordered_json;

namespace tandril::tools
{

namespace
{

const char Usage[] = "usage: tandril inspect FILE [--json]\n\n"
					 "Loads a document, or the document inside a presentation program, with the\n"
					 "player's loader (null renderer) and prints what was loaded. A damaged\n"
					 "document (cut short, or with parts the loader skips) is reported with the\n"
					 "first place of damage on the error stream and exits with 1.\n";

// Turns a load result into the reason that is printed. Any value other than the three named
// results, ELR_NO_FILE included, reads as "no file".
const char* reasonFor(s32 result)
{
	switch (result)
	{
	case CVornDocument::ELR_LOADED: return "loaded";
	case CVornDocument::ELR_TOO_NEW: return "the document's version is newer than this player reads";
	case CVornDocument::ELR_NOT_A_DOCUMENT: return "not a document";
	default: return "no file";
	}
}

//! The document's bytes as a read file named as the player names them:
//! the whole file, or the window the trailer describes. Null with reason set.
io::IReadFile* openDocument(IrrlichtDevice* device, io::IReadFile* file, ordered_json& source, std::string& reason)
{
	const long size = file->getSize();
	// The magic check reads the first four bytes. A file shorter than that goes straight to the
	// trailer check.
	c8 magic[4] = {};
	if (size >= 4 && file->read(magic, 4) == 4 && CVornDeserializer::isDocumentMagic(magic))
	{
		source = {{"kind", "document"}, {"offset", 0}, {"size", size}};
		// Offset 0 and the full size, so a bare document also reaches the loader through a limit
		// file, just as a program's window does.
		return device->getFileSystem()->createLimitReadFile("archive", file, 0, size);
	}
	// The trailer sits in the file's last SExecutableTrailer::Size bytes. It is decoded only when
	// the file is that long and both the seek and the read succeed; otherwise the magic test below
	// sees the default-constructed trailer.
	SExecutableTrailer trailer;
	u8 bytes[SExecutableTrailer::Size];
	if (size >= long(SExecutableTrailer::Size) && file->seek(size - long(SExecutableTrailer::Size))
		&& file->read(bytes, SExecutableTrailer::Size) == s32(SExecutableTrailer::Size))
		trailer.decode(bytes);
	if (trailer.Magic != SExecutableTrailer::MagicValue)
	{
		reason = "neither a document nor a presentation program (no trailer)";
		return nullptr;
	}
	// Refuses a trailer whose offset and size the file's length cannot hold, as the reason text
	// says.
	if (!trailer.locatesDocument(u64(size)))
	{
		reason = "the trailer places the document outside the program";
		return nullptr;
	}
	source = {{"kind", "presentation program"}, {"offset", trailer.DocumentOffset}, {"size", trailer.DocumentSize}};
	return device->getFileSystem()->createLimitReadFile(
		"archive", file, long(trailer.DocumentOffset), long(trailer.DocumentSize));
}

} // namespace

int runInspectCommand(int argc, char** argv)
{
	bool json = false;
	std::string path;
	// Arguments start at 1 because argv[0] is the subcommand name. A --help returns 0 only if no
	// earlier unknown option or second FILE has already returned 2.
	for (int i = 1; i < argc; ++i)
	{
		const std::string argument = argv[i];
		if (argument == "--help" || argument == "-h")
		{
			std::cout << Usage;
			return 0;
		}
		// A lone "-" is not an option (size must exceed 1), so it is taken as the FILE.
		if (argument == "--json")
			json = true;
		else if (argument.size() > 1 && argument[0] == '-')
		{
			std::cerr << "tandril inspect: unknown option '" << argument << "'\n\n" << Usage;
			return 2;
		}
		else if (path.empty())
			path = argument;
		else
		{
			std::cerr << "tandril inspect: expected one FILE\n\n" << Usage;
			return 2;
		}
	}
	if (path.empty())
	{
		std::cerr << "tandril inspect: expected one FILE\n\n" << Usage;
		return 2;
	}

	// The engine's file reading would block on a FIFO and fail late on a
	// folder or device.
	std::string notFile;
	if (!CInputFile::checkKind(path, "document or presentation program", notFile))
	{
		std::cerr << "tandril inspect: " << notFile << "\n";
		return 1;
	}

	// The null driver with logging off loads meshes and textures without a window and keeps engine
	// messages out of the printed report.
	SIrrlichtCreationParameters parameters;
	parameters.DriverType = video::EDT_NULL;
	parameters.LoggingLevel = ELL_NONE;
	IrrlichtDevice* device = createDeviceEx(parameters);
	if (!device)
	{
		std::cerr << "tandril inspect: cannot create the null renderer\n";
		return 1;
	}

	ordered_json report = {{"file", path}};
	std::string reason;
	s32 result = CVornDocument::ELR_NO_FILE;
	io::IReadFile* file = device->getFileSystem()->createAndOpenFile(path.c_str());
	// The document is created even when the file fails to open, so the single drop at the end
	// covers every path.
	CVornDocument* document = new CVornDocument(device, nullptr);
	if (!file)
		reason = "cannot open the file";
	else
	{
		ordered_json source;
		io::IReadFile* window = openDocument(device, file, source, reason);
		// When openDocument refuses the file, source is still null, and the report holds null
		// under "source".
		report["source"] = source;
		if (window)
		{
			result = document->load(window);
			window->drop();
			reason = reasonFor(result);
		}
		else
			result = CVornDocument::ELR_NOT_A_DOCUMENT;
		file->drop();
	}
	report["result"] = result;
	report["reason"] = reason;
	// Damage counts only on a successful load. For example, ELR_LOADED with 3 damaged places sets
	// damaged, prints the full report and still exits with 1.
	const bool damaged = result == CVornDocument::ELR_LOADED && document->getDamageCount() > 0;
	if (damaged)
		report["damage"] = {{"first", document->getFirstDamage()}, {"count", document->getDamageCount()}};
	if (result == CVornDocument::ELR_LOADED)
		report.update(CDocumentReport::describe(*document, device->getSceneManager()->getMeshCache()));

	CReportStream stream(std::cout, json);
	// Only a loaded document is passed; after a failed load, write receives null and has only the
	// report object.
	CDocumentReport::write(report, result == CVornDocument::ELR_LOADED ? document : nullptr, stream);
	// Reasons and damage go to the error stream, so standard output holds only the report, which
	// matters with --json.
	if (result != CVornDocument::ELR_LOADED)
		std::cerr << "tandril inspect: " << path << ": " << reason << "\n";
	if (damaged)
		std::cerr << "tandril inspect: " << path << ": damaged, loaded as far as it goes: "
				  << document->getFirstDamage() << " (" << document->getDamageCount() << " place(s) in all)\n";

	// The document is dropped before the device it was constructed with.
	document->drop();
	device->drop();
	return result == CVornDocument::ELR_LOADED && !damaged ? 0 : 1;
}

} // namespace tandril::tools
