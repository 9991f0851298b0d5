#ifndef TANDRIL_NODES_CVORNDUMMYTRANSFORMATIONSCENENODE_H
#define TANDRIL_NODES_CVORNDUMMYTRANSFORMATIONSCENENODE_H

#include "format/SVornCreation.h"
#include "format/IVornSerializationSupport.h"

#include <IDummyTransformationSceneNode.h>

namespace tandril
{

//! Draws nothing; gives its children a stored transformation matrix
//! ("fdyt"). Relative position, rotation and scale play no part.
class CVornDummyTransformationSceneNode : public irr::scene::IDummyTransformationSceneNode,
										  public IVornSerializationSupport
{
public:
	CVornDummyTransformationSceneNode(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* manager, irr::s32 id);

	irr::core::matrix4& getRelativeTransformationMatrix() override;
	irr::core::matrix4 getRelativeTransformation() const override;
	const irr::core::aabbox3d<irr::f32>& getBoundingBox() const override;
	void render() override;
	irr::scene::ESCENE_NODE_TYPE getType() const override;
	irr::scene::ISceneNode* clone(irr::scene::ISceneNode* newParent = 0,
								  irr::scene::ISceneManager* newManager = 0) override;
	void serializeAttributes(irr::io::IAttributes* out,
							 irr::io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(irr::io::IAttributes* in, irr::io::SAttributeReadWriteOptions* options = 0) override;

	//! The factory of the type registry: a node without a parent.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	// IVornSerializationSupport
	void describe(IVornRecordFields& fields) override;

protected:
	void afterRead(CVornDeserializer* reader) override;

private:
	irr::core::matrix4 RelativeTransformationMatrix;
	irr::core::aabbox3d<irr::f32> Box;
};

} // namespace tandril

#endif
