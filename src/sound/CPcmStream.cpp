/*
 * Reads stored frames straight from a file region and keeps its own frame counter against the
 * announced count.
 */
#include "CPcmStream.h"

#include <algorithm>

namespace audrel
{

CPcmStream::CPcmStream(IFileReader* file, long long dataOffset, const SAudioStreamFormat& format)
	: File(file), DataOffset(dataOffset), Format(format)
{
	File->grab();
	File->seek(DataOffset);
}

CPcmStream::~CPcmStream()
{
	File->drop();
}

int CPcmStream::readFrames(void* target, int frameCount)
{
	// Capped at the frames left, so bytes past the announced data are never read.
	const long long count = std::min<long long>(frameCount, Format.FrameCount - Frame);
	if (count <= 0)
		return 0;
	const int frameSize = Format.getFrameSize();
	const int bytes = File->read(target, static_cast<int>(count) * frameSize);
	const int frames = bytes / frameSize;
	Frame += frames;
	if (frames == 0)
		return -1; // the file ended before the frames it announced
	return frames;
}

bool CPcmStream::setPosition(long long frame)
{
	if (frame < 0 || frame > Format.FrameCount)
		return false;
	// For example, frame 10 of stereo 16-bit audio (4-byte frames) at data offset 44 seeks to byte
	// 84.
	if (!File->seek(DataOffset + frame * Format.getFrameSize()))
		return false;
	Frame = frame;
	return true;
}

} // namespace audrel
