/*
 * Builds a behaviour from its type id, handing the caller the new object's only reference and, on
 * request, its payload interface; unknown and unsupported ids give null.
 */
#include "behaviours/createAnimatorByType.h"

#include "behaviours/CVornAnimatorOnClick.h"
#include "behaviours/CVornAnimatorOnCollide.h"
#include "behaviours/CVornAnimatorOnKeyPress.h"
#include "behaviours/CVornAnimatorOnMouseMove.h"
#include "behaviours/CVornAnimatorTimer.h"
#include "behaviours/EVornBehaviourType.h"

using namespace irr;

namespace tandril
{

namespace
{

// Converts the concrete behaviour to its payload base before returning it as an animator, so both
// pointers refer to the same object.
template <class TBehaviour> scene::ISceneNodeAnimator* hand(TBehaviour* behaviour, IVornSerializationSupport** outPayload)
{
	if (outPayload)
		*outPayload = behaviour;
	return behaviour;
}

} // namespace

scene::ISceneNodeAnimator* createAnimatorByType(s32 type, scene::ISceneManager* manager, gui::ICursorControl* cursor,
	IVornSerializationSupport** outPayload)
{
	// Cleared first so that a null return also leaves no stale payload pointer.
	if (outPayload)
		*outPayload = nullptr;
	switch (type)
	{
	case EVBT_ON_CLICK:
		return hand(new CVornAnimatorOnClick(manager), outPayload);
	case EVBT_ON_COLLIDE:
		return hand(new CVornAnimatorOnCollide(manager), outPayload);
	case EVBT_ON_MOUSE_MOVE:
		return hand(new CVornAnimatorOnMouseMove(manager, cursor), outPayload);
	case EVBT_TIMER:
		return hand(new CVornAnimatorTimer(manager), outPayload);
	case EVBT_ON_KEY_PRESS:
		return hand(new CVornAnimatorOnKeyPress(manager), outPayload);
	default:
		// Movement, camera, collision-response and game-AI behaviours are
		// not part of this player yet; their records are skipped.
		return nullptr;
	}
}

} // namespace tandril
