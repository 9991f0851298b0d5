/*
 * Implements the action that makes a camera active. CameraId names a node that is searched for
 * from the root of the context's scene manager. A node that CTDNodeChecks::asCamera accepts is
 * handed to the control interface. The attribute form shows the chosen camera by name, and the
 * record form stores the id. A missing node is reported once per action through
 * MissingTargetReported.
 */
#include "actions/CTDActionSetActiveCamera.h"

#include "actions/CTDNodeChecks.h"
#include "actions/CTDTargetNode.h"
#include "actions/ETDActionType.h"
#include "format/IVornRecordFields.h"
#include "script/ITDControlInterface.h"

#include <IAttributes.h>
#include <ICameraSceneNode.h>
#include <ISceneManager.h>

#include <new>

using namespace irr;

namespace tandril
{

s32 CTDActionSetActiveCamera::getType() const
{
	return ETAT_SET_ACTIVE_CAMERA;
}

ITDAction* CTDActionSetActiveCamera::clone() const
{
	CTDActionSetActiveCamera* copy = new CTDActionSetActiveCamera();
	copy->CameraId = CameraId;
	return copy;
}

void CTDActionSetActiveCamera::execute(scene::ISceneNode* current, const STDActionContext& context)
{
	scene::ISceneManager* manager = context.SceneManager;
	// An id of -1 means no camera is chosen, so the action does nothing.
	if (!current || !manager || CameraId == -1)
		return;
	scene::ISceneNode* node = manager->getSceneNodeFromId(CameraId, manager->getRootSceneNode());
	if (!node)
	{
		CTDNodeChecks::reportMissingTarget(context, "SetActiveCamera", MissingTargetReported);
		return;
	}
	scene::ICameraSceneNode* camera = CTDNodeChecks::asCamera(node);
	// A node that is not a camera, or a run without a control interface, leaves the active camera
	// as it was.
	if (camera && context.Control)
		context.Control->setActiveCamera(camera);
}

void CTDActionSetActiveCamera::writeAttributes(io::IAttributes* out, scene::ISceneManager* manager) const
{
	const scene::ISceneNode* chosen =
		manager && CameraId != -1 ? manager->getSceneNodeFromId(CameraId, manager->getRootSceneNode()) : nullptr;
	// The chosen node's name is the only choice after the empty and "<select>" entries. With no
	// camera, a null ends the list right after "<select>".
	const c8* literals[] = {"", "<select>", chosen ? chosen->getName() : nullptr, nullptr};
	out->addEnum("New active Camera", chosen ? chosen->getName() : "", literals);
}

void CTDActionSetActiveCamera::readAttributes(io::IAttributes* in, scene::ISceneManager* manager)
{
	// The same rule as a target node's, without the current node.
	CTDTargetNode choice;
	// Starting from the current id lets the target node's reading rule decide whether it is kept
	// or replaced.
	choice.Id = CameraId;
	choice.readAttribute(in, "New active Camera", manager);
	CameraId = choice.Id;
}

void CTDActionSetActiveCamera::describe(IVornRecordFields& f)
{
	// CameraId comes before the reserved field; the order is the record layout.
	CameraId = f.int32("CameraId", CameraId);
	f.reserved();
}

IReferenceCounted* CTDActionSetActiveCamera::create(const SVornCreation&)
{
	return new (std::nothrow) CTDActionSetActiveCamera();
}

} // namespace tandril
