#pragma once

#include "CSoundCore.h"

namespace audrel
{

//! 3D placement arithmetic. Positions are in the presentation's left-handed
//! frame (x right, y up, z forward); OpenAL's frame has z pointing back.
class CSpatializer
{
public:
	struct SSoftware3D
	{
		//! Distance attenuation, 0 to 1.
		float Gain = 1.f;
		//! Unit direction in OpenAL's listener space (x right, y up, -z ahead).
		SVector3 Direction;
	};

	static SVector3 toOpenAL(const SVector3& v) { return {v.X, v.Y, -v.Z}; }

	//! Orthonormal look and up vectors of the listener (look wins over up).
	static void getListenerAxes(const SListener& listener, SVector3& look, SVector3& up, SVector3& right);

	static float attenuation(float distance, float minDistance, float maxDistance, bool linear);

	//! Attenuation and direction of a sound as the engine computes them itself.
	static SSoftware3D computeSoftware3D(const SListener& listener, const SVector3& position, float minDistance,
		float maxDistance, bool linear);
};

} // namespace audrel
