/*
 * Implements the test selector. Every getTriangles overload copies the stored triangles in order,
 * applies the optional transform and adds one to the fetch counter. The box and line filters are
 * ignored, and the reported triangle count may be a claimed value rather than the real size.
 */
#include "physics/CTriangleListSelector.h"

#include <algorithm>

using namespace irr;

namespace tandril::test
{

CTriangleListSelector::CTriangleListSelector(std::vector<core::triangle3df> triangles, s32 claimedCount)
	: Triangles(std::move(triangles)), ClaimedCount(claimedCount)
{
}

s32 CTriangleListSelector::getTriangleCount() const
{
	// A negative claimed count means the real size is reported.
	return ClaimedCount >= 0 ? ClaimedCount : s32(Triangles.size());
}

void CTriangleListSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	const core::matrix4* transform) const
{
	// Every call is counted, even one with an array size of 0.
	++Fetches;
	// Copies no more than the array holds or the list has; with a claimed count of 10, two stored
	// triangles and an array of 10, two are copied.
	outTriangleCount = std::min(arraySize, s32(Triangles.size()));
	for (s32 i = 0; i < outTriangleCount; ++i)
	{
		triangles[i] = Triangles[std::size_t(i)];
		if (transform)
		{
			transform->transformVect(triangles[i].pointA);
			transform->transformVect(triangles[i].pointB);
			transform->transformVect(triangles[i].pointC);
		}
	}
}

void CTriangleListSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	const core::aabbox3d<f32>&, const core::matrix4* transform) const
{
	// The box is ignored, so every triangle comes back whatever the box.
	getTriangles(triangles, arraySize, outTriangleCount, transform);
}

void CTriangleListSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	const core::line3d<f32>&, const core::matrix4* transform) const
{
	getTriangles(triangles, arraySize, outTriangleCount, transform);
}

scene::ISceneNode* CTriangleListSelector::getSceneNodeForTriangle(u32) const
{
	return nullptr;
}

u32 CTriangleListSelector::getSelectorCount() const
{
	return 1;
}

scene::ITriangleSelector* CTriangleListSelector::getSelector(u32 index)
{
	// The selector stands alone, so index 0 is itself and any other index has none.
	return index == 0 ? this : nullptr;
}

const scene::ITriangleSelector* CTriangleListSelector::getSelector(u32 index) const
{
	return index == 0 ? this : nullptr;
}

} // namespace tandril::test
