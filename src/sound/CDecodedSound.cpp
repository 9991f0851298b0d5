/*
 * Uploads a whole decoded sound into one OpenAL buffer and deletes it when the last shared owner
 * goes; it keeps the core alive so the destructor can lock it.
 */
#include "CDecodedSound.h"

namespace audrel
{

// Only ESF_S16 gets the 16-bit formats, and any other sample format maps to 8-bit; any channel
// count but 2 is treated as mono.
ALenum CDecodedSound::getOpenALFormat(const SAudioStreamFormat& format)
{
	if (format.SampleFormat == ESF_S16)
		return format.ChannelCount == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
	return format.ChannelCount == 2 ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8;
}

std::shared_ptr<CDecodedSound> CDecodedSound::create(std::shared_ptr<CSoundCore> core,
	const SAudioStreamFormat& format, const void* data, int sizeInBytes)
{
	// Clears any stale error, so the checks below report only these calls.
	alGetError();
	ALuint buffer = 0;
	alGenBuffers(1, &buffer);
	if (alGetError() != AL_NO_ERROR)
		return nullptr;
	alBufferData(buffer, getOpenALFormat(format), data, sizeInBytes, format.SampleRate);
	if (alGetError() != AL_NO_ERROR)
	{
		alDeleteBuffers(1, &buffer);
		return nullptr;
	}
	return std::shared_ptr<CDecodedSound>(new CDecodedSound(std::move(core), buffer));
}

CDecodedSound::CDecodedSound(std::shared_ptr<CSoundCore> core, ALuint buffer) : Core(std::move(core)), Buffer(buffer)
{
}

CDecodedSound::~CDecodedSound()
{
	CSoundLock lock(*Core);
	// Without a context the device is closed and took its buffers with it.
	if (Core->Context)
		alDeleteBuffers(1, &Buffer);
}

} // namespace audrel
