#ifndef TANDRIL_BEHAVIOURS_CREATEANIMATORBYTYPE_H
#define TANDRIL_BEHAVIOURS_CREATEANIMATORBYTYPE_H

#include <irrTypes.h>

namespace irr
{
namespace gui
{
class ICursorControl;
}
namespace scene
{
class ISceneManager;
class ISceneNodeAnimator;
} // namespace scene
} // namespace irr

namespace tandril
{

class IVornSerializationSupport;

//! A new behaviour of the given type id with its default settings, for
//! manager; the caller holds the one reference. Only the types that read
//! the mouse get the cursor control. Null for an id outside 100..113 and
//! for the kinds this player does not have yet. outPayload (optional)
//! receives the behaviour's payload interface.
irr::scene::ISceneNodeAnimator* createAnimatorByType(irr::s32 type, irr::scene::ISceneManager* manager,
	irr::gui::ICursorControl* cursor, IVornSerializationSupport** outPayload = nullptr);

} // namespace tandril

#endif
