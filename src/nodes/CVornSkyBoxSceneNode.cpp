/*
 * Builds a unit cube of six quads whose materials use no lighting and no depth writes, and draws
 * it in the sky-box pass around the active camera. A perspective camera gets the whole mesh,
 * centred on the camera and scaled to halfway between its planes. An orthographic camera gets only
 * the texture of the face its view direction picks, drawn as a full-screen 2D image. setOwnedMesh
 * clamps texture coordinates on every material, both for the default cube and for any mesh set
 * later.
 */
#include "nodes/CVornSkyBoxSceneNode.h"

#include "format/IVornRecordFields.h"

#include "nodes/CVornNodeAttributes.h"
#include "nodes/EVornNodeType.h"

#include <new>
#include <ICameraSceneNode.h>
#include <ISceneManager.h>
#include <ITexture.h>
#include <IVideoDriver.h>
#include <SMesh.h>
#include <SMeshBuffer.h>

using namespace irr;

namespace tandril
{

namespace
{

// A cube corner at ±1 on each axis with its texture coordinates.
struct SFaceVertex
{
	f32 X, Y, Z, U, V;
};

// One quad: its normal and four corners.
struct SFace
{
	core::vector3df Normal;
	SFaceVertex Vertices[4];
};

// Normals point inwards: the cube is seen from inside.
const SFace CubeFaces[6] = {
	{{0, 0, 1}, {{-1, -1, -1, 1, 1}, {1, -1, -1, 0, 1}, {1, 1, -1, 0, 0}, {-1, 1, -1, 1, 0}}},
	{{-1, 0, 0}, {{1, -1, -1, 1, 1}, {1, -1, 1, 0, 1}, {1, 1, 1, 0, 0}, {1, 1, -1, 1, 0}}},
	{{0, 0, -1}, {{1, -1, 1, 1, 1}, {-1, -1, 1, 0, 1}, {-1, 1, 1, 0, 0}, {1, 1, 1, 1, 0}}},
	{{1, 0, 0}, {{-1, -1, 1, 1, 1}, {-1, -1, -1, 0, 1}, {-1, 1, -1, 0, 0}, {-1, 1, 1, 1, 0}}},
	{{0, -1, 0}, {{1, 1, -1, 1, 1}, {1, 1, 1, 0, 1}, {-1, 1, 1, 0, 0}, {-1, 1, -1, 1, 0}}},
	{{0, 1, 0}, {{1, -1, 1, 0, 0}, {1, -1, -1, 1, 0}, {-1, -1, -1, 1, 1}, {-1, -1, 1, 0, 1}}},
};

// Two triangles, 0-1-2 and 0-2-3, cover each quad.
const u16 FaceIndices[6] = {0, 1, 2, 0, 2, 3};

} // namespace

CVornSkyBoxSceneNode::CVornSkyBoxSceneNode(scene::ISceneNode* parent, scene::ISceneManager* manager, s32 id)
	: CVornMeshSceneNode(0, parent, manager, id)
{
	buildDefaultCube();
	// The box is a single point at the origin. Culling is switched off so the node is never culled
	// because of it.
	Box.reset(0.f, 0.f, 0.f);
	setAutomaticCulling(scene::EAC_OFF);
}

void CVornSkyBoxSceneNode::buildDefaultCube()
{
	scene::SMesh* mesh = new scene::SMesh();
	for (const SFace& face : CubeFaces)
	{
		scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
		for (const SFaceVertex& v : face.Vertices)
			buffer->Vertices.push_back(video::S3DVertex(v.X, v.Y, v.Z, face.Normal.X, face.Normal.Y, face.Normal.Z,
														video::SColor(255, 255, 255, 255), v.U, v.V));
		for (u16 index : FaceIndices)
			buffer->Indices.push_back(index);
		buffer->recalculateBoundingBox();

		video::SMaterial& material = buffer->Material;
		material.Lighting = false;
		// Together with depth writes switched off, this keeps the sky from hiding anything drawn
		// in later passes.
		material.ZBuffer = video::ECFN_NEVER;
		material.ZWriteEnable = false;
		material.TextureLayer[0].TextureWrapU = video::ETC_CLAMP_TO_EDGE;
		material.TextureLayer[0].TextureWrapV = video::ETC_CLAMP_TO_EDGE;

		mesh->addMeshBuffer(buffer);
		// The mesh holds the buffer now, so the reference from new is released.
		buffer->drop();
	}
	mesh->recalculateBoundingBox();
	setOwnedMesh(mesh);
	mesh->drop();
}

// Re-applies edge clamping to every material of any mesh handed in, such as one read from a
// payload. Sampling at a face's border then never wraps to the opposite edge of its texture.
void CVornSkyBoxSceneNode::setOwnedMesh(scene::IMesh* mesh)
{
	CVornMeshSceneNode::setOwnedMesh(mesh);
	for (u32 i = 0; i < getMaterialCount(); ++i)
	{
		video::SMaterial& material = getMaterial(i);
		material.TextureLayer[0].TextureWrapU = video::ETC_CLAMP_TO_EDGE;
		material.TextureLayer[0].TextureWrapV = video::ETC_CLAMP_TO_EDGE;
	}
}

void CVornSkyBoxSceneNode::OnRegisterSceneNode()
{
	if (!IsVisible)
		return;
	// The sky-box pass is drawn before solid nodes.
	SceneManager->registerNodeForRendering(this, scene::ESNRP_SKY_BOX);
	ISceneNode::OnRegisterSceneNode();
}

void CVornSkyBoxSceneNode::render()
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
	const scene::ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : 0;
	// Without a mesh, a driver or an active camera nothing is drawn.
	if (!Mesh || !driver || !camera)
		return;
	if (camera->isOrthogonal())
		renderOrthogonal(camera);
	else
		renderPerspective(camera);
}

void CVornSkyBoxSceneNode::renderPerspective(const scene::ICameraSceneNode* camera)
{
	video::IVideoDriver* driver = SceneManager->getVideoDriver();

	// Centred on the camera and halfway between its planes, so the box is
	// never clipped and never hides anything drawn later.
	core::matrix4 world(AbsoluteTransformation);
	// Only the translation is replaced by the camera position; the node's rotation and scale stay.
	world.setTranslation(camera->getAbsolutePosition());
	core::matrix4 scale;
	// For example, near 1 and far 3000 give a scale of 1500.5, so each face centre sits 1500.5
	// units from the camera.
	scale.setScale(core::vector3df((camera->getNearValue() + camera->getFarValue()) * 0.5f));
	driver->setTransform(video::ETS_WORLD, world * scale);

	for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i)
	{
		scene::IMeshBuffer* buffer = Mesh->getMeshBuffer(i);
		// Buffers that are null, or for which no draw material is returned, are skipped.
		const video::SMaterial* material = buffer ? getDrawMaterial(i) : 0;
		if (!material)
			continue;
		driver->setMaterial(*material);
		driver->drawMeshBuffer(buffer);
	}
}

// Ties go to x, then y. For example, (1,1,0) gives face 0 and (0,-1,0) gives face 5.
u32 CVornSkyBoxSceneNode::getOrthogonalFace(const core::vector3df& direction)
{
	const f32 ax = core::abs_(direction.X);
	const f32 ay = core::abs_(direction.Y);
	const f32 az = core::abs_(direction.Z);
	if (ax >= ay && ax >= az)
		return direction.X > 0 ? 0 : 2;
	if (ay >= az)
		return direction.Y > 0 ? 4 : 5;
	return direction.Z > 0 ? 1 : 3;
}

void CVornSkyBoxSceneNode::renderOrthogonal(const scene::ICameraSceneNode* camera)
{
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	const core::vector3df direction = (camera->getTarget() - camera->getAbsolutePosition()).normalize();
	const u32 face = getOrthogonalFace(direction);
	// A mesh with fewer buffers than the face index draws nothing.
	scene::IMeshBuffer* buffer = face < Mesh->getMeshBufferCount() ? Mesh->getMeshBuffer(face) : 0;
	video::ITexture* texture = buffer ? buffer->getMaterial().getTexture(0) : 0;
	// A face without a texture draws nothing.
	if (!texture)
		return;

	const core::dimension2du& target = driver->getCurrentRenderTargetSize();
	const core::dimension2du& size = texture->getOriginalSize();
	// The image starts one pixel left of the target and keeps its width: an 800x600 target gives
	// (-1,0)-(799,600). The whole texture is stretched over it, and its alpha channel is not used.
	const core::rect<s32> destination(-1, 0, -1 + static_cast<s32>(target.Width), static_cast<s32>(target.Height));
	const core::rect<s32> source(0, 0, static_cast<s32>(size.Width), static_cast<s32>(size.Height));
	driver->draw2DImage(texture, destination, source, 0, 0, false);
}

scene::ESCENE_NODE_TYPE CVornSkyBoxSceneNode::getType() const
{
	return static_cast<scene::ESCENE_NODE_TYPE>(EVNT_SKY_BOX);
}

scene::ISceneNode* CVornSkyBoxSceneNode::clone(scene::ISceneNode* newParent, scene::ISceneManager* newManager)
{
	if (!newParent)
		newParent = Parent;
	if (!newManager)
		newManager = SceneManager;

	CVornSkyBoxSceneNode* node = new CVornSkyBoxSceneNode(newParent, newManager, ID);
	node->cloneMembers(this, newManager);
	// The mesh-node state is copied after cloneMembers, replacing the default cube built by the
	// constructor.
	node->copyMeshNodeState(this);

	// A parent keeps its own reference, so the creation reference is dropped; without a parent the
	// caller owns the node.
	if (newParent)
		node->drop();
	return node;
}

// Only the base attributes are written.
void CVornSkyBoxSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	CVornNodeAttributes::writeBase(this, out, true);
}

void CVornSkyBoxSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	CVornNodeAttributes::readBase(this, in, true);
}

IReferenceCounted* CVornSkyBoxSceneNode::create(const SVornCreation& creation)
{
	// Returns null on allocation failure.
	return new (std::nothrow) CVornSkyBoxSceneNode(nullptr, creation.SceneManager, creation.Id);
}

} // namespace tandril
