// Start-up cost of large documents: a scene of N empty nodes (dummy
// transformations) loaded by the player's document loader, by the player
// itself, by inspect and by unpack, each beside the plain engine building the
// same N nodes in the same run. Every benchmark reports "x_engine", its time
// divided by the engine's (this thread's CPU time for both), and "x_memory",
// the heap it holds once done (unpack: at most while writing) divided by the
// document's size. N is 100,000;
// `--nodes=N` picks another count (1000000 for the large case);
// `--write=FILE` writes that document to FILE instead, for timing the
// command line tool on it.

#include "document/CVornDocument.h"
#include "format/CMemoryReadFile.h"
#include "format/CVornSerializer.h"
#include "format/EVornChunkTag.h"
#include "inspect/CDocumentReport.h"
#include "inspect/CReportStream.h"
#include "json/CDocumentPackage.h"
#include "player/CPlayer.h"
#include "scene/CReferenceHolder.h"

#include <audrel/audrel.h>
#include <irrlicht.h>
#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <iterator>
#include <string>
#include <vector>

using namespace irr;
using namespace tandril;

namespace
{

long NodeCount = 100000;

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

core::vector3df positionOf(s32 id)
{
	return core::vector3df(f32(id % 100), f32(id / 100 % 100), f32(id / 10000));
}

//! One 3D scene whose root holds count dummy transformation nodes.
const std::vector<u8>& document(long count)
{
	static std::map<long, std::vector<u8>> made;
	std::vector<u8>& bytes = made[count];
	if (!bytes.empty())
		return bytes;
	CVornSerializer* writer = new CVornSerializer();
	auto nodeHeader = [writer](const c8* type, s32 id, const std::string& name, const core::vector3df& position) {
		writer->writeBytes(type, 4);
		writer->writeInt(id);
		writer->writeString(name.c_str());
		writer->writeVector3(position);
		writer->writeVector3(core::vector3df(0, 0, 0));
		writer->writeVector3(core::vector3df(1, 1, 1));
		writer->writeBool(true);
		writer->writeInt(1);
	};
	writer->writeHeader();
	writer->beginChunk(EVCT_DOCUMENT);
	writer->beginChunk(EVCT_START_SCENE);
	writer->writeInt(0);
	writer->endChunk();
	writer->beginChunk(EVCT_SCENE);
	writer->writeInt(0);
	writer->beginChunk(EVCT_SCENE_NAME);
	writer->writeString("Large");
	writer->writeInt(0);
	writer->endChunk();
	writer->beginChunk(EVCT_SCENE_GRAPH);
	writer->beginChunk(EVCT_NODE);
	nodeHeader("unkn", -1, "root", core::vector3df());
	for (long i = 0; i < count; ++i)
	{
		writer->beginChunk(EVCT_NODE);
		nodeHeader("fdyt", s32(i + 1), "n" + std::to_string(i), positionOf(s32(i + 1)));
		writer->beginChunk(EVCT_NODE_PAYLOAD);
		writer->writeBox(core::aabbox3df(-1, -1, -1, 1, 1, 1));
		const core::matrix4 identity;
		for (u32 k = 0; k < 16; ++k)
			writer->writeFloat(identity[k]);
		writer->endChunk();
		writer->endChunk();
	}
	writer->endChunk();
	writer->endChunk();
	writer->endChunk();
	writer->endChunk();
	bytes = writer->getBuffer();
	writer->drop();
	return bytes;
}

size_t heapInUse()
{
	const struct mallinfo2 info = mallinfo2();
	return info.uordblks + info.hblkhd;
}

//! The heap in use beyond before; none once less is in use (unpack lets
//! the document it took over go).
size_t above(size_t before)
{
	const size_t now = heapInUse();
	return now > before ? now - before : 0;
}

//! The plain engine building the same nodes in a scene manager of its own;
//! returns the heap they hold.
size_t engineBuildsNodes(long count)
{
	const size_t before = heapInUse();
	scene::ISceneManager* manager = nullDevice()->getSceneManager()->createNewSceneManager(false);
	scene::ISceneNode* root = manager->getRootSceneNode();
	for (long i = 0; i < count; ++i)
	{
		scene::IDummyTransformationSceneNode* node = manager->addDummyTransformationSceneNode(root, s32(i + 1));
		node->setName(("n" + std::to_string(i)).c_str());
		node->setPosition(positionOf(s32(i + 1)));
		node->setRotation(core::vector3df(0, 0, 0));
		node->setScale(core::vector3df(1, 1, 1));
		node->setVisible(true);
	}
	const size_t held = heapInUse() - before;
	manager->drop();
	return held;
}

double threadSeconds()
{
	timespec now = {};
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
	return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

//! This thread's CPU time for work: other load on the machine does not count.
double secondsOf(const std::function<void()>& work)
{
	const double start = threadSeconds();
	work();
	return threadSeconds() - start;
}

//! Times work and the engine's baseline in this thread's CPU time and
//! reports both ratios and what each holds per node. work returns the heap
//! it holds once done (measured before it lets go). Each side is timed in
//! its own steady state, its runs one after another after an untimed one:
//! run right after the other, a side finds the heap the other just freed,
//! which helps the engine far more than the player.
void measure(benchmark::State& state, const std::function<size_t()>& work)
{
	const std::vector<u8>& bytes = document(NodeCount);
	double seconds = 0;
	size_t peak = 0;
	work();
	for (auto _ : state)
	{
		size_t held = 0;
		const double taken = secondsOf([&] { held = work(); });
		state.SetIterationTime(taken);
		seconds += taken;
		peak = std::max(peak, held);
	}
	double engineSeconds = 0;
	size_t enginePeak = 0;
	engineBuildsNodes(NodeCount);
	for (benchmark::IterationCount i = 0; i < state.iterations(); ++i)
		engineSeconds += secondsOf([&] { enginePeak = std::max(enginePeak, engineBuildsNodes(NodeCount)); });
	state.counters["nodes"] = double(NodeCount);
	state.counters["document_MB"] = double(bytes.size()) / 1e6;
	state.counters["x_engine"] = seconds / engineSeconds;
	state.counters["x_memory"] = double(peak) / double(bytes.size());
	state.counters["B_per_node"] = double(peak) / double(NodeCount);
	state.counters["engine_B_per_node"] = double(enginePeak) / double(NodeCount);
}

//! What the player's loader does for the player, run and inspect.
void BM_DocumentLoad(benchmark::State& state)
{
	measure(state, [] {
		const size_t before = heapInUse();
		CReferenceHolder<CMemoryReadFile> file(new CMemoryReadFile(document(NodeCount), "archive"));
		CVornDocument* loaded = new CVornDocument(nullDevice(), nullptr);
		const bool ok = loaded->load(file.get()) == CVornDocument::ELR_LOADED && loaded->getSceneCount() == 1;
		// Loaded, the document needs its bytes no more; run and the player let them go.
		file.reset();
		const size_t held = heapInUse() - before;
		loaded->drop();
		if (!ok)
			std::abort();
		return held;
	});
}

//! The player starting on the document: device, loading, the first scene.
void BM_PlayerStartup(benchmark::State& state)
{
	measure(state, [] {
		const size_t before = heapInUse();
		CReferenceHolder<CMemoryReadFile> file(new CMemoryReadFile(document(NodeCount), "archive"));
		SPresentation presentation;
		presentation.Settings.DriverType = s8(video::EDT_NULL);
		presentation.Document = file.get();
		CReferenceHolder<audrel::ISoundEngine> sound(audrel::createSoundDevice(audrel::ESOD_NULL, 0));
		SPlayerEnvironment environment;
		environment.SoundEngine = sound.get();
		CPlayer player(presentation, false, true, nullptr, environment);
		file.reset();
		if (!player.getCurrentSceneManager())
			std::abort();
		return heapInUse() - before;
	});
}

//! Text let go as it comes but for its last part; notes the heap in use
//! each time its few kilobytes of room are full.
class CPeakTailBuffer : public std::streambuf
{
public:
	explicit CPeakTailBuffer(size_t before) : Before(before) { setp(Room, Room + sizeof(Room)); }

	size_t peak() const { return Peak; }

	const std::string& tail()
	{
		sync();
		return Tail;
	}

protected:
	int_type overflow(int_type c) override
	{
		sync();
		if (!traits_type::eq_int_type(c, traits_type::eof()))
		{
			*pptr() = traits_type::to_char_type(c);
			pbump(1);
		}
		return traits_type::not_eof(c);
	}

	int sync() override
	{
		Peak = std::max(Peak, above(Before));
		Tail.append(pbase(), size_t(pptr() - pbase()));
		if (Tail.size() > 2 * sizeof(Room))
			Tail.erase(0, Tail.size() - sizeof(Room));
		setp(Room, Room + sizeof(Room));
		return 0;
	}

private:
	size_t Before;
	size_t Peak = 0;
	char Room[4096];
	std::string Tail;
};

//! inspect: load, then the report of every node, printed as it goes.
void BM_Inspect(benchmark::State& state)
{
	measure(state, [] {
		const size_t before = heapInUse();
		CReferenceHolder<CMemoryReadFile> file(new CMemoryReadFile(document(NodeCount), "archive"));
		CVornDocument* loaded = new CVornDocument(nullDevice(), nullptr);
		loaded->load(file.get());
		file.reset();
		// The text goes where the command's goes, out, and is not held; the
		// heap counted is the most held while printing.
		CPeakTailBuffer text(before);
		std::ostream out(&text);
		tools::CReportStream stream(out, false);
		tools::CDocumentReport::write(tools::CDocumentReport::describe(*loaded), loaded, stream);
		const size_t held = std::max(text.peak(), above(before));
		loaded->drop();
		if (text.tail().find("n" + std::to_string(NodeCount - 1)) == std::string::npos)
			std::abort();
		return held;
	});
}

//! A file that notes the heap in use at each part written to it: unpack
//! holds little once done, its peak is while writing.
class CPeakFileBuffer : public std::filebuf
{
public:
	explicit CPeakFileBuffer(size_t before) : Before(before) {}

	size_t peak() const { return Peak; }

protected:
	std::streamsize xsputn(const char* data, std::streamsize size) override
	{
		Peak = std::max(Peak, above(Before));
		return std::filebuf::xsputn(data, size);
	}

private:
	size_t Before;
	size_t Peak = 0;
};

//! unpack: the JSON description, its text written to a file while decoding;
//! the heap counted is the most it held while doing so.
void BM_Unpack(benchmark::State& state)
{
	const std::filesystem::path path = std::filesystem::temp_directory_path() / "tandril-bench-unpack.json";
	measure(state, [&path] {
		// The document's bytes, which unpack takes over, are not counted, as
		// for the other benchmarks.
		std::vector<u8> bytes = document(NodeCount);
		const size_t before = heapInUse();
		std::map<std::string, std::vector<u8>> files;
		std::vector<std::string> warnings;
		std::string error;
		CPeakFileBuffer buffer(before);
		if (!buffer.open(path, std::ios::out | std::ios::binary))
			std::abort();
		std::ostream out(&buffer);
		if (!tools::CDocumentPackage::unpack(std::move(bytes), false, out, files, warnings, error))
			std::abort();
		const size_t held = std::max(buffer.peak(), above(before));
		buffer.close();
		// The last node's name is near the end of the text.
		std::ifstream in(path, std::ios::binary);
		in.seekg(-4096, std::ios::end);
		const std::string tail((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		if (tail.find("\"n" + std::to_string(NodeCount - 1) + "\"") == std::string::npos)
			std::abort();
		return held;
	});
	std::filesystem::remove(path);
}

//! The engine's baseline on its own, for the absolute figures.
void BM_EngineBuildsNodes(benchmark::State& state)
{
	engineBuildsNodes(NodeCount);
	for (auto _ : state)
		state.SetIterationTime(secondsOf([] { engineBuildsNodes(NodeCount); }));
	state.counters["nodes"] = double(NodeCount);
}

} // namespace

BENCHMARK(BM_DocumentLoad)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_PlayerStartup)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Inspect)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Unpack)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_EngineBuildsNodes)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char** argv)
{
	// Freed memory stays with the process, so that neither side pays for the
	// system handing pages back and forth (page faults) the other had to.
	mallopt(M_TRIM_THRESHOLD, 1 << 30);
	mallopt(M_MMAP_THRESHOLD, 32 << 20);
	// --nodes=N and --write=FILE are ours; the rest goes to the benchmark
	// library.
	std::vector<char*> rest;
	const char* writePath = nullptr;
	for (int i = 0; i < argc; ++i)
		if (std::strncmp(argv[i], "--nodes=", 8) == 0)
			NodeCount = std::max(1L, std::atol(argv[i] + 8));
		else if (std::strncmp(argv[i], "--write=", 8) == 0)
			writePath = argv[i] + 8;
		else
			rest.push_back(argv[i]);
	if (writePath)
	{
		const std::vector<u8>& bytes = document(NodeCount);
		std::ofstream file(writePath, std::ios::binary);
		file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
		file.close();
		return file ? 0 : 1;
	}
	int count = int(rest.size());
	benchmark::Initialize(&count, rest.data());
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();
	return 0;
}
