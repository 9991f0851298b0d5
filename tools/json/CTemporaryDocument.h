#ifndef TANDRIL_TOOLS_CTEMPORARYDOCUMENT_H
#define TANDRIL_TOOLS_CTEMPORARYDOCUMENT_H

#include <string>

namespace tandril::tools
{

//! A document packed from a JSON description into a temporary file, for
//! commands that take a document file; the file goes with the object.
class CTemporaryDocument
{
public:
	CTemporaryDocument() = default;
	~CTemporaryDocument();

	CTemporaryDocument(const CTemporaryDocument&) = delete;
	CTemporaryDocument& operator=(const CTemporaryDocument&) = delete;

	//! Packs the JSON file (messages to the standard error); false with error set.
	bool pack(const std::string& jsonPath, std::string& error);

	//! Empty until packed.
	const std::string& path() const { return Path; }

private:
	std::string Path;
};

} // namespace tandril::tools

#endif
