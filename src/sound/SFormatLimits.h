#pragma once

#include "audrel/EAudrelTypes.h"

namespace audrel
{

// Output takes mono and stereo only; rates outside this range are taken
// for damaged headers rather than real recordings.
constexpr int MIN_SAMPLE_RATE = 1000;
constexpr int MAX_SAMPLE_RATE = 384000;

inline bool isPlayableFormat(const SAudioStreamFormat& format)
{
	return (format.ChannelCount == 1 || format.ChannelCount == 2) && format.SampleRate >= MIN_SAMPLE_RATE &&
		format.SampleRate <= MAX_SAMPLE_RATE && (format.SampleFormat == ESF_U8 || format.SampleFormat == ESF_S16);
}

} // namespace audrel
