/*
 * Decodes Ogg Vorbis through libvorbisfile, which pulls its bytes from an IFileReader through
 * callbacks over read, seek and position. open keeps the stream only when the Vorbis handle opens
 * and the format is playable. On any other outcome the stream is dropped, and its destructor
 * clears the handle only if it was opened. readFrames calls ov_read until the request is filled or
 * the data runs out.
 */
#include "COggStream.h"

#include "SFormatLimits.h"

#include <cstdio>

namespace audrel
{
namespace
{

size_t readCallback(void* target, size_t size, size_t count, void* source)
{
	const size_t bytes = size * count;
	// Refuses zero-size items, which would divide by zero below, and requests over 1 GiB, which
	// would not fit the int read.
	if (size == 0 || bytes > 0x40000000)
		return 0;
	const int got = static_cast<IFileReader*>(source)->read(target, static_cast<int>(bytes));
	// Counts whole items only; a partial trailing item is left out of the count.
	return static_cast<size_t>(got) / size;
}

int seekCallback(void* source, ogg_int64_t offset, int whence)
{
	IFileReader* file = static_cast<IFileReader*>(source);
	long long target = offset;
	if (whence == SEEK_CUR)
		target += file->getPos();
	else if (whence == SEEK_END)
		target += file->getSize();
	return file->seek(target) ? 0 : -1;
}

long tellCallback(void* source)
{
	return static_cast<long>(static_cast<IFileReader*>(source)->getPos());
}

} // namespace

COggStream* COggStream::open(IFileReader* file)
{
	COggStream* stream = new COggStream(file);
	// There is no close callback, because the reader is dropped by the destructor instead.
	const ov_callbacks callbacks = {readCallback, seekCallback, nullptr, tellCallback};
	if (ov_open_callbacks(file, &stream->Vorbis, nullptr, 0, callbacks) == 0)
	{
		stream->VorbisOpen = true;
		const vorbis_info* info = ov_info(&stream->Vorbis, -1);
		if (info)
		{
			stream->Format.ChannelCount = info->channels;
			stream->Format.SampleRate = static_cast<int>(info->rate);
			stream->Format.SampleFormat = ESF_S16;
			const ogg_int64_t total = ov_pcm_total(&stream->Vorbis, -1);
			stream->Format.FrameCount = total < 0 ? -1 : total;
			if (isPlayableFormat(stream->Format))
				return stream;
		}
	}
	stream->drop();
	return nullptr;
}

COggStream::COggStream(IFileReader* file) : File(file)
{
	File->grab();
}

COggStream::~COggStream()
{
	if (VorbisOpen)
		ov_clear(&Vorbis);
	File->drop();
}

int COggStream::readFrames(void* target, int frameCount)
{
	const int frameSize = Format.getFrameSize();
	char* out = static_cast<char*>(target);
	int done = 0;
	int holes = 0;
	while (done < frameCount)
	{
		int bitstream = 0;
		// ov_read is asked for little-endian, 16-bit, signed samples.
		const long got = ov_read(&Vorbis, out + done * frameSize, (frameCount - done) * frameSize, 0, 2, 1, &bitstream);
		// Up to 63 holes are skipped per call; the 64th falls through to the error return below.
		if (got == OV_HOLE && ++holes < 64)
			continue; // a gap in the pages; decoding goes on after it
		if (got <= 0)
			return done > 0 ? done : static_cast<int>(got < 0 ? -1 : 0);
		// A chained part with another layout cannot continue this voice.
		const vorbis_info* info = ov_info(&Vorbis, bitstream);
		if (!info || info->channels != Format.ChannelCount)
			return done;
		done += static_cast<int>(got / frameSize);
	}
	return done;
}

bool COggStream::setPosition(long long frame)
{
	return ov_pcm_seek(&Vorbis, frame) == 0;
}

} // namespace audrel
