#pragma once

namespace audrel
{

//! Version text of this engine; applications pass the one they were built with.
constexpr const char* AUDREL_SDK_VERSION = "1.1.3";

// A fixed underlying type: callers may pass driver numbers this build does not know.
enum ESoundOutputDriver : int
{
	ESOD_AUTO_DETECT = 0,
	ESOD_DIRECT_SOUND_8 = 1,
	ESOD_DIRECT_SOUND = 2,
	ESOD_WIN_MM = 3,
	ESOD_ALSA = 4,
	ESOD_CORE_AUDIO = 5,
	ESOD_NULL = 6
};

enum ESoundEngineOptions
{
	ESEO_MULTI_THREADED = 0x01,
	ESEO_LOAD_PLUGINS = 0x04,
	ESEO_USE_3D_BUFFERS = 0x08,
	ESEO_PRINT_DEBUG_INFO_TO_DEBUGGER = 0x10,
	ESEO_PRINT_DEBUG_INFO_TO_STDOUT = 0x20,
	ESEO_LINEAR_ROLLOFF = 0x40,
	//! What the player passes.
	ESEO_DEFAULT_OPTIONS = 0x01 | 0x04 | 0x08 | 0x10 | 0x20
};

enum EStreamMode
{
	ESM_AUTO_DETECT = 0,
	ESM_STREAMING = 1,
	ESM_NO_STREAMING = 2
};

enum ESampleFormat
{
	ESF_U8 = 0,
	ESF_S16 = 1
};

struct SVector3
{
	float X = 0.f;
	float Y = 0.f;
	float Z = 0.f;
};

//! Format of decoded sample data: interleaved frames of ChannelCount samples.
struct SAudioStreamFormat
{
	int ChannelCount = 0;
	//! Negative when the stream cannot tell its length.
	long long FrameCount = -1;
	int SampleRate = 0;
	ESampleFormat SampleFormat = ESF_S16;

	int getSampleSize() const { return SampleFormat == ESF_S16 ? 2 : 1; }
	int getFrameSize() const { return getSampleSize() * ChannelCount; }
	//! Bytes of the whole decoded data, negative when the length is unknown.
	long long getSampleDataSize() const { return FrameCount < 0 ? -1 : FrameCount * getFrameSize(); }
};

} // namespace audrel
