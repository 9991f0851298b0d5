#pragma once

#include "CSoundCore.h"
#include "CSoundSource.h"
#include "audrel/IPlayingSound.h"

#include <AL/al.h>

#include <memory>
#include <vector>

namespace audrel
{

//! A sound on one OpenAL source, playing a whole buffer or a stream
//! through a small queue of buffers.
class CPlayingSound : public IPlayingSound
{
public:
	static constexpr int STREAM_BUFFER_COUNT = 4;
	static constexpr int STREAM_BUFFER_FRAMES = 4096;

	//! Grabs the source. Call under the engine's lock.
	CPlayingSound(std::shared_ptr<CSoundCore> core, CSoundSource* source, bool looped, bool is3D);
	~CPlayingSound() override;

	void setIsPaused(bool paused = true) override;
	bool getIsPaused() const override;
	void stop() override;
	float getVolume() const override;
	void setVolume(float volume) override;
	bool isLooped() const override { return Looped; }
	bool is3D() const override { return Is3D; }
	bool isFinished() override;
	void setMinDistance(float distance) override;
	float getMinDistance() const override;
	void setMaxDistance(float distance) override;
	float getMaxDistance() const override;
	void setPosition(const SVector3& position) override;
	SVector3 getPosition() const override;
	ISoundSource* getSoundSource() const override { return Source; }

	// The engine calls the rest under its lock.

	//! Creates the OpenAL source over the whole buffer, or over the stream
	//! (grabbed) when one is given. False when OpenAL has no source left.
	bool create(IAudioStream* stream, ALuint wholeBuffer);
	//! Sets volume and distances before the first start.
	void setInitialParameters(float volume, float minDistance, float maxDistance, const SVector3& position);
	//! Sends volume and placement to OpenAL; the engine calls it when the listener moves.
	void applyParameters();
	void start(bool paused);
	//! Refills the stream and notices the end; true once finished.
	bool service();
	//! Frees the OpenAL objects and the stream; the sound is finished after it.
	void detach();

private:
	bool fillBuffer(ALuint buffer);

	std::shared_ptr<CSoundCore> Core;
	CSoundSource* Source;
	const bool Looped;
	const bool Is3D;
	bool Paused = false;
	bool Finished = false;
	float Volume = 1.f;
	float MinDistance = 1.f;
	float MaxDistance = 1.f;
	SVector3 Position;

	ALuint AlSource = 0;
	IAudioStream* Stream = nullptr;
	bool StreamEnded = false;
	std::vector<ALuint> StreamBuffers;
	//! Stream buffers neither queued nor filled.
	std::vector<ALuint> FreeBuffers;
	std::vector<unsigned char> Scratch;
};

} // namespace audrel
