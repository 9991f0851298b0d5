#ifndef TANDRIL_BEHAVIOURS_CVORNANIMATORTIMEDMOVE_H
#define TANDRIL_BEHAVIOURS_CVORNANIMATORTIMEDMOVE_H

#include <ISceneNodeAnimator.h>

namespace tandril
{

//! Moves its node (or its camera's target) in a straight line from one point
//! to another over a time of the scene's virtual clock, once, and then
//! removes itself: the timed moves of the actions. Not a document record.
class CVornAnimatorTimedMove : public irr::scene::ISceneNodeAnimator
{
public:
	//! Starts at manager's current virtual time; timeMs must be above 0.
	CVornAnimatorTimedMove(irr::scene::ISceneManager* manager, const irr::core::vector3df& begin,
		const irr::core::vector3df& end, irr::u32 timeMs, bool cameraTarget);

	void animateNode(irr::scene::ISceneNode* node, irr::u32 timeMs) override;
	irr::scene::ISceneNodeAnimator* createClone(irr::scene::ISceneNode* node,
		irr::scene::ISceneManager* newManager = 0) override;

	//! The virtual time the move started at.
	irr::u32 getStartTime() const { return StartTime; }

private:
	irr::scene::ISceneManager* SceneManager;
	irr::core::vector3df Begin;
	irr::core::vector3df End;
	irr::u32 TimeMs;
	bool CameraTarget;
	irr::u32 StartTime;
};

} // namespace tandril

#endif
