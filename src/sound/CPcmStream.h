#pragma once

#include "audrel/IAudioStream.h"
#include "audrel/IFileReader.h"

namespace audrel
{

//! Interleaved samples stored as they are, from an offset of a file:
//! the data chunk of a WAV file or the bytes of a PCM source.
class CPcmStream : public IAudioStream
{
public:
	//! format.FrameCount must be the number of whole frames available.
	CPcmStream(IFileReader* file, long long dataOffset, const SAudioStreamFormat& format);
	~CPcmStream() override;

	SAudioStreamFormat getFormat() const override { return Format; }
	int readFrames(void* target, int frameCount) override;
	bool setPosition(long long frame) override;

private:
	IFileReader* File;
	long long DataOffset;
	SAudioStreamFormat Format;
	long long Frame = 0;
};

} // namespace audrel
