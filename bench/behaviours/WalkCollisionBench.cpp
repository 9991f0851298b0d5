// Walking through 50,000 collision triangles: the frame cost of a camera
// that walks a circle over hilly ground and into walls, with the collision
// response behaviour against the same camera with the engine's own
// collision-response animator, on the same world in the same run. Frames of
// the two alternate in blocks and each side's thread CPU time is summed
// separately; "ratio" is behaviour / engine (aim: 1.1 or less).

#include "behaviours/CVornAnimatorCollisionResponse.h"
#include "nodes/CVornCameraSceneNode.h"
#include "platform/CManualClock.h"
#include "scene/CVornSceneManagerExtension.h"

#include <irrlicht.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>

using namespace irr;
using namespace tandril;

namespace
{

//! Grid cells along each side; two triangles a cell, plus the walls.
const u32 GridCells = 159;
const f32 CellSize = 8.f;
const u32 FramesPerBlock = 8;
const u32 FrameMs = 16;

double threadSeconds()
{
	timespec t{};
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
	return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

//! Hilly ground of GridCells x GridCells cells (50,562 triangles) and twelve
//! two-sided walls across the walking circle (48 triangles).
scene::SMesh* buildWorld()
{
	scene::SMesh* mesh = new scene::SMesh();
	const f32 half = GridCells * CellSize / 2.f;
	// Rows of cells per buffer so that 16-bit indices suffice.
	const u32 rowsPerBuffer = 60000 / (GridCells + 1) - 1;
	for (u32 row0 = 0; row0 < GridCells; row0 += rowsPerBuffer)
	{
		const u32 rows = core::min_(rowsPerBuffer, GridCells - row0);
		scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
		for (u32 r = 0; r <= rows; ++r)
			for (u32 c = 0; c <= GridCells; ++c)
			{
				const f32 x = f32(c) * CellSize - half;
				const f32 z = f32(row0 + r) * CellSize - half;
				const f32 y = 3.f * std::sin(x * 0.05f) * std::cos(z * 0.04f);
				buffer->Vertices.push_back(video::S3DVertex(x, y, z, 0, 1, 0, 0xFFFFFFFF, 0, 0));
			}
		for (u32 r = 0; r < rows; ++r)
			for (u32 c = 0; c < GridCells; ++c)
			{
				const u16 a = u16(r * (GridCells + 1) + c);
				const u16 b = u16(a + 1);
				const u16 d = u16(a + GridCells + 1);
				const u16 e = u16(d + 1);
				for (u16 i : {a, d, e, a, e, b})
					buffer->Indices.push_back(i);
			}
		buffer->recalculateBoundingBox();
		mesh->addMeshBuffer(buffer);
		buffer->drop();
	}
	// Walls standing across the walking circle (radius 200) every 30 degrees.
	scene::SMeshBuffer* walls = new scene::SMeshBuffer();
	for (int k = 0; k < 12; ++k)
	{
		const f32 angle = f32(k) * core::PI / 6.f;
		const core::vector3df centre(200.f * std::cos(angle), 0.f, 200.f * std::sin(angle));
		const core::vector3df across(std::cos(angle), 0.f, std::sin(angle));
		const u16 first = u16(walls->Vertices.size());
		for (f32 side : {-1.f, 1.f})
			for (f32 y : {-10.f, 40.f})
				walls->Vertices.push_back(video::S3DVertex(centre + across * (side * 30.f) + core::vector3df(0, y, 0),
					core::vector3df(0, 0, 1), 0xFFFFFFFF, {0, 0}));
		// Both faces, so the wall stops the walker from either side.
		for (u16 i : {0, 1, 3, 0, 3, 2, 0, 3, 1, 0, 2, 3})
			walls->Indices.push_back(u16(first + i));
	}
	walls->recalculateBoundingBox();
	mesh->addMeshBuffer(walls);
	walls->drop();
	mesh->recalculateBoundingBox();
	return mesh;
}

//! One side of the comparison: its own scene manager, world and walker.
struct SWalker
{
	scene::ISceneManager* Manager = nullptr;
	CVornCameraSceneNode* Camera = nullptr;
	f32 Angle = 0.f;

	SWalker(IrrlichtDevice* device, CManualClock* clock, scene::IMesh* mesh, bool engineAnimator)
	{
		Manager = device->getSceneManager()->createNewSceneManager(false);
		CVornSceneManagerExtension::attach(Manager, clock);
		scene::IMeshSceneNode* ground = Manager->addMeshSceneNode(mesh);
		scene::ITriangleSelector* octree = Manager->createOctreeTriangleSelector(mesh, ground, 32);
		scene::IMetaTriangleSelector* world = Manager->createMetaTriangleSelector();
		world->addTriangleSelector(octree);
		octree->drop();
		Camera = new CVornCameraSceneNode(Manager->getRootSceneNode(), Manager, 1, {200, 20, 0}, {200, 20, 10});
		Manager->setActiveCamera(Camera);
		Camera->drop();
		const core::vector3df radius(6, 12, 6), translation(0, 3, 0);
		scene::ISceneNodeAnimator* animator = nullptr;
		if (engineAnimator)
			animator = Manager->createCollisionResponseAnimator(world, Camera, radius, {0, -1, 0}, translation);
		else
		{
			auto* response = new CVornAnimatorCollisionResponse(Manager);
			response->setWorld(world);
			animator = response;
		}
		Camera->addAnimator(animator);
		animator->drop();
		world->drop();
	}
	~SWalker() { Manager->drop(); }

	//! Walks 1.6 units along the circle, then lets the scene animate.
	void frame(u32 now)
	{
		Angle += 0.008f;
		const core::vector3df ahead(-std::sin(Angle), 0.f, std::cos(Angle));
		Camera->setPosition(Camera->getPosition() + ahead * 1.6f);
		Camera->setTarget(Camera->getPosition() + ahead * 10.f);
		Manager->getRootSceneNode()->OnAnimate(now);
	}
};

void WalkThrough50kTriangles(benchmark::State& state)
{
	SIrrlichtCreationParameters parameters;
	parameters.DriverType = video::EDT_NULL;
	parameters.LoggingLevel = ELL_NONE;
	IrrlichtDevice* device = createDeviceEx(parameters);
	CManualClock* clock = new CManualClock(1000, 5000);
	clock->attachTimer(device->getTimer());
	scene::SMesh* mesh = buildWorld();
	u32 triangles = 0;
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
		triangles += mesh->getMeshBuffer(i)->getIndexCount() / 3;
	{
		SWalker ours(device, clock, mesh, false);
		SWalker engine(device, clock, mesh, true);
		double oursSeconds = 0.0, engineSeconds = 0.0;
		u64 frames = 0;
		for (auto _ : state)
		{
			for (u32 i = 0; i < FramesPerBlock; ++i)
			{
				clock->advance(FrameMs);
				const u32 now = clock->getVirtualTime();
				double start = threadSeconds();
				ours.frame(now);
				oursSeconds += threadSeconds() - start;
				start = threadSeconds();
				engine.frame(now);
				engineSeconds += threadSeconds() - start;
			}
			frames += FramesPerBlock;
		}
		state.counters["triangles"] = triangles;
		state.counters["behaviour_us_per_frame"] = oursSeconds / double(frames) * 1e6;
		state.counters["engine_us_per_frame"] = engineSeconds / double(frames) * 1e6;
		state.counters["ratio"] = engineSeconds > 0.0 ? oursSeconds / engineSeconds : 0.0;
		state.counters["behaviour_y"] = ours.Camera->getPosition().Y;
		state.counters["engine_y"] = engine.Camera->getPosition().Y;
	}
	mesh->drop();
	clock->drop();
	device->drop();
}

BENCHMARK(WalkThrough50kTriangles)->Unit(benchmark::kMicrosecond);

} // namespace
