/*
 * Stands in for an audrel sound engine in player tests. Every play call does nothing and returns
 * null. setListener appends each call to Listener, and addMemorySource stores a copy of the bytes
 * under the source's name, along with the copy flag it was given. findSource and getSourceCount
 * answer from those stored names, so a test can check which sounds were registered and how the
 * listener moved.
 */
#ifndef TANDRIL_TESTS_PLAYER_CRECORDINGSOUNDENGINE_H
#define TANDRIL_TESTS_PLAYER_CRECORDINGSOUNDENGINE_H

#include <audrel/audrel.h>

#include <map>
#include <string>
#include <vector>

namespace tandril::test
{

//! A sound engine that plays nothing and records the listener and the
//! memory sources it is given.
class CRecordingSoundEngine : public audrel::ISoundEngine
{
public:
	// The four vectors of one setListener call, in argument order.
	struct SListenerCall
	{
		audrel::SVector3 Position;
		audrel::SVector3 Look;
		audrel::SVector3 Velocity;
		audrel::SVector3 Up;
	};

	const char* driverName() const override { return "recording"; }
	audrel::IPlayingSound* playSound2D(audrel::ISoundSource*, bool, bool, bool, bool) override { return nullptr; }
	audrel::IPlayingSound* playSound2D(const char*, bool, bool, bool, audrel::EStreamMode, bool) override
	{
		return nullptr;
	}
	audrel::IPlayingSound* playSound3D(audrel::ISoundSource*, const audrel::SVector3&, bool, bool, bool, bool) override
	{
		return nullptr;
	}
	audrel::IPlayingSound* playSound3D(const char*, const audrel::SVector3&, bool, bool, bool, audrel::EStreamMode,
		bool) override
	{
		return nullptr;
	}
	void stopEverySound() override {}
	void setEverySoundPaused(bool) override {}
	audrel::ISoundSource* getSourceByIndex(int) override { return nullptr; }
	//! Known names answer with a non-null marker that must not be used.
	audrel::ISoundSource* findSource(const char* name, bool) override
	{
		// Every known name gets the same marker, the engine itself cast to a source.
		return Sources.count(name) ? reinterpret_cast<audrel::ISoundSource*>(this) : nullptr;
	}
	int getSourceCount() override { return int(Sources.size()); }
	audrel::ISoundSource* addFileSource(const char*, audrel::EStreamMode, bool) override { return nullptr; }
	audrel::ISoundSource* addMemorySource(const void* data, int size, const char* name, bool copy) override
	{
		const auto* bytes = static_cast<const unsigned char*>(data);
		// Adding a name again replaces its bytes, but Copied still grows, so Copied counts calls
		// rather than sources.
		Sources[name] = std::vector<unsigned char>(bytes, bytes + size);
		Copied.push_back(copy);
		return reinterpret_cast<audrel::ISoundSource*>(this);
	}
	audrel::ISoundSource* addPCMSource(const void*, int, const char*, const audrel::SAudioStreamFormat&) override
	{
		return nullptr;
	}
	audrel::ISoundSource* addSourceAlias(audrel::ISoundSource*, const char*) override { return nullptr; }
	// Removal does nothing, so Sources keeps everything ever added.
	void removeSource(const char*) override {}
	void removeSource(audrel::ISoundSource*) override {}
	void removeAllSources() override {}
	void setMasterVolume(float) override {}
	// Always 1, whatever volume was set.
	float getMasterVolume() override { return 1.f; }
	void setListener(const audrel::SVector3& position, const audrel::SVector3& look, const audrel::SVector3& velocity,
		const audrel::SVector3& up) override
	{
		Listener.push_back({position, look, velocity, up});
	}
	void update() override {}
	void addStreamLoader(audrel::IAudioStreamLoader*) override {}
	void setDefaultMinDistance(float) override {}
	float getDefaultMinDistance() override { return 1.f; }
	void setDefaultMaxDistance(float) override {}
	float getDefaultMaxDistance() override { return 1.f; }
	bool playMusic(const char*) override { return false; }
	// Reports a running driver, so callers treat the engine as working.
	bool isDriverRunning() const override { return true; }

	// Calls are kept in the order they were made, one entry per setListener call.
	std::vector<SListenerCall> Listener;
	std::map<std::string, std::vector<unsigned char>> Sources;
	std::vector<bool> Copied;
};

} // namespace tandril::test

#endif
