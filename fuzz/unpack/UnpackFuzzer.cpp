// Arbitrary bytes through unpack: the JSON description of a document and
// the files it names, then the description's text. The first byte chooses
// whether meshes are written inline.
#include "json/CDocumentPackage.h"
#include "json/CJsonText.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
	if (size < 1)
		return 0;
	const std::vector<irr::u8> document(data + 1, data + size);
	tandril::tools::json description;
	std::map<std::string, std::vector<irr::u8>> files;
	std::vector<std::string> warnings;
	std::string error;
	if (tandril::tools::CDocumentPackage::unpack(document, data[0] & 1, description, files, warnings, error))
		tandril::tools::CJsonText::format(description);
	return 0;
}
