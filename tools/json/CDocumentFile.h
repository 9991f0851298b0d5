#ifndef TANDRIL_TOOLS_CDOCUMENTFILE_H
#define TANDRIL_TOOLS_CDOCUMENTFILE_H

#include <irrTypes.h>

#include <string>
#include <vector>

namespace tandril::tools
{

//! Reads the document out of a document file or a presentation program
//! (the document located by the program's trailer).
class CDocumentFile
{
public:
	//! False with error set when the file cannot be read or holds no document.
	static bool read(const std::string& path, std::vector<irr::u8>& document, std::string& error);

	//! True when the bytes start like a document.
	static bool isDocument(const std::vector<irr::u8>& bytes);
};

} // namespace tandril::tools

#endif
