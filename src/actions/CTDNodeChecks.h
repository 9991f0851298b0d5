#ifndef TANDRIL_ACTIONS_CTDNODECHECKS_H
#define TANDRIL_ACTIONS_CTDNODECHECKS_H

#include "actions/STDActionContext.h"

#include <irrTypes.h>

namespace irr
{
namespace scene
{
class IAnimatedMeshSceneNode;
class ICameraSceneNode;
class ISceneNode;
} // namespace scene
} // namespace irr

namespace tandril
{

//! What the scene-node actions ask of the node they found.
class CTDNodeChecks
{
public:
	//! node as a camera when it is the engine's or the document's camera
	//! type; null otherwise.
	static irr::scene::ICameraSceneNode* asCamera(irr::scene::ISceneNode* node);

	//! node as an animated mesh node (the engine's or the document's type);
	//! null otherwise.
	static irr::scene::IAnimatedMeshSceneNode* asAnimatedMesh(irr::scene::ISceneNode* node);

	//! A warning in the engine log that action found no node to act on, so
	//! an author sees why nothing happened; given only while reported is
	//! false, which it then becomes. Silent without a logger.
	static void reportMissingTarget(const STDActionContext& context, const irr::c8* action, bool& reported);
};

} // namespace tandril

#endif
