#ifndef TANDRIL_SCENE_CVORNSCENETREE_H
#define TANDRIL_SCENE_CVORNSCENETREE_H

#include <ISceneNode.h>

#include <vector>

namespace tandril
{

//! Walks of a scene-node tree. Iterative, so that a deep tree cannot exhaust
//! the native stack.
class CVornSceneTree
{
public:
	//! Calls visit(node) for root and every node below it, depth first, the
	//! last child of a node first; stops at the first node for which visit
	//! returns true and gives that node, else null.
	template <typename Visit>
	static irr::scene::ISceneNode* find(irr::scene::ISceneNode* root, Visit visit)
	{
		std::vector<irr::scene::ISceneNode*> pending;
		if (root)
			pending.push_back(root);
		while (!pending.empty())
		{
			irr::scene::ISceneNode* node = pending.back();
			pending.pop_back();
			if (visit(node))
				return node;
			for (irr::scene::ISceneNode* child : node->getChildren())
				pending.push_back(child);
		}
		return nullptr;
	}

	//! Whether node is root or lies below it. node is compared by address
	//! only, never dereferenced, so it may be a node that is gone.
	static bool contains(const irr::scene::ISceneNode* root, const void* node);
};

} // namespace tandril

#endif
