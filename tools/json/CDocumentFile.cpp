#include "json/CDocumentFile.h"

#include "common/CInputFile.h"
#include "format/CVornDeserializer.h"
#include "player/SExecutableTrailer.h"

#include <utility>

namespace tandril::tools
{

bool CDocumentFile::isDocument(const std::vector<irr::u8>& bytes)
{
	return bytes.size() >= 4 && CVornDeserializer::isDocumentMagic(reinterpret_cast<const irr::c8*>(bytes.data()));
}

bool CDocumentFile::read(const std::string& path, std::vector<irr::u8>& document, std::string& error)
{
	// Read in one go; a document or program never exceeds what the trailer's
	// 32-bit fields can locate.
	std::vector<irr::u8> bytes;
	if (!CInputFile::read(path, MaxFileSize, "document or presentation program", bytes, error))
		return false;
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
		// Moved down in place: no second copy of a large document.
		bytes.erase(bytes.begin() + trailer.DocumentOffset + trailer.DocumentSize, bytes.end());
		bytes.erase(bytes.begin(), bytes.begin() + trailer.DocumentOffset);
		if (isDocument(bytes))
		{
			document = std::move(bytes);
			return true;
		}
	}
	error = path + ": neither a document nor a presentation program";
	return false;
}

} // namespace tandril::tools
