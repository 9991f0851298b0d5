#ifndef TANDRIL_SCENE_CVORNCOLLISION_H
#define TANDRIL_SCENE_CVORNCOLLISION_H

#include <line3d.h>
#include <triangle3d.h>
#include <vector3d.h>

namespace irr::scene
{
class ISceneNode;
class ITriangleSelector;
} // namespace irr::scene

namespace tandril
{

//! Ray queries against triangle selectors.
class CVornCollision
{
public:
	//! The point of the segment ray nearest to its start where it meets a
	//! triangle of selector. With frontFacingOnly, a triangle takes part only
	//! when it faces the ray (its normal's dot product with the ray's
	//! direction is not positive), so a wall seen from behind lets the ray
	//! through. False, with the outputs unchanged, when nothing is met.
	static bool getCollisionPoint(const irr::core::line3df& ray, irr::scene::ITriangleSelector* selector,
		irr::core::vector3df& outPoint, irr::core::triangle3df& outTriangle, bool frontFacingOnly,
		irr::scene::ISceneNode** outNode = nullptr);
};

} // namespace tandril

#endif
