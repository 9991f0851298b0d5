/*
 * Declares a triangle selector over a fixed list for tests. It answers as a single selector with
 * no scene nodes. Besides its triangles, it reports how many times they were fetched.
 */
#ifndef TANDRIL_TESTS_PHYSICS_CTRIANGLELISTSELECTOR_H
#define TANDRIL_TESTS_PHYSICS_CTRIANGLELISTSELECTOR_H

#include <ITriangleSelector.h>

#include <vector>

namespace tandril::test
{

//! A selector over a fixed list of triangles that counts how often its
//! triangles are fetched, and may claim more triangles than it has.
class CTriangleListSelector : public irr::scene::ITriangleSelector
{
public:
	// With the default of -1, the triangle count is the list's size; any count of 0 or more is
	// reported instead, whatever the list holds.
	explicit CTriangleListSelector(std::vector<irr::core::triangle3df> triangles, irr::s32 claimedCount = -1);

	irr::s32 getTriangleCount() const override;
	void getTriangles(irr::core::triangle3df* triangles, irr::s32 arraySize, irr::s32& outTriangleCount,
		const irr::core::matrix4* transform = nullptr) const override;
	void getTriangles(irr::core::triangle3df* triangles, irr::s32 arraySize, irr::s32& outTriangleCount,
		const irr::core::aabbox3d<irr::f32>& box, const irr::core::matrix4* transform = nullptr) const override;
	void getTriangles(irr::core::triangle3df* triangles, irr::s32 arraySize, irr::s32& outTriangleCount,
		const irr::core::line3d<irr::f32>& line, const irr::core::matrix4* transform = nullptr) const override;
	irr::scene::ISceneNode* getSceneNodeForTriangle(irr::u32 triangleIndex) const override;
	irr::u32 getSelectorCount() const override;
	irr::scene::ITriangleSelector* getSelector(irr::u32 index) override;
	const irr::scene::ITriangleSelector* getSelector(irr::u32 index) const override;

	// Tells how many getTriangles calls of any overload have been made.
	int getFetchCount() const { return Fetches; }

private:
	std::vector<irr::core::triangle3df> Triangles;
	irr::s32 ClaimedCount;
	// Mutable so that the const getTriangles overloads can count.
	mutable int Fetches = 0;
};

} // namespace tandril::test

#endif
