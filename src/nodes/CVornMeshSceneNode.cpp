/*
 * Draws a static mesh and keeps its materials, its flags and its bounding box, and reads and
 * writes them as binary chunks, as engine attributes and as a record field list. The node holds a
 * drawn mesh, Mesh, and may also own one, OwnedMesh; once it owns a mesh, both pointers name the
 * same object and each holds its own reference. usesBufferMaterials decides whether materials come
 * from the mesh buffers or from the node's Materials copies, and registration, drawing and
 * getMaterial all follow that choice. OnRegisterSceneNode resets PassCount, and each render call
 * in the same frame raises it.
 */
#include "nodes/CVornMeshSceneNode.h"

#include "format/IVornRecordFields.h"

#include "format/EVornChunkTag.h"
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "nodes/CVornNodeAttributes.h"
#include "nodes/CVornNodeMaterials.h"
#include "nodes/EVornNodeType.h"
#include "scene/CVornMeshReader.h"
#include "scene/CVornMeshWriter.h"

#include <new>
#include <IAttributes.h>
#include <IMeshManipulator.h>
#include <ISceneManager.h>
#include <IVideoDriver.h>
#include <SMesh.h>

using namespace irr;

namespace tandril
{

CVornMeshSceneNode::CVornMeshSceneNode(scene::IMesh* mesh, scene::ISceneNode* parent, scene::ISceneManager* manager,
									   s32 id, const core::vector3df& position, const core::vector3df& rotation,
									   const core::vector3df& scale)
	: scene::IMeshSceneNode(parent, manager, id, position, rotation, scale), Mesh(0), OwnedMesh(0),
	  PassCount(0), ReadOnlyMaterials(false), OccludesLight(true), Collision(true), ExtraFlag(true),
	  Box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f)
{
	// setMesh ignores null, so a node created without a mesh keeps Mesh null and an empty
	// Materials list.
	setMesh(mesh);
}

CVornMeshSceneNode::~CVornMeshSceneNode()
{
	// With an owned mesh, Mesh and OwnedMesh point at one object that carries a reference for
	// each, so both drops are needed.
	if (OwnedMesh)
		OwnedMesh->drop();
	if (Mesh)
		Mesh->drop();
}

bool CVornMeshSceneNode::usesBufferMaterials() const
{
	return Mesh && (OwnedMesh || ReadOnlyMaterials);
}

const video::SMaterial* CVornMeshSceneNode::getDrawMaterial(u32 i) const
{
	if (usesBufferMaterials())
	{
		const scene::IMeshBuffer* buffer = i < Mesh->getMeshBufferCount() ? Mesh->getMeshBuffer(i) : 0;
		return buffer ? &buffer->getMaterial() : 0;
	}
	return i < Materials.size() ? &Materials[i] : 0;
}

void CVornMeshSceneNode::OnRegisterSceneNode()
{
	if (!IsVisible)
		return;

	// A node with both solid and transparent materials is registered for both passes, so it
	// renders twice and PassCount reaches 2.
	PassCount = 0;
	CVornNodeMaterials::registerForRendering(
		this, SceneManager, getMaterialCount(), [this](u32 i) { return getDrawMaterial(i); });
	ISceneNode::OnRegisterSceneNode();
}

void CVornMeshSceneNode::render()
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
	if (!Mesh || !driver)
		return;

	// Each pass draws only the buffers whose material matches it: with materials solid,
	// transparent, solid, the solid pass draws buffers 0 and 2 and the transparent pass draws
	// buffer 1.
	const bool transparentPass = SceneManager->getSceneNodeRenderPass() == scene::ESNRP_TRANSPARENT;
	++PassCount;
	driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
	// Box keeps the bounds last drawn; writeContent stores this value.
	Box = Mesh->getBoundingBox();

	const bool bufferMaterials = usesBufferMaterials();
	const u32 count = Mesh->getMeshBufferCount();
	for (u32 i = 0; i < count; ++i)
	{
		scene::IMeshBuffer* buffer = Mesh->getMeshBuffer(i);
		if (!buffer)
			continue;
		const video::SMaterial* material = bufferMaterials ? &buffer->getMaterial() : getDrawMaterial(i);
		if (!material || CVornNodeMaterials::isTransparent(driver, *material) != transparentPass)
			continue;
		driver->setMaterial(*material);
		driver->drawMeshBuffer(buffer);
	}
	driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
}

const core::aabbox3d<f32>& CVornMeshSceneNode::getBoundingBox() const
{
	return Mesh ? Mesh->getBoundingBox() : Box;
}

video::SMaterial& CVornMeshSceneNode::getMaterial(u32 i)
{
	if (!usesBufferMaterials())
		return CVornNodeMaterials::at(Materials, i, ScratchMaterial);
	scene::IMeshBuffer* buffer = i < Mesh->getMeshBufferCount() ? Mesh->getMeshBuffer(i) : 0;
	// An owned mesh's buffer material is returned by reference, so edits go straight into what is
	// drawn.
	if (buffer && OwnedMesh)
		return buffer->getMaterial();
	// Read-only materials are handed out as a copy; the engine's interface
	// has no null material, so a missing buffer gets a throwaway default.
	ScratchMaterial = buffer ? buffer->getMaterial() : video::SMaterial();
	return ScratchMaterial;
}

u32 CVornMeshSceneNode::getMaterialCount() const
{
	if (usesBufferMaterials())
		return Mesh->getMeshBufferCount();
	return Materials.size();
}

scene::ESCENE_NODE_TYPE CVornMeshSceneNode::getType() const
{
	return static_cast<scene::ESCENE_NODE_TYPE>(EVNT_MESH);
}

void CVornMeshSceneNode::copyMeshNodeState(const CVornMeshSceneNode* source)
{
	// Materials is copied first; if the source owns a mesh, setOwnedMesh clears it again and the
	// copy's buffer materials take over.
	ReadOnlyMaterials = source->ReadOnlyMaterials;
	Materials = source->Materials;
	if (source->OwnedMesh && SceneManager && SceneManager->getMeshManipulator())
	{
		// createMeshCopy hands back one reference and setOwnedMesh takes two of its own, so the
		// creation reference is dropped.
		scene::SMesh* copy = SceneManager->getMeshManipulator()->createMeshCopy(source->OwnedMesh);
		setOwnedMesh(copy);
		if (copy)
			copy->drop();
	}
}

scene::ISceneNode* CVornMeshSceneNode::clone(scene::ISceneNode* newParent, scene::ISceneManager* newManager)
{
	if (!newParent)
		newParent = Parent;
	if (!newManager)
		newManager = SceneManager;

	// The constructor shares the source's drawn mesh and copies its materials; copyMeshNodeState
	// below may replace both.
	CVornMeshSceneNode* node = new CVornMeshSceneNode(Mesh, newParent, newManager, ID, RelativeTranslation,
													  RelativeRotation, RelativeScale);
	node->cloneMembers(this, newManager);
	node->OccludesLight = OccludesLight;
	node->Collision = Collision;
	node->ExtraFlag = ExtraFlag;
	node->copyMeshNodeState(this);
	node->copyMetaDataFrom(this);

	// A parent keeps the node alive, so the creation reference is given up; without a parent, the
	// caller receives it.
	if (newParent)
		node->drop();
	return node;
}

void CVornMeshSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	CVornNodeAttributes::writeBase(this, out, true);
	out->addBool("Collision", Collision);
	out->addBool("OccludesLight", OccludesLight);
}

void CVornMeshSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return;
	// Only attributes that are present change the flags; readBase comes last, so the absolute
	// transformation is recomputed after every value is set.
	if (in->existsAttribute("Collision"))
		Collision = in->getAttributeAsBool("Collision");
	if (in->existsAttribute("OccludesLight"))
		OccludesLight = in->getAttributeAsBool("OccludesLight");
	CVornNodeAttributes::readBase(this, in, true);
}

void CVornMeshSceneNode::setMesh(scene::IMesh* mesh)
{
	if (!mesh)
		return;
	// Grabbing before dropping keeps a mesh that is passed in again alive between the two calls.
	mesh->grab();
	if (Mesh)
		Mesh->drop();
	Mesh = mesh;

	CVornNodeMaterials::copyFrom(Mesh, Materials);
}

scene::IMesh* CVornMeshSceneNode::getMesh()
{
	return Mesh;
}

scene::IShadowVolumeSceneNode* CVornMeshSceneNode::addShadowVolumeSceneNode(const scene::IMesh*, s32, bool, f32)
{
	return 0;
}

void CVornMeshSceneNode::setReadOnlyMaterials(bool readonly)
{
	ReadOnlyMaterials = readonly;
}

bool CVornMeshSceneNode::isReadOnlyMaterials() const
{
	return ReadOnlyMaterials;
}

void CVornMeshSceneNode::setOwnedMesh(scene::IMesh* mesh)
{
	Materials.clear();
	if (mesh)
	{
		// Two references, one for Mesh and one for OwnedMesh, matched by the two drops below and
		// those in the destructor.
		mesh->grab();
		mesh->grab();
	}
	if (OwnedMesh)
		OwnedMesh->drop();
	if (Mesh)
		Mesh->drop();
	Mesh = mesh;
	OwnedMesh = mesh;
}

void CVornMeshSceneNode::enableOwnedMesh(bool on)
{
	if (on && !OwnedMesh)
	{
		scene::SMesh* mesh = new scene::SMesh();
		setOwnedMesh(mesh);
		mesh->drop();
	}
	else if (!on && OwnedMesh)
	{
		setOwnedMesh(0);
	}
}

void CVornMeshSceneNode::writeContent(CVornSerializer* writer) const
{
	if (!writer)
		return;
	writer->writeBox(Box);
	writer->writeBool(ReadOnlyMaterials);
	writer->writeBool(ExtraFlag);
	writer->writeBool(Collision);
	writer->writeBool(OccludesLight);
	if (!MeshSourceName.empty())
	{
		writer->beginChunk(EVCT_MESH_SOURCE_NAME);
		writer->writeString(MeshSourceName);
		writer->endChunk();
	}
	if (OwnedMesh)
	{
		writer->beginChunk(EVCT_STATIC_MESH);
		CVornMeshWriter::writeStaticMesh(writer, OwnedMesh);
		writer->endChunk();
	}
}

void CVornMeshSceneNode::readContent(CVornDeserializer* reader)
{
	if (!reader)
		return;
	// The fixed fields come back in the order writeContent wrote them; the loop then takes
	// optional chunks until the node's chunk ends and skips unknown tags.
	const s32 end = reader->getChunkEnd();
	Box = reader->readBox();
	ReadOnlyMaterials = reader->readBool();
	ExtraFlag = reader->readBool();
	Collision = reader->readBool();
	OccludesLight = reader->readBool();
	while (reader->isInside(end))
	{
		switch (reader->readChunkHeader())
		{
		case EVCT_STATIC_MESH:
		{
			// setOwnedMesh takes its own two references, so the reader's reference is dropped; a
			// null result leaves the node without a mesh.
			scene::SMesh* mesh = CVornMeshReader::readStaticMesh(reader);
			setOwnedMesh(mesh);
			if (mesh)
				mesh->drop();
			break;
		}
		case EVCT_MESH_SOURCE_NAME:
			reader->readString(MeshSourceName);
			break;
		default:
			reader->skipChunk();
			break;
		}
	}
}

IReferenceCounted* CVornMeshSceneNode::create(const SVornCreation& creation)
{
	// nothrow new yields null when allocation fails instead of throwing.
	return new (std::nothrow) CVornMeshSceneNode(nullptr, nullptr, creation.SceneManager, creation.Id, creation.Position,
		creation.Rotation, creation.Scale);
}

void CVornMeshSceneNode::describe(IVornRecordFields& f)
{
	// The mesh chunks are optional and the mesh itself is a record of its own:
	// readContent and writeContent handle them; this list is what the
	// authoring tool walks.
	Box = f.box("Box", Box);
	// Fields follow writeContent's order; each call receives the current value, and its result is
	// stored back.
	ReadOnlyMaterials = f.bool8("ReadOnlyMaterials", ReadOnlyMaterials);
	ExtraFlag = f.bool8("ExtraFlag", ExtraFlag);
	Collision = f.bool8("Collision", Collision);
	OccludesLight = f.bool8("OccludesLight", OccludesLight);
	f.fieldChunk(EVCT_MESH_SOURCE_NAME, [&] { MeshSourceName = f.string("MeshSourceName", MeshSourceName); });
	f.fieldChunk(EVCT_STATIC_MESH, [&] { f.staticMesh("Mesh"); });
}

} // namespace tandril
