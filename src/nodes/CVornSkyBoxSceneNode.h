#ifndef TANDRIL_NODES_CVORNSKYBOXSCENENODE_H
#define TANDRIL_NODES_CVORNSKYBOXSCENENODE_H

#include "nodes/CVornMeshSceneNode.h"

#include <ICameraSceneNode.h>

namespace tandril
{

//! A six-sided mesh drawn around the active camera ("fsky").
/** Starts with a unit cube of six buffers (front, left, back, right, top,
bottom) whose materials ignore depth and lighting; a document's payload
replaces it with its own mesh in the same face order. */
class CVornSkyBoxSceneNode : public CVornMeshSceneNode
{
public:
	CVornSkyBoxSceneNode(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* manager, irr::s32 id);

	//! The factory of the type registry: a sky box without a parent.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	void setOwnedMesh(irr::scene::IMesh* mesh) override;
	void OnRegisterSceneNode() override;
	void render() override;
	irr::scene::ESCENE_NODE_TYPE getType() const override;
	irr::scene::ISceneNode* clone(irr::scene::ISceneNode* newParent = 0,
								  irr::scene::ISceneManager* newManager = 0) override;
	void serializeAttributes(irr::io::IAttributes* out,
							 irr::io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(irr::io::IAttributes* in, irr::io::SAttributeReadWriteOptions* options = 0) override;

	//! The face an orthographic camera looking along direction sees: the
	//! largest absolute component decides, x before y before z.
	static irr::u32 getOrthogonalFace(const irr::core::vector3df& direction);

private:
	void buildDefaultCube();
	void renderPerspective(const irr::scene::ICameraSceneNode* camera);
	void renderOrthogonal(const irr::scene::ICameraSceneNode* camera);
};

} // namespace tandril

#endif
