#ifndef TANDRIL_SCENE_CVORNANIMATORLOOKUP_H
#define TANDRIL_SCENE_CVORNANIMATORLOOKUP_H

#include <irrTypes.h>

namespace irr::scene
{
class ISceneNode;
class ISceneNodeAnimator;
} // namespace irr::scene

namespace tandril
{

//! Queries over a node's behaviours (its animator list).
class CVornAnimatorLookup
{
public:
	//! The first behaviour of the node, in list order, whose getType() is
	//! type (a behaviour type id or an engine animator type); null when none.
	static irr::scene::ISceneNodeAnimator* getAnimatorOfType(const irr::scene::ISceneNode* node, irr::s32 type);
};

} // namespace tandril

#endif
