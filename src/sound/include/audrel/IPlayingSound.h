#pragma once

#include "EAudrelTypes.h"
#include "IReferenceCounted.h"

namespace audrel
{

class ISoundSource;

//! One started sound. The engine holds a reference while it plays; a
//! caller that received it holds another and must drop it.
class IPlayingSound : public IReferenceCounted
{
public:
	virtual void setIsPaused(bool paused = true) = 0;
	virtual bool getIsPaused() const = 0;

	//! Stops the sound for good; it counts as finished afterwards.
	virtual void stop() = 0;

	virtual float getVolume() const = 0;
	//! Volume 0 to 1; values outside are clamped.
	virtual void setVolume(float volume) = 0;

	virtual bool isLooped() const = 0;
	virtual bool is3D() const = 0;

	virtual bool isFinished() = 0;

	virtual void setMinDistance(float distance) = 0;
	virtual float getMinDistance() const = 0;
	virtual void setMaxDistance(float distance) = 0;
	virtual float getMaxDistance() const = 0;

	virtual void setPosition(const SVector3& position) = 0;
	virtual SVector3 getPosition() const = 0;

	//! The source it plays; no new reference.
	virtual ISoundSource* getSoundSource() const = 0;
};

} // namespace audrel
