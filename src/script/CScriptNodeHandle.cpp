/*
 * Turns a script's raw node address back into a node by walking the manager's live tree and
 * comparing addresses.
 */
#include "script/CScriptNodeHandle.h"

#include "scene/CVornSceneTree.h"

#include <ISceneManager.h>
#include <ISceneNode.h>

using namespace irr;

namespace tandril
{

scene::ISceneNode* CScriptNodeHandle::resolve(scene::ISceneManager* manager, void* handle)
{
	if (!handle || !manager || !manager->getRootSceneNode())
		return nullptr;
	return CVornSceneTree::find(
		manager->getRootSceneNode(), [handle](scene::ISceneNode* node) { return node == handle; });
}

} // namespace tandril
