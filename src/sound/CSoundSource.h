#pragma once

#include "CDecodedSound.h"
#include "CMessageLog.h"
#include "CSoundCore.h"
#include "CStreamLoaderChain.h"
#include "audrel/ISoundSource.h"

#include <memory>
#include <string>

namespace audrel
{

//! Where a source's bytes come from; aliases share it.
struct SSourceOrigin
{
	//! Opened from disk when there is no memory data.
	std::string FileName;
	std::shared_ptr<const unsigned char> Memory;
	long long MemorySize = 0;
	//! The memory holds raw samples in PcmFormat instead of a sound file.
	bool RawPcm = false;
	SAudioStreamFormat PcmFormat;
};

class CSoundSource : public ISoundSource
{
public:
	static constexpr int DEFAULT_FORCED_STREAMING_THRESHOLD = 2000000;
	//! Automatic mode streams sounds whose decoded size is above this.
	static constexpr long long AUTO_STREAMING_SIZE = 512000;

	CSoundSource(std::shared_ptr<CSoundCore> core, const std::string& name, SSourceOrigin origin, EStreamMode mode);
	~CSoundSource() override;

	//! A new source under another name sharing this one's data and settings.
	CSoundSource* createAlias(const std::string& alias) const;

	const char* getName() const override { return Name.c_str(); }
	const std::string& getNameString() const { return Name; }
	void setStreamMode(EStreamMode mode) override;
	EStreamMode getStreamMode() const override;
	void setDefaultVolume(float volume) override;
	float getDefaultVolume() const override;
	void setDefaultMinDistance(float distance) override;
	float getDefaultMinDistance() const override;
	void setDefaultMaxDistance(float distance) override;
	float getDefaultMaxDistance() const override;
	void setForcedStreamingThreshold(int bytes) override;
	int getForcedStreamingThreshold() const override;
	SAudioStreamFormat getAudioFormat() const override;

	// The engine calls the rest under its lock.

	//! Chooses a decoder and decides streaming on the first call; decodes
	//! the whole data when not streamed. False (with a message) on failure.
	bool prepare(const CStreamLoaderChain& loaders, const CMessageLog& log);
	bool isStreamed() const { return Streamed; }
	//! A new stream from the start of the data for one streamed sound.
	IAudioStream* openStream(const CMessageLog& log) const;
	const std::shared_ptr<CDecodedSound>& getDecoded() const { return Decoded; }
	//! Lets go of decoders and buffers, which may belong to a plugin or a
	//! context about to go; the source is prepared again if played later.
	void releaseEngineResources();

private:
	IFileReader* openFile() const;
	IAudioStream* chooseStream(IFileReader* file, const CStreamLoaderChain& loaders, const CMessageLog& log);
	bool decodeWhole(IAudioStream* stream, const CMessageLog& log);

	std::shared_ptr<CSoundCore> Core;
	std::string Name;
	SSourceOrigin Origin;
	EStreamMode Mode;
	float DefaultVolume = 1.f;
	float DefaultMinDistance = -1.f;
	float DefaultMaxDistance = -1.f;
	int ForcedStreamingThreshold = DEFAULT_FORCED_STREAMING_THRESHOLD;

	bool Prepared = false;
	bool Streamed = false;
	//! Makes the streams of a streamed source; null for raw samples.
	IAudioStreamLoader* Loader = nullptr;
	SAudioStreamFormat Format;
	std::shared_ptr<CDecodedSound> Decoded;
};

} // namespace audrel
