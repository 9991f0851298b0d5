// Reading speed of the document reader from an in-memory file, beside a
// memcpy of the same bytes in the same run. Each reading benchmark also
// reports "x_memcpy": its time divided by the time memcpy takes for the same
// bytes, measured right after it.

#include "format/CVornDeserializer.h"

#include <IFileSystem.h>
#include <S3DVertex.h>
#include <irrlicht.h>

#include <benchmark/benchmark.h>

#include <bit>
#include <chrono>
#include <cstring>
#include <vector>

using namespace irr;
using tandril::CVornDeserializer;

namespace
{

constexpr int PrimitiveRecordSize = 4 + 4 + 12 + 1; // int32, float32, vector3, bool8
constexpr int VertexSize = 36;

static_assert(sizeof(video::S3DVertex) == VertexSize, "raw vertex chunks are read straight into S3DVertex");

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

// Appends value least significant byte first, whatever the host's byte order; for example
// 0x11223344 becomes 44 33 22 11.
void putU32(std::vector<u8>& bytes, u32 value)
{
	for (int shift = 0; shift < 32; shift += 8)
		bytes.push_back(u8(value >> shift));
}

// Record i holds i as an int, i * 0.5 as float bits, the vector (0, 1, 2) and i & 1 as a bool, in
// the order BM_ReadPrimitives reads them back.
std::vector<u8> primitiveRecords(int count)
{
	std::vector<u8> bytes;
	bytes.reserve(std::size_t(count) * PrimitiveRecordSize);
	for (int i = 0; i < count; ++i)
	{
		putU32(bytes, u32(i));
		putU32(bytes, std::bit_cast<u32>(f32(i) * 0.5f));
		for (int axis = 0; axis < 3; ++axis)
			putU32(bytes, std::bit_cast<u32>(f32(axis)));
		bytes.push_back(u8(i & 1));
	}
	return bytes;
}

// Two leading bytes, a four-byte payload length, then vertexCount * 36 payload bytes of u8(i * 7),
// which wraps every 256 bytes; 1,024 vertices give a 36,864-byte payload.
std::vector<u8> vertexChunk(int vertexCount)
{
	std::vector<u8> bytes = {17, 0};
	putU32(bytes, u32(vertexCount * VertexSize));
	for (int i = 0; i < vertexCount * VertexSize; ++i)
		bytes.push_back(u8(i * 7));
	return bytes;
}

//! A reader over a copy of bytes in an Irrlicht memory file.
CVornDeserializer* createReader(const std::vector<u8>& bytes)
{
	// The bytes are copied because the memory file is created with its delete flag set, so the
	// file owns and frees this buffer and not the caller's vector.
	c8* memory = new c8[bytes.size()];
	std::memcpy(memory, bytes.data(), bytes.size());
	io::IReadFile* file =
		nullDevice()->getFileSystem()->createMemoryReadFile(memory, s32(bytes.size()), "archive", true);
	CVornDeserializer* reader = new CVornDeserializer(file, nullDevice(), nullptr);
	file->drop();
	return reader;
}

//! Seconds that `iterations` memcpy calls of bytes take.
double memcpySeconds(const std::vector<u8>& bytes, benchmark::IterationCount iterations)
{
	// The copy runs as many times as the read loop just ran, over the same bytes, so the two times
	// cover equal amounts of data.
	std::vector<u8> target(bytes.size());
	const auto start = std::chrono::steady_clock::now();
	for (benchmark::IterationCount i = 0; i < iterations; ++i)
	{
		std::memcpy(target.data(), bytes.data(), bytes.size());
		// These keep the compiler from dropping copies whose target is never read.
		benchmark::DoNotOptimize(target.data());
		benchmark::ClobberMemory();
	}
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void reportAgainstMemcpy(benchmark::State& state, const std::vector<u8>& bytes, double readSeconds)
{
	state.SetBytesProcessed(state.iterations() * benchmark::IterationCount(bytes.size()));
	const double baseline = memcpySeconds(bytes, state.iterations());
	// If the baseline measures zero, the ratio is reported as 0 instead of dividing by zero.
	state.counters["x_memcpy"] = baseline > 0 ? readSeconds / baseline : 0;
}

void BM_ReadPrimitives(benchmark::State& state)
{
	const int records = int(state.range(0));
	const std::vector<u8> bytes = primitiveRecords(records);
	CVornDeserializer* reader = createReader(bytes);
	// The wall time of the whole state loop, loop overhead included, is what the x_memcpy ratio
	// divides.
	const auto start = std::chrono::steady_clock::now();
	for (auto _ : state)
	{
		// Every pass starts again at the first byte, so each iteration reads all records.
		reader->rewind();
		for (int i = 0; i < records; ++i)
		{
			// The read order must match the write order in primitiveRecords, since any change
			// shifts every later field.
			benchmark::DoNotOptimize(reader->readInt());
			benchmark::DoNotOptimize(reader->readFloat());
			benchmark::DoNotOptimize(reader->readVector3());
			benchmark::DoNotOptimize(reader->readBool());
		}
	}
	const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	reportAgainstMemcpy(state, bytes, seconds);
	reader->drop();
}
BENCHMARK(BM_ReadPrimitives)->Arg(1 << 12)->Arg(1 << 16);

void BM_ReadVertexChunk(benchmark::State& state)
{
	const int vertexCount = int(state.range(0));
	const std::vector<u8> bytes = vertexChunk(vertexCount);
	CVornDeserializer* reader = createReader(bytes);
	std::vector<video::S3DVertex> vertices;
	const auto start = std::chrono::steady_clock::now();
	for (auto _ : state)
	{
		reader->rewind();
		reader->readChunkHeader();
		const s32 length = reader->getChunkEnd() - CVornDeserializer::ChunkHeaderSize;
		// Integer division keeps only whole vertices, so readBytes never writes past the end of
		// the vector.
		vertices.resize(std::size_t(length / VertexSize));
		reader->readBytes(vertices.data(), u32(vertices.size() * VertexSize));
		benchmark::DoNotOptimize(vertices.data());
		benchmark::ClobberMemory();
	}
	const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	reportAgainstMemcpy(state, bytes, seconds);
	reader->drop();
}
BENCHMARK(BM_ReadVertexChunk)->Arg(1 << 10)->Arg(1 << 16);

// This memcpy gets its own benchmark entry, with the same sizes as BM_ReadPrimitives, as an
// absolute reference beside the ratio.
void BM_MemcpyPrimitives(benchmark::State& state)
{
	const std::vector<u8> bytes = primitiveRecords(int(state.range(0)));
	std::vector<u8> target(bytes.size());
	for (auto _ : state)
	{
		std::memcpy(target.data(), bytes.data(), bytes.size());
		benchmark::DoNotOptimize(target.data());
		benchmark::ClobberMemory();
	}
	state.SetBytesProcessed(state.iterations() * benchmark::IterationCount(bytes.size()));
}
BENCHMARK(BM_MemcpyPrimitives)->Arg(1 << 12)->Arg(1 << 16);

void BM_MemcpyVertexChunk(benchmark::State& state)
{
	const std::vector<u8> bytes = vertexChunk(int(state.range(0)));
	std::vector<u8> target(bytes.size());
	for (auto _ : state)
	{
		std::memcpy(target.data(), bytes.data(), bytes.size());
		benchmark::DoNotOptimize(target.data());
		benchmark::ClobberMemory();
	}
	state.SetBytesProcessed(state.iterations() * benchmark::IterationCount(bytes.size()));
}
BENCHMARK(BM_MemcpyVertexChunk)->Arg(1 << 10)->Arg(1 << 16);

} // namespace
