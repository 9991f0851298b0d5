#ifndef TANDRIL_NODES_CVORNMESHSCENENODE_H
#define TANDRIL_NODES_CVORNMESHSCENENODE_H

#include "format/SVornCreation.h"
#include "nodes/CVornMetaDataContainer.h"
#include "format/IVornSerializationSupport.h"

#include <IMeshSceneNode.h>
#include <SMaterial.h>
#include <irrArray.h>

namespace irr::video
{
class IVideoDriver;
} // namespace irr::video

namespace tandril
{

//! A static mesh from the document ("fmsh").
/** Material rules: when the node owns its mesh, its materials are the mesh
buffers' own; with a shared mesh and read-only materials they are the
buffers' too, but getMaterial hands out a throwaway copy; otherwise they are
the node's own copies in Materials. */
class CVornMeshSceneNode : public irr::scene::IMeshSceneNode,
						   public IVornSerializationSupport,
						   public CVornMetaDataContainer
{
public:
	//! Payload chunk tags.

	CVornMeshSceneNode(irr::scene::IMesh* mesh, irr::scene::ISceneNode* parent, irr::scene::ISceneManager* manager,
					   irr::s32 id, const irr::core::vector3df& position = irr::core::vector3df(0, 0, 0),
					   const irr::core::vector3df& rotation = irr::core::vector3df(0, 0, 0),
					   const irr::core::vector3df& scale = irr::core::vector3df(1, 1, 1));
	~CVornMeshSceneNode() override;

	// ISceneNode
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

	// IMeshSceneNode
	//! Null is ignored. Leaves the owned mesh as it is.
	void setMesh(irr::scene::IMesh* mesh) override;
	irr::scene::IMesh* getMesh() override;
	//! Shadow volumes are not part of the player: always null.
	irr::scene::IShadowVolumeSceneNode* addShadowVolumeSceneNode(const irr::scene::IMesh* shadowMesh = 0,
																 irr::s32 id = -1, bool zfailmethod = true,
																 irr::f32 infinity = 1000.0f) override;
	void setReadOnlyMaterials(bool readonly) override;
	bool isReadOnlyMaterials() const override;

	//! Makes mesh both the drawn and the owned mesh; null leaves no mesh.
	virtual void setOwnedMesh(irr::scene::IMesh* mesh);

	//! True: give the node an empty static mesh of its own unless it has
	//! one. False: drop the owned mesh and leave the node without a mesh.
	void enableOwnedMesh(bool on);

	irr::scene::IMesh* getOwnedMesh() const { return OwnedMesh; }

	//! The factory of the type registry: a node without a parent.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	// IVornSerializationSupport
	void describe(IVornRecordFields& fields) override;
	void writeContent(CVornSerializer* writer) const override;
	void readContent(CVornDeserializer* reader) override;

	bool getCollision() const { return Collision; }
	void setCollision(bool collision) { Collision = collision; }
	bool getOccludesLight() const { return OccludesLight; }
	void setOccludesLight(bool occludes) { OccludesLight = occludes; }
	bool getExtraFlag() const { return ExtraFlag; }
	void setExtraFlag(bool flag) { ExtraFlag = flag; }
	const irr::core::stringc& getMeshSourceName() const { return MeshSourceName; }
	void setMeshSourceName(const irr::core::stringc& name) { MeshSourceName = name; }
	//! Draw calls since the node last registered.
	irr::s32 getPassCount() const { return PassCount; }

protected:
	//! True when the materials come straight from the mesh buffers.
	bool usesBufferMaterials() const;

	//! The material drawing uses for buffer i, or null when there is none.
	const irr::video::SMaterial* getDrawMaterial(irr::u32 i) const;

	//! Copies the fields that the sky box shares with the mesh node.
	void copyMeshNodeState(const CVornMeshSceneNode* source);

	// What every frame's registration and drawing read and write comes
	// first, together on one or two cache lines; the large scratch material
	// comes last, so that it does not separate them.
	irr::scene::IMesh* Mesh;
	irr::scene::IMesh* OwnedMesh;
	irr::s32 PassCount;
	bool ReadOnlyMaterials;
	bool OccludesLight;
	bool Collision;
	bool ExtraFlag;
	irr::core::aabbox3d<irr::f32> Box;
	irr::core::array<irr::video::SMaterial> Materials;
	irr::core::stringc MeshSourceName;
	//! Returned for copies and for indices out of range: changing it has no
	//! effect.
	irr::video::SMaterial ScratchMaterial;
};

} // namespace tandril

#endif
