/*
 * Draws wire pictures with the video driver: begin sets the driver up so lines land in world space
 * unlit, circlePoint places a point on an axis-aligned circle, and drawCircle joins sixteen such
 * points into a closed loop.
 */
#include "behaviours/CVornAnimationDrawing.h"

#include <IVideoDriver.h>
#include <SMaterial.h>
#include <matrix4.h>

#include <cmath>

using namespace irr;

namespace tandril
{

void CVornAnimationDrawing::begin(video::IVideoDriver* driver)
{
	if (!driver)
		return;
	driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
	video::SMaterial material;
	material.Lighting = false;
	driver->setMaterial(material);
}

core::vector3df CVornAnimationDrawing::circlePoint(const core::vector3df& centre, f32 radius, E_CIRCLE_PLANE plane,
	f64 angle)
{
	// Cosine goes on the plane's first axis and sine on its second; e.g. radius 2 and angle 0 in
	// ECP_XZ give centre + (2, 0, 0).
	const f32 a = f32(std::cos(angle) * radius);
	const f32 b = f32(std::sin(angle) * radius);
	switch (plane)
	{
	case ECP_XZ:
		return centre + core::vector3df(a, 0.f, b);
	case ECP_YZ:
		return centre + core::vector3df(0.f, a, b);
	// ECP_XY, and any value outside the enum, fall through to the X-Y plane below.
	case ECP_XY:
		break;
	}
	return centre + core::vector3df(a, b, 0.f);
}

void CVornAnimationDrawing::drawCircle(video::IVideoDriver* driver, const core::vector3df& centre, f32 radius,
	E_CIRCLE_PLANE plane, video::SColor color)
{
	if (!driver)
		return;
	const f64 step = 2.0 * core::PI64 / f64(CircleSegments);
	core::vector3df previous = circlePoint(centre, radius, plane, 0.0);
	// k runs 1..16 and draws 16 lines; the last point, at 2 pi, meets the first and closes the
	// circle.
	for (u32 k = 1; k <= CircleSegments; ++k)
	{
		const core::vector3df next = circlePoint(centre, radius, plane, step * f64(k));
		driver->draw3DLine(previous, next, color);
		previous = next;
	}
}

} // namespace tandril
