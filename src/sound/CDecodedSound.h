#pragma once

#include "CSoundCore.h"
#include "audrel/EAudrelTypes.h"

#include <AL/al.h>

#include <memory>

namespace audrel
{

//! A whole decoded sound in an OpenAL buffer, shared by a source and its aliases.
class CDecodedSound
{
public:
	//! Returns null when OpenAL refuses the data; call under the engine's lock.
	static std::shared_ptr<CDecodedSound> create(std::shared_ptr<CSoundCore> core, const SAudioStreamFormat& format,
		const void* data, int sizeInBytes);
	~CDecodedSound();

	CDecodedSound(const CDecodedSound&) = delete;
	CDecodedSound& operator=(const CDecodedSound&) = delete;

	ALuint getBuffer() const { return Buffer; }

	static ALenum getOpenALFormat(const SAudioStreamFormat& format);

private:
	CDecodedSound(std::shared_ptr<CSoundCore> core, ALuint buffer);

	std::shared_ptr<CSoundCore> Core;
	ALuint Buffer;
};

} // namespace audrel
