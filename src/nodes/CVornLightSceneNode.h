#ifndef TANDRIL_NODES_CVORNLIGHTSCENENODE_H
#define TANDRIL_NODES_CVORNLIGHTSCENENODE_H

#include "format/IVornSerializationSupport.h"
#include "format/SVornCreation.h"

#include <ILightSceneNode.h>
#include <SLight.h>

namespace tandril
{

//! A dynamic point, spot or directional light ("flgh"); in the light pass
//! it hands its data to the video driver, so lit materials take it up.
class CVornLightSceneNode : public irr::scene::ILightSceneNode, public IVornSerializationSupport
{
public:
	CVornLightSceneNode(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* manager, irr::s32 id,
						const irr::core::vector3df& position, const irr::video::SColorf& colour, irr::f32 radius);

	void OnRegisterSceneNode() override;
	void render() override;
	const irr::core::aabbox3d<irr::f32>& getBoundingBox() const override;
	irr::scene::ESCENE_NODE_TYPE getType() const override;
	irr::scene::ISceneNode* clone(irr::scene::ISceneNode* newParent = 0,
								  irr::scene::ISceneManager* newManager = 0) override;
	void serializeAttributes(irr::io::IAttributes* out,
							 irr::io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(irr::io::IAttributes* in, irr::io::SAttributeReadWriteOptions* options = 0) override;

	// ILightSceneNode
	void setLightData(const irr::video::SLight& light) override;
	const irr::video::SLight& getLightData() const override;
	irr::video::SLight& getLightData() override;
	void setVisible(bool isVisible) override;
	void setRadius(irr::f32 radius) override;
	irr::f32 getRadius() const override;
	void setLightType(irr::video::E_LIGHT_TYPE type) override;
	irr::video::E_LIGHT_TYPE getLightType() const override;
	void enableCastShadow(bool shadow = true) override;
	bool getCastShadow() const override;

	//! The factory of the type registry: a half-transparent white light of
	//! radius 100 without a parent.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	// IVornSerializationSupport
	void describe(IVornRecordFields& fields) override;

protected:
	void afterRead(CVornDeserializer* reader) override;

private:
	irr::video::SLight LightData;
	irr::core::aabbox3d<irr::f32> Box;
};

} // namespace tandril

#endif
