#ifndef TANDRIL_PLATFORM_SFONTFACEFILE_H
#define TANDRIL_PLATFORM_SFONTFACEFILE_H

#include <string>

namespace tandril
{

//! Where a font face lives and what it lacks of the style asked for.
struct SFontFaceFile
{
	std::string Path;
	//! The face's index inside a collection file.
	int Index = 0;
	//! The face is lighter than bold although bold was asked for.
	bool NeedsEmbolden = false;
	//! The face is upright although italic was asked for.
	bool NeedsSlant = false;
};

} // namespace tandril

#endif
