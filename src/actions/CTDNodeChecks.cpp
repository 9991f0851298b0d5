/*
 * Helpers shared by the node actions. Type checks accept both the engine's and the document's node
 * type ids before casting. A one-time warning reports a target that could not be found.
 */
#include "actions/CTDNodeChecks.h"

#include "nodes/EVornNodeType.h"
#include "services/CarveServices.h"

#include <IAnimatedMeshSceneNode.h>
#include <ICameraSceneNode.h>
#include <ILogger.h>
#include <IrrlichtDevice.h>
#include <irrString.h>

using namespace irr;

namespace tandril
{

scene::ICameraSceneNode* CTDNodeChecks::asCamera(scene::ISceneNode* node)
{
	if (!node)
		return nullptr;
	const u32 type = u32(node->getType());
	// The type id is tested first; dynamic_cast then confirms that the node really implements the
	// camera interface.
	if (type != u32(scene::ESNT_CAMERA) && type != u32(EVNT_CAMERA))
		return nullptr;
	return dynamic_cast<scene::ICameraSceneNode*>(node);
}

scene::IAnimatedMeshSceneNode* CTDNodeChecks::asAnimatedMesh(scene::ISceneNode* node)
{
	if (!node)
		return nullptr;
	const u32 type = u32(node->getType());
	if (type != u32(scene::ESNT_ANIMATED_MESH) && type != u32(EVNT_ANIMATED_MESH))
		return nullptr;
	return dynamic_cast<scene::IAnimatedMeshSceneNode*>(node);
}

void CTDNodeChecks::reportMissingTarget(const STDActionContext& context, const c8* action, bool& reported)
{
	IrrlichtDevice* device = context.Services ? context.Services->getDevice() : nullptr;
	ILogger* logger = device ? device->getLogger() : nullptr;
	// reported is set only once a logger exists, so a firing without a logger does not use up the
	// single warning.
	if (!logger || reported)
		return;
	reported = true;
	// Example: Action "SetSceneNodeAnimation" found no node to act on.
	const core::stringc text = core::stringc("Action \"") + action + "\" found no node to act on";
	logger->log(text.c_str(), ELL_WARNING);
}

} // namespace tandril
