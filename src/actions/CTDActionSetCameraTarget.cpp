/*
 * Aims a camera using the mode, vector and timing fields stored by the position action. execute
 * finds the camera through the inherited target lookup, computes a new target point from the mode,
 * and either sets it at once or hands the old and new points to the context's timed motion. The
 * three protected hooks supply the mode literals and attribute names the base class asks for.
 */
#include "actions/CTDActionSetCameraTarget.h"

#include "actions/CTDNodeChecks.h"
#include "actions/ETDActionType.h"
#include "actions/ITDTimedMotion.h"

#include <ICameraSceneNode.h>

#include <new>

using namespace irr;

namespace tandril
{

const c8* const CTDActionSetCameraTarget::TargetModeNames[] = {"Set fixed 3D Position", "Move by a vector",
	"Set relative to a scene node", nullptr};

s32 CTDActionSetCameraTarget::getType() const
{
	return ETAT_SET_CAMERA_TARGET;
}

ITDAction* CTDActionSetCameraTarget::clone() const
{
	CTDActionSetCameraTarget* copy = new CTDActionSetCameraTarget();
	copyTo(*copy);
	return copy;
}

void CTDActionSetCameraTarget::execute(scene::ISceneNode* current, const STDActionContext& context)
{
	scene::ICameraSceneNode* camera = CTDNodeChecks::asCamera(findTarget(current, context, "SetCameraTarget"));
	if (!camera)
		return;
	// t is the target before the change: a mode outside the three keeps it, and an animated move
	// starts from it.
	const core::vector3df t = camera->getTarget();
	core::vector3df u = t;
	switch (PositionMode)
	{
	case EPM_FIXED:
		u = Vector;
		break;
	case EPM_MOVE_BY_VECTOR:
		u = camera->getPosition() + Vector;
		break;
	case EPM_RELATIVE_TO_NODE:
		u = relativePosition(current, context, t);
		break;
	default:
		break;
	}
	// A positive time hands the move to the motion service; without one the call still ends here
	// and the target stays unchanged. A time of 0 or less sets the target at once.
	if (MoveAnimated && TimeMs > 0)
	{
		if (context.Motion)
			context.Motion->addTimedMove(camera, context.SceneManager, t, u, u32(TimeMs), true);
		return;
	}
	camera->setTarget(u);
}

const c8* const* CTDActionSetCameraTarget::modeNames() const
{
	return TargetModeNames;
}

const c8* CTDActionSetCameraTarget::targetAttributeName() const
{
	return "Change which Camera";
}

const c8* CTDActionSetCameraTarget::vectorAttributeName() const
{
	return PositionMode == EPM_MOVE_BY_VECTOR ? "Vector" : "Position";
}

IReferenceCounted* CTDActionSetCameraTarget::create(const SVornCreation&)
{
	return new (std::nothrow) CTDActionSetCameraTarget();
}

} // namespace tandril
