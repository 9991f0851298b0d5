#ifndef TANDRIL_TOOLS_CDOCUMENTPACKAGE_H
#define TANDRIL_TOOLS_CDOCUMENTPACKAGE_H

#include "json/CJsonSource.h"

#include <irrTypes.h>

#include <map>
#include <set>
#include <ostream>
#include <string>
#include <vector>

namespace tandril::tools
{
class CJsonTextStream;

//! A document and its JSON description with the files it names: the
//! shared work of pack, unpack, publish and run.
class CDocumentPackage
{
public:
	//! Builds the document a JSON file describes; paths in it are relative
	//! to the JSON file. The document is loaded once more through the
	//! player's loader to check it. Messages go to log (progress and
	//! warnings). False with error set ("FILE:LINE:COLUMN: ..." or the
	//! asset and what is wrong), also after a warning when warningsAreErrors.
	//! Given files, it receives the description and every file the
	//! description named, read or not, also on failure.
	static bool pack(const std::string& jsonPath, std::vector<irr::u8>& document, std::ostream& log, std::string& error,
		std::set<std::string>* files = nullptr, bool warningsAreErrors = false);

	//! The JSON description of a document and the files it names
	//! (relative path -> content). Warnings name what the player would skip.
	static bool unpack(const std::vector<irr::u8>& document, bool inlineMeshes, json& description,
		std::map<std::string, std::vector<irr::u8>>& files, std::vector<std::string>& warnings, std::string& error);
	//! The same with the description's text written to text while decoding
	//! (what CJsonText::write gives), holding no more than one node of the
	//! scene graph at a time; the document is moved in, so that it is not
	//! held twice. On failure text holds part of it.
	static bool unpack(std::vector<irr::u8> document, bool inlineMeshes, std::ostream& text,
		std::map<std::string, std::vector<irr::u8>>& files, std::vector<std::string>& warnings, std::string& error);

	//! Reads a document file, a presentation program or a JSON description;
	//! files as for pack (just the path for the first two).
	static bool readAny(const std::string& path, std::vector<irr::u8>& document, std::ostream& log, std::string& error,
		std::set<std::string>* files = nullptr);

	//! Whether the path names a JSON description (by its extension).
	static bool isJsonPath(const std::string& path);

private:
	//! unpack's work; stream, when given, receives the description's text.
	static bool decode(std::vector<irr::u8> document, bool inlineMeshes, CJsonTextStream* stream,
		json& description, std::map<std::string, std::vector<irr::u8>>& files, std::vector<std::string>& warnings,
		std::string& error);

	//! Loads the document with the player's loader on a device without
	//! output; false with error set when something does not load.
	static bool check(const std::vector<irr::u8>& document, const std::string& jsonPath, std::string& error);
};

} // namespace tandril::tools

#endif
