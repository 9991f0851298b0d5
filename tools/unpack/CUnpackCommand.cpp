/*
 * Runs the unpack command. CUnpackTarget refuses unsafe output folders, and the input is read
 * whole. CDocumentPackage::unpack then streams document.json into a staging folder while
 * collecting the other files by name. Those files are written afterwards, and commit puts the
 * staging folder in OUTDIR's place. On any early return, CUnpackTarget's destructor removes the
 * staging folder.
 */
#include "unpack/CUnpackCommand.h"

#include "common/CArguments.h"
#include "json/CDocumentFile.h"
#include "json/CDocumentPackage.h"
#include "unpack/CUnpackTarget.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <utility>

namespace tandril::tools
{

namespace
{

const char Usage[] = "usage: tandril unpack FILE OUTDIR [--force] [--inline-meshes]\n"
					 "\n"
					 "Writes OUTDIR/document.json and every file it names (textures, sounds, meshes, the\n"
					 "global script) from a document or a presentation program. `tandril pack` of the\n"
					 "result gives the same bytes. OUTDIR must be new or empty; --force replaces a folder\n"
					 "that holds an earlier unpack's output and nothing else. The output is written beside\n"
					 "OUTDIR and put in its place when complete; the current folder, a folder above it and\n"
					 "one holding FILE are never written.\n";

//! Writes one file, its content given to the stream as it is made; false
//! with error naming the file and the reason.
bool writeFile(const std::filesystem::path& path, const std::function<void(std::ostream&)>& content,
	std::string& error)
{
	std::error_code code;
	// A failure here is ignored; it shows up as the stream failing to open.
	std::filesystem::create_directories(path.parent_path(), code);
	std::ofstream out(path, std::ios::binary);
	// content runs only on an opened stream, and close flushes so a late write error is seen too.
	if (out)
		content(out);
	if (out)
		out.close();
	if (!out)
		error = path.filename().string() + ": " + std::strerror(errno);
	return bool(out);
}

} // namespace

int runUnpackCommand(int argc, char** argv)
{
	namespace fs = std::filesystem;
	CArguments arguments;
	// No option takes a value; help, h, force and inline-meshes are flags.
	const bool parsed = arguments.parse(argc, argv, {}, {"help", "h", "force", "inline-meshes"});
	if (parsed && (arguments.has("help") || arguments.has("h")))
	{
		std::cout << Usage;
		return 0;
	}
	if (!parsed || arguments.positional().size() != 2)
	{
		std::cerr << "tandril unpack: " << (parsed ? "name a file and an output folder" : arguments.error()) << "\n"
				  << Usage;
		return 2;
	}
	const std::string input = arguments.positional()[0];
	const std::string target = arguments.positional()[1];
	CUnpackTarget output(target);
	std::string error;
	if (!output.check(input, arguments.has("force"), error))
	{
		std::cerr << "tandril unpack: " << error << "\n";
		return 1;
	}

	std::vector<irr::u8> document;
	if (!CDocumentFile::read(input, document, error))
	{
		// Messages that already start with the input's name are not prefixed again.
		std::cerr << "tandril unpack: " << (error.find(input) == 0 ? "" : input + ": ") << error << "\n";
		return 1;
	}

	// The description's text is written while the document is decoded, so
	// that it is never held whole.
	if (!output.stage(error))
	{
		std::cerr << "tandril unpack: " << error << "\n";
		return 1;
	}
	const fs::path staging = output.staging();
	std::map<std::string, std::vector<irr::u8>> files;
	std::vector<std::string> warnings;
	bool decoded = true;
	std::string failure;
	bool ok = writeFile(
		staging / "document.json",
		[&](std::ostream& out) {
			decoded = CDocumentPackage::unpack(
				std::move(document), arguments.has("inline-meshes"), out, files, warnings, error);
		},
		failure);
	// Decoding is checked before the write result, so a bad document is reported as such even if
	// document.json also failed to write.
	if (!decoded)
	{
		std::cerr << "tandril unpack: " << (error.find(input) == 0 ? "" : input + ": ") << error << "\n";
		return 1;
	}
	for (const std::string& warning : warnings)
		std::cerr << "tandril unpack: " << input << ": warning: " << warning << "\n";
	// Keys are paths relative to the output folder; writeFile creates their folders.
	for (const auto& file : files)
	{
		const std::vector<irr::u8>& content = file.second;
		// After the first failure no further file is written, and failure keeps that first reason.
		ok = ok
			&& writeFile(
				staging / file.first,
				[&](std::ostream& out) {
					out.write(reinterpret_cast<const char*>(content.data()), std::streamsize(content.size()));
				},
				failure);
	}
	if (!ok)
	{
		std::cerr << "tandril unpack: cannot write " << target << ": " << failure << "\n";
		return 1;
	}
	// The swap into OUTDIR happens only after every file was written.
	if (!output.commit(error))
	{
		std::cerr << "tandril unpack: " << error << "\n";
		return 1;
	}
	std::cout << "unpacked " << input << " to " << target << " (document.json and " << files.size()
			  << " files)\n";
	return 0;
}

} // namespace tandril::tools
