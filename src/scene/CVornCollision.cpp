/*
 * Finds where a finite segment first meets the triangles of a selector, by intersecting each
 * candidate triangle with the segment's line and keeping the hit closest to the start.
 */
#include "scene/CVornCollision.h"

#include <ITriangleSelector.h>
#include <irrArray.h>

#include <limits>

using namespace irr;

namespace tandril
{

bool CVornCollision::getCollisionPoint(const core::line3df& ray, scene::ITriangleSelector* selector,
	core::vector3df& outPoint, core::triangle3df& outTriangle, bool frontFacingOnly, scene::ISceneNode** outNode)
{
	if (!selector)
		return false;
	// The buffer is sized to the selector's full triangle count; the ray form of getTriangles then
	// fills it and writes the actual number into count.
	const s32 capacity = selector->getTriangleCount();
	if (capacity <= 0)
		return false;

	core::array<core::triangle3df> triangles(static_cast<u32>(capacity));
	triangles.set_used(u32(capacity));
	s32 count = 0;
	selector->getTriangles(triangles.pointer(), capacity, count, ray);

	const core::vector3df direction = ray.getVector();
	const f32 lengthSq = direction.getLengthSQ();
	// A zero-length segment has no direction to normalize, so the query fails at once.
	if (lengthSq <= 0.f)
		return false;
	const core::vector3df unit = core::vector3df(direction).normalize();

	f32 nearestSq = std::numeric_limits<f32>::max();
	s32 nearest = -1;
	core::vector3df nearestPoint;
	for (s32 i = 0; i < count; ++i)
	{
		const core::triangle3df& triangle = triangles[u32(i)];
		if (frontFacingOnly && triangle.getNormal().dotProduct(direction) > 0.f)
			continue;
		core::vector3df hit;
		if (!triangle.getIntersectionWithLine(ray.start, unit, hit))
			continue;
		// The hit must lie on the segment itself, between its two ends.
		const f32 fromStartSq = hit.getDistanceFromSQ(ray.start);
		// The triangle test works on the unbounded line, so this check bounds it. For a segment
		// from (0,0,0) to (0,0,10), lengthSq is 100; a hit at (0,0,-2) is 4 from the start but 144
		// from the end, so it is rejected as lying behind the start.
		if (fromStartSq > lengthSq || hit.getDistanceFromSQ(ray.end) > lengthSq)
			continue;
		if (fromStartSq < nearestSq)
		{
			nearestSq = fromStartSq;
			nearest = i;
			nearestPoint = hit;
		}
	}
	if (nearest < 0)
		return false;
	outPoint = nearestPoint;
	outTriangle = triangles[u32(nearest)];
	if (outNode)
		*outNode = selector->getSceneNodeForTriangle(u32(nearest));
	return true;
}

} // namespace tandril
