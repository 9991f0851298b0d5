#ifndef TANDRIL_PHYSICS_CODEWORLDMESH_H
#define TANDRIL_PHYSICS_CODEWORLDMESH_H

#include <ILogger.h>
#include <vector3d.h>

#include <ode/ode.h>

#include <vector>

namespace irr::scene
{
class ITriangleSelector;
}

namespace tandril
{

//! The static world of a simulation: an ODE triangle mesh without a body
//! over a copy of a triangle selector's triangles.
class CODEWorldMesh
{
public:
	//! A larger world is refused: its collision tree would take too long to
	//! build and too much memory for a presentation.
	static constexpr irr::s32 MaxTriangles = 1000000;

	CODEWorldMesh() = default;
	~CODEWorldMesh();

	CODEWorldMesh(const CODEWorldMesh&) = delete;
	CODEWorldMesh& operator=(const CODEWorldMesh&) = delete;

	//! Replaces the mesh by the selector's triangles, placed in space.
	/** Triangles with a corner that is not finite or without area are left
	out, since ODE can neither sort nor collide them; the logger (may be
	null) hears about them and about a refused world. */
	void build(dSpaceID space, irr::scene::ITriangleSelector* selector, irr::ILogger* logger);

	void clear();

	//! The mesh geometry, or null when there is none.
	dGeomID getGeom() const { return Geom; }

private:
	std::vector<irr::core::vector3df> Vertices;
	std::vector<dTriIndex> Indices;
	dTriMeshDataID Data = nullptr;
	dGeomID Geom = nullptr;
};

} // namespace tandril

#endif
