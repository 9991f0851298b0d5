#ifndef TANDRIL_NODES_CVORNBILLBOARDSCENENODE_H
#define TANDRIL_NODES_CVORNBILLBOARDSCENENODE_H

#include "format/IVornSerializationSupport.h"
#include "format/SVornCreation.h"

#include <IBillboardSceneNode.h>
#include <S3DVertex.h>
#include <SMaterial.h>

namespace irr::scene
{
class ICameraSceneNode;
}

namespace tandril
{

//! A textured quad that faces the camera ("fbll"), freely or turning only
//! about the world's vertical axis.
class CVornBillboardSceneNode : public irr::scene::IBillboardSceneNode, public IVornSerializationSupport
{
public:
	CVornBillboardSceneNode(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* manager, irr::s32 id,
							const irr::core::vector3df& position, const irr::core::dimension2d<irr::f32>& size,
							irr::video::SColor topColour, irr::video::SColor bottomColour);

	void OnRegisterSceneNode() override;
	void render() override;
	const irr::core::aabbox3d<irr::f32>& getBoundingBox() const override;
	irr::video::SMaterial& getMaterial(irr::u32 i) override;
	irr::u32 getMaterialCount() const override;
	irr::scene::ESCENE_NODE_TYPE getType() const override;
	irr::scene::ISceneNode* clone(irr::scene::ISceneNode* newParent = 0,
								  irr::scene::ISceneManager* newManager = 0) override;
	void serializeAttributes(irr::io::IAttributes* out,
							 irr::io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(irr::io::IAttributes* in, irr::io::SAttributeReadWriteOptions* options = 0) override;

	// IBillboardSceneNode. The quad has one width; the three-value forms
	// take and give the bottom edge's.
	void setSize(const irr::core::dimension2d<irr::f32>& size) override;
	void setSize(irr::f32 height, irr::f32 bottomEdgeWidth, irr::f32 topEdgeWidth) override;
	const irr::core::dimension2d<irr::f32>& getSize() const override;
	void getSize(irr::f32& height, irr::f32& bottomEdgeWidth, irr::f32& topEdgeWidth) const override;
	void setColor(const irr::video::SColor& overallColor) override;
	void setColor(const irr::video::SColor& topColor, const irr::video::SColor& bottomColor) override;
	void getColor(irr::video::SColor& topColor, irr::video::SColor& bottomColor) const override;

	bool getOccludesLight() const { return OccludesLight; }
	bool isVertical() const { return IsVertical; }
	void setVertical(bool vertical) { IsVertical = vertical; }

	//! Lays the quad out around the node's absolute position, facing camera.
	void faceCamera(const irr::scene::ICameraSceneNode& camera);
	//! The four corners as last laid out.
	const irr::video::S3DVertex* getVertices() const { return Vertices; }

	//! The factory of the type registry: a white 10 x 10 quad without a
	//! parent.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	// IVornSerializationSupport
	void describe(IVornRecordFields& fields) override;

private:
	irr::core::dimension2d<irr::f32> Size;
	irr::core::aabbox3d<irr::f32> Box;
	irr::video::SMaterial Material;
	irr::video::S3DVertex Vertices[4];
	irr::u16 Indices[6] = {0, 2, 1, 0, 3, 2};
	bool OccludesLight = false;
	bool IsVertical = false;
};

} // namespace tandril

#endif
