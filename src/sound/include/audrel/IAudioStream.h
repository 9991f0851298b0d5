#pragma once

#include "EAudrelTypes.h"
#include "IReferenceCounted.h"

namespace audrel
{

//! A decoder positioned in one sound's sample data.
class IAudioStream : public IReferenceCounted
{
public:
	virtual SAudioStreamFormat getFormat() const = 0;
	//! Decodes up to frameCount frames into target; returns the frames
	//! written, 0 at the end of the data and a negative value on an error.
	virtual int readFrames(void* target, int frameCount) = 0;
	//! Moves to a frame; used to rewind looped streams.
	virtual bool setPosition(long long frame) = 0;
};

} // namespace audrel
