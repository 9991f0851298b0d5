#ifndef TANDRIL_TOOLS_CRUNWINDOW_H
#define TANDRIL_TOOLS_CRUNWINDOW_H

#include "player/SExecutableTrailer.h"

#include <irrTypes.h>

namespace tandril::tools
{

//! The window a run asks the player for, whatever the document's own
//! trailer says: the run's size and renderer, 32-bit colour, 24-bit depth.
class CRunWindow
{
public:
	static SExecutableTrailer settings(irr::s32 width, irr::s32 height, irr::s8 driver);
};

} // namespace tandril::tools

#endif
