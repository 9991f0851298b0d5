/*
 * Runs the engine: sets up the output and decoders, turns sources into playing sounds and services
 * them. Every public method takes the core's recursive lock through CSoundLock, so public methods
 * may call each other and the private helpers always run locked with the context current. Sources
 * live in Sources; each started sound sits in Playing with one engine reference until update or a
 * stop drops it. Listener changes go either straight to OpenAL or, without hardware 3D, to every
 * playing 3D sound through applyParameters.
 */
#include "CSoundEngine.h"

#include "CModuleStreamLoader.h"
#include "COggStreamLoader.h"
#include "CSpatializer.h"
#include "CWavStreamLoader.h"
#include "SFormatLimits.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace audrel
{
namespace
{

// Longest wait of the update thread between two update passes; a stop request ends the wait early.
constexpr auto UPDATE_PERIOD = std::chrono::milliseconds(10);

// Exact comparison, enough to spot a listener pose passed in again unchanged.
bool same(const SVector3& a, const SVector3& b)
{
	return a.X == b.X && a.Y == b.Y && a.Z == b.Z;
}

} // namespace

CSoundEngine::CSoundEngine(ESoundOutputDriver driver, int options, const char* deviceId)
	: Options(options), Log(options), Core(std::make_shared<CSoundCore>())
{
	// The two options exclude each other, so USE_3D_BUFFERS is cleared before the core flags are
	// derived from Options.
	if ((Options & ESEO_LINEAR_ROLLOFF) && (Options & ESEO_USE_3D_BUFFERS))
	{
		Log.print("Warning: linear falloff not supported together with USE_3D_BUFFERS, disabling USE_3D_BUFFERS");
		Options &= ~ESEO_USE_3D_BUFFERS;
	}
	Log.print(std::string("Audrel 3D Sound Engine version ") + AUDREL_SDK_VERSION);
	Output = COutputDevice::open(driver, deviceId, Log);
	// Without an output no loaders, plugins, thread or listener are set up; isDriverRunning then
	// reports false and play refuses every request.
	if (!Output)
		return;
	Core->Context = Output->getContext();
	Core->Hardware3D = (Options & ESEO_USE_3D_BUFFERS) != 0;
	Core->LinearRolloff = (Options & ESEO_LINEAR_ROLLOFF) != 0;
	{
		CSoundLock lock(*Core);
		alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
		alListenerf(AL_GAIN, MasterVolume);
	}

	// The built-in decoders go into the chain in this order; each one's reference from new is
	// dropped right after add.
	for (IAudioStreamLoader* loader :
		{static_cast<IAudioStreamLoader*>(new CWavStreamLoader), static_cast<IAudioStreamLoader*>(new COggStreamLoader),
			static_cast<IAudioStreamLoader*>(new CModuleStreamLoader)})
	{
		Loaders.add(loader);
		loader->drop();
	}
	if (Options & ESEO_LOAD_PLUGINS)
		Plugins.loadFrom(CPluginLoader::getExecutableDirectory(), this, Log);
	if (Options & ESEO_MULTI_THREADED)
		UpdateThread = std::jthread([this](std::stop_token stop) { runUpdates(stop); });

	// ListenerApplied is still false here, so this first pose always reaches OpenAL.
	setListener(SVector3{0.f, 0.f, 0.f}, SVector3{1.f, 1.f, 0.f}, SVector3{0.f, 0.f, 0.f}, SVector3{0.f, 1.f, 0.f});
}

CSoundEngine::~CSoundEngine()
{
	// The update thread is stopped and joined first, so no update pass runs while sounds and
	// sources are torn down below.
	if (UpdateThread.joinable())
	{
		UpdateThread.request_stop();
		UpdateThread.join();
	}
	{
		CSoundLock lock(*Core);
		for (CPlayingSound* sound : Playing)
		{
			sound->detach();
			sound->drop();
		}
		Playing.clear();
		// Sources let go of decoders and buffers while the context is still set; clearing Context
		// afterwards makes later calls through a sound or source still held by a caller find the
		// context gone.
		for (CSoundSource* source : Sources.getAll())
			source->releaseEngineResources();
		Sources.clear();
		Loaders.clear();
		Core->Context = nullptr;
	}
	Output.reset();
}

void CSoundEngine::runUpdates(std::stop_token stop)
{
	std::unique_lock<std::mutex> lock(WakeMutex);
	while (!stop.stop_requested())
	{
		// WakeMutex is released during update, which takes the core lock on its own.
		lock.unlock();
		update();
		lock.lock();
		// The predicate never holds, so the wait lasts the full period unless a stop is requested.
		Wake.wait_for(lock, stop, UPDATE_PERIOD, [] { return false; });
	}
	// update made the engine's context current on this thread; it is cleared before the thread
	// exits.
	if (alcGetThreadContext() == Core->Context)
		alcSetThreadContext(nullptr);
}

const char* CSoundEngine::driverName() const
{
	return Output ? Output->getDriverName() : "";
}

void CSoundEngine::update()
{
	CSoundLock lock(*Core);
	for (auto it = Playing.begin(); it != Playing.end();)
	{
		// service returns true once the sound is finished; the engine's reference is then dropped
		// and the entry erased, so the iterator comes from erase.
		if ((*it)->service())
		{
			(*it)->drop();
			it = Playing.erase(it);
		}
		else
			++it;
	}
}

IPlayingSound* CSoundEngine::play(CSoundSource* source, const SVector3* position, bool looped, bool startPaused,
	bool track, bool enableEffects)
{
	CSoundLock lock(*Core);
	// prepare decodes or picks a streaming decoder on the first play of a source; a false result
	// has already been logged.
	if (!source || !Output || !source->prepare(Loaders, Log))
		return nullptr;
	IAudioStream* stream = nullptr;
	// Each streamed sound reads through its own stream from the start of the data.
	if (source->isStreamed())
	{
		stream = source->openStream(Log);
		if (!stream)
			return nullptr;
	}
	CPlayingSound* sound = new CPlayingSound(Core, source, looped, position != nullptr);
	// A streamed sound gets 0 as its whole buffer; create grabs the stream, so the local reference
	// is dropped either way.
	const bool created = sound->create(stream, stream ? 0 : source->getDecoded()->getBuffer());
	if (stream)
		stream->drop();
	if (!created)
	{
		Log.print("Could not play sound", source->getNameString());
		sound->drop();
		return nullptr;
	}
	// A negative source default means unset: a source still at -1 plays with the engine's
	// DefaultMinDistance, 1 unless changed.
	const float minDistance = source->getDefaultMinDistance() < 0.f ? DefaultMinDistance : source->getDefaultMinDistance();
	const float maxDistance = source->getDefaultMaxDistance() < 0.f ? DefaultMaxDistance : source->getDefaultMaxDistance();
	// A 2D sound gets a zero position, and is3D is false because position is null.
	sound->setInitialParameters(source->getDefaultVolume(), minDistance, maxDistance, position ? *position : SVector3());
	sound->applyParameters();
	sound->start(startPaused);
	Playing.push_back(sound);
	// The sound stays in Playing under the engine's reference; the caller gets a pointer with a
	// reference of its own only when tracking, starting paused or enabling effects, and must drop
	// it.
	if (track || startPaused || enableEffects)
	{
		sound->grab();
		return sound;
	}
	return nullptr;
}

IPlayingSound* CSoundEngine::playSound2D(ISoundSource* source, bool looped, bool startPaused, bool track,
	bool enableEffects)
{
	// The lock is taken again inside play; the mutex is recursive.
	CSoundLock lock(*Core);
	return play(static_cast<CSoundSource*>(source), nullptr, looped, startPaused, track, enableEffects);
}

IPlayingSound* CSoundEngine::playSound2D(const char* fileName, bool looped, bool startPaused, bool track,
	EStreamMode streamMode, bool enableEffects)
{
	CSoundLock lock(*Core);
	return play(getOrAddFileSource(fileName, streamMode), nullptr, looped, startPaused, track, enableEffects);
}

IPlayingSound* CSoundEngine::playSound3D(ISoundSource* source, const SVector3& position, bool looped,
	bool startPaused, bool track, bool enableEffects)
{
	CSoundLock lock(*Core);
	return play(static_cast<CSoundSource*>(source), &position, looped, startPaused, track, enableEffects);
}

IPlayingSound* CSoundEngine::playSound3D(const char* fileName, const SVector3& position, bool looped,
	bool startPaused, bool track, EStreamMode streamMode, bool enableEffects)
{
	CSoundLock lock(*Core);
	return play(getOrAddFileSource(fileName, streamMode), &position, looped, startPaused, track, enableEffects);
}

CSoundSource* CSoundEngine::getOrAddFileSource(const char* fileName, EStreamMode streamMode)
{
	// A source already under this name is returned as it is; streamMode only applies to a new
	// source.
	if (!fileName)
		return nullptr;
	if (CSoundSource* existing = Sources.find(fileName))
		return existing;
	SSourceOrigin origin;
	origin.FileName = fileName;
	return insertSource(new CSoundSource(Core, fileName, std::move(origin), streamMode));
}

CSoundSource* CSoundEngine::insertSource(CSoundSource* source)
{
	// On a duplicate name the new source is dropped, so the caller must not use the pointer passed
	// in after a null result.
	if (!Sources.insert(source))
	{
		Log.print("Cannot add sound source, it exists already", source->getNameString());
		source->drop();
		return nullptr;
	}
	return source;
}

void CSoundEngine::stopEverySound()
{
	CSoundLock lock(*Core);
	for (CPlayingSound* sound : Playing)
	{
		sound->detach();
		sound->drop();
	}
	Playing.clear();
}

void CSoundEngine::setEverySoundPaused(bool paused)
{
	CSoundLock lock(*Core);
	for (CPlayingSound* sound : Playing)
		sound->setIsPaused(paused);
}

ISoundSource* CSoundEngine::getSourceByIndex(int index)
{
	CSoundLock lock(*Core);
	return Sources.at(index);
}

ISoundSource* CSoundEngine::findSource(const char* name, bool addIfMissing)
{
	CSoundLock lock(*Core);
	if (!name)
		return nullptr;
	if (addIfMissing)
		return getOrAddFileSource(name, ESM_AUTO_DETECT);
	return Sources.find(name);
}

int CSoundEngine::getSourceCount()
{
	CSoundLock lock(*Core);
	return Sources.getCount();
}

ISoundSource* CSoundEngine::addFileSource(const char* fileName, EStreamMode streamMode, bool preload)
{
	CSoundLock lock(*Core);
	if (!fileName)
		return nullptr;
	SSourceOrigin origin;
	origin.FileName = fileName;
	// Unlike getOrAddFileSource, an existing name fails here with a message.
	CSoundSource* source = insertSource(new CSoundSource(Core, fileName, std::move(origin), streamMode));
	// A failed preload takes the new source out of the list again, so nothing is left behind.
	if (source && preload && !source->prepare(Loaders, Log))
	{
		removeListed(source);
		return nullptr;
	}
	return source;
}

ISoundSource* CSoundEngine::addMemorySource(const void* data, int sizeInBytes, const char* name, bool copyMemory)
{
	CSoundLock lock(*Core);
	if (!name)
		return nullptr;
	// The name is checked before any memory is copied.
	if (Sources.find(name))
	{
		Log.print("Cannot add sound source, it exists already", name);
		return nullptr;
	}
	if (!data || sizeInBytes <= 0)
	{
		Log.print("Cannot add sound source from empty memory");
		return nullptr;
	}
	SSourceOrigin origin;
	const auto* bytes = static_cast<const unsigned char*>(data);
	if (copyMemory)
	{
		std::shared_ptr<unsigned char> copy(new unsigned char[static_cast<size_t>(sizeInBytes)],
			std::default_delete<unsigned char[]>());
		std::memcpy(copy.get(), bytes, static_cast<size_t>(sizeInBytes));
		origin.Memory = std::move(copy);
	}
	else
		origin.Memory = std::shared_ptr<const unsigned char>(bytes, [](const unsigned char*) {});
	origin.MemorySize = sizeInBytes;
	return insertSource(new CSoundSource(Core, name, std::move(origin), ESM_NO_STREAMING));
}

ISoundSource* CSoundEngine::addPCMSource(const void* data, int sizeInBytes, const char* name,
	const SAudioStreamFormat& format)
{
	CSoundLock lock(*Core);
	if (!name)
		return nullptr;
	if (Sources.find(name))
	{
		Log.print("Cannot add sound source, it exists already", name);
		return nullptr;
	}
	// The size is only compared with a frame when the format is playable, so an unsupported format
	// reaches the message below instead.
	if (!data || sizeInBytes <= 0 || (isPlayableFormat(format) && sizeInBytes < format.getFrameSize()))
	{
		Log.print("Cannot add sound source from empty memory");
		return nullptr;
	}
	if (!isPlayableFormat(format))
	{
		Log.print("Cannot add sound source, unsupported sample format", name);
		return nullptr;
	}
	SSourceOrigin origin;
	origin.RawPcm = true;
	origin.PcmFormat = format;
	// A trailing partial frame is cut off: with 4-byte frames, 10 bytes give FrameCount 2 and 8
	// copied bytes.
	origin.PcmFormat.FrameCount = sizeInBytes / format.getFrameSize();
	origin.MemorySize = origin.PcmFormat.FrameCount * format.getFrameSize();
	std::shared_ptr<unsigned char> copy(new unsigned char[static_cast<size_t>(origin.MemorySize)],
		std::default_delete<unsigned char[]>());
	std::memcpy(copy.get(), data, static_cast<size_t>(origin.MemorySize));
	origin.Memory = std::move(copy);
	return insertSource(new CSoundSource(Core, name, std::move(origin), ESM_NO_STREAMING));
}

ISoundSource* CSoundEngine::addSourceAlias(ISoundSource* source, const char* alias)
{
	CSoundLock lock(*Core);
	if (!source || !alias)
		return nullptr;
	if (Sources.find(alias))
	{
		Log.print("Cannot add sound source, it exists already", alias);
		return nullptr;
	}
	// The alias shares the origin, decoder and decoded buffer of the source it copies.
	return insertSource(static_cast<CSoundSource*>(source)->createAlias(alias));
}

// Callers hold the lock; each matching sound is detached and loses the engine's reference.
void CSoundEngine::stopSoundsOf(const CSoundSource* source)
{
	for (auto it = Playing.begin(); it != Playing.end();)
	{
		if ((*it)->getSoundSource() == source)
		{
			(*it)->detach();
			(*it)->drop();
			it = Playing.erase(it);
		}
		else
			++it;
	}
}

void CSoundEngine::removeListed(CSoundSource* source)
{
	// Sounds go first so none still plays from the source's buffers when they are released.
	stopSoundsOf(source);
	Sources.remove(source->getNameString());
	source->releaseEngineResources();
	source->drop();
}

void CSoundEngine::removeSource(const char* name)
{
	CSoundLock lock(*Core);
	CSoundSource* source = name ? Sources.find(name) : nullptr;
	if (!source)
	{
		Log.print("Cannot find sound source to remove");
		return;
	}
	removeListed(source);
}

void CSoundEngine::removeSource(ISoundSource* source)
{
	CSoundLock lock(*Core);
	CSoundSource* listed = source ? Sources.find(source->getName()) : nullptr;
	// The listed source must be this very object; a different source under the same name is left
	// alone.
	if (!listed || listed != source)
	{
		Log.print("Cannot find sound source to remove");
		return;
	}
	removeListed(listed);
}

void CSoundEngine::removeAllSources()
{
	CSoundLock lock(*Core);
	// Runs under the same recursive lock; sounds stop before the sources' resources are released.
	stopEverySound();
	for (CSoundSource* source : Sources.getAll())
		source->releaseEngineResources();
	Sources.clear();
}

void CSoundEngine::setMasterVolume(float volume)
{
	CSoundLock lock(*Core);
	// The volume is held to 0..1, so 1.5 becomes 1.
	MasterVolume = std::clamp(volume, 0.f, 1.f);
	alListenerf(AL_GAIN, MasterVolume);
}

float CSoundEngine::getMasterVolume()
{
	CSoundLock lock(*Core);
	return MasterVolume;
}

void CSoundEngine::setListener(const SVector3& position, const SVector3& lookDirection, const SVector3&,
	const SVector3& upVector)
{
	CSoundLock lock(*Core);
	// The player places the listener every frame, mostly where it already is:
	// OpenAL and the sounds have that pose already.
	SListener& listener = Core->Listener;
	// An unchanged pose is skipped only after one has been applied; the constructor's call always
	// gets through.
	if (Core->ListenerApplied && same(listener.Position, position) && same(listener.LookDirection, lookDirection) &&
		same(listener.UpVector, upVector))
		return;
	Core->ListenerApplied = true;
	listener.Position = position;
	listener.LookDirection = lookDirection;
	listener.UpVector = upVector;
	// With hardware 3D, OpenAL places the sounds itself and only the listener, converted to
	// OpenAL's axes, is handed over.
	if (Core->Hardware3D)
	{
		SVector3 look, up, right;
		CSpatializer::getListenerAxes(listener, look, up, right);
		const SVector3 at = CSpatializer::toOpenAL(position);
		const SVector3 alLook = CSpatializer::toOpenAL(look);
		const SVector3 alUp = CSpatializer::toOpenAL(up);
		const ALfloat orientation[6] = {alLook.X, alLook.Y, alLook.Z, alUp.X, alUp.Y, alUp.Z};
		alListener3f(AL_POSITION, at.X, at.Y, at.Z);
		alListenerfv(AL_ORIENTATION, orientation);
		return;
	}
	// Otherwise each 3D sound recomputes its own placement against the new pose; 2D sounds do not
	// depend on it.
	for (CPlayingSound* sound : Playing)
	{
		if (sound->is3D())
			sound->applyParameters();
	}
}

void CSoundEngine::addStreamLoader(IAudioStreamLoader* loader)
{
	CSoundLock lock(*Core);
	Loaders.add(loader);
}

void CSoundEngine::setDefaultMinDistance(float distance)
{
	CSoundLock lock(*Core);
	// Only applies to sounds started later from sources whose own default is negative.
	DefaultMinDistance = distance;
}

float CSoundEngine::getDefaultMinDistance()
{
	CSoundLock lock(*Core);
	return DefaultMinDistance;
}

void CSoundEngine::setDefaultMaxDistance(float distance)
{
	CSoundLock lock(*Core);
	DefaultMaxDistance = distance;
}

float CSoundEngine::getDefaultMaxDistance()
{
	CSoundLock lock(*Core);
	return DefaultMaxDistance;
}

bool CSoundEngine::playMusic(const char*)
{
	Log.print("playMusic() is not implemented in this version, yet. Sorry");
	return false;
}

} // namespace audrel
