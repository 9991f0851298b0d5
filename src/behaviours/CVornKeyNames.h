#ifndef TANDRIL_BEHAVIOURS_CVORNKEYNAMES_H
#define TANDRIL_BEHAVIOURS_CVORNKEYNAMES_H

#include <irrTypes.h>

namespace tandril
{

//! The names under which the key behaviour shows its key to the authoring
//! tool: two mouse buttons, eleven keys, the letters and the digits, with
//! the engine's key codes.
class CVornKeyNames
{
public:
	static constexpr irr::u32 Count = 49;
	//! The code a name outside the table stands for.
	static constexpr irr::s32 UnknownCode = 255;

	//! The name of entry index (below Count).
	static const irr::c8* getNameAt(irr::u32 index);
	static irr::s32 getCodeAt(irr::u32 index);

	//! The first name of code in table order; the empty text for a code
	//! without a name.
	static const irr::c8* getName(irr::s32 code);

	//! The code of the first entry named name (exact match); UnknownCode
	//! for any other text.
	static irr::s32 getCode(const irr::c8* name);
};

} // namespace tandril

#endif
