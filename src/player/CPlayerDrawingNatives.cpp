/*
 * Script natives that draw 2D rectangles and textures directly through the video driver. They act
 * only while the player runs the frame handler, which drawFrame calls between the scene and the
 * user interface. At any other time, or with other than five arguments, they draw nothing and
 * return no value.
 */
#include "player/CPlayerDrawingNatives.h"

#include "player/CPlayer.h"
#include "player/CPlayerScriptNatives.h"
#include "script/CScriptNativeCall.h"

#include <irrlicht.h>

using namespace irr;

namespace tandril
{

namespace
{

//! The driver while the frame handler runs with five arguments; else null.
video::IVideoDriver* drawingDriver(const CScriptNativeCall& call)
{
	CPlayer* player = CPlayerScriptNatives::playerOf(call);
	if (!call.engine() || !player || !player->isInFrameCallback() || call.count() != 5 || !player->getDevice())
		return nullptr;
	return player->getDevice()->getVideoDriver();
}

// Arguments 1 to 4 are the corners x1, y1, x2, y2; for example, 10, 20, 110, 70 covers 100 by 50
// pixels.
core::rect<s32> rectangleArguments(CScriptArguments& arguments)
{
	return core::rect<s32>(arguments.getInt(1), arguments.getInt(2), arguments.getInt(3), arguments.getInt(4));
}

int drawColoredRectangle(SQVM* vm)
{
	CScriptNativeCall call(vm);
	if (video::IVideoDriver* driver = drawingDriver(call))
		driver->draw2DRectangle(video::SColor(u32(call.arguments().getInt(0))), rectangleArguments(call.arguments()));
	return 0;
}

void drawTexture(SQVM* vm, bool useAlpha)
{
	CScriptNativeCall call(vm);
	video::IVideoDriver* driver = drawingDriver(call);
	if (!driver)
		return;
	// For textures, argument 0 is the texture's name; a name that gives no texture draws nothing.
	video::ITexture* texture = call.texture(call.arguments().getText(0));
	if (!texture)
		return;
	const core::dimension2d<u32> size = texture->getOriginalSize();
	// The source rectangle is the whole texture at its original size, so the image is stretched to
	// fill the target rectangle. useAlpha decides whether the alpha channel blends it.
	driver->draw2DImage(texture, rectangleArguments(call.arguments()), core::rect<s32>(0, 0, s32(size.Width), s32(size.Height)),
		nullptr, nullptr, useAlpha);
}

int drawTextureRectangle(SQVM* vm)
{
	drawTexture(vm, false);
	return 0;
}

int drawTextureRectangleWithAlpha(SQVM* vm)
{
	drawTexture(vm, true);
	return 0;
}

} // namespace

void CPlayerDrawingNatives::registerOn(IScriptEngine& engine)
{
	engine.registerFunction(drawColoredRectangle, "tdbDrawColoredRectangle");
	engine.registerFunction(drawTextureRectangle, "tdbDrawTextureRectangle");
	engine.registerFunction(drawTextureRectangleWithAlpha, "tdbDrawTextureRectangleWithAlpha");
}

} // namespace tandril
