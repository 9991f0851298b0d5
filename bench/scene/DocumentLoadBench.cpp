// Loading whole documents with the player's loader on the null renderer
// (the release of each loaded document is not counted):
// documents with 10 MB and 100 MB of mesh data, and with 1,000 and 10,000
// mesh nodes. The mesh benchmarks report "mesh_bytes_per_second" beside
// "memcpy_bytes_per_second" for the same number of bytes, measured in the
// same run, and their quotient "fraction_of_memcpy" (aim: 0.4 or more);
// "fraction_of_fresh_memcpy" compares with a memcpy into freshly allocated
// memory, which pays the same first-touch page faults as the loader. The
// node benchmark loads both node counts and reports "ten_times_nodes_cost"
// (aim: 12 or less).

#include "document/CVornDocument.h"
#include "format/CVornSerializer.h"

#include <IFileSystem.h>
#include <S3DVertex.h>
#include <irrlicht.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

using namespace irr;
using tandril::CVornDocument;
using tandril::CVornSerializer;

namespace
{

constexpr u32 VertexSize = sizeof(video::S3DVertex);
// Vertices per buffer: as many as 16-bit indices reach, in whole triangles.
constexpr u32 VerticesPerBuffer = 65535 / 3 * 3;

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

void writeNodeHeader(CVornSerializer& writer, const c8* type, s32 id)
{
	writer.writeBytes(type, 4);
	writer.writeInt(id);
	writer.writeString("node");
	writer.writeVector3(core::vector3df(f32(id), 0, 0));
	writer.writeVector3(core::vector3df(0, 0, 0));
	writer.writeVector3(core::vector3df(1, 1, 1));
	writer.writeBool(true);
	writer.writeInt(1);
}

//! A mesh node whose owned mesh has one buffer of the given vertex count.
void writeMeshNode(CVornSerializer& writer, s32 id, u32 vertices)
{
	writer.beginChunk(9);
	writeNodeHeader(writer, "fmsh", id);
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
	std::vector<u16> indices(vertices);
	for (u32 i = 0; i < vertices; ++i)
		indices[i] = u16(i);
	writer.beginChunk(16);
	writer.writeBytes(indices.data(), u32(indices.size() * sizeof(u16)));
	writer.endChunk();
	std::vector<video::S3DVertex> data(vertices);
	for (u32 i = 0; i < vertices; ++i)
		data[i] = video::S3DVertex(f32(i % 7), f32(i % 11), f32(i % 13), 0, 0, -1, video::SColor(0xFFFFFFFF), 0, 0);
	writer.beginChunk(17);
	writer.writeBytes(data.data(), u32(data.size() * VertexSize));
	writer.endChunk();
	writer.endChunk();
	writer.endChunk();
	writer.endChunk();
	writer.endChunk();
}

struct SGenerated
{
	std::vector<u8> Bytes;
	//! Index and vertex bytes of every mesh in the document.
	std::size_t MeshBytes = 0;
};

//! One 3D scene holding the given mesh nodes under its root.
SGenerated generate(u32 nodes, u32 verticesPerNode)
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
	writeNodeHeader(writer, "unkn", -1);
	for (u32 i = 0; i < nodes; ++i)
		writeMeshNode(writer, s32(i), verticesPerNode);
	writer.endChunk();
	writer.endChunk();
	writer.endChunk();
	writer.endChunk();
	SGenerated out;
	out.Bytes = writer.getBuffer();
	out.MeshBytes = std::size_t(nodes) * verticesPerNode * (VertexSize + sizeof(u16));
	return out;
}

const SGenerated& meshDocument(u32 megabytes)
{
	static std::map<u32, SGenerated> documents;
	auto found = documents.find(megabytes);
	if (found == documents.end())
	{
		const std::size_t perBuffer = std::size_t(VerticesPerBuffer) * (VertexSize + sizeof(u16));
		const u32 buffers = u32((std::size_t(megabytes) * 1000000 + perBuffer - 1) / perBuffer);
		found = documents.emplace(megabytes, generate(buffers, VerticesPerBuffer)).first;
	}
	return found->second;
}

const SGenerated& nodeDocument(u32 nodes)
{
	static std::map<u32, SGenerated> documents;
	auto found = documents.find(nodes);
	if (found == documents.end())
		found = documents.emplace(nodes, generate(nodes, 6)).first;
	return found->second;
}

//! Loads the bytes into a new document and releases it; returns the seconds
//! the loading took, without the release.
double loadOnce(const std::vector<u8>& bytes)
{
	IrrlichtDevice* device = nullDevice();
	io::IReadFile* file = device->getFileSystem()->createMemoryReadFile(
		const_cast<u8*>(bytes.data()), s32(bytes.size()), "archive", false);
	CVornDocument* document = new CVornDocument(device, nullptr);
	const auto start = std::chrono::steady_clock::now();
	const s32 result = document->load(file);
	const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	benchmark::DoNotOptimize(result);
	document->drop();
	file->drop();
	return seconds;
}

//! Seconds for the fastest of a few memcpys of byteCount bytes.
double memcpySeconds(std::size_t byteCount)
{
	std::vector<u8> from(byteCount, 0x5A), to(byteCount);
	double best = 1e30;
	for (int run = 0; run < 5; ++run)
	{
		const auto start = std::chrono::steady_clock::now();
		std::memcpy(to.data(), from.data(), byteCount);
		benchmark::ClobberMemory();
		best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
	}
	return best;
}

//! Seconds for the fastest of a few memcpys into memory just allocated and
//! never touched, which is where a loader must put what it reads.
double freshMemcpySeconds(std::size_t byteCount)
{
	std::vector<u8> from(byteCount, 0x5A);
	double best = 1e30;
	for (int run = 0; run < 5; ++run)
	{
		u8* to = static_cast<u8*>(std::malloc(byteCount));
		benchmark::DoNotOptimize(to);
		const auto start = std::chrono::steady_clock::now();
		std::memcpy(to, from.data(), byteCount);
		benchmark::ClobberMemory();
		best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
		std::free(to);
	}
	return best;
}

void BM_LoadMeshData(benchmark::State& state)
{
	const SGenerated& document = meshDocument(u32(state.range(0)));
	double seconds = 0;
	for (auto _ : state)
	{
		const double iteration = loadOnce(document.Bytes);
		seconds += iteration;
		state.SetIterationTime(iteration);
	}
	const double loadRate = double(document.MeshBytes) * double(state.iterations()) / seconds;
	const double copyRate = double(document.MeshBytes) / memcpySeconds(document.MeshBytes);
	state.SetBytesProcessed(std::int64_t(document.MeshBytes) * state.iterations());
	state.counters["mesh_bytes_per_second"] = loadRate;
	state.counters["memcpy_bytes_per_second"] = copyRate;
	state.counters["fraction_of_memcpy"] = loadRate / copyRate;
	const double freshRate = double(document.MeshBytes) / freshMemcpySeconds(document.MeshBytes);
	state.counters["fraction_of_fresh_memcpy"] = loadRate / freshRate;
}
BENCHMARK(BM_LoadMeshData)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_LoadNodes(benchmark::State& state)
{
	const SGenerated& document = nodeDocument(u32(state.range(0)));
	for (auto _ : state)
		state.SetIterationTime(loadOnce(document.Bytes));
	state.counters["nodes"] = double(state.range(0));
}
BENCHMARK(BM_LoadNodes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();

//! Both node counts in one run, so their ratio compares like with like.
void BM_NodeScaling(benchmark::State& state)
{
	const SGenerated& small = nodeDocument(1000);
	const SGenerated& large = nodeDocument(10000);
	double smallSeconds = 0, largeSeconds = 0;
	for (auto _ : state)
	{
		smallSeconds += loadOnce(small.Bytes);
		largeSeconds += loadOnce(large.Bytes);
	}
	state.counters["ten_times_nodes_cost"] = largeSeconds / smallSeconds;
}
BENCHMARK(BM_NodeScaling)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
