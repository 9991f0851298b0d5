// Frame time of a scene with 50 game-AI actors in a world of 50,000
// triangles, beside the same scene whose 50 nodes carry no behaviour, in the
// same run. "ms_per_frame" is the animation and drawing pass with the actors
// (null renderer, so it is the behaviours' cost and the scene walk);
// "x_without_actors" divides it by the time of the plain scene. Both are the
// thread's processor time.

#include "actions/CTDActionHandler.h"
#include "games/CTDActionShoot.h"
#include "games/CVornAnimatorGameAI.h"
#include "nodes/CVornMeshSceneNode.h"
#include "platform/CManualClock.h"
#include "scene/CVornSceneManagerExtension.h"

#include <irrlicht.h>

#include <benchmark/benchmark.h>

#include <ctime>

using namespace irr;
using namespace tandril;

namespace
{

constexpr int Actors = 50;
constexpr int Columns = 200;
constexpr int Rows = 125; // 200 x 125 squares: 50,000 triangles
constexpr f32 Cell = 4.f;
constexpr int Frames = 600;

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

double cpuSeconds()
{
	timespec now{};
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
	return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

//! An uneven ground of Columns x Rows squares (bumps of up to half a unit).
scene::IMesh* createGround()
{
	scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
	for (int row = 0; row <= Rows; ++row)
		for (int column = 0; column <= Columns; ++column)
			buffer->Vertices.push_back(video::S3DVertex(f32(column) * Cell - Columns * Cell / 2,
				f32((row * 7 + column * 3) % 5) * 0.1f, f32(row) * Cell - Rows * Cell / 2, 0, 1, 0,
				video::SColor(255, 255, 255, 255), 0, 0));
	for (int row = 0; row < Rows; ++row)
		for (int column = 0; column < Columns; ++column)
		{
			const u16 corner = u16(row * (Columns + 1) + column);
			const u16 next = u16(corner + Columns + 1);
			for (u16 index : {corner, next, u16(next + 1), corner, u16(next + 1), u16(corner + 1)})
				buffer->Indices.push_back(index);
		}
	buffer->recalculateBoundingBox();
	scene::SMesh* mesh = new scene::SMesh();
	mesh->addMeshBuffer(buffer);
	buffer->drop();
	mesh->recalculateBoundingBox();
	return mesh;
}

//! A scene manager with the ground, a camera and 50 cubes; withActors gives
//! each cube a patrolling actor of one of two sides that shoot each other.
class CScene
{
public:
	explicit CScene(bool withActors)
	{
		Clock = new CManualClock(1000, 1000);
		Manager = nullDevice()->getSceneManager()->createNewSceneManager(false);
		Extension = CVornSceneManagerExtension::attach(Manager, Clock);
		Manager->addCameraSceneNode(nullptr, {0, 50, -300}, {0, 0, 0});
		scene::IMesh* ground = createGround();
		CVornMeshSceneNode* node = new CVornMeshSceneNode(ground, Manager->getRootSceneNode(), Manager, -1, {});
		scene::IMetaTriangleSelector* world = Manager->createMetaTriangleSelector();
		scene::ITriangleSelector* selector = Manager->createOctreeTriangleSelector(ground, node, 32);
		world->addTriangleSelector(selector);
		selector->drop();
		ground->drop();
		node->drop();
		scene::IMesh* cube = Manager->getGeometryCreator()->createCubeMesh(core::vector3df(2.f));
		for (int i = 0; i < Actors; ++i)
		{
			const core::vector3df at(f32(i % 10) * 40.f - 180.f, 1.5f, f32(i / 10) * 40.f - 80.f);
			CVornMeshSceneNode* actorNode = new CVornMeshSceneNode(cube, Manager->getRootSceneNode(), Manager, -1, at);
			if (withActors)
			{
				CVornAnimatorGameAI* ai = new CVornAnimatorGameAI(Manager);
				ai->setTags(i % 2 ? "red" : "blue");
				ai->setAttacksActorsWithTags(i % 2 ? "blue" : "red");
				ai->setHealth(1000000);
				ai->setWorldTriangleSelector(world);
				CTDActionHandler* list = new CTDActionHandler(nullptr, nullptr);
				CTDActionShoot* shoot = new CTDActionShoot();
				shoot->setDamage(1);
				shoot->setWeaponRange(60.f);
				list->addAction(shoot);
				shoot->drop();
				ai->getActionOnAttack().set(list);
				list->drop();
				actorNode->addAnimator(ai);
				ai->drop();
			}
			actorNode->drop();
		}
		cube->drop();
		world->drop();
	}

	~CScene()
	{
		Manager->drop();
		Clock->drop();
	}

	CScene(const CScene&) = delete;
	CScene& operator=(const CScene&) = delete;

	double framesSeconds(int frames)
	{
		const double start = cpuSeconds();
		for (int i = 0; i < frames; ++i)
		{
			Clock->advance(16);
			Extension->drawAll();
		}
		return cpuSeconds() - start;
	}

private:
	CManualClock* Clock;
	scene::ISceneManager* Manager;
	CVornSceneManagerExtension* Extension;
};

void BM_FrameWith50ActorsIn50000Triangles(benchmark::State& state)
{
	double withActors = 0;
	double without = 0;
	for (auto _ : state)
	{
		CScene plain(false);
		CScene actors(true);
		without += plain.framesSeconds(Frames);
		withActors += actors.framesSeconds(Frames);
	}
	const double frames = double(state.iterations()) * Frames;
	state.counters["ms_per_frame"] = withActors / frames * 1000.0;
	state.counters["ms_per_frame_without"] = without / frames * 1000.0;
	state.counters["x_without_actors"] = without > 0 ? withActors / without : 0;
}
BENCHMARK(BM_FrameWith50ActorsIn50000Triangles)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

} // namespace
