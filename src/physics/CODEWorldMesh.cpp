/*
 * Copies a triangle selector's triangles into unshared vertex and index arrays and builds an ODE
 * triangle mesh over them in the simulation's space. build always clears first, then refuses a
 * missing, empty or too large world and leaves out unusable triangles. The arrays stay members
 * because the mesh data points into them, so clear destroys the geometry and the data before it
 * releases the arrays.
 */
#include "physics/CODEWorldMesh.h"

#include <ITriangleSelector.h>
#include <triangle3d.h>

#include <cmath>
#include <string>

using namespace irr;

namespace tandril
{

namespace
{

static_assert(sizeof(core::vector3df) == 3 * sizeof(float), "vertices go to ODE as packed single-precision triples");

bool isUsable(const core::triangle3df& triangle)
{
	for (const core::vector3df& corner : {triangle.pointA, triangle.pointB, triangle.pointC})
		if (!std::isfinite(corner.X) || !std::isfinite(corner.Y) || !std::isfinite(corner.Z))
			return false;
	// Area is tested in double: corners (0,0,0), (1,0,0) and (2,0,0) give a zero cross product, so
	// that triangle is left out.
	const core::vector3d<f64> a(triangle.pointA.X, triangle.pointA.Y, triangle.pointA.Z);
	const core::vector3d<f64> b(triangle.pointB.X, triangle.pointB.Y, triangle.pointB.Z);
	const core::vector3d<f64> c(triangle.pointC.X, triangle.pointC.Y, triangle.pointC.Z);
	return (b - a).crossProduct(c - a).getLengthSQ() > 0;
}

void warn(ILogger* logger, const std::string& text)
{
	if (logger)
		logger->log(text.c_str(), ELL_WARNING);
}

} // namespace

CODEWorldMesh::~CODEWorldMesh()
{
	clear();
}

void CODEWorldMesh::build(dSpaceID space, scene::ITriangleSelector* selector, ILogger* logger)
{
	clear();
	if (!selector)
		return;
	const s32 count = selector->getTriangleCount();
	if (count <= 0)
		return;
	if (count > MaxTriangles)
	{
		warn(logger, "Could not build the physics world: " + std::to_string(count) + " triangles, at most " +
			std::to_string(MaxTriangles) + " are allowed");
		return;
	}
	std::vector<core::triangle3df> triangles(static_cast<std::size_t>(count));
	s32 fetched = 0;
	const core::matrix4 identity;
	selector->getTriangles(triangles.data(), count, fetched, &identity);
	// The selector reports how many triangles it wrote; clamping keeps a bad count from going
	// negative or reading past the buffer.
	fetched = core::clamp(fetched, 0, count);

	Vertices.reserve(std::size_t(fetched) * 3);
	for (s32 i = 0; i < fetched; ++i)
	{
		if (!isUsable(triangles[std::size_t(i)]))
			continue;
		Vertices.push_back(triangles[std::size_t(i)].pointA);
		Vertices.push_back(triangles[std::size_t(i)].pointB);
		Vertices.push_back(triangles[std::size_t(i)].pointC);
	}
	// Each kept triangle added three vertices, so the difference is the number left out.
	const std::size_t skipped = std::size_t(fetched) - Vertices.size() / 3;
	if (skipped)
		warn(logger, "Physics world: left out " + std::to_string(skipped) +
			" triangles with a corner that is not a finite number or without area");
	if (Vertices.empty())
		return;
	// Each vertex is used once, so index i is simply i: triangle k uses 3k, 3k+1 and 3k+2.
	Indices.resize(Vertices.size());
	for (std::size_t i = 0; i < Indices.size(); ++i)
		Indices[i] = dTriIndex(i);

	Data = dGeomTriMeshDataCreate();
	dGeomTriMeshDataBuildSingle(Data, Vertices.data(), int(sizeof(core::vector3df)), int(Vertices.size()),
		Indices.data(), int(Indices.size()), int(3 * sizeof(dTriIndex)));
	Geom = dCreateTriMesh(space, Data, nullptr, nullptr, nullptr);
	dGeomSetPosition(Geom, 0, 0, 0);
}

void CODEWorldMesh::clear()
{
	// The geometry goes before the mesh data it refers to.
	if (Geom)
		dGeomDestroy(Geom);
	if (Data)
		dGeomTriMeshDataDestroy(Data);
	Geom = nullptr;
	Data = nullptr;
	Vertices.clear();
	Vertices.shrink_to_fit();
	Indices.clear();
	Indices.shrink_to_fit();
}

} // namespace tandril
