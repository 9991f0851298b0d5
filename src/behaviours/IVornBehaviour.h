#ifndef TANDRIL_BEHAVIOURS_IVORNBEHAVIOUR_H
#define TANDRIL_BEHAVIOURS_IVORNBEHAVIOUR_H

#include "behaviours/IVornAnimationDrawerSupport.h"
#include "format/IVornSerializationSupport.h"
#include "scene/IVornRestartable.h"

namespace tandril
{

//! What every behaviour of the document adds to its engine animator base:
//! its payload, its editor drawing and restarting.
/** The engine's animator interface cannot be extended, so this sits beside
it as the second base of every behaviour class; behaviours that derive from
one of the engine's camera or collision animators reach the same operations
through it. */
class IVornBehaviour : public IVornSerializationSupport, public IVornAnimationDrawerSupport, public IVornRestartable
{
};

} // namespace tandril

#endif
