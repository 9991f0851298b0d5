#pragma once

#include "audrel/EAudrelTypes.h"

#include <AL/alc.h>

#include <mutex>

namespace audrel
{

struct SListener
{
	SVector3 Position{0.f, 0.f, 0.f};
	SVector3 LookDirection{1.f, 1.f, 0.f};
	SVector3 UpVector{0.f, 1.f, 0.f};
};

//! The part of an engine that its sounds and decoded buffers share. It
//! outlives the engine while a caller still holds one of them, so late calls
//! find the context gone instead of a dangling engine.
class CSoundCore
{
public:
	//! Recursive: releasing the last reference to a sound or source under the
	//! lock runs destructors that take it again.
	std::recursive_mutex Mutex;
	//! Null once the engine has shut its output down.
	ALCcontext* Context = nullptr;
	bool Hardware3D = false;
	bool LinearRolloff = false;
	SListener Listener;
	//! False until the listener has first been handed to OpenAL.
	bool ListenerApplied = false;

	//! Makes the engine's context current on the calling thread.
	void makeCurrent() const;
};

//! Holds the engine's lock with its OpenAL context current.
class CSoundLock
{
public:
	explicit CSoundLock(CSoundCore& core) : Lock(core.Mutex) { core.makeCurrent(); }

private:
	std::lock_guard<std::recursive_mutex> Lock;
};

} // namespace audrel
