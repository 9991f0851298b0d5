/*
 * Computes where a 3D sound lies relative to the listener. The small vector helpers feed
 * getListenerAxes, which builds an orthonormal basis from the look and up vectors.
 * computeSoftware3D combines that basis with attenuation to give a gain and a unit direction.
 */
#include "CSpatializer.h"

#include <algorithm>
#include <cmath>

namespace audrel
{
namespace
{

SVector3 sub(const SVector3& a, const SVector3& b)
{
	return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
}

float dot(const SVector3& a, const SVector3& b)
{
	return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}

SVector3 cross(const SVector3& a, const SVector3& b)
{
	return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

float length(const SVector3& v)
{
	return std::sqrt(dot(v, v));
}

bool normalize(SVector3& v)
{
	const float l = length(v);
	// Zero, tiny, NaN or infinite lengths are refused and leave v unchanged, so each caller
	// chooses its own fallback.
	if (!(l > 1e-12f) || !std::isfinite(l))
		return false;
	v = {v.X / l, v.Y / l, v.Z / l};
	return true;
}

} // namespace

void CSpatializer::getListenerAxes(const SListener& listener, SVector3& look, SVector3& up, SVector3& right)
{
	look = listener.LookDirection;
	if (!normalize(look))
		look = {0.f, 0.f, 1.f};
	up = listener.UpVector;
	// Right is up crossed with look; up (0,1,0) and look (0,0,1) give right (1,0,0).
	right = cross(up, look);
	if (!normalize(right))
	{
		// Up parallel to look: any perpendicular will do.
		right = cross(std::fabs(look.Y) < 0.9f ? SVector3{0.f, 1.f, 0.f} : SVector3{1.f, 0.f, 0.f}, look);
		normalize(right);
	}
	// Rebuilding up from look and right makes it exactly perpendicular, so look keeps its
	// direction and only up is bent.
	up = cross(look, right);
}

float CSpatializer::attenuation(float distance, float minDistance, float maxDistance, bool linear)
{
	if (minDistance <= 0.f)
		return 1.f;
	// A max below min is raised to min, so the clamp below always has a valid range.
	maxDistance = std::max(maxDistance, minDistance);
	const float d = std::clamp(distance, minDistance, maxDistance);
	if (!linear)
		return minDistance / d;
	if (maxDistance <= minDistance)
		return 1.f;
	return 1.f - (d - minDistance) / (maxDistance - minDistance);
}

CSpatializer::SSoftware3D CSpatializer::computeSoftware3D(const SListener& listener, const SVector3& position,
	float minDistance, float maxDistance, bool linear)
{
	SSoftware3D result;
	const SVector3 offset = sub(position, listener.Position);
	result.Gain = attenuation(length(offset), minDistance, maxDistance, linear);
	SVector3 look, up, right;
	getListenerAxes(listener, look, up, right);
	// Projects the offset onto the listener's axes and negates the look part, because ahead is -z
	// in OpenAL's listener space.
	SVector3 local{dot(offset, right), dot(offset, up), -dot(offset, look)};
	if (!normalize(local))
		local = {0.f, 0.f, 0.f}; // on the listener: centred
	result.Direction = local;
	return result;
}

} // namespace audrel
