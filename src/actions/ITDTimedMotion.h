#ifndef TANDRIL_ACTIONS_ITDTIMEDMOTION_H
#define TANDRIL_ACTIONS_ITDTIMEDMOTION_H

#include <irrTypes.h>
#include <vector3d.h>

namespace irr
{
namespace scene
{
class ISceneManager;
class ISceneNode;
} // namespace scene
} // namespace irr

namespace tandril
{

//! Changes that the position, rotation and camera-target actions spread over
//! time. The behaviours that carry them out live above the actions, so
//! whoever runs a list hands this in (STDActionContext::Motion).
class ITDTimedMotion
{
public:
	virtual ~ITDTimedMotion() = default;

	//! Adds to node a behaviour that moves it (with cameraTarget: the
	//! target of the camera node) in a straight line from begin to end over
	//! timeMs virtual milliseconds from manager's current virtual time, and
	//! then removes itself.
	virtual void addTimedMove(irr::scene::ISceneNode* node, irr::scene::ISceneManager* manager,
		const irr::core::vector3df& begin, const irr::core::vector3df& end, irr::u32 timeMs,
		bool cameraTarget) = 0;

	//! Adds to node a behaviour that turns it from begin to end (Euler
	//! degrees) over timeMs virtual milliseconds from now, then removes itself.
	virtual void addTimedRotation(irr::scene::ISceneNode* node, irr::scene::ISceneManager* manager,
		const irr::core::vector3df& begin, const irr::core::vector3df& end, irr::u32 timeMs) = 0;
};

} // namespace tandril

#endif
