/*
 * Resolves a face name with bold and italic to a font file. Each success is cached under the
 * lowercased name and the style. A family that is not installed is logged once per name and
 * replaced by the fallback family. getStandIn maps a few well-known face names, compared without
 * regard to ASCII case, to metric-compatible free families.
 */
#include "platform/CFontFaceLookup.h"

namespace tandril
{

namespace
{

struct SStandIn
{
	const char* WindowsFace;
	const char* FreeFamily;
};

// Metric-compatible free faces: same advance widths, so line lengths and
// centring match the authored look.
const SStandIn StandIns[] = {
	{"arial", "Liberation Sans"},
	{"helvetica", "Liberation Sans"},
	{"arial narrow", "Liberation Sans Narrow"},
	{"times new roman", "Liberation Serif"},
	{"times", "Liberation Serif"},
	{"courier new", "Liberation Mono"},
	{"courier", "Liberation Mono"},
	{"calibri", "Carlito"},
	{"cambria", "Caladea"},
	{"georgia", "Gelasio"},
};

std::string lowerAscii(const std::string& text)
{
	std::string lower = text;
	// Only ASCII letters change; other bytes, including those of multibyte names, stay as they
	// are.
	for (char& c : lower)
		if (c >= 'A' && c <= 'Z')
			c = char(c + ('a' - 'A'));
	return lower;
}

} // namespace

CFontFaceLookup::CFontFaceLookup(irr::ILogger* logger) : Logger(logger)
{
	if (Logger)
		Logger->grab();
}

CFontFaceLookup::~CFontFaceLookup()
{
	if (Logger)
		Logger->drop();
}

const char* CFontFaceLookup::getStandIn(const std::string& face)
{
	const std::string lower = lowerAscii(face);
	for (const SStandIn& standIn : StandIns)
		if (lower == standIn.WindowsFace)
			return standIn.FreeFamily;
	return nullptr;
}

bool CFontFaceLookup::find(const std::string& face, bool bold, bool italic, SFontFaceFile& out)
{
	const auto key = std::make_tuple(lowerAscii(face), bold, italic);
	if (const auto cached = Cache.find(key); cached != Cache.end())
	{
		out = cached->second;
		return true;
	}

	const std::string family = getFamily(face);
	SFontFaceFile file;
	bool familyFound = false;
	// Failures are not cached, so a later call tries again.
	if (!match(family, bold, italic, file, familyFound))
		return false;
	if (!familyFound)
	{
		// insert reports a first sighting, so each name is logged only once even though a failed
		// lookup is retried.
		if (LoggedNames.insert(std::get<0>(key)).second && Logger)
			Logger->log((std::string("Font face not installed, drawn with ") + FallbackFamily + ":").c_str(),
				face.c_str(), irr::ELL_WARNING);
		if (!match(FallbackFamily, bold, italic, file, familyFound))
			return false;
	}
	Cache[key] = file;
	out = file;
	return true;
}

} // namespace tandril
