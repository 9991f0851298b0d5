/*
 * Implements `tandril pack`: parses the command line, hands the one JSON path to
 * CDocumentPackage::pack to build the document in memory, and only after that succeeds writes the
 * bytes to the output through CAtomicFile. The exit status is 0 after packing or printing help, 2
 * for a malformed command line and 1 when packing or writing fails.
 */
#include "pack/CPackCommand.h"

#include "common/CArguments.h"
#include "common/CAtomicFile.h"
#include "json/CDocumentPackage.h"

#include <iostream>

namespace tandril::tools
{

namespace
{

// Printed on stdout for --help, and on stderr after any command-line error; the table gives the
// largest size accepted for each kind of input file.
const char Usage[] = "usage: tandril pack DOCUMENT.json -o OUT [--werror]\n"
					 "\n"
					 "Builds a document from its JSON description (see docs/authoring.md). Paths in the\n"
					 "description are relative to the JSON file. Nothing is written when anything fails,\n"
					 "and an interrupted pack leaves no file behind. With --werror a warning (a texture\n"
					 "that is not embedded, for instance) fails the pack as an error does.\n"
					 "\n"
					 "Every file named must be a regular file no larger than:\n"
					 "  description (JSON)               256 MiB (arrays and objects nested at most 1024 deep)\n"
					 "  texture (PNG, JPEG, BMP, TGA)     64 MiB\n"
					 "  sound (WAV, Ogg Vorbis)          256 MiB\n"
					 "  script                            16 MiB\n"
					 "  mesh to import, .tmesh, .tskin   256 MiB\n";

} // namespace

int runPackCommand(int argc, char** argv)
{
	CArguments arguments;
	// "o" and "output" take a value, while "help", "h" and "werror" are bare flags.
	const bool parsed = arguments.parse(argc, argv, {"o", "output"}, {"help", "h", "werror"});
	if (parsed && (arguments.has("help") || arguments.has("h")))
	{
		std::cout << Usage;
		return 0;
	}
	// -o wins over --output; when neither is given the result is empty and rejected just below.
	const std::string output = arguments.value("o", arguments.value("output"));
	if (!parsed || arguments.positional().size() != 1 || output.empty())
	{
		std::cerr << "tandril pack: " << (parsed ? "name one JSON file and the output with -o" : arguments.error())
				  << "\n" << Usage;
		return 2;
	}
	std::vector<irr::u8> document;
	std::string error;
	// Warnings go to stderr as they arise, and --werror turns them into a failure of the pack.
	if (!CDocumentPackage::pack(arguments.positional()[0], document, std::cerr, error, nullptr, arguments.has("werror")))
	{
		std::cerr << "tandril pack: " << error << "\n";
		return 1;
	}
	CAtomicFile out(output);
	// A failed open, write or commit all report through out.error(); the file gets mode 0644 at
	// commit.
	if (!out.isOpen() || !out.write(document.data(), document.size()) || !out.commit(0644))
	{
		std::cerr << "tandril pack: " << out.error() << "\n";
		return 1;
	}
	std::cout << "packed " << output << " (" << document.size() << " bytes)\n";
	return 0;
}

} // namespace tandril::tools
