/*
 * Draws a texture as a 2D image centred where the node's absolute position projects onto the
 * screen, and keeps click settings that it stores but never acts on. getScreenPosition does the
 * projection for render and isPointInside, and both give up on the Offscreen marker. describe and
 * writeContent carry the same fields in the same order: three fields, then a settings chunk with
 * one nested chunk for each click action that is switched on. The attribute methods expose the
 * same settings, and they show or read each action's strings only while that action's switch is
 * on.
 */
#include "nodes/CVornHotspotNode.h"

#include "format/CVornSerializer.h"
#include "format/EVornChunkTag.h"
#include "format/IVornRecordFields.h"
#include "nodes/CVornNodeAttributes.h"
#include "nodes/EVornNodeType.h"

#include <IAttributes.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>

#include <cmath>
#include <new>

using namespace irr;

namespace tandril
{

CVornHotspotNode::CVornHotspotNode(scene::ISceneNode* parent, scene::ISceneManager* manager, s32 id,
	const core::vector3df& position)
	: ISceneNode(parent, manager, id, position)
{
	// The node draws a 2D image at its projected point, so its 3D Box should not decide whether it
	// is drawn.
	setAutomaticCulling(scene::EAC_OFF);
}

CVornHotspotNode::~CVornHotspotNode()
{
	// Drops the texture reference this node holds, if there is one.
	setImage(nullptr);
}

IReferenceCounted* CVornHotspotNode::create(const SVornCreation& creation)
{
	// Returns null instead of throwing when allocation fails.
	return new (std::nothrow) CVornHotspotNode(nullptr, creation.SceneManager, creation.Id, creation.Position);
}

void CVornHotspotNode::setImage(video::ITexture* texture)
{
	// Returns early for the texture already held, so its only reference is not dropped and then
	// grabbed again.
	if (texture == Image)
		return;
	if (texture)
		texture->grab();
	if (Image)
		Image->drop();
	Image = texture;
}

void CVornHotspotNode::describe(IVornRecordFields& f)
{
	Box = f.box("Box", Box);
	Width = f.int32("Width", Width);
	Height = f.int32("Height", Height);
	// Each click lambda turns its switch on, so a switch follows from its chunk being present, not
	// from a stored flag.
	f.chunk(EVCT_HOTSPOT_SETTINGS, "Settings", [&] {
		Caption = f.string("Caption", Caption);
		setImage(f.texture("Image", Image));
		StoredVector = f.vector2("StoredVector", StoredVector);
		StoredValue = f.int32("StoredValue", StoredValue);
		StoredText = f.string("StoredText", StoredText);
		StoredFlag = f.bool8("StoredFlag", StoredFlag);
		f.chunk(EVCT_HOTSPOT_EXECUTE_SCRIPT, "ExecuteJScript", [&] {
			ExecuteJScript = true;
			JScript = f.string("JScript", JScript);
		});
		f.chunk(EVCT_HOTSPOT_GO_TO_SCENE, "GotoScene", [&] {
			GotoScene = true;
			Scene = f.string("Scene", Scene);
		});
		f.chunk(EVCT_HOTSPOT_OPEN_WEBSITE, "OpenWebsite", [&] {
			OpenWebsite = true;
			Website = f.string("Website", Website);
			Target = f.string("Target", Target);
		});
	}, true);
}

void CVornHotspotNode::writeContent(CVornSerializer* writer) const
{
	writer->writeBox(Box);
	writer->writeInt(Width);
	writer->writeInt(Height);
	// The order here must match describe: Caption, Image, StoredVector, StoredValue, StoredText,
	// StoredFlag, then the click chunks.
	writer->beginChunk(EVCT_HOTSPOT_SETTINGS);
	writer->writeString(Caption);
	writer->writeTextureReference(Image);
	writer->writeVector2(StoredVector);
	writer->writeInt(StoredValue);
	writer->writeString(StoredText);
	writer->writeBool(StoredFlag);
	if (ExecuteJScript)
	{
		writer->beginChunk(EVCT_HOTSPOT_EXECUTE_SCRIPT);
		writer->writeString(JScript);
		writer->endChunk();
	}
	if (GotoScene)
	{
		writer->beginChunk(EVCT_HOTSPOT_GO_TO_SCENE);
		writer->writeString(Scene);
		writer->endChunk();
	}
	if (OpenWebsite)
	{
		writer->beginChunk(EVCT_HOTSPOT_OPEN_WEBSITE);
		writer->writeString(Website);
		writer->writeString(Target);
		writer->endChunk();
	}
	writer->endChunk();
}

core::position2di CVornHotspotNode::getScreenPosition(const core::vector3df& point,
	const scene::ICameraSceneNode* camera) const
{
	const core::position2di offscreen(Offscreen, Offscreen);
	if (!camera && SceneManager)
		camera = SceneManager->getActiveCamera();
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!camera || !driver)
		return offscreen;
	// Clip space is projection times view; p[3] becomes the clip w, which is negative for points
	// behind the camera.
	const core::matrix4 transform = camera->getProjectionMatrix() * camera->getViewMatrix();
	f32 p[4] = {point.X, point.Y, point.Z, 1.f};
	transform.multiplyWith1x4Matrix(p);
	if (p[3] < 0.f)
		return offscreen;
	// A w of 0 is treated as 1 so the divide into normalised coordinates cannot be by zero.
	const f32 d = p[3] == 0.f ? 1.f : 1.f / p[3];
	const s32 vw = driver->getViewPort().getWidth();
	const s32 vh = driver->getViewPort().getHeight();
	const core::dimension2du screen = driver->getScreenSize();
	// The integer division screen/viewport times half the viewport gives half the screen when the
	// screen is a whole multiple of it: 800/400 = 2, 2 × 200 = 400.
	const s32 hw = vw == 0 ? 0 : s32(f32(s32(screen.Width) / vw) * f32(vw / 2));
	const s32 hh = vh == 0 ? 0 : s32(f32(s32(screen.Height) / vh) * f32(vh / 2));
	// Maps NDC −1..1 to pixels and flips Y so that up is a smaller row: with hw = 400 and x = 0.5,
	// X = 400 + 200 = 600.
	return core::position2di(hw + s32(std::floor(f32(hw) * p[0] * d + 0.5f)),
		hh - s32(std::floor(f32(hh) * p[1] * d + 0.5f)));
}

bool CVornHotspotNode::isPointInside(const core::position2di& point) const
{
	const core::position2di corner = getScreenPosition(getAbsolutePosition());
	// Offscreen is only reported for both coordinates at once, so both are checked.
	if (corner.X == Offscreen && corner.Y == Offscreen)
		return false;
	// The rectangle starts at the projected point and spans Width × Height pixels toward the right
	// and down.
	return core::recti(corner.X, corner.Y, corner.X + Width, corner.Y + Height).isPointInside(point);
}

void CVornHotspotNode::OnRegisterSceneNode()
{
	if (!IsVisible)
		return;
	// The transparent pass draws after solid geometry, so the image's alpha blends over the scene;
	// children are registered only while the node is visible.
	SceneManager->registerNodeForRendering(this, scene::ESNRP_TRANSPARENT);
	ISceneNode::OnRegisterSceneNode();
}

void CVornHotspotNode::render()
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!Image || !driver)
		return;
	const core::position2di p = getScreenPosition(getAbsolutePosition());
	if (p.X == Offscreen && p.Y == Offscreen)
		return;
	const s32 vw = driver->getViewPort().getWidth();
	const s32 vh = driver->getViewPort().getHeight();
	if (vw == 0 || vh == 0)
		return;
	const core::dimension2du screen = driver->getScreenSize();
	// Scales by the same integer screen/viewport ratio as the projection, so the image keeps its
	// size relative to the screen.
	const s32 w = s32(f32(s32(screen.Width) / vw) * f32(Width));
	const s32 h = s32(f32(s32(screen.Height) / vh) * f32(Height));
	const core::dimension2du& size = Image->getOriginalSize();
	// Halving truncates, so an odd size loses a pixel: a Width of 33 gives ±16, which is 32 wide;
	// the final true uses the texture's alpha.
	driver->draw2DImage(Image, core::recti(p.X - w / 2, p.Y - h / 2, p.X + w / 2, p.Y + h / 2),
		core::recti(0, 0, s32(size.Width), s32(size.Height)), 0, 0, true);
}

scene::ESCENE_NODE_TYPE CVornHotspotNode::getType() const
{
	return static_cast<scene::ESCENE_NODE_TYPE>(EVNT_HOTSPOT);
}

scene::ISceneNode* CVornHotspotNode::clone(scene::ISceneNode*, scene::ISceneManager*)
{
	return nullptr;
}

void CVornHotspotNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	CVornNodeAttributes::writeBase(this, out, true);
	out->addInt("Width (pixels)", Width);
	out->addInt("Height (pixels)", Height);
	out->addString("Caption", Caption.c_str());
	out->addTexture("Image", Image);
	out->addBool("OnClick open website", OpenWebsite);
	// Website and Target are listed only while the switch is on, so an editor sees them when the
	// action is enabled.
	if (OpenWebsite)
	{
		out->addString("Website", Website.c_str());
		out->addString("Target", Target.c_str());
	}
	out->addBool("OnClick goto scene", GotoScene);
	if (GotoScene)
		out->addString("Scene", Scene.c_str());
	out->addBool("OnClick execute JScript", ExecuteJScript);
	if (ExecuteJScript)
		out->addString("JScript", JScript.c_str());
}

void CVornHotspotNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	CVornNodeAttributes::readBase(this, in, true);
	if (in->existsAttribute("Width (pixels)"))
		Width = in->getAttributeAsInt("Width (pixels)");
	if (in->existsAttribute("Height (pixels)"))
		Height = in->getAttributeAsInt("Height (pixels)");
	if (in->existsAttribute("Caption"))
		Caption = in->getAttributeAsString("Caption");
	if (in->existsAttribute("Image"))
		setImage(in->getAttributeAsTexture("Image"));
	if (in->existsAttribute("OnClick open website"))
		OpenWebsite = in->getAttributeAsBool("OnClick open website");
	// The switch is read first, so strings are taken only for an action that is on after this
	// call; any missing attribute keeps its current value.
	if (OpenWebsite)
	{
		if (in->existsAttribute("Website"))
			Website = in->getAttributeAsString("Website");
		if (in->existsAttribute("Target"))
			Target = in->getAttributeAsString("Target");
	}
	if (in->existsAttribute("OnClick execute JScript"))
		ExecuteJScript = in->getAttributeAsBool("OnClick execute JScript");
	if (ExecuteJScript && in->existsAttribute("JScript"))
		JScript = in->getAttributeAsString("JScript");
	if (in->existsAttribute("OnClick goto scene"))
		GotoScene = in->getAttributeAsBool("OnClick goto scene");
	if (GotoScene && in->existsAttribute("Scene"))
		Scene = in->getAttributeAsString("Scene");
}

} // namespace tandril
