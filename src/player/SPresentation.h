#ifndef TANDRIL_PLAYER_SPRESENTATION_H
#define TANDRIL_PLAYER_SPRESENTATION_H

#include "player/SExecutableTrailer.h"

namespace irr::io
{
class IReadFile;
}

namespace tandril
{

//! What the player plays: how to open the window and the document's bytes.
struct SPresentation
{
	//! Only the window fields are read; where the document lay in its
	//! program is no concern of the player.
	SExecutableTrailer Settings;
	//! Null plays an empty presentation. Not owned: the player reads it
	//! while it starts and keeps no reference.
	irr::io::IReadFile* Document = nullptr;
};

} // namespace tandril

#endif
