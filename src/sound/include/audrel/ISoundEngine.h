#pragma once

#include "EAudrelTypes.h"
#include "IAudioStreamLoader.h"
#include "IPlayingSound.h"
#include "ISoundSource.h"

namespace audrel
{

//! The 3D sound engine. Every operation takes the engine's lock, so callers
//! on any thread need no locking of their own.
class ISoundEngine : public IReferenceCounted
{
public:
	//! Name of the output driver that was opened.
	virtual const char* driverName() const = 0;

	//! Play functions return the sound with one reference for the caller
	//! when track, startPaused or enableEffects is set, otherwise null while
	//! the engine alone owns the sound until it ends.
	virtual IPlayingSound* playSound2D(ISoundSource* source, bool looped = false, bool startPaused = false,
		bool track = false, bool enableEffects = false) = 0;
	virtual IPlayingSound* playSound2D(const char* fileName, bool looped = false, bool startPaused = false,
		bool track = false, EStreamMode streamMode = ESM_AUTO_DETECT, bool enableEffects = false) = 0;
	virtual IPlayingSound* playSound3D(ISoundSource* source, const SVector3& position, bool looped = false,
		bool startPaused = false, bool track = false, bool enableEffects = false) = 0;
	virtual IPlayingSound* playSound3D(const char* fileName, const SVector3& position, bool looped = false,
		bool startPaused = false, bool track = false, EStreamMode streamMode = ESM_AUTO_DETECT,
		bool enableEffects = false) = 0;

	virtual void stopEverySound() = 0;
	virtual void setEverySoundPaused(bool paused = true) = 0;

	//! Sources in name order; no new reference is taken.
	virtual ISoundSource* getSourceByIndex(int index) = 0;
	virtual ISoundSource* findSource(const char* name, bool addIfMissing = false) = 0;
	virtual int getSourceCount() = 0;
	//! With preload the file is decoded now; a file that cannot be
	//! decoded is then not added.
	virtual ISoundSource* addFileSource(const char* fileName, EStreamMode streamMode = ESM_AUTO_DETECT,
		bool preload = false) = 0;
	//! Data is a sound file's bytes; without copy they must outlive the source.
	virtual ISoundSource* addMemorySource(const void* data, int sizeInBytes, const char* name,
		bool copyMemory = true) = 0;
	//! Data is raw interleaved samples in the given format; always copied.
	virtual ISoundSource* addPCMSource(const void* data, int sizeInBytes, const char* name,
		const SAudioStreamFormat& format) = 0;
	//! A second name for the same sound data.
	virtual ISoundSource* addSourceAlias(ISoundSource* source, const char* alias) = 0;
	//! Removing a source stops the sounds playing from it.
	virtual void removeSource(const char* name) = 0;
	virtual void removeSource(ISoundSource* source) = 0;
	virtual void removeAllSources() = 0;

	virtual void setMasterVolume(float volume) = 0;
	virtual float getMasterVolume() = 0;

	//! Places the listener; the velocity is accepted and not used.
	virtual void setListener(const SVector3& position, const SVector3& lookDirection,
		const SVector3& velocity = SVector3(), const SVector3& upVector = SVector3{0.f, 1.f, 0.f}) = 0;

	//! Refills streams and retires finished sounds; the update thread does
	//! this on its own, without it callers should call it regularly.
	virtual void update() = 0;

	//! Adds a decoder, tried before the ones added earlier.
	virtual void addStreamLoader(IAudioStreamLoader* loader) = 0;

	virtual void setDefaultMinDistance(float distance) = 0;
	virtual float getDefaultMinDistance() = 0;
	virtual void setDefaultMaxDistance(float distance) = 0;
	virtual float getDefaultMaxDistance() = 0;

	//! Not available; prints a message and returns false.
	virtual bool playMusic(const char* fileName) = 0;

	virtual bool isDriverRunning() const = 0;
};

} // namespace audrel
