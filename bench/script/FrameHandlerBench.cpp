// A frame handler that reads and writes the positions of 100 nodes through
// the script API, on a played document on the null renderer:
// "HandlerCall" times one call of the handler and reports "per_node_us"
// (one read and one write); "FrameCost" draws frames without and with the
// handler in the same run and reports both frame times and their quotient
// "with_over_without".

#include "format/CMemoryReadFile.h"
#include "format/CVornSerializer.h"
#include "platform/CManualClock.h"
#include "player/CPlayer.h"
#include "scene/CReferenceHolder.h"
#include "script/IScriptEngine.h"

#include <audrel/audrel.h>
#include <irrlicht.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

using namespace irr;
using namespace tandril;

namespace
{

constexpr u32 NodeCount = 100;

const char Script[] = "nodes <- [];\n"
					  "for (local i = 0; i < 100; i++) nodes.append(tdbGetSceneNodeFromName(\"n\" + i));\n"
					  "function onFrame()\n"
					  "{\n"
					  "\tforeach (n in nodes)\n"
					  "\t{\n"
					  "\t\tlocal p = tdbGetSceneNodeProperty(n, \"Position\");\n"
					  "\t\ttdbSetSceneNodeProperty(n, \"Position\", p.x + 0.01, p.y, p.z);\n"
					  "\t}\n"
					  "}\n";

void writeNodeHeader(CVornSerializer& writer, const c8* type, s32 id, const c8* name)
{
	writer.writeBytes(type, 4);
	writer.writeInt(id);
	writer.writeString(name);
	writer.writeVector3(core::vector3df(f32(id % 10), f32(id / 10), 0));
	writer.writeVector3(core::vector3df(0, 0, 0));
	writer.writeVector3(core::vector3df(1, 1, 1));
	writer.writeBool(true);
	writer.writeInt(1);
}

//! A mesh node with one triangle of its own.
void writeMeshNode(CVornSerializer& writer, s32 id)
{
	const std::string name = "n" + std::to_string(id);
	writer.beginChunk(9);
	writeNodeHeader(writer, "fmsh", id, name.c_str());
	writer.beginChunk(10);
	const core::aabbox3df box(-1, -1, -1, 1, 1, 1);
	writer.writeBox(box);
	writer.writeBool(false);
	writer.writeBool(true);
	writer.writeBool(true);
	writer.writeBool(true);
	writer.beginChunk(14);
	writer.writeBox(box);
	writer.beginChunk(15);
	writer.writeBox(box);
	const u16 indices[3] = {0, 1, 2};
	writer.beginChunk(16);
	writer.writeBytes(indices, sizeof indices);
	writer.endChunk();
	const video::S3DVertex vertices[3] = {
		video::S3DVertex(-1, -1, 0, 0, 0, -1, video::SColor(0xFFFFFFFF), 0, 0),
		video::S3DVertex(0, 1, 0, 0, 0, -1, video::SColor(0xFFFFFFFF), 0, 0),
		video::S3DVertex(1, -1, 0, 0, 0, -1, video::SColor(0xFFFFFFFF), 0, 0)};
	writer.beginChunk(17);
	writer.writeBytes(vertices, sizeof vertices);
	writer.endChunk();
	writer.endChunk();
	writer.endChunk();
	writer.endChunk();
	writer.endChunk();
}

//! One 3D scene with NodeCount nodes under its root, and the global script.
std::vector<u8> document()
{
	CVornSerializer writer;
	writer.writeHeader();
	writer.beginChunk(1);
	writer.beginChunk(1004);
	writer.writeInt(0);
	writer.endChunk();
	writer.beginChunk(2);
	writer.writeInt(0);
	writer.beginChunk(26);
	writer.writeString("Scene");
	writer.writeInt(0);
	writer.endChunk();
	writer.beginChunk(8);
	writer.beginChunk(9);
	writeNodeHeader(writer, "unkn", -1, "root");
	for (u32 i = 0; i < NodeCount; ++i)
		writeMeshNode(writer, s32(i));
	writer.endChunk();
	writer.endChunk();
	writer.endChunk();
	writer.beginChunk(28);
	writer.writeInt(0);
	writer.writeString(Script);
	writer.endChunk();
	writer.endChunk();
	return writer.getBuffer();
}

//! The player of the process, started once on the document for the null
//! renderer.
struct SPlayedDocument
{
	SPlayedDocument()
	{
		SPresentation presentation;
		presentation.Settings.DriverType = s8(video::EDT_NULL);
		CReferenceHolder<CMemoryReadFile> file(new CMemoryReadFile(document(), "archive"));
		presentation.Document = file.get();
		Clock = new CManualClock();
		Sound = audrel::createSoundDevice(audrel::ESOD_NULL, 0);
		SPlayerEnvironment environment;
		environment.Clock = Clock;
		environment.SoundEngine = Sound;
		Player = new CPlayer(presentation, false, true, nullptr, environment);
		Player->getDevice()->getLogger()->setLogLevel(ELL_NONE);
		// The handler must really move the nodes: the last one moves from x 9.
		Ready = Player->getScriptEngine()->executeScript(
			"onFrame(); local p = tdbGetSceneNodeProperty(nodes[99], \"Position\");\n"
			"if (!(p instanceof vector3d) || p.x <= 9 || p.y != 9) throw \"not moved\";");
	}

	~SPlayedDocument()
	{
		delete Player;
		Clock->drop();
		if (Sound)
			Sound->drop();
	}

	void frame()
	{
		Clock->advance(16);
		Player->drawFrame();
	}

	CManualClock* Clock = nullptr;
	audrel::ISoundEngine* Sound = nullptr;
	CPlayer* Player = nullptr;
	bool Ready = false;
};

SPlayedDocument& played()
{
	static SPlayedDocument instance;
	return instance;
}

void HandlerCall(benchmark::State& state)
{
	if (!played().Ready)
		state.SkipWithError("the frame handler does not move the nodes");
	IScriptEngine* engine = played().Player->getScriptEngine();
	double seconds = 0;
	for (auto _ : state)
	{
		const auto start = std::chrono::steady_clock::now();
		benchmark::DoNotOptimize(engine->callFunction("onFrame"));
		seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	}
	state.counters["per_node_us"] = benchmark::Counter(seconds * 1e6 / NodeCount, benchmark::Counter::kAvgIterations);
}
BENCHMARK(HandlerCall)->Unit(benchmark::kMicrosecond);

//! Seconds per frame over frames drawn frames.
double secondsPerFrame(SPlayedDocument& document, int frames)
{
	const auto start = std::chrono::steady_clock::now();
	for (int i = 0; i < frames; ++i)
		document.frame();
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

void FrameCost(benchmark::State& state)
{
	SPlayedDocument& document = played();
	if (!document.Ready)
		state.SkipWithError("the frame handler does not move the nodes");
	IScriptEngine* engine = document.Player->getScriptEngine();
	const int frames = 200;
	double without = 0, with = 0;
	for (auto _ : state)
	{
		engine->executeScript("tdbRegisterOnFrameEvent(\"\");");
		without += secondsPerFrame(document, frames);
		engine->executeScript("tdbRegisterOnFrameEvent(\"onFrame\");");
		with += secondsPerFrame(document, frames);
	}
	engine->executeScript("tdbRegisterOnFrameEvent(\"\");");
	const double n = double(state.iterations());
	state.counters["frame_us_without"] = without / n * 1e6;
	state.counters["frame_us_with"] = with / n * 1e6;
	state.counters["with_over_without"] = with / without;
}
BENCHMARK(FrameCost)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
