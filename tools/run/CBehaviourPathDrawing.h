#ifndef TANDRIL_TOOLS_CBEHAVIOURPATHDRAWING_H
#define TANDRIL_TOOLS_CBEHAVIOURPATHDRAWING_H

#include "player/ISceneDecoration.h"

#include <SColor.h>

namespace tandril::tools
{

//! Draws over the scene the wire pictures the behaviours give of themselves
//! (the flyers' ways, the proximity and model-viewer circles), seen through
//! the scene's active camera, so an author sees where things will move.
class CBehaviourPathDrawing : public ISceneDecoration
{
public:
	//! The colour of every picture.
	static constexpr irr::u32 Colour = 0xFFFFFF00;

	void decorate(irr::scene::ISceneManager* manager, irr::video::IVideoDriver* driver) override;
};

} // namespace tandril::tools

#endif
