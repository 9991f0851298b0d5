/*
 * Wraps an mpg123 decoder around an IFileReader. open sets up the handle with callbacks that read
 * through the reader, limits output to 16-bit mono or stereo at fixed rates, then reads the format
 * and scans for the length. Each stream holds a reference to its file and owns its handle until
 * destruction.
 */
#include "CMp3Stream.h"

#include <cstdio>
#include <initializer_list>

namespace audrel
{
namespace
{

ssize_t readCallback(void* source, void* target, size_t size)
{
	// Each read is capped at 2^30 bytes so the count fits the reader's int parameter.
	const int chunk = size > 0x40000000 ? 0x40000000 : static_cast<int>(size);
	return static_cast<IFileReader*>(source)->read(target, chunk);
}

off_t seekCallback(void* source, off_t offset, int whence)
{
	IFileReader* file = static_cast<IFileReader*>(source);
	long long target = offset;
	if (whence == SEEK_CUR)
		target += file->getPos();
	else if (whence == SEEK_END)
		target += file->getSize();
	// Returns the new absolute position, or -1 when the seek fails.
	if (!file->seek(target))
		return -1;
	return static_cast<off_t>(target);
}

} // namespace

CMp3Stream* CMp3Stream::open(IFileReader* file)
{
	mpg123_handle* handle = mpg123_new(nullptr, nullptr);
	if (!handle)
		return nullptr;
	// No resync: other loaders' files must not pass for MPEG audio because
	// a frame header turns up somewhere inside them.
	mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_NO_RESYNC, 0.);
	mpg123_format_none(handle);
	// Limiting output to these rates and 16-bit samples means getformat can only report a format
	// the engine plays.
	for (long rate : {8000l, 11025l, 12000l, 16000l, 22050l, 24000l, 32000l, 44100l, 48000l})
		mpg123_format(handle, rate, MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
	CMp3Stream* stream = new CMp3Stream(file, handle);
	long rate = 0;
	int channels = 0;
	int encoding = 0;
	if (mpg123_replace_reader_handle(handle, readCallback, seekCallback, nullptr) != MPG123_OK ||
		mpg123_open_handle(handle, file) != MPG123_OK ||
		mpg123_getformat(handle, &rate, &channels, &encoding) != MPG123_OK || encoding != MPG123_ENC_SIGNED_16 ||
		(channels != 1 && channels != 2))
	{
		// The destructor closes and deletes the handle and drops the grabbed file, so this cleans
		// up every failure path.
		stream->drop();
		return nullptr;
	}
	stream->Format.ChannelCount = channels;
	stream->Format.SampleRate = static_cast<int>(rate);
	stream->Format.SampleFormat = ESF_S16;
	// The full scan makes mpg123_length exact, at the cost of reading the whole file once.
	mpg123_scan(handle);
	const off_t length = mpg123_length(handle);
	stream->Format.FrameCount = length < 0 ? -1 : static_cast<long long>(length);
	return stream;
}

CMp3Stream::CMp3Stream(IFileReader* file, mpg123_handle* handle) : File(file), Handle(handle)
{
	File->grab();
}

CMp3Stream::~CMp3Stream()
{
	mpg123_close(Handle);
	mpg123_delete(Handle);
	File->drop();
}

int CMp3Stream::readFrames(void* target, int frameCount)
{
	const int frameSize = Format.getFrameSize();
	size_t done = 0;
	const int result = mpg123_read(Handle, static_cast<unsigned char*>(target),
		static_cast<size_t>(frameCount) * frameSize, &done);
	if (result != MPG123_OK && result != MPG123_DONE && done == 0)
		return result == MPG123_NEW_FORMAT ? 0 : -1;
	// Partial frames are discarded: 4102 bytes of 16-bit stereo give 1025 frames.
	return static_cast<int>(done / static_cast<size_t>(frameSize));
}

bool CMp3Stream::setPosition(long long frame)
{
	return mpg123_seek(Handle, static_cast<off_t>(frame), SEEK_SET) >= 0;
}

} // namespace audrel
