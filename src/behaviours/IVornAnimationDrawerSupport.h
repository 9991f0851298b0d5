#ifndef TANDRIL_BEHAVIOURS_IVORNANIMATIONDRAWERSUPPORT_H
#define TANDRIL_BEHAVIOURS_IVORNANIMATIONDRAWERSUPPORT_H

#include <SColor.h>

namespace irr
{
namespace scene
{
class ISceneNode;
}
namespace video
{
class IVideoDriver;
}
} // namespace irr

namespace tandril
{

//! A wire picture of what a behaviour does, for the authoring tool. The
//! player never draws it.
class IVornAnimationDrawerSupport
{
public:
	virtual ~IVornAnimationDrawerSupport() = default;

	//! Draws nothing unless the behaviour has something to show.
	virtual void drawAnimation(irr::video::IVideoDriver* /*driver*/, irr::scene::ISceneNode* /*node*/,
		irr::video::SColor /*color*/)
	{
	}
};

} // namespace tandril

#endif
