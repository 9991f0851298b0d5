#pragma once

#include "audrel/IAudioStream.h"
#include "audrel/IFileReader.h"

struct openmpt_module;

namespace audrel
{

//! Tracker modules rendered by libopenmpt as 16-bit stereo.
class CModuleStream : public IAudioStream
{
public:
	static constexpr int RENDER_RATE = 44100;

	//! Returns null when the file is not a module libopenmpt can play.
	static CModuleStream* open(IFileReader* file);
	~CModuleStream() override;

	SAudioStreamFormat getFormat() const override { return Format; }
	int readFrames(void* target, int frameCount) override;
	bool setPosition(long long frame) override;

private:
	explicit CModuleStream(openmpt_module* module);

	openmpt_module* Module;
	SAudioStreamFormat Format;
};

} // namespace audrel
