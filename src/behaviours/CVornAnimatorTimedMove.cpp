/*
 * Moves a node, or a camera's target, along a straight line once on the scene's virtual clock and
 * then removes itself. Each pass derives the place from the time since the start recorded at
 * construction, and the clone copies that start so it continues the same move.
 */
#include "behaviours/CVornAnimatorTimedMove.h"

#include "actions/CTDNodeChecks.h"
#include "behaviours/CVornAnimator.h"

#include <ICameraSceneNode.h>

using namespace irr;

namespace tandril
{

CVornAnimatorTimedMove::CVornAnimatorTimedMove(scene::ISceneManager* manager, const core::vector3df& begin,
	const core::vector3df& end, u32 timeMs, bool cameraTarget)
	: SceneManager(manager), Begin(begin), End(end), TimeMs(timeMs), CameraTarget(cameraTarget),
	  StartTime(CVornAnimator::getVirtualTime(manager))
{
}

void CVornAnimatorTimedMove::animateNode(scene::ISceneNode* node, u32 timeMs)
{
	if (!node)
		return;
	const u32 elapsed = timeMs - StartTime;
	// A TimeMs of 0 counts as finished at once, so the division below never has a zero divisor.
	const bool finished = TimeMs == 0 || elapsed >= TimeMs;
	const core::vector3df place =
		finished ? End : Begin + (End - Begin) * (static_cast<f32>(elapsed) / static_cast<f32>(TimeMs));
	if (CameraTarget)
	{
		if (scene::ICameraSceneNode* camera = CTDNodeChecks::asCamera(node))
			camera->setTarget(place);
	}
	else
		node->setPosition(place);
	// Last: this may be the last reference to the behaviour.
	if (finished)
		node->removeAnimator(this);
}

scene::ISceneNodeAnimator* CVornAnimatorTimedMove::createClone(scene::ISceneNode*, scene::ISceneManager* newManager)
{
	CVornAnimatorTimedMove* copy =
		new CVornAnimatorTimedMove(newManager ? newManager : SceneManager, Begin, End, TimeMs, CameraTarget);
	copy->StartTime = StartTime;
	return copy;
}

} // namespace tandril
