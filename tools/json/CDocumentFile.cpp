#include "json/CDocumentFile.h"

#include "format/CVornDeserializer.h"
#include "player/SExecutableTrailer.h"

#include <fstream>
#include <iterator>

namespace tandril::tools
{

bool CDocumentFile::isDocument(const std::vector<irr::u8>& bytes)
{
	return bytes.size() >= 4 && CVornDeserializer::isDocumentMagic(reinterpret_cast<const irr::c8*>(bytes.data()));
}

bool CDocumentFile::read(const std::string& path, std::vector<irr::u8>& document, std::string& error)
{
	std::ifstream in(path, std::ios::binary);
	if (!in)
	{
		error = path + ": cannot read the file";
		return false;
	}
	std::vector<irr::u8> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	if (isDocument(bytes))
	{
		document = std::move(bytes);
		return true;
	}
	SExecutableTrailer trailer;
	if (bytes.size() >= SExecutableTrailer::Size)
		trailer.decode(bytes.data() + bytes.size() - SExecutableTrailer::Size);
	if (trailer.Magic == SExecutableTrailer::MagicValue && trailer.locatesDocument(bytes.size()))
	{
		document.assign(bytes.begin() + trailer.DocumentOffset,
			bytes.begin() + trailer.DocumentOffset + trailer.DocumentSize);
		if (isDocument(document))
			return true;
	}
	error = path + ": neither a document nor a presentation program";
	return false;
}

} // namespace tandril::tools
