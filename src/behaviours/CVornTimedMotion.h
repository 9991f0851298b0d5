#ifndef TANDRIL_BEHAVIOURS_CVORNTIMEDMOTION_H
#define TANDRIL_BEHAVIOURS_CVORNTIMEDMOTION_H

#include "actions/ITDTimedMotion.h"

namespace tandril
{

//! Carries out the actions' timed changes with behaviours added to the node:
//! a timed move, and the rotation behaviour in its timed mode. Holds no state.
class CVornTimedMotion : public ITDTimedMotion
{
public:
	void addTimedMove(irr::scene::ISceneNode* node, irr::scene::ISceneManager* manager,
		const irr::core::vector3df& begin, const irr::core::vector3df& end, irr::u32 timeMs,
		bool cameraTarget) override;
	void addTimedRotation(irr::scene::ISceneNode* node, irr::scene::ISceneManager* manager,
		const irr::core::vector3df& begin, const irr::core::vector3df& end, irr::u32 timeMs) override;
};

} // namespace tandril

#endif
