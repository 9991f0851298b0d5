#include "scene/CVornSceneTree.h"

using namespace irr;

namespace tandril
{

bool CVornSceneTree::contains(const scene::ISceneNode* root, const void* node)
{
	// The walk hands out nodes for writing; this one only compares them.
	return find(const_cast<scene::ISceneNode*>(root), [node](scene::ISceneNode* at) { return at == node; }) != nullptr;
}

} // namespace tandril
