// The player's cost per frame against the engine it runs on.
//
// FrameCost/<driver>/<meshes>: a document of that many static meshes (a
// cube each, in a grid that fills the view) played by the player, against a
// plain engine program drawing the same meshes with the stock scene manager
// on a device made from the same creation parameters, in the same run. Frames
// of the two alternate in blocks; each side's CPU time (this thread's) is
// summed separately. Reports "player_us", "engine_us" (per frame) and their
// quotient "ratio" (aim: 1.05 or less). Burning's Video draws into a window,
// so without a display the benchmark starts a private X server.
//
// IdleBehaviours: 1,000 nodes each with a timer that never fires, against
// the same nodes without timers, both scenes of one document played by one
// player on the null renderer. Reports "behaviours_us" (the extra cost per
// frame of the 1,000 behaviours), "ns_per_behaviour" and "ratio".
//
// TextOverlays/<driver>/200: a scene of cubes with 200 text overlays (a
// background, a caption of about a dozen characters each, one font) against
// the same scene without them, both scenes of one document played by one
// player. Reports "overlays_us" (the extra cost per frame),
// "us_per_overlay" and "ratio".

#include "platform/CManualClock.h"
#include "player/CPlayer.h"
#include "player/SExecutableTrailer.h"
#include "support/CMemoryPresentation.h"
#include "support/CVornFixtures.h"
#include "support/CXvfb.h"

#include <audrel/audrel.h>
#include <irrlicht.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

using namespace irr;
using tandril::CManualClock;
using tandril::CPlayer;
using tandril::SExecutableTrailer;
using tandril::SPlayerEnvironment;
using tandril::test::CMemoryPresentation;
using tandril::test::CXvfb;
using F = tandril::test::CVornFixtures;

namespace
{

constexpr u32 FramesPerBlock = 8;
constexpr u32 FrameMilliseconds = 16;
constexpr u32 BackgroundColour = 0xFF203040;
constexpr float CubeHalf = 0.5f;
constexpr float Spacing = 2.f;
constexpr float FieldOfView = 1.2566371f;

double threadSeconds()
{
	timespec now{};
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
	return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

//! Burning's Video needs an X display; one private server serves the run.
bool ensureDisplay()
{
	const char* display = std::getenv("DISPLAY");
	if (display && *display)
		return true;
	static CXvfb server;
	if (!server.isRunning())
		return false;
	setenv("DISPLAY", server.display().c_str(), 1);
	return true;
}

//! Where the meshes stand: a square grid facing the camera.
struct SGrid
{
	explicit SGrid(u32 count) : Count(count), Side(u32(std::ceil(std::sqrt(double(count))))) {}

	core::vector3df position(u32 i) const
	{
		const float middle = float(Side - 1) / 2.f;
		return {(float(i % Side) - middle) * Spacing, (float(i / Side) - middle) * Spacing, 0.f};
	}

	//! Far enough back for the whole grid to be in view.
	core::vector3df camera() const
	{
		const float halfExtent = float(Side) * Spacing / 2.f;
		return {0.f, 0.f, -(halfExtent / std::tan(FieldOfView / 2.f) * 1.15f + 2.f)};
	}

	u32 Count;
	u32 Side;
};

struct SCube
{
	std::vector<F::SVertex> Vertices;
	std::vector<u16> Indices;
};

SCube cube()
{
	SCube c;
	for (u32 i = 0; i < 8; ++i)
	{
		const F::SVec3 corner{i & 1 ? CubeHalf : -CubeHalf, i & 2 ? CubeHalf : -CubeHalf, i & 4 ? CubeHalf : -CubeHalf};
		c.Vertices.push_back({corner, {corner.X, corner.Y, corner.Z}, 0xFF000000u | (0x3F << (8 * (i % 3))) | 0x808080u});
	}
	// Two triangles per face, wound so the outside faces the viewer.
	c.Indices = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4, 2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
	return c;
}

F::Bytes cameraNode(const core::vector3df& at)
{
	return F::node("fcam", 1, "eye", {at.X, at.Y, at.Z}, {}, {1, 1, 1}, true, 0, F::cameraPayload({0, 0, 0}, true, FieldOfView));
}

//! One scene of count cube meshes, each node owning its mesh.
F::Bytes meshDocument(const SGrid& grid)
{
	const SCube c = cube();
	const F::Bytes mesh = F::meshPayload({F::meshBuffer(c.Vertices, c.Indices, F::material("", false))}, false,
		{-CubeHalf, -CubeHalf, -CubeHalf}, {CubeHalf, CubeHalf, CubeHalf});
	std::vector<F::Bytes> nodes = {cameraNode(grid.camera())};
	for (u32 i = 0; i < grid.Count; ++i)
	{
		const core::vector3df p = grid.position(i);
		nodes.push_back(F::node("fmsh", s32(i + 2), "cube", {p.X, p.Y, p.Z}, {}, {1, 1, 1}, true, 1, mesh));
	}
	return F::document(0, F::settings("Meshes"), {F::scene3D("Meshes", BackgroundColour, {}, {}, F::root(F::join(nodes)))});
}

//! Scenes "Plain" (count empty nodes) and "Timers" (the same, each with a
//! timer whose interval is far beyond the run and which has no actions).
F::Bytes behaviourDocument(u32 count)
{
	tandril::test::CByteBuilder dummy;
	F::box(dummy, {-1, -1, -1}, {1, 1, 1});
	for (int i = 0; i < 16; ++i)
		dummy.f32(i % 5 == 0 ? 1.f : 0.f);
	tandril::test::CByteBuilder timer;
	timer.s32(111).s32(1000000000).s32(0).s32(0);
	const auto scene = [&](const char* name, bool withTimers) {
		std::vector<F::Bytes> nodes = {cameraNode({0, 0, -10})};
		const F::Bytes payload = withTimers ? F::join({F::chunk(10, dummy.bytes()), F::chunk(25, timer.bytes())})
											: F::chunk(10, dummy.bytes());
		for (u32 i = 0; i < count; ++i)
			nodes.push_back(F::node("fdyt", s32(i + 2), "brain", {}, {}, {1, 1, 1}, true, 0, payload));
		return F::scene3D(name, BackgroundColour, {}, {}, F::root(F::join(nodes)));
	};
	return F::document(0, F::settings("Behaviours"), {scene("Plain", false), scene("Timers", true)});
}

//! An overlay payload (chunk 10): a pixel rectangle with a background and a
//! centred caption in 10-point Arial.
F::Bytes captionPayload(s32 x, s32 y, const std::string& text)
{
	tandril::test::CByteBuilder b;
	b.s32(0).u8(1).s32(x).s32(y).s32(64).s32(20).u8(1).s32(s32(0x80304050)).string("").string("").u8(0);
	b.u8(1).u8(1).string(text).string("#fnt_10;Default;Arial;Normal;Normal;False").s32(s32(0xFFFFFFFF)).u8(0);
	b.u8(1).s32(s32(0xFF808080)).u8(1).s32(s32(0x80C8C8C8)).u8(0);
	return F::chunk(10, b.bytes());
}

//! Scenes "Plain" (100 cubes) and "Captions" (the same cubes and count text
//! overlays spread over a 320 x 240 window).
F::Bytes overlayDocument(u32 count)
{
	const SGrid grid(100);
	const SCube c = cube();
	const F::Bytes mesh = F::meshPayload({F::meshBuffer(c.Vertices, c.Indices, F::material("", false))}, false,
		{-CubeHalf, -CubeHalf, -CubeHalf}, {CubeHalf, CubeHalf, CubeHalf});
	const auto scene = [&](const char* name, u32 overlays) {
		std::vector<F::Bytes> nodes = {cameraNode(grid.camera())};
		for (u32 i = 0; i < grid.Count; ++i)
		{
			const core::vector3df p = grid.position(i);
			nodes.push_back(F::node("fmsh", s32(i + 2), "cube", {p.X, p.Y, p.Z}, {}, {1, 1, 1}, true, 1, mesh));
		}
		for (u32 i = 0; i < overlays; ++i)
			nodes.push_back(F::node("f2do", s32(1000 + i), "caption", {}, {}, {1, 1, 1}, true, 0,
				captionPayload(s32(i % 10) * 26, s32(i / 10) * 11, "Caption " + std::to_string(i))));
		return F::scene3D(name, BackgroundColour, {}, {}, F::root(F::join(nodes)));
	};
	return F::document(0, F::settings("Overlays"), {scene("Plain", 0), scene("Captions", count)});
}

//! The window the benchmark's player opens.
SExecutableTrailer settings(video::E_DRIVER_TYPE driver)
{
	SExecutableTrailer trailer;
	trailer.WindowWidth = 320;
	trailer.WindowHeight = 240;
	trailer.DriverType = s8(driver);
	trailer.Bits = 24;
	return trailer;
}

//! The player on a presentation in memory, with a clock stepped by the benchmark
//! and a silent sound engine.
class CPlayedProgram
{
public:
	CPlayedProgram(const F::Bytes& document, video::E_DRIVER_TYPE driver)
	{
		const CMemoryPresentation presentation(document, settings(driver));
		SPlayerEnvironment environment;
		environment.Clock = Clock;
		environment.SoundEngine = Sound;
		Player = std::make_unique<CPlayer>(presentation.get(), false, true, nullptr, environment);
	}
	~CPlayedProgram()
	{
		Player.reset();
		if (Sound)
			Sound->drop();
		Clock->drop();
	}

	bool ready() const { return Player->getDevice() && Player->getCurrentSceneManager(); }

	void frame()
	{
		Clock->advance(FrameMilliseconds);
		Player->getDevice()->run();
		Player->drawFrame();
	}

	CPlayer& player() { return *Player; }

private:
	CManualClock* Clock = new CManualClock(1000, 5000);
	audrel::ISoundEngine* Sound = audrel::createSoundDevice(audrel::ESOD_NULL, audrel::ESEO_MULTI_THREADED | audrel::ESEO_USE_3D_BUFFERS);
	std::unique_ptr<CPlayer> Player;
};

//! The baseline: the engine alone, its stock scene manager drawing the same
//! cubes at the same places with the same camera, as a plain engine program's
//! loop does (events, clear, scene, user interface, present).
class CPlainEngineScene
{
public:
	CPlainEngineScene(SIrrlichtCreationParameters parameters, const SGrid& grid)
	{
		parameters.EventReceiver = nullptr;
		parameters.LoggingLevel = ELL_NONE;
		Device = createDeviceEx(parameters);
		if (!Device)
			return;
		scene::ISceneManager* manager = Device->getSceneManager();
		const SCube c = cube();
		for (u32 i = 0; i < grid.Count; ++i)
		{
			scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
			for (const F::SVertex& v : c.Vertices)
				buffer->Vertices.push_back(video::S3DVertex(core::vector3df(v.Pos.X, v.Pos.Y, v.Pos.Z),
					core::vector3df(v.Normal.X, v.Normal.Y, v.Normal.Z), video::SColor(v.Color), core::vector2df(v.U, v.V)));
			for (u16 index : c.Indices)
				buffer->Indices.push_back(index);
			buffer->recalculateBoundingBox();
			buffer->Material.Lighting = false;
			scene::SMesh* mesh = new scene::SMesh();
			mesh->addMeshBuffer(buffer);
			mesh->recalculateBoundingBox();
			buffer->drop();
			manager->addMeshSceneNode(mesh, nullptr, -1, grid.position(i));
			mesh->drop();
		}
		scene::ICameraSceneNode* camera = manager->addCameraSceneNode(nullptr, grid.camera(), core::vector3df(0, 0, 0));
		camera->setFOV(FieldOfView);
		camera->setNearValue(1.f);
		camera->setFarValue(3000.f);
	}
	~CPlainEngineScene()
	{
		if (Device)
			Device->drop();
	}

	bool ready() const { return Device != nullptr; }
	u32 primitivesDrawn() const { return Device->getVideoDriver()->getPrimitiveCountDrawn(); }

	void frame()
	{
		Device->run();
		video::IVideoDriver* driver = Device->getVideoDriver();
		driver->beginScene(true, true, video::SColor(BackgroundColour));
		Device->getSceneManager()->drawAll();
		Device->getGUIEnvironment()->drawAll();
		driver->endScene();
	}

private:
	IrrlichtDevice* Device = nullptr;
};

template <typename TFrame>
double timeBlock(TFrame&& frame)
{
	const double start = threadSeconds();
	for (u32 i = 0; i < FramesPerBlock; ++i)
		frame();
	return threadSeconds() - start;
}

void FrameCost(benchmark::State& state, video::E_DRIVER_TYPE driver)
{
	if (driver != video::EDT_NULL && !ensureDisplay())
	{
		state.SkipWithError("no X display and no private X server");
		return;
	}
	const SGrid grid(u32(state.range(0)));
	CPlayedProgram played(meshDocument(grid), driver);
	CPlainEngineScene plain(played.player().makeCreationParameters(), grid);
	if (!played.ready() || !plain.ready())
	{
		state.SkipWithError("no device");
		return;
	}
	for (u32 i = 0; i < 3; ++i)
	{
		played.frame();
		plain.frame();
	}
	const u32 drawn = played.player().getDevice()->getVideoDriver()->getPrimitiveCountDrawn();
	if (drawn != plain.primitivesDrawn() || drawn < grid.Count * 6)
	{
		state.SkipWithError("the player and the engine draw different scenes");
		return;
	}

	double playerSeconds = 0, engineSeconds = 0;
	u64 frames = 0;
	for (auto _ : state)
	{
		playerSeconds += timeBlock([&] { played.frame(); });
		engineSeconds += timeBlock([&] { plain.frame(); });
		frames += FramesPerBlock;
	}
	state.counters["player_us"] = playerSeconds / double(frames) * 1e6;
	state.counters["engine_us"] = engineSeconds / double(frames) * 1e6;
	state.counters["ratio"] = playerSeconds / engineSeconds;
}

void IdleBehaviours(benchmark::State& state)
{
	const u32 count = u32(state.range(0));
	CPlayedProgram played(behaviourDocument(count), video::EDT_NULL);
	if (!played.ready())
	{
		state.SkipWithError("no device");
		return;
	}
	CPlayer& player = played.player();
	for (const char* scene : {"Timers", "Plain"})
	{
		player.switchToScene(scene);
		for (u32 i = 0; i < 3; ++i)
			played.frame();
	}

	double timerSeconds = 0, plainSeconds = 0;
	u64 frames = 0;
	for (auto _ : state)
	{
		player.switchToScene("Timers");
		timerSeconds += timeBlock([&] { played.frame(); });
		player.switchToScene("Plain");
		plainSeconds += timeBlock([&] { played.frame(); });
		frames += FramesPerBlock;
	}
	const double extra = (timerSeconds - plainSeconds) / double(frames);
	state.counters["behaviours_us"] = extra * 1e6;
	state.counters["ns_per_behaviour"] = extra / double(count) * 1e9;
	state.counters["ratio"] = timerSeconds / plainSeconds;
}

void TextOverlays(benchmark::State& state, video::E_DRIVER_TYPE driver)
{
	if (driver != video::EDT_NULL && !ensureDisplay())
	{
		state.SkipWithError("no X display and no private X server");
		return;
	}
	const u32 count = u32(state.range(0));
	CPlayedProgram played(overlayDocument(count), driver);
	if (!played.ready())
	{
		state.SkipWithError("no device");
		return;
	}
	CPlayer& player = played.player();
	for (const char* scene : {"Captions", "Plain"})
	{
		player.switchToScene(scene);
		for (u32 i = 0; i < 3; ++i)
			played.frame();
	}

	double captionSeconds = 0, plainSeconds = 0;
	u64 frames = 0;
	for (auto _ : state)
	{
		player.switchToScene("Captions");
		captionSeconds += timeBlock([&] { played.frame(); });
		player.switchToScene("Plain");
		plainSeconds += timeBlock([&] { played.frame(); });
		frames += FramesPerBlock;
	}
	const double extra = (captionSeconds - plainSeconds) / double(frames);
	state.counters["overlays_us"] = extra * 1e6;
	state.counters["us_per_overlay"] = extra / double(count) * 1e6;
	state.counters["ratio"] = captionSeconds / plainSeconds;
}

} // namespace

BENCHMARK_CAPTURE(FrameCost, null, video::EDT_NULL)->Arg(100)->Arg(1000)->Arg(10000)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FrameCost, burnings, video::EDT_BURNINGSVIDEO)
	->Arg(100)
	->Arg(1000)
	->Arg(10000)
	->MinTime(2.0)
	->Unit(benchmark::kMillisecond);
BENCHMARK(IdleBehaviours)->Arg(1000)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TextOverlays, null, video::EDT_NULL)->Arg(200)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TextOverlays, burnings, video::EDT_BURNINGSVIDEO)->Arg(200)->MinTime(2.0)->Unit(benchmark::kMillisecond);
