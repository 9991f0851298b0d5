/*
 * Wraps an in-memory document as a player presentation and owns the read file it creates until the
 * object is destroyed.
 */
#include "support/CMemoryPresentation.h"

#include "format/CMemoryReadFile.h"

namespace tandril::test
{

SExecutableTrailer CMemoryPresentation::nullRendererSettings()
{
	SExecutableTrailer settings;
	settings.DriverType = 0;
	return settings;
}

CMemoryPresentation::CMemoryPresentation(const std::vector<std::uint8_t>& document, const SExecutableTrailer& settings)
{
	Presentation.Settings = settings;
	Presentation.Document = new CMemoryReadFile(document, "archive");
}

CMemoryPresentation::~CMemoryPresentation()
{
	// Drops the file made in the constructor; copying is deleted, so this happens once per object.
	Presentation.Document->drop();
}

} // namespace tandril::test
