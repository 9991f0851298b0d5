#ifndef TANDRIL_ACTIONS_CREATEACTIONBYTYPE_H
#define TANDRIL_ACTIONS_CREATEACTIONBYTYPE_H

#include <irrTypes.h>

namespace irr
{
class IrrlichtDevice;
}

namespace audrel
{
class ISoundEngine;
}

namespace tandril
{

class ITDAction;

//! A new action (one reference, the caller's) of a document action type with
//! default settings; null for types outside 0..18 and for those this player
//! does not implement yet. Sound actions get soundEngine, the quit action
//! gets device; both may be null.
ITDAction* createActionByType(irr::s32 type, audrel::ISoundEngine* soundEngine, irr::IrrlichtDevice* device);

} // namespace tandril

#endif
