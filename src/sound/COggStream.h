#pragma once

#include "audrel/IAudioStream.h"
#include "audrel/IFileReader.h"

#include <vorbis/vorbisfile.h>

namespace audrel
{

//! Ogg Vorbis decoding through libvorbisfile, as 16-bit samples.
class COggStream : public IAudioStream
{
public:
	//! Returns null when the file is not playable Ogg Vorbis.
	static COggStream* open(IFileReader* file);
	~COggStream() override;

	SAudioStreamFormat getFormat() const override { return Format; }
	int readFrames(void* target, int frameCount) override;
	bool setPosition(long long frame) override;

private:
	explicit COggStream(IFileReader* file);

	IFileReader* File;
	OggVorbis_File Vorbis;
	bool VorbisOpen = false;
	SAudioStreamFormat Format;
};

} // namespace audrel
