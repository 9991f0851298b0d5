/*
 * Starts timed moves and rotations by adding a new behaviour to the node and dropping the creating
 * reference, so the node's animator list owns it until it removes itself.
 */
#include "behaviours/CVornTimedMotion.h"

#include "behaviours/CVornAnimatorRotation.h"
#include "behaviours/CVornAnimatorTimedMove.h"

#include <ISceneNode.h>

using namespace irr;

namespace tandril
{

void CVornTimedMotion::addTimedMove(scene::ISceneNode* node, scene::ISceneManager* manager,
	const core::vector3df& begin, const core::vector3df& end, u32 timeMs, bool cameraTarget)
{
	if (!node || timeMs == 0)
		return;
	CVornAnimatorTimedMove* move = new CVornAnimatorTimedMove(manager, begin, end, timeMs, cameraTarget);
	node->addAnimator(move);
	move->drop();
}

void CVornTimedMotion::addTimedRotation(scene::ISceneNode* node, scene::ISceneManager* manager,
	const core::vector3df& begin, const core::vector3df& end, u32 timeMs)
{
	if (!node || timeMs == 0)
		return;
	CVornAnimatorRotation* rotation = new CVornAnimatorRotation(manager);
	// The end time counts from the rotation's construction time: built at 1000 with timeMs 500, it
	// ends at 1500.
	rotation->startTimedRotation(end, begin, rotation->getLastTime() + timeMs);
	node->addAnimator(rotation);
	rotation->drop();
}

} // namespace tandril
