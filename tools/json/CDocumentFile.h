#ifndef TANDRIL_TOOLS_CDOCUMENTFILE_H
#define TANDRIL_TOOLS_CDOCUMENTFILE_H

#include <irrTypes.h>

#include <cstddef>
#include <string>
#include <vector>

namespace tandril::tools
{

//! Reads the document out of a document file or a presentation program
//! (the document located by the program's trailer).
class CDocumentFile
{
public:
	//! The largest file read: 4 GiB of document and its trailer.
	static constexpr size_t MaxFileSize = (size_t(1) << 32) + 48;

	//! False with error set when the file cannot be read or holds no document.
	static bool read(const std::string& path, std::vector<irr::u8>& document, std::string& error);

	//! True when the bytes start like a document.
	static bool isDocument(const std::vector<irr::u8>& bytes);
};

} // namespace tandril::tools

#endif
