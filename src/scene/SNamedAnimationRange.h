#ifndef TANDRIL_SCENE_SNAMEDANIMATIONRANGE_H
#define TANDRIL_SCENE_SNAMEDANIMATIONRANGE_H

#include <irrString.h>

namespace tandril
{

//! A named stretch of a skinned mesh's animation ("walk", "run").
struct SNamedAnimationRange
{
	irr::core::stringc Name;
	irr::f32 FirstFrame = 0.f;
	irr::f32 LastFrame = 0.f;
	//! Frames per millisecond for an animated node playing the range; 0
	//! leaves the node's speed as it is.
	irr::f32 Speed = 0.f;
};

} // namespace tandril

#endif
