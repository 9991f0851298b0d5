/*
 * Runs the dump command: parses its arguments, reads one file whole, finds the document in it and
 * hands that to CChunkTreePrinter. A file that starts with the document magic is printed from
 * offset 0; otherwise, if its last bytes form an executable trailer, the document is taken from
 * where the trailer places it. The document's offset is passed as the printer's base, so printed
 * offsets stay file offsets. The exit code is 0 for a well-formed document, 1 for a read or
 * framing error and 2 for a usage error.
 */
#include "dump/CDumpCommand.h"

#include "common/CInputFile.h"
#include "document/registerVornTypes.h"
#include "dump/CChunkTreePrinter.h"
#include "format/CVornDeserializer.h"
#include "format/CVornTypeRegistry.h"
#include "player/SExecutableTrailer.h"

#include <iostream>
#include <string>
#include <vector>

namespace tandril::tools
{

namespace
{

const char Usage[] =
	"usage: tandril dump FILE\n"
	"\n"
	"Prints the chunk tree of a document, or of the document inside a published\n"
	"presentation program: each chunk's file offset, tag, name and payload length,\n"
	"the fields of node payloads, materials, behaviours with their actions and\n"
	"metadata entries by name (the first 4 elements of a longer list), and every\n"
	"framing error with its offset. Chunks nested deeper than 272\n"
	"levels are not listed; the listing says where it stopped, and that counts\n"
	"as an error. Exits with 0 for a well-formed document, 1 otherwise.\n";

//! A document and its trailer, the most a presentation program's trailer locates.
constexpr size_t MaxFileSize = (size_t(1) << 32) + SExecutableTrailer::Size;

} // namespace

int runDumpCommand(int argc, char** argv)
{
	std::vector<std::string> files;
	for (int i = 1; i < argc; ++i)
	{
		const std::string argument = argv[i];
		// Help is printed as soon as it is seen, even when other arguments are wrong.
		if (argument == "--help" || argument == "-h")
		{
			std::cout << Usage;
			return 0;
		}
		// A lone "-" is taken as a file name, not an option.
		if (argument.size() > 1 && argument[0] == '-')
		{
			std::cerr << "tandril dump: unknown option '" << argument << "'\n\n" << Usage;
			return 2;
		}
		files.push_back(argument);
	}
	if (files.size() != 1)
	{
		std::cerr << "tandril dump: expected one FILE\n\n" << Usage;
		return 2;
	}

	const std::string& path = files.front();
	// A folder, device or FIFO would fail, never end or block: regular files
	// only, no larger than a trailer can describe.
	std::vector<std::uint8_t> bytes;
	std::string error;
	if (!CInputFile::read(path, MaxFileSize, "document or presentation program", bytes, error))
	{
		std::cerr << "tandril dump: " << error << "\n";
		return 1;
	}

	std::size_t offset = 0;
	std::size_t size = bytes.size();
	bool embedded = false;
	const bool plainDocument =
		size >= 4 && CVornDeserializer::isDocumentMagic(reinterpret_cast<const char*>(bytes.data()));
	// Without the magic at the start, and when the file is long enough, the trailer is read from
	// its last SExecutableTrailer::Size bytes.
	if (!plainDocument && size >= SExecutableTrailer::Size)
	{
		SExecutableTrailer trailer;
		trailer.decode(bytes.data() + size - SExecutableTrailer::Size);
		if (trailer.Magic == SExecutableTrailer::MagicValue)
		{
			// A trailer whose span does not fit before it ends the command with exit code 1,
			// reported on standard output like the tree's own errors.
			if (!trailer.locatesDocument(size))
			{
				std::cout << path << ": error at offset " << size - SExecutableTrailer::Size
				          << ": the executable trailer places the document (offset " << trailer.DocumentOffset
				          << ", " << trailer.DocumentSize << " bytes) outside the bytes before it\n";
				return 1;
			}
			embedded = true;
			offset = trailer.DocumentOffset;
			size = trailer.DocumentSize;
			std::cout << path << ": presentation program, document at offset " << offset << ", " << size
			          << " bytes\n";
		}
	}
	// A file with neither the magic nor a trailer still goes to the printer, which reports the bad
	// magic.
	if (!embedded)
		std::cout << path << ": " << size << " bytes\n";

	CVornTypeRegistry types;
	registerVornTypes(types);
	CChunkTreePrinter printer(bytes.data() + offset, size, offset, std::cout, types);
	return printer.print() ? 0 : 1;
}

} // namespace tandril::tools
