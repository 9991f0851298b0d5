#pragma once

#include "EAudrelTypes.h"
#include "IReferenceCounted.h"

namespace audrel
{

//! A named sound that can be played any number of times.
class ISoundSource : public IReferenceCounted
{
public:
	virtual const char* getName() const = 0;

	virtual void setStreamMode(EStreamMode mode) = 0;
	virtual EStreamMode getStreamMode() const = 0;

	//! Volume of every sound started from this source, 0 to 1.
	virtual void setDefaultVolume(float volume) = 0;
	virtual float getDefaultVolume() const = 0;

	//! Distances of 3D sounds started from this source; -1 uses the engine's.
	virtual void setDefaultMinDistance(float distance) = 0;
	virtual float getDefaultMinDistance() const = 0;
	virtual void setDefaultMaxDistance(float distance) = 0;
	virtual float getDefaultMaxDistance() const = 0;

	//! Decoded size in bytes above which a source asked not to stream is
	//! streamed anyway; 0 or less disables it.
	virtual void setForcedStreamingThreshold(int bytes) = 0;
	virtual int getForcedStreamingThreshold() const = 0;

	//! Format of the decoded data; the channel count is 0 until the source
	//! has been prepared by its first play.
	virtual SAudioStreamFormat getAudioFormat() const = 0;
};

} // namespace audrel
