#include "platform/CFontFaceLookup.h"

#include <fontconfig/fontconfig.h>

namespace tandril
{

const char* const CFontFaceLookup::FallbackFamily = "Liberation Sans";

std::string CFontFaceLookup::getFamily(const std::string& face)
{
	if (const char* standIn = getStandIn(face))
		return standIn;
	// Document strings are 8-bit Windows text; fontconfig wants UTF-8.
	std::string out;
	out.reserve(face.size());
	for (const char c : face)
	{
		const unsigned char b = static_cast<unsigned char>(c);
		// A zero byte ends the name, just as it would in the C string handed to fontconfig.
		if (b == 0)
			break;
		if (b < 0x80)
			out.push_back(char(b));
		else
		{
			// Each byte from 0x80 up becomes two UTF-8 bytes: 0xE9 gives 0xC0 | 3 = 0xC3 followed
			// by 0x80 | 0x29 = 0xA9.
			out.push_back(char(0xC0 | (b >> 6)));
			out.push_back(char(0x80 | (b & 0x3F)));
		}
	}
	return out;
}

bool CFontFaceLookup::match(const std::string& family, bool bold, bool italic, SFontFaceFile& out,
	bool& familyFound) const
{
	FcPattern* pattern = FcPatternCreate();
	if (!pattern)
		return false;
	FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
	FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
	FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
	FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
	// Configuration rules and then defaults fill in what the pattern leaves open, and FcFontMatch
	// expects both to have run.
	FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
	FcDefaultSubstitute(pattern);
	FcResult result = FcResultNoMatch;
	FcPattern* font = FcFontMatch(nullptr, pattern, &result);
	FcPatternDestroy(pattern);
	if (!font)
		return false;

	bool found = false;
	FcChar8* path = nullptr;
	if (FcPatternGetString(font, FC_FILE, 0, &path) == FcResultMatch && path)
	{
		found = true;
		out.Path = reinterpret_cast<const char*>(path);
		int index = 0;
		out.Index = FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch ? index : 0;
		int weight = FC_WEIGHT_REGULAR;
		FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
		int slant = FC_SLANT_ROMAN;
		FcPatternGetInteger(font, FC_SLANT, 0, &slant);
		// A bold request met by a face lighter than demibold is emboldened. An italic request met
		// by a roman face is slanted, while an oblique match counts as slanted already.
		out.NeedsEmbolden = bold && weight < FC_WEIGHT_DEMIBOLD;
		out.NeedsSlant = italic && slant == FC_SLANT_ROMAN;
	}
	// The match always answers something; the family was there only when
	// the font carries the name asked for.
	familyFound = false;
	FcChar8* name = nullptr;
	// Checks every family name the matched font lists, ignoring letter case.
	for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
		if (name && FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0)
			familyFound = true;
	FcPatternDestroy(font);
	return found;
}

} // namespace tandril
