#ifndef TANDRIL_BEHAVIOURS_CVORNANIMATIONDRAWING_H
#define TANDRIL_BEHAVIOURS_CVORNANIMATIONDRAWING_H

#include <SColor.h>
#include <vector3d.h>

namespace irr::video
{
class IVideoDriver;
}

namespace tandril
{

//! Wire drawing for the behaviours' editor pictures.
class CVornAnimationDrawing
{
public:
	//! Segments of a full circle; the closed polyline has one point more.
	static constexpr irr::u32 CircleSegments = 16;

	//! The planes a circle can lie in.
	enum E_CIRCLE_PLANE
	{
		ECP_XZ,
		ECP_YZ,
		ECP_XY
	};

	//! Identity world transform and a material without lighting, so that
	//! lines are drawn in world coordinates and in their own colour.
	static void begin(irr::video::IVideoDriver* driver);

	//! The point at angle on a circle of radius around centre in plane.
	static irr::core::vector3df circlePoint(const irr::core::vector3df& centre, irr::f32 radius, E_CIRCLE_PLANE plane,
		irr::f64 angle);

	//! A closed polyline through the points at the angles k * 2 pi / 16,
	//! k = 0..16. Call begin() first.
	static void drawCircle(irr::video::IVideoDriver* driver, const irr::core::vector3df& centre, irr::f32 radius,
		E_CIRCLE_PLANE plane, irr::video::SColor color);
};

} // namespace tandril

#endif
