#ifndef TANDRIL_NODES_SVORNFONTDESCRIPTION_H
#define TANDRIL_NODES_SVORNFONTDESCRIPTION_H

#include <irrTypes.h>

#include <string>

namespace tandril
{

//! The fields of a font description such as
//! "#fnt_10;Default;Arial;Normal;Normal;False".
/** The optional prefix "#fnt_" is followed by six fields separated by ";":
size in points, a name, the face, the style ("italic" or anything else), the
weight ("bold" or anything else) and a truth value that takes everything after
the fifth ";". Fields are trimmed of blanks, tabs, new lines and carriage
returns; words compare ignoring ASCII case. */
struct SVornFontDescription
{
	//! Points as written, truncated toward zero and saturated to the s32
	//! range; 12 when the field holds no number. Not clamped here.
	irr::s32 Size = 12;
	std::string Name;
	std::string Face;
	bool Italic = false;
	bool Bold = false;
	//! Read but not used for drawing.
	bool Flag = false;

	//! False, with out untouched, when the description has fewer than five
	//! separators. The prefix is recognised in any letter case, since the key
	//! under which fonts are cached ignores case too.
	static bool parse(const std::string& description, SVornFontDescription& out);

	//! The cache key: the description trimmed and ASCII lower-cased.
	static std::string makeKey(const std::string& description);

	//! The form shown to the authoring tool: trimmed, without a leading "#fnt_".
	static std::string toDisplayForm(const std::string& description);

	//! The inverse of toDisplayForm: "#fnt_" in front, then trimmed.
	static std::string fromDisplayForm(const std::string& value);

	//! Blanks, tabs, new lines and carriage returns removed from both ends.
	static std::string trim(const std::string& text);
};

} // namespace tandril

#endif
