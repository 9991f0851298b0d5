// Streamed Ogg Vorbis through the engine, against libvorbisfile alone.
#include "CMemoryFileReader.h"
#include "COggStream.h"
#include "SoundFixtures.h"
#include "audrel/audrel.h"

#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

namespace
{

constexpr int RATE = 44100;
constexpr int CHANNELS = 2;
// RATE × SECONDS × CHANNELS sizes the test signal: 44100 × 10 × 2 = 882,000 interleaved 16-bit
// samples.
constexpr int SECONDS = 10;
// Number of looped voices played at once; also the factor that scales the decode-only CPU cost for
// comparison.
constexpr int VOICES = 64;

//! Ten seconds of a stereo chord, encoded once per run.
const std::vector<unsigned char>& oggFile()
{
	// Built on the first call only; every later call and every benchmark reuses the same encoded
	// bytes.
	static const std::vector<unsigned char> bytes = [] {
		std::vector<int16_t> samples(static_cast<size_t>(RATE) * SECONDS * CHANNELS);
		for (size_t frame = 0; frame < samples.size() / CHANNELS; ++frame)
		{
			const double t = static_cast<double>(frame) / RATE;
			// Interleaved stereo with left at frame × 2 and right at frame × 2 + 1; the two sines
			// peak at 0.4 of full scale together, about 13,107, so the int16 cast never overflows.
			samples[frame * 2] = static_cast<int16_t>(
				32767 * (0.3 * std::sin(2 * M_PI * 440 * t) + 0.1 * std::sin(2 * M_PI * 1320 * t)));
			samples[frame * 2 + 1] = static_cast<int16_t>(
				32767 * (0.3 * std::sin(2 * M_PI * 554 * t) + 0.1 * std::sin(2 * M_PI * 3000 * t)));
		}
		return soundtest::encodeOgg(samples, CHANNELS, RATE);
	}();
	return bytes;
}

// Counts CPU time of every thread in the process, so the engine's worker threads are included, not
// just the benchmark thread.
double processCpuSeconds()
{
	timespec t;
	clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
	return t.tv_sec + t.tv_nsec * 1e-9;
}

//! Decodes the whole file through the engine's Ogg stream; returns frames.
long long decodeWithEngineStream()
{
	const auto& bytes = oggFile();
	// The no-op deleter lets the reader borrow the static bytes, which outlive it, without ever
	// freeing them.
	audrel::IFileReader* file = new audrel::CMemoryFileReader(
		std::shared_ptr<const unsigned char>(bytes.data(), [](const unsigned char*) {}),
		static_cast<long long>(bytes.size()), "bench.ogg");
	audrel::IAudioStream* stream = audrel::COggStream::open(file);
	file->drop();
	std::vector<short> buffer(4096 * CHANNELS);
	long long frames = 0;
	// Reads up to 4096 frames per call into a buffer of 4096 × CHANNELS shorts; the loop stops
	// once a call returns zero or less.
	for (int got; (got = stream->readFrames(buffer.data(), 4096)) > 0;)
		frames += got;
	stream->drop();
	return frames;
}

// Read cursor over the encoded bytes for the libvorbisfile callbacks; Pos is the next byte to hand
// out.
struct SMemory
{
	const unsigned char* Data;
	size_t Size;
	size_t Pos;
};

//! The same decode calling libvorbisfile directly.
long long decodeWithVorbisfile()
{
	const auto& bytes = oggFile();
	SMemory memory{bytes.data(), bytes.size(), 0};
	ov_callbacks callbacks;
	callbacks.read_func = [](void* target, size_t size, size_t count, void* source) -> size_t {
		auto* m = static_cast<SMemory*>(source);
		// Clamped to what remains, so at Pos == Size the read returns 0, which libvorbisfile takes
		// as end of stream; the result is in whole items of size bytes.
		const size_t n = std::min(size * count, m->Size - m->Pos);
		std::memcpy(target, m->Data + m->Pos, n);
		m->Pos += n;
		return n / size;
	};
	callbacks.seek_func = [](void* source, ogg_int64_t offset, int whence) -> int {
		auto* m = static_cast<SMemory*>(source);
		// Example: SEEK_END with offset -10 sets Pos to Size - 10.
		const long long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<long long>(m->Pos) : static_cast<long long>(m->Size);
		m->Pos = static_cast<size_t>(base + offset);
		return 0;
	};
	// No close callback: the bytes belong to the static vector, so ov_clear has nothing to
	// release.
	callbacks.close_func = nullptr;
	callbacks.tell_func = [](void* source) -> long { return static_cast<long>(static_cast<SMemory*>(source)->Pos); };
	OggVorbis_File vf;
	ov_open_callbacks(&memory, &vf, nullptr, 0, callbacks);
	std::vector<char> buffer(4096 * CHANNELS * 2);
	long long bytesOut = 0;
	int bitstream = 0;
	// Little-endian, 2-byte, signed samples, matching the engine's short buffer; 16,384 bytes hold
	// 4096 stereo frames.
	for (long got; (got = ov_read(&vf, buffer.data(), static_cast<int>(buffer.size()), 0, 2, 1, &bitstream)) > 0;)
		bytesOut += got;
	ov_clear(&vf);
	// Each frame is CHANNELS × 2 = 4 bytes, so 16,384 bytes give 4096 frames.
	return bytesOut / (CHANNELS * 2);
}

void BM_OggDecodeEngineVsVorbisfile(benchmark::State& state)
{
	// Encodes before the loop so the first iteration does not pay for encoding.
	oggFile();
	double engineSeconds = 0., directSeconds = 0.;
	long long frames = 0;
	for (auto _ : state)
	{
		auto t0 = std::chrono::steady_clock::now();
		// Only the engine's frame count is kept; both rates assume the two decoders yield the same
		// length.
		frames += decodeWithEngineStream();
		auto t1 = std::chrono::steady_clock::now();
		benchmark::DoNotOptimize(decodeWithVorbisfile());
		auto t2 = std::chrono::steady_clock::now();
		engineSeconds += std::chrono::duration<double>(t1 - t0).count();
		directSeconds += std::chrono::duration<double>(t2 - t1).count();
	}
	const double audioSeconds = static_cast<double>(frames) / RATE;
	// Audio seconds decoded per wall second; for example 2,205,000 frames is 50 s of audio, and
	// 0.5 s of decoding gives 100.
	state.counters["engine_audio_s_per_s"] = audioSeconds / engineSeconds;
	state.counters["vorbisfile_audio_s_per_s"] = audioSeconds / directSeconds;
	state.counters["engine_time_ratio"] = engineSeconds / directSeconds;
}
BENCHMARK(BM_OggDecodeEngineVsVorbisfile)->Unit(benchmark::kMillisecond)->Iterations(5);

//! 64 looped streamed voices on the null driver, which mixes in real time:
//! CPU time of the whole process per second of audio, beside the CPU time
//! that decoding 64 voices' worth of audio with libvorbisfile alone takes.
void BM_SixtyFourStreamedVoices(benchmark::State& state)
{
	const auto& bytes = oggFile();
	const double measureSeconds = 2.;
	double cpuPerAudioSecond = 0.;
	for (auto _ : state)
	{
		audrel::ISoundEngine* engine = audrel::createSoundDevice(audrel::ESOD_NULL, audrel::ESEO_MULTI_THREADED);
		if (!engine)
		{
			state.SkipWithError("no null driver");
			return;
		}
		audrel::ISoundSource* source =
			engine->addMemorySource(bytes.data(), static_cast<int>(bytes.size()), "voice.ogg", false);
		source->setStreamMode(audrel::ESM_STREAMING);
		std::vector<audrel::IPlayingSound*> voices;
		for (int i = 0; i < VOICES; ++i)
			voices.push_back(engine->playSound3D(source, audrel::SVector3{float(i % 8), 0.f, float(i / 8)}, true, false, true));
		std::this_thread::sleep_for(std::chrono::milliseconds(300)); // start-up: first buffers decoded
		// The main thread sleeps through the window, so the CPU time measured is almost all the
		// engine's own threads.
		const double cpu0 = processCpuSeconds();
		const auto wall0 = std::chrono::steady_clock::now();
		std::this_thread::sleep_for(std::chrono::duration<double>(measureSeconds));
		const double cpu = processCpuSeconds() - cpu0;
		const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
		int playing = 0;
		for (audrel::IPlayingSound* voice : voices)
		{
			if (voice)
			{
				// A null voice is never counted, so a failed playSound3D also trips the check
				// below.
				playing += voice->isFinished() ? 0 : 1;
				voice->drop();
			}
		}
		engine->drop();
		if (playing != VOICES)
			state.SkipWithError("not every voice kept playing");
		// The null driver mixes in real time, so wall seconds stand for audio seconds.
		cpuPerAudioSecond = cpu / wall;
	}
	const double decode0 = processCpuSeconds();
	const long long frames = decodeWithVorbisfile();
	// Scaled to 64 voices: 0.05 CPU s for 10 audio s is 0.005 per audio second, times 64 gives
	// 0.32.
	const double decodeCpuPerAudioSecond = (processCpuSeconds() - decode0) / (static_cast<double>(frames) / RATE) * VOICES;
	state.counters["engine_cpu_s_per_audio_s"] = cpuPerAudioSecond;
	state.counters["decode_only_cpu_s_per_audio_s"] = decodeCpuPerAudioSecond;
	state.counters["engine_vs_decode_ratio"] = cpuPerAudioSecond / decodeCpuPerAudioSecond;
}
// One iteration of about 2.3 s; real time is reported because the main thread mostly sleeps.
BENCHMARK(BM_SixtyFourStreamedVoices)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
