/*
 * Drives one OpenAL source for a playing sound. The source either plays a whole decoded buffer or
 * streams through a few queued buffers refilled from an IAudioStream. create sets up the source,
 * applyParameters places it, start plays it, and service recycles processed buffers and reports
 * when the sound is done. detach deletes the source and stream buffers and marks the sound
 * finished. Public setters take a CSoundLock on the core, and getters lock its mutex.
 */
#include "CPlayingSound.h"

#include "CSpatializer.h"

#include <algorithm>

namespace audrel
{

CPlayingSound::CPlayingSound(std::shared_ptr<CSoundCore> core, CSoundSource* source, bool looped, bool is3D)
	: Core(std::move(core)), Source(source), Looped(looped), Is3D(is3D)
{
	Source->grab();
}

CPlayingSound::~CPlayingSound()
{
	CSoundLock lock(*Core);
	detach();
	Source->drop();
}

// If the source cannot be made, the sound is finished at once. With no stream, the source plays
// wholeBuffer and OpenAL does the looping.
bool CPlayingSound::create(IAudioStream* stream, ALuint wholeBuffer)
{
	alGetError();
	alGenSources(1, &AlSource);
	if (alGetError() != AL_NO_ERROR)
	{
		AlSource = 0;
		Finished = true;
		return false;
	}
	if (!stream)
	{
		alSourcei(AlSource, AL_BUFFER, static_cast<ALint>(wholeBuffer));
		alSourcei(AlSource, AL_LOOPING, Looped ? AL_TRUE : AL_FALSE);
		return true;
	}
	// Each buffer is filled and queued now; any left empty because the stream already ended goes
	// to FreeBuffers.
	StreamBuffers.resize(STREAM_BUFFER_COUNT);
	alGenBuffers(STREAM_BUFFER_COUNT, StreamBuffers.data());
	if (alGetError() != AL_NO_ERROR)
	{
		StreamBuffers.clear();
		detach();
		return false;
	}
	Stream = stream;
	Stream->grab();
	Scratch.resize(static_cast<size_t>(STREAM_BUFFER_FRAMES) * Stream->getFormat().getFrameSize());
	for (ALuint buffer : StreamBuffers)
	{
		if (!fillBuffer(buffer))
			FreeBuffers.push_back(buffer);
	}
	return true;
}

bool CPlayingSound::fillBuffer(ALuint buffer)
{
	if (StreamEnded)
		return false;
	int frames = Stream->readFrames(Scratch.data(), STREAM_BUFFER_FRAMES);
	// At the end of a looped stream, it rewinds once and reads again; a -1 error does not loop,
	// and no data after the rewind ends the stream.
	if (frames == 0 && Looped && Stream->setPosition(0))
		frames = Stream->readFrames(Scratch.data(), STREAM_BUFFER_FRAMES);
	if (frames <= 0)
	{
		StreamEnded = true;
		return false;
	}
	const SAudioStreamFormat format = Stream->getFormat();
	alBufferData(buffer, CDecodedSound::getOpenALFormat(format), Scratch.data(), frames * format.getFrameSize(),
		format.SampleRate);
	alSourceQueueBuffers(AlSource, 1, &buffer);
	return true;
}

void CPlayingSound::setInitialParameters(float volume, float minDistance, float maxDistance, const SVector3& position)
{
	Volume = volume;
	MinDistance = minDistance;
	MaxDistance = maxDistance;
	Position = position;
}

void CPlayingSound::applyParameters()
{
	if (!AlSource)
		return;
	float gain = Volume;
	// A 2D sound sits on the listener with no rolloff, so only the volume sets its gain.
	if (!Is3D)
	{
		alSourcei(AlSource, AL_SOURCE_RELATIVE, AL_TRUE);
		alSource3f(AlSource, AL_POSITION, 0.f, 0.f, 0.f);
		alSourcef(AlSource, AL_ROLLOFF_FACTOR, 0.f);
	}
	else if (Core->Hardware3D)
	{
		// Hardware mode leaves distance attenuation to OpenAL, with the reference distance kept
		// non-negative and the maximum kept no lower than the minimum.
		const SVector3 position = CSpatializer::toOpenAL(Position);
		alSourcei(AlSource, AL_SOURCE_RELATIVE, AL_FALSE);
		alSource3f(AlSource, AL_POSITION, position.X, position.Y, position.Z);
		alSourcef(AlSource, AL_REFERENCE_DISTANCE, std::max(MinDistance, 0.f));
		alSourcef(AlSource, AL_MAX_DISTANCE, std::max(MaxDistance, MinDistance));
		alSourcef(AlSource, AL_ROLLOFF_FACTOR, 1.f);
	}
	else
	{
		// Software mode computes direction and attenuation itself, places the source relative to
		// the listener and turns OpenAL rolloff off.
		const CSpatializer::SSoftware3D placed =
			CSpatializer::computeSoftware3D(Core->Listener, Position, MinDistance, MaxDistance, Core->LinearRolloff);
		alSourcei(AlSource, AL_SOURCE_RELATIVE, AL_TRUE);
		alSource3f(AlSource, AL_POSITION, placed.Direction.X, placed.Direction.Y, placed.Direction.Z);
		alSourcef(AlSource, AL_ROLLOFF_FACTOR, 0.f);
		gain *= placed.Gain;
	}
	alSourcef(AlSource, AL_GAIN, gain);
}

void CPlayingSound::start(bool paused)
{
	Paused = paused;
	if (!paused && AlSource)
		alSourcePlay(AlSource);
}

bool CPlayingSound::service()
{
	if (Finished)
		return true;
	if (Stream)
	{
		ALint processed = 0;
		alGetSourcei(AlSource, AL_BUFFERS_PROCESSED, &processed);
		// Processed buffers come off the queue and are refilled at once while the stream still has
		// data.
		for (; processed > 0; --processed)
		{
			ALuint buffer = 0;
			alSourceUnqueueBuffers(AlSource, 1, &buffer);
			FreeBuffers.push_back(buffer);
		}
		while (!FreeBuffers.empty() && fillBuffer(FreeBuffers.back()))
			FreeBuffers.pop_back();
	}
	ALint state = AL_STOPPED;
	alGetSourcei(AlSource, AL_SOURCE_STATE, &state);
	if (state != AL_STOPPED)
		return false;
	ALint queued = 0;
	if (Stream)
		alGetSourcei(AlSource, AL_BUFFERS_QUEUED, &queued);
	if (queued > 0)
	{
		// The queue ran dry before it was refilled; go on from the new data.
		alSourcePlay(AlSource);
		return false;
	}
	// Stopped with nothing left to play, the sound is released and stays finished.
	detach();
	return true;
}

void CPlayingSound::detach()
{
	// Without a context the device is gone along with its objects, so only the local handles are
	// reset.
	if (Core->Context)
	{
		if (AlSource)
		{
			alSourceStop(AlSource);
			alSourcei(AlSource, AL_BUFFER, 0);
			alDeleteSources(1, &AlSource);
		}
		if (!StreamBuffers.empty())
			alDeleteBuffers(static_cast<ALsizei>(StreamBuffers.size()), StreamBuffers.data());
	}
	AlSource = 0;
	StreamBuffers.clear();
	FreeBuffers.clear();
	if (Stream)
		Stream->drop();
	Stream = nullptr;
	Finished = true;
}

void CPlayingSound::setIsPaused(bool paused)
{
	CSoundLock lock(*Core);
	if (Finished)
		return;
	Paused = paused;
	if (paused)
		alSourcePause(AlSource);
	else
		alSourcePlay(AlSource);
}

bool CPlayingSound::getIsPaused() const
{
	std::lock_guard<std::recursive_mutex> lock(Core->Mutex);
	return Paused;
}

void CPlayingSound::stop()
{
	CSoundLock lock(*Core);
	detach();
}

float CPlayingSound::getVolume() const
{
	std::lock_guard<std::recursive_mutex> lock(Core->Mutex);
	return Volume;
}

void CPlayingSound::setVolume(float volume)
{
	CSoundLock lock(*Core);
	// Volume is clamped to 0..1, while distances and position are stored as given.
	Volume = std::clamp(volume, 0.f, 1.f);
	applyParameters();
}

bool CPlayingSound::isFinished()
{
	CSoundLock lock(*Core);
	// Polling this also services the stream, so calling it regularly keeps streamed sounds fed.
	return service();
}

void CPlayingSound::setMinDistance(float distance)
{
	CSoundLock lock(*Core);
	MinDistance = distance;
	applyParameters();
}

float CPlayingSound::getMinDistance() const
{
	std::lock_guard<std::recursive_mutex> lock(Core->Mutex);
	return MinDistance;
}

void CPlayingSound::setMaxDistance(float distance)
{
	CSoundLock lock(*Core);
	MaxDistance = distance;
	applyParameters();
}

float CPlayingSound::getMaxDistance() const
{
	std::lock_guard<std::recursive_mutex> lock(Core->Mutex);
	return MaxDistance;
}

void CPlayingSound::setPosition(const SVector3& position)
{
	CSoundLock lock(*Core);
	Position = position;
	applyParameters();
}

SVector3 CPlayingSound::getPosition() const
{
	std::lock_guard<std::recursive_mutex> lock(Core->Mutex);
	return Position;
}

} // namespace audrel
