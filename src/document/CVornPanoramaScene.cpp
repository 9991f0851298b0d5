/*
 * A scene seen from inside a box, whose tree holds the box mesh node and hotspot nodes, plus a
 * panorama texture and stored values. On top of the tree's ownership, the scene keeps its own
 * references to the box node, each hotspot and the texture. resetScene builds a fresh default box,
 * while readScene finds the box and hotspots by searching the tree after the scene graph chunk is
 * read. writeScene emits the base name chunk, values, settings, texture and scene graph in that
 * order. readScene accepts these chunks in any order and skips unknown ones.
 */
#include "document/CVornPanoramaScene.h"

#include "format/EVornChunkTag.h"
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "nodes/CVornMeshSceneNode.h"
#include "nodes/EVornNodeType.h"

#include <ISceneManager.h>
#include <ITexture.h>
#include <SMesh.h>
#include <SMeshBuffer.h>

using namespace irr;

namespace tandril
{

namespace
{

// One corner of the unit box (coordinates -1 or 1) with its texture coordinate.
struct SBoxVertex
{
	f32 X, Y, Z, U, V;
};

// The normal is shared by all four corners of the face.
struct SBoxFace
{
	core::vector3df Normal;
	SBoxVertex Corners[4];
};

//! The faces of the default box before scaling; the normals point inwards.
const SBoxFace BoxFaces[6] = {
	{{0, 0, -1}, {{1, -1, 1, 1, 1}, {-1, -1, 1, 0, 1}, {-1, 1, 1, 0, 0}, {1, 1, 1, 1, 0}}},
	{{1, 0, 0}, {{-1, -1, 1, 1, 1}, {-1, -1, -1, 0, 1}, {-1, 1, -1, 0, 0}, {-1, 1, 1, 1, 0}}},
	{{0, 0, 1}, {{-1, -1, -1, 1, 1}, {1, -1, -1, 0, 1}, {1, 1, -1, 0, 0}, {-1, 1, -1, 1, 0}}},
	{{-1, 0, 0}, {{1, -1, -1, 1, 1}, {1, -1, 1, 0, 1}, {1, 1, 1, 0, 0}, {1, 1, -1, 1, 0}}},
	{{0, -1, 0}, {{1, 1, -1, 0, 0}, {1, 1, 1, 1, 0}, {-1, 1, 1, 1, 1}, {-1, 1, -1, 0, 1}}},
	{{0, 1, 0}, {{1, -1, 1, 1, 1}, {1, -1, -1, 0, 1}, {-1, -1, -1, 0, 0}, {-1, -1, 1, 1, 0}}},
};

// Two triangles, 0-1-2 and 0-2-3, cover each quad. They index the face's own four vertices because
// each face gets its own buffer.
const u16 FaceIndices[6] = {0, 1, 2, 0, 2, 3};

} // namespace

CVornPanoramaScene::CVornPanoramaScene(scene::ISceneManager* sceneManager)
	: CVornScene(sceneManager)
{
}

CVornPanoramaScene::~CVornPanoramaScene()
{
	// These references are released before the base destructor drops the scene manager.
	setBoxNode(nullptr);
	releaseHotspots();
	if (PanoramaTexture)
		PanoramaTexture->drop();
}

s32 CVornPanoramaScene::getSceneType() const
{
	// This value is written before the scene record, and the document reads it back to pick the
	// panorama type.
	return 1;
}

void CVornPanoramaScene::setBoxNode(scene::ISceneNode* node)
{
	// Grabbing before dropping keeps the node alive when the same node is set again.
	if (node)
		node->grab();
	if (BoxNode)
		BoxNode->drop();
	BoxNode = node;
}

void CVornPanoramaScene::releaseHotspots()
{
	for (u32 i = 0; i < Hotspots.size(); ++i)
		Hotspots[i]->drop();
	Hotspots.clear();
}

void CVornPanoramaScene::resetScene()
{
	// The base clear removes every node, including the old box.
	CVornScene::resetScene();
	setBoxNode(nullptr);
	// The hotspots left the tree with everything else.
	releaseHotspots();
	if (!SceneManager)
		return;

	CVornMeshSceneNode* box = new CVornMeshSceneNode(nullptr, SceneManager->getRootSceneNode(), SceneManager, -1);
	scene::SMesh* mesh = new scene::SMesh();
	for (const SBoxFace& face : BoxFaces)
	{
		scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
		// Starting from the origin makes each face's box include it. For example, the first face
		// at z = 50 spans (-50,-50,0) to (50,50,50).
		buffer->BoundingBox.reset(core::vector3df(0, 0, 0));
		for (const SBoxVertex& corner : face.Corners)
		{
			// Scales the unit corner: (1,-1,1) becomes (50,-50,50).
			const core::vector3df position(corner.X * BoxHalfSize, corner.Y * BoxHalfSize, corner.Z * BoxHalfSize);
			buffer->Vertices.push_back(
				video::S3DVertex(position, face.Normal, video::SColor(0xFFFFFFFF), core::vector2df(corner.U, corner.V)));
			buffer->BoundingBox.addInternalPoint(position);
		}
		for (u16 index : FaceIndices)
			buffer->Indices.push_back(index);
		mesh->addMeshBuffer(buffer);
		// The mesh holds the buffer now, so the creation reference is dropped.
		buffer->drop();
	}
	// Merges the six buffer boxes into -50 to 50 on every axis.
	mesh->recalculateBoundingBox();
	box->setOwnedMesh(mesh);
	mesh->drop();
	// The creation reference becomes the scene's.
	BoxNode = box;
}

void CVornPanoramaScene::writeScene(CVornSerializer* writer)
{
	CVornScene::writeScene(writer);

	writer->beginChunk(EVCT_PANORAMA_VALUES);
	writer->writeInt(Stored.Value1);
	writer->writeInt(Stored.Value2);
	writer->endChunk();

	writer->beginChunk(EVCT_PANORAMA_SETTINGS);
	writer->writeInt(Stored.Value3);
	writer->writeInt(Stored.Value4);
	writer->writeBool(Stored.Flag);
	writer->endChunk();

	writer->beginChunk(EVCT_PANORAMA_TEXTURE);
	writer->writeTextureReference(PanoramaTexture);
	writer->endChunk();

	// The scene graph is written last, after the panorama's own chunks.
	writeSceneGraph(writer);
}

void CVornPanoramaScene::readScene(CVornDeserializer* reader, bool)
{
	// The end is captured before the base reads the name chunk, so the loop covers the whole scene
	// chunk.
	const s32 end = reader->getChunkEnd();
	CVornScene::readScene(reader, false);

	while (reader->isInside(end))
	{
		const u16 tag = reader->readChunkHeader();
		if (tag == EVCT_SCENE_GRAPH)
		{
			readSceneGraph(reader);
			collectNodesAfterReading();
		}
		else if (tag == EVCT_PANORAMA_VALUES)
		{
			Stored.Value1 = reader->readInt();
			Stored.Value2 = reader->readInt();
		}
		else if (tag == EVCT_PANORAMA_SETTINGS)
		{
			Stored.Value3 = reader->readInt();
			Stored.Value4 = reader->readInt();
			Stored.Flag = reader->readBool();
		}
		else if (tag == EVCT_PANORAMA_TEXTURE)
		{
			// The new texture is grabbed before the old one is dropped, so re-reading the same
			// texture does not free it.
			video::ITexture* texture = reader->readTextureReference();
			if (texture)
				texture->grab();
			if (PanoramaTexture)
				PanoramaTexture->drop();
			PanoramaTexture = texture;
		}
		else
			reader->skipChunk();
	}
}

void CVornPanoramaScene::collectNodesAfterReading()
{
	if (!SceneManager)
		return;
	// The first mesh node found in the tree becomes the box. If there is none, the previous box is
	// released and BoxNode becomes null.
	setBoxNode(SceneManager->getSceneNodeFromType(scene::ESCENE_NODE_TYPE(EVNT_MESH)));
	core::array<scene::ISceneNode*> hotspots;
	SceneManager->getSceneNodesFromType(scene::ESCENE_NODE_TYPE(EVNT_HOTSPOT), hotspots);
	for (u32 i = 0; i < hotspots.size(); ++i)
	{
		// Each hotspot is grabbed so it stays valid in Hotspots even after leaving the tree, until
		// releaseHotspots.
		hotspots[i]->grab();
		Hotspots.push_back(hotspots[i]);
	}
}

} // namespace tandril
