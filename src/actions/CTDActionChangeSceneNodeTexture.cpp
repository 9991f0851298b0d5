/*
 * Holds one counted reference to a texture and applies it to a target node when executed. A 2D
 * overlay node gets the texture as its image, and any other node gets it in texture layer 0 of
 * each material. setTexture is the only place the reference changes: clone, readAttributes and
 * describe all go through it, and the destructor drops what remains.
 */
#include "actions/CTDActionChangeSceneNodeTexture.h"

#include "actions/CTDNodeChecks.h"
#include "actions/ETDActionType.h"
#include "format/IVornRecordFields.h"
#include "nodes/CVorn2DOverlayNode.h"
#include "nodes/EVornNodeType.h"

#include <IAttributes.h>
#include <ISceneNode.h>
#include <ITexture.h>

#include <new>

using namespace irr;

namespace tandril
{

CTDActionChangeSceneNodeTexture::~CTDActionChangeSceneNodeTexture()
{
	if (Texture)
		Texture->drop();
}

void CTDActionChangeSceneNodeTexture::setTexture(video::ITexture* texture)
{
	// Grab first: the new texture may be the one already held.
	if (texture)
		texture->grab();
	if (Texture)
		Texture->drop();
	Texture = texture;
}

s32 CTDActionChangeSceneNodeTexture::getType() const
{
	return ETAT_CHANGE_SCENE_NODE_TEXTURE;
}

ITDAction* CTDActionChangeSceneNodeTexture::clone() const
{
	// Sharing goes through setTexture, so the copy holds its own reference.
	CTDActionChangeSceneNodeTexture* copy = new CTDActionChangeSceneNodeTexture();
	copy->Mode = Mode;
	copy->Target = Target;
	copy->setTexture(Texture);
	return copy;
}

void CTDActionChangeSceneNodeTexture::execute(scene::ISceneNode* current, const STDActionContext& context)
{
	// These are the same checks as the vector actions' findTarget, repeated because this class
	// does not derive from them.
	if (!current || !context.SceneManager)
		return;
	scene::ISceneNode* node = Target.resolve(current, context.SceneManager);
	if (!node)
	{
		CTDNodeChecks::reportMissingTarget(context, "ChangeSceneNodeTexture", MissingTargetReported);
		return;
	}
	// The type id is checked before the cast; if the cast fails, the node is left unchanged.
	if (u32(node->getType()) == u32(EVNT_2D_OVERLAY))
	{
		if (CVorn2DOverlayNode* overlay = dynamic_cast<CVorn2DOverlayNode*>(node))
			overlay->setImage(Texture);
		return;
	}
	// The engine's material layers hold no references: the textures live in
	// the driver's cache, which outlives the scenes.
	for (u32 i = 0; i < node->getMaterialCount(); ++i)
		node->getMaterial(i).setTexture(0, Texture);
}

void CTDActionChangeSceneNodeTexture::writeAttributes(io::IAttributes* out, scene::ISceneManager* manager) const
{
	Target.writeAttribute(out, "Change which SceneNode", manager);
	out->addTexture("Texture", Texture);
}

void CTDActionChangeSceneNodeTexture::readAttributes(io::IAttributes* in, scene::ISceneManager* manager)
{
	Target.readAttribute(in, "Change which SceneNode", manager);
	// A missing attribute keeps the current texture instead of clearing it.
	if (in->existsAttribute("Texture"))
		setTexture(in->getAttributeAsTexture("Texture"));
}

void CTDActionChangeSceneNodeTexture::describe(IVornRecordFields& f)
{
	Mode = f.int32("Mode", Mode);
	Target.describe(f, "TargetId", "UseCurrentNode");
	// This works when the field returns the held texture unchanged, because setTexture grabs
	// before it drops.
	setTexture(f.texture("Texture", Texture));
	f.reserved();
}

IReferenceCounted* CTDActionChangeSceneNodeTexture::create(const SVornCreation&)
{
	return new (std::nothrow) CTDActionChangeSceneNodeTexture();
}

} // namespace tandril
