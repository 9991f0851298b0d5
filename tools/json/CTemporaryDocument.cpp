#include "json/CTemporaryDocument.h"

#include "json/CDocumentPackage.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <unistd.h>

namespace tandril::tools
{

CTemporaryDocument::~CTemporaryDocument()
{
	if (!Path.empty())
		std::remove(Path.c_str());
}

bool CTemporaryDocument::pack(const std::string& jsonPath, std::string& error)
{
	std::vector<irr::u8> document;
	if (!CDocumentPackage::pack(jsonPath, document, std::cerr, error))
		return false;
	char name[] = "/tmp/tandril-document-XXXXXX";
	const int descriptor = mkstemp(name);
	if (descriptor < 0)
	{
		error = "cannot create a temporary file";
		return false;
	}
	close(descriptor);
	Path = name;
	std::ofstream out(Path, std::ios::binary);
	out.write(reinterpret_cast<const char*>(document.data()), std::streamsize(document.size()));
	if (!out)
	{
		error = "cannot write " + Path;
		return false;
	}
	return true;
}

} // namespace tandril::tools
