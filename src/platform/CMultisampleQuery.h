#ifndef TANDRIL_PLATFORM_CMULTISAMPLEQUERY_H
#define TANDRIL_PLATFORM_CMULTISAMPLEQUERY_H

#include <irrTypes.h>

namespace irr::video
{
class IVideoDriver;
}

namespace tandril
{

//! How many samples per pixel the window a renderer draws into really has:
//! the engine may have settled for fewer than it was asked for, or none.
class CMultisampleQuery
{
public:
	//! The samples of the OpenGL renderer's current drawable, or of the
	//! Direct3D renderer's back buffer; 0 for the renderers that draw without
	//! multisampling.
	static irr::u32 getSamples(irr::video::IVideoDriver* driver);
};

} // namespace tandril

#endif
