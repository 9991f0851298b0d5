#include "script/CScriptNodeHandle.h"

#include <ISceneManager.h>
#include <ISceneNode.h>

using namespace irr;

namespace tandril
{

namespace
{

// Iterative, so that a deep tree cannot exhaust the native stack.
scene::ISceneNode* findInTree(scene::ISceneNode* root, const void* handle)
{
	core::array<scene::ISceneNode*> pending;
	pending.push_back(root);
	while (!pending.empty())
	{
		scene::ISceneNode* node = pending.getLast();
		pending.erase(pending.size() - 1);
		if (node == handle)
			return node;
		const core::list<scene::ISceneNode*>& children = node->getChildren();
		for (core::list<scene::ISceneNode*>::ConstIterator it = children.begin(); it != children.end(); ++it)
			pending.push_back(*it);
	}
	return nullptr;
}

} // namespace

scene::ISceneNode* CScriptNodeHandle::resolve(scene::ISceneManager* manager, void* handle)
{
	if (!handle || !manager || !manager->getRootSceneNode())
		return nullptr;
	return findInTree(manager->getRootSceneNode(), handle);
}

} // namespace tandril
