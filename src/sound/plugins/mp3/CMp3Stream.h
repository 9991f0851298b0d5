#pragma once

#include "audrel/IAudioStream.h"
#include "audrel/IFileReader.h"

#include <mpg123.h>

namespace audrel
{

//! MPEG audio decoded by libmpg123 as 16-bit samples.
class CMp3Stream : public IAudioStream
{
public:
	//! Returns null when the file does not start as MPEG audio.
	static CMp3Stream* open(IFileReader* file);
	~CMp3Stream() override;

	SAudioStreamFormat getFormat() const override { return Format; }
	int readFrames(void* target, int frameCount) override;
	bool setPosition(long long frame) override;

private:
	CMp3Stream(IFileReader* file, mpg123_handle* handle);

	IFileReader* File;
	mpg123_handle* Handle;
	SAudioStreamFormat Format;
};

} // namespace audrel
