/*
 * Declares the engine behind ISoundEngine: the public interface methods plus private helpers that
 * expect the core's lock to be held already. The shared CSoundCore carries the lock, context and
 * listener that sounds and sources use, and the update thread services Playing in the background
 * when the engine runs multi-threaded.
 */
#pragma once

#include "CMessageLog.h"
#include "COutputDevice.h"
#include "CPlayingSound.h"
#include "CPluginLoader.h"
#include "CSoundCore.h"
#include "CSourceList.h"
#include "CStreamLoaderChain.h"
#include "audrel/ISoundEngine.h"

#include <condition_variable>
#include <memory>
#include <thread>
#include <vector>

namespace audrel
{

class CSoundEngine : public ISoundEngine
{
public:
	static constexpr float DEFAULT_MIN_DISTANCE = 1.f;
	// Used as the maximum distance of sounds whose source sets none.
	static constexpr float DEFAULT_MAX_DISTANCE = 1000000000.f;

	//! Check isDriverRunning before use: the output may have failed to start.
	CSoundEngine(ESoundOutputDriver driver, int options, const char* deviceId);
	~CSoundEngine() override;

	const char* driverName() const override;
	IPlayingSound* playSound2D(ISoundSource* source, bool looped, bool startPaused, bool track,
		bool enableEffects) override;
	IPlayingSound* playSound2D(const char* fileName, bool looped, bool startPaused, bool track, EStreamMode streamMode,
		bool enableEffects) override;
	IPlayingSound* playSound3D(ISoundSource* source, const SVector3& position, bool looped, bool startPaused, bool track,
		bool enableEffects) override;
	IPlayingSound* playSound3D(const char* fileName, const SVector3& position, bool looped, bool startPaused,
		bool track, EStreamMode streamMode, bool enableEffects) override;
	void stopEverySound() override;
	void setEverySoundPaused(bool paused) override;
	ISoundSource* getSourceByIndex(int index) override;
	ISoundSource* findSource(const char* name, bool addIfMissing) override;
	int getSourceCount() override;
	ISoundSource* addFileSource(const char* fileName, EStreamMode streamMode, bool preload) override;
	ISoundSource* addMemorySource(const void* data, int sizeInBytes, const char* name, bool copyMemory) override;
	ISoundSource* addPCMSource(const void* data, int sizeInBytes, const char* name,
		const SAudioStreamFormat& format) override;
	ISoundSource* addSourceAlias(ISoundSource* source, const char* alias) override;
	void removeSource(const char* name) override;
	void removeSource(ISoundSource* source) override;
	void removeAllSources() override;
	void setMasterVolume(float volume) override;
	float getMasterVolume() override;
	void setListener(const SVector3& position, const SVector3& lookDirection, const SVector3& velocity,
		const SVector3& upVector) override;
	void update() override;
	void addStreamLoader(IAudioStreamLoader* loader) override;
	void setDefaultMinDistance(float distance) override;
	float getDefaultMinDistance() override;
	void setDefaultMaxDistance(float distance) override;
	float getDefaultMaxDistance() override;
	bool playMusic(const char* fileName) override;
	bool isDriverRunning() const override { return Output != nullptr; }

private:
	// Shared by the four playSound overloads; a null position makes a 2D sound.
	IPlayingSound* play(CSoundSource* source, const SVector3* position, bool looped, bool startPaused, bool track,
		bool enableEffects);
	CSoundSource* getOrAddFileSource(const char* fileName, EStreamMode streamMode);
	//! Inserts a new source unless the name exists (then prints and drops it).
	CSoundSource* insertSource(CSoundSource* source);
	// Caller holds the lock; iterates Playing and erases as it goes.
	void stopSoundsOf(const CSoundSource* source);
	// Stops the source's sounds, takes it out of the list, releases its resources and drops it.
	void removeListed(CSoundSource* source);
	// Body of UpdateThread; calls update until a stop is requested.
	void runUpdates(std::stop_token stop);

	// The constructor may clear ESEO_USE_3D_BUFFERS from the options passed in.
	int Options;
	CMessageLog Log;
	std::shared_ptr<CSoundCore> Core;
	// Plugins are unloaded last, after everything their code may own.
	CPluginLoader Plugins;
	std::unique_ptr<COutputDevice> Output;
	CStreamLoaderChain Loaders;
	CSourceList Sources;
	// Each entry carries one engine reference, dropped when the sound is finished, stopped or its
	// source removed.
	std::vector<CPlayingSound*> Playing;
	float MasterVolume = 1.f;
	float DefaultMinDistance = DEFAULT_MIN_DISTANCE;
	float DefaultMaxDistance = DEFAULT_MAX_DISTANCE;

	std::mutex WakeMutex;
	// Only paces the update thread; the stop token interrupts its wait.
	std::condition_variable_any Wake;
	// Joinable only when ESEO_MULTI_THREADED was given and the output opened.
	std::jthread UpdateThread;
};

} // namespace audrel
