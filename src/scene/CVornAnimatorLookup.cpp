/*
 * Scans a node's animators in list order and returns the first whose type matches, without
 * grabbing it; a null node or no match gives null.
 */
#include "scene/CVornAnimatorLookup.h"

#include <ISceneNode.h>
#include <ISceneNodeAnimator.h>

using namespace irr;

namespace tandril
{

scene::ISceneNodeAnimator* CVornAnimatorLookup::getAnimatorOfType(const scene::ISceneNode* node, s32 type)
{
	if (!node)
		return nullptr;
	const core::list<scene::ISceneNodeAnimator*>& animators = node->getAnimators();
	for (core::list<scene::ISceneNodeAnimator*>::ConstIterator it = animators.begin(); it != animators.end(); ++it)
		if (s32((*it)->getType()) == type)
			return *it;
	return nullptr;
}

} // namespace tandril
