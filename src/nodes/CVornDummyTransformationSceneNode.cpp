/*
 * A scene node that draws nothing and reports its stored matrix as its relative transformation, so
 * its children are placed by that matrix and not by position, rotation and scale. The matrix is
 * exposed by reference for direct editing. Attribute serialization goes through the shared base
 * helpers, while describe records the box and the matrix for the document format.
 */
#include "nodes/CVornDummyTransformationSceneNode.h"

#include "format/IVornRecordFields.h"

#include "nodes/CVornNodeAttributes.h"
#include "nodes/EVornNodeType.h"

using namespace irr;

namespace tandril
{

CVornDummyTransformationSceneNode::CVornDummyTransformationSceneNode(scene::ISceneNode* parent,
																	 scene::ISceneManager* manager, s32 id)
	: scene::IDummyTransformationSceneNode(parent, manager, id), Box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f)
{
}

core::matrix4& CVornDummyTransformationSceneNode::getRelativeTransformationMatrix()
{
	// Edits through this reference reach children at the next update of absolute transformations.
	return RelativeTransformationMatrix;
}

core::matrix4 CVornDummyTransformationSceneNode::getRelativeTransformation() const
{
	return RelativeTransformationMatrix;
}

const core::aabbox3d<f32>& CVornDummyTransformationSceneNode::getBoundingBox() const
{
	return Box;
}

void CVornDummyTransformationSceneNode::render()
{
}

scene::ESCENE_NODE_TYPE CVornDummyTransformationSceneNode::getType() const
{
	return static_cast<scene::ESCENE_NODE_TYPE>(EVNT_DUMMY_TRANSFORMATION);
}

scene::ISceneNode* CVornDummyTransformationSceneNode::clone(scene::ISceneNode* newParent,
															scene::ISceneManager* newManager)
{
	if (!newParent)
		newParent = Parent;
	if (!newManager)
		newManager = SceneManager;

	CVornDummyTransformationSceneNode* node = new CVornDummyTransformationSceneNode(newParent, newManager, ID);
	node->cloneMembers(this, newManager);
	node->RelativeTransformationMatrix = RelativeTransformationMatrix;
	node->Box = Box;

	// The parent keeps its own reference; with no parent, the caller owns the clone.
	if (newParent)
		node->drop();
	return node;
}

void CVornDummyTransformationSceneNode::serializeAttributes(io::IAttributes* out,
															io::SAttributeReadWriteOptions*) const
{
	CVornNodeAttributes::writeBase(this, out, false);
}

void CVornDummyTransformationSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	CVornNodeAttributes::readBase(this, in, false);
}

IReferenceCounted* CVornDummyTransformationSceneNode::create(const SVornCreation& creation)
{
	return new (std::nothrow) CVornDummyTransformationSceneNode(nullptr, creation.SceneManager, creation.Id);
}

void CVornDummyTransformationSceneNode::describe(IVornRecordFields& f)
{
	// Each field receives the current value and its result is stored back, so describe serves both
	// reading and writing.
	Box = f.box("Box", Box);
	RelativeTransformationMatrix = f.matrix("RelativeTransformationMatrix", RelativeTransformationMatrix);
}

void CVornDummyTransformationSceneNode::afterRead(CVornDeserializer*)
{
	// Values read straight into the matrix can leave its identity flag set from before. Clearing
	// the flag stops multiplications from treating the matrix as identity.
	RelativeTransformationMatrix.setDefinitelyIdentityMatrix(false);
}

} // namespace tandril
