// Frame cost of 1,000 nodes turned by the document's rotation behaviour
// against the same nodes turned by the engine's own rotation animator, in
// the same run. Both scenes are the player's: a scene manager with its
// extension on a stepped clock, the player's mesh nodes (a cube each) and a
// camera; only the animator differs. The two alternate in blocks of frames
// and each side's thread CPU time is summed separately.
#include "behaviours/CVornAnimatorRotation.h"
#include "nodes/CVornCameraSceneNode.h"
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

const u32 FramesPerBlock = 8;
//! One sixtieth of a second, as the player's stepped clock advances.
const u32 FrameMs = 16;

double threadSeconds()
{
	timespec now{};
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
	return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

//! A scene of count turning cubes on its own manager and clock.
class CTurningScene
{
public:
	CTurningScene(IrrlichtDevice* device, u32 count, bool ownBehaviour)
	{
		Clock = new CManualClock(1000, 1000);
		Manager = device->getSceneManager()->createNewSceneManager(false);
		Extension = CVornSceneManagerExtension::attach(Manager, Clock);
		auto* camera = new CVornCameraSceneNode(Manager->getRootSceneNode(), Manager, -1, {0, 0, -200}, {0, 0, 0});
		Manager->setActiveCamera(camera);
		camera->drop();
		scene::IMesh* cube = Manager->getGeometryCreator()->createCubeMesh(core::vector3df(2.f));
		const core::vector3df rate(0.3f, 0.2f, 0.1f);
		for (u32 i = 0; i < count; ++i)
		{
			const core::vector3df at(f32(i % 32) * 4.f - 64.f, f32(i / 32) * 4.f - 64.f, 0.f);
			auto* node = new CVornMeshSceneNode(cube, Manager->getRootSceneNode(), Manager, -1, at);
			scene::ISceneNodeAnimator* animator = nullptr;
			if (ownBehaviour)
			{
				auto* rotation = new CVornAnimatorRotation(Manager);
				rotation->setRotation(rate);
				animator = rotation;
			}
			else
			{
				// The engine's rate is in degrees per 10 ms too.
				animator = Manager->createRotationAnimator(rate);
			}
			node->addAnimator(animator);
			animator->drop();
			node->drop();
		}
		cube->drop();
	}

	~CTurningScene()
	{
		Manager->drop();
		Clock->drop();
	}

	//! Frames of the scene on its clock; the seconds of thread CPU time.
	double frames(IrrlichtDevice* device, u32 count)
	{
		Clock->attachTimer(device->getTimer());
		const double start = threadSeconds();
		for (u32 i = 0; i < count; ++i)
		{
			Clock->advance(FrameMs);
			Extension->drawAll();
		}
		return threadSeconds() - start;
	}

private:
	CManualClock* Clock = nullptr;
	scene::ISceneManager* Manager = nullptr;
	CVornSceneManagerExtension* Extension = nullptr;
};

void RotationBehaviours(benchmark::State& state)
{
	SIrrlichtCreationParameters parameters;
	parameters.DriverType = video::EDT_NULL;
	parameters.LoggingLevel = ELL_NONE;
	IrrlichtDevice* device = createDeviceEx(parameters);
	if (!device)
	{
		state.SkipWithError("no null device");
		return;
	}
	const u32 count = u32(state.range(0));
	{
		CTurningScene own(device, count, true);
		CTurningScene engine(device, count, false);
		// Warm both up so that the first blocks do not pay for first touches.
		own.frames(device, FramesPerBlock);
		engine.frames(device, FramesPerBlock);
		double ownSeconds = 0.0;
		double engineSeconds = 0.0;
		u64 frames = 0;
		for (auto _ : state)
		{
			engineSeconds += engine.frames(device, FramesPerBlock);
			ownSeconds += own.frames(device, FramesPerBlock);
			frames += FramesPerBlock;
		}
		state.counters["behaviour_us"] = ownSeconds / double(frames) * 1e6;
		state.counters["engine_us"] = engineSeconds / double(frames) * 1e6;
		state.counters["ratio"] = ownSeconds / engineSeconds;
	}
	device->drop();
}

} // namespace

BENCHMARK(RotationBehaviours)->Arg(1000)->MinTime(2.0)->Unit(benchmark::kMillisecond);
