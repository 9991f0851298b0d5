#ifndef TANDRIL_NODES_CVORNHOTSPOTNODE_H
#define TANDRIL_NODES_CVORNHOTSPOTNODE_H

#include "format/IVornSerializationSupport.h"
#include "format/SVornCreation.h"

#include <ICameraSceneNode.h>
#include <ISceneNode.h>
#include <ITexture.h>

namespace tandril
{

//! A clickable picture pinned to a 3D point ("hspt").
/** Draws its image centred on the screen projection of its absolute
position. The click settings are kept and exposed but never acted on: what a
click does is up to the node's behaviours. */
class CVornHotspotNode : public irr::scene::ISceneNode, public IVornSerializationSupport
{
public:
	//! The screen position reported for a point that has no projection.
	static constexpr irr::s32 Offscreen = -10000;

	CVornHotspotNode(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* manager, irr::s32 id,
		const irr::core::vector3df& position = irr::core::vector3df(0, 0, 0));
	~CVornHotspotNode() override;

	//! The factory of the type registry: a hotspot without a parent.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	void OnRegisterSceneNode() override;
	void render() override;
	const irr::core::aabbox3d<irr::f32>& getBoundingBox() const override { return Box; }
	irr::scene::ESCENE_NODE_TYPE getType() const override;
	//! Hotspots are not cloned: answers null.
	irr::scene::ISceneNode* clone(irr::scene::ISceneNode* newParent = 0,
		irr::scene::ISceneManager* newManager = 0) override;
	void serializeAttributes(irr::io::IAttributes* out,
		irr::io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(irr::io::IAttributes* in, irr::io::SAttributeReadWriteOptions* options = 0) override;

	void describe(IVornRecordFields& fields) override;
	//! The settings' click chunks are written only when their switch is on.
	void writeContent(CVornSerializer* writer) const override;

	//! The screen pixel of a 3D point seen by camera (null: the active one),
	//! or (Offscreen, Offscreen) without a camera or behind it.
	irr::core::position2di getScreenPosition(const irr::core::vector3df& point,
		const irr::scene::ICameraSceneNode* camera = nullptr) const;
	irr::core::dimension2di getPixelSize() const { return irr::core::dimension2di(Width, Height); }
	//! Whether the screen point lies in the rectangle the click behaviour tests.
	bool isPointInside(const irr::core::position2di& point) const;

	void setImage(irr::video::ITexture* texture);
	irr::video::ITexture* getImage() const { return Image; }

	irr::core::aabbox3d<irr::f32> Box;
	irr::s32 Width = 32;
	irr::s32 Height = 32;
	irr::core::stringc Caption;
	bool OpenWebsite = false;
	irr::core::stringc Website;
	irr::core::stringc Target;
	bool GotoScene = false;
	irr::core::stringc Scene;
	bool ExecuteJScript = false;
	irr::core::stringc JScript;
	//! Stored with the hotspot for the authoring tool; unused by the player.
	irr::core::vector2df StoredVector;
	irr::s32 StoredValue = -1;
	irr::core::stringc StoredText;
	bool StoredFlag = false;

private:
	irr::video::ITexture* Image = nullptr;
};

} // namespace tandril

#endif
