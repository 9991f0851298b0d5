// Step time of the physics simulation with 1,000 boxes falling onto a floor
// mesh, beside ODE driven directly with the same world, bodies and contact
// rules in the same run. "x_direct_ode" is the simulation's time divided by
// the direct time for the same number of steps from the same start. Both
// times are the thread's processor time, so other load on the machine does
// not tilt the ratio.

#include "physics/CODELibrary.h"
#include "physics/CODEPhysicsSimulation.h"
#include "physics/EBodyKind.h"
#include "physics/IBody.h"
#include "platform/CManualClock.h"

#include <irrlicht.h>

#include <benchmark/benchmark.h>

#include <ode/ode.h>

#include <ctime>
#include <vector>

using namespace irr;
using namespace tandril;

namespace
{

constexpr int BoxesPerSide = 10;
constexpr int FloorCells = 40;
constexpr f32 FloorHalfSize = 50;

IrrlichtDevice* nullDevice()
{
	static IrrlichtDevice* device = [] {
		SIrrlichtCreationParameters parameters;
		parameters.DriverType = video::EDT_NULL;
		parameters.LoggingLevel = ELL_NONE;
		return createDeviceEx(parameters);
	}();
	return device;
}

//! A floor of FloorCells x FloorCells squares facing up, as the engine's selector.
scene::ITriangleSelector* createFloorSelector()
{
	scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
	const f32 cell = 2 * FloorHalfSize / FloorCells;
	for (int row = 0; row <= FloorCells; ++row)
		for (int column = 0; column <= FloorCells; ++column)
			buffer->Vertices.push_back(video::S3DVertex(-FloorHalfSize + f32(column) * cell, 0, -FloorHalfSize + f32(row) * cell,
				0, 1, 0, video::SColor(255, 255, 255, 255), 0, 0));
	for (int row = 0; row < FloorCells; ++row)
		for (int column = 0; column < FloorCells; ++column)
		{
			const u16 corner = u16(row * (FloorCells + 1) + column);
			const u16 next = u16(corner + FloorCells + 1);
			for (u16 index : {corner, next, u16(next + 1), corner, u16(next + 1), u16(corner + 1)})
				buffer->Indices.push_back(index);
		}
	buffer->recalculateBoundingBox();
	scene::SMesh* mesh = new scene::SMesh();
	mesh->addMeshBuffer(buffer);
	buffer->drop();
	mesh->recalculateBoundingBox();
	scene::ITriangleSelector* selector = nullDevice()->getSceneManager()->createTriangleSelector(mesh, nullptr);
	mesh->drop();
	return selector;
}

double cpuSeconds()
{
	timespec now{};
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
	return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

core::vector3df boxPosition(int i)
{
	const int x = i % BoxesPerSide;
	const int z = (i / BoxesPerSide) % BoxesPerSide;
	const int y = i / (BoxesPerSide * BoxesPerSide);
	return core::vector3df(f32(x) * 1.5f - 7, 0.5f + f32(y) * 1.5f, f32(z) * 1.5f - 7);
}

//! The same world built and stepped with ODE's own calls only.
class CDirectWorld
{
public:
	explicit CDirectWorld(scene::ITriangleSelector* floor)
	{
		World = dWorldCreate();
		dWorldSetGravity(World, 0, -10.5, 0);
		dWorldSetERP(World, 0.2);
		dWorldSetContactSurfaceLayer(World, 0.0001);
		dWorldSetContactMaxCorrectingVel(World, 10);
		dWorldSetCFM(World, 1e-9);
		Space = dSimpleSpaceCreate(nullptr);
		Contacts = dJointGroupCreate(0);

		std::vector<core::triangle3df> triangles(std::size_t(floor->getTriangleCount()));
		s32 count = 0;
		floor->getTriangles(triangles.data(), s32(triangles.size()), count);
		for (const core::triangle3df& triangle : triangles)
			for (const core::vector3df& corner : {triangle.pointA, triangle.pointB, triangle.pointC})
			{
				Indices.push_back(dTriIndex(Vertices.size()));
				Vertices.push_back(corner);
			}
		MeshData = dGeomTriMeshDataCreate();
		dGeomTriMeshDataBuildSingle(MeshData, Vertices.data(), 12, int(Vertices.size()), Indices.data(), int(Indices.size()),
			int(3 * sizeof(dTriIndex)));
		dCreateTriMesh(Space, MeshData, nullptr, nullptr, nullptr);

		for (int i = 0; i < BoxesPerSide * BoxesPerSide * BoxesPerSide; ++i)
		{
			dGeomID geom = dCreateBox(Space, 1, 1, 1);
			dBodyID body = dBodyCreate(World);
			dMass mass;
			dMassSetBox(&mass, 1, 1, 1, 1);
			dGeomSetBody(geom, body);
			dBodySetMass(body, &mass);
			const core::vector3df position = boxPosition(i);
			dBodySetPosition(body, position.X, position.Y, position.Z);
			LastBody = body;
		}
	}

	~CDirectWorld()
	{
		dSpaceDestroy(Space); // destroys the geometries it holds
		dGeomTriMeshDataDestroy(MeshData);
		dJointGroupDestroy(Contacts);
		dWorldDestroy(World);
	}

	core::vector3df getLastBodyPosition() const
	{
		const dReal* position = dBodyGetPosition(LastBody);
		return core::vector3df(f32(position[0]), f32(position[1]), f32(position[2]));
	}

	void step()
	{
		dSpaceCollide(Space, this, &CDirectWorld::nearCallback);
		dWorldQuickStep(World, 0.1);
		dJointGroupEmpty(Contacts);
	}

private:
	static void nearCallback(void* data, dGeomID first, dGeomID second)
	{
		CDirectWorld* self = static_cast<CDirectWorld*>(data);
		const dBodyID firstBody = dGeomGetBody(first);
		const dBodyID secondBody = dGeomGetBody(second);
		dContact contacts[30] = {};
		const int count = dCollide(first, second, 30, &contacts[0].geom, sizeof(dContact));
		for (int i = 0; i < count; ++i)
		{
			contacts[i].surface.mode = 0;
			contacts[i].surface.mu = firstBody && secondBody ? 1000 : dInfinity;
			dJointAttach(dJointCreateContact(self->World, self->Contacts, &contacts[i]), firstBody, secondBody);
		}
	}

	CODELibrary Library;
	dWorldID World;
	dSpaceID Space;
	dJointGroupID Contacts;
	dTriMeshDataID MeshData;
	dBodyID LastBody = nullptr;
	std::vector<core::vector3df> Vertices;
	std::vector<dTriIndex> Indices;
};

//! Seconds for steps direct steps after a first one; where the last box ends up goes to lastBox.
double directSeconds(scene::ITriangleSelector* floor, benchmark::IterationCount steps, core::vector3df& lastBox)
{
	CDirectWorld world(floor);
	// The simulation made one step on its first update before being timed.
	dRandSetSeed(0);
	world.step();
	const double start = cpuSeconds();
	for (benchmark::IterationCount i = 0; i < steps; ++i)
		world.step();
	const double seconds = cpuSeconds() - start;
	lastBox = world.getLastBodyPosition();
	return seconds;
}

void BM_Step1000Boxes(benchmark::State& state)
{
	scene::ITriangleSelector* floor = createFloorSelector();
	CManualClock* clock = new CManualClock(1000);
	CODEPhysicsSimulation* simulation = new CODEPhysicsSimulation(nullptr, clock);
	simulation->setWorld(floor);
	for (int i = 0; i < BoxesPerSide * BoxesPerSide * BoxesPerSide; ++i)
		simulation->addBody(EBK_BOX, boxPosition(i), core::vector3df(), core::vector3df(1, 1, 1), 1);
	simulation->update();

	const double start = cpuSeconds();
	for (auto _ : state)
	{
		// A frame a little longer than a step makes exactly one step.
		clock->advance(17);
		simulation->update();
	}
	const double seconds = cpuSeconds() - start;
	if (simulation->getStepCount() != state.iterations() + 1)
		state.SkipWithError("the simulation did not make one step an update");
	const core::vector3df lastBox = simulation->getBody(s32(simulation->getBodyCount()) - 1)->getPosition();
	simulation->drop();
	clock->drop();

	core::vector3df directLastBox;
	const double baseline = directSeconds(floor, state.iterations(), directLastBox);
	// Both must have simulated the very same thing for the ratio to mean anything.
	if (lastBox != directLastBox)
		state.SkipWithError("the simulation and direct ODE ended in different states");
	state.counters["x_direct_ode"] = baseline > 0 ? seconds / baseline : 0;
	floor->drop();
}
BENCHMARK(BM_Step1000Boxes)->Unit(benchmark::kMillisecond)->Iterations(100)->Repetitions(3);

} // namespace
