/*
 * Base scene over one scene manager that it holds a reference to. The name is stored here; the
 * background colour lives in the manager's extension. It reads and writes the name chunk and the
 * scene graph chunk, and answers collision and start-camera queries by walking the tree.
 * Subclasses read and write this base record first, then their own chunks, using the protected
 * scene graph helpers.
 */
#include "document/CVornScene.h"

#include "format/EVornChunkTag.h"
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "nodes/CVornCameraSceneNode.h"
#include "nodes/CVornMeshSceneNode.h"
#include "nodes/EVornNodeType.h"
#include "scene/CVornSceneManagerExtension.h"
#include "document/CVornSceneGraphReader.h"
#include "document/CVornSceneGraphWriter.h"

#include <ICameraSceneNode.h>
#include <IMeshManipulator.h>
#include <IMetaTriangleSelector.h>
#include <ISceneManager.h>

using namespace irr;

namespace tandril
{

namespace
{

//! Below this many polygons a plain selector is cheaper than an octree.
const s32 OctreeMinimumPolygons = 65;
// Passed to the octree selector as the minimum polygon count per octree node.
const s32 OctreeMinimumPolygonsPerNode = 32;

} // namespace

CVornScene::CVornScene(scene::ISceneManager* sceneManager)
	: SceneManager(sceneManager)
{
	if (SceneManager)
	{
		SceneManager->grab();
		// The null clock applies only when the manager has no extension yet, so one attached
		// earlier with a clock stays.
		CVornSceneManagerExtension::attach(SceneManager, nullptr);
	}
}

CVornScene::~CVornScene()
{
	if (SceneManager)
		SceneManager->drop();
}

s32 CVornScene::getSceneType() const
{
	// The base type is the 3D scene's value.
	return 0;
}

void CVornScene::resetScene()
{
	if (SceneManager)
		SceneManager->clear();
}

void CVornScene::writeScene(CVornSerializer* writer)
{
	writer->beginChunk(EVCT_SCENE_NAME);
	writer->writeString(Name);
	// The ARGB value is stored as a signed int and cast back on reading, so 0xFF000000 survives as
	// a negative number.
	writer->writeInt(s32(getBackgroundColor().color));
	writer->endChunk();
}

void CVornScene::readScene(CVornDeserializer* reader, bool keepSettings)
{
	if (reader->readChunkHeader() != EVCT_SCENE_NAME)
	{
		// Putting the header back lets the subclass loop read that chunk itself.
		reader->unreadChunkHeader();
		return;
	}
	core::stringc name;
	reader->readString(name);
	// Both fields are always consumed, even with keepSettings, so the reader ends up past the
	// chunk either way.
	const u32 color = u32(reader->readInt());
	if (keepSettings)
		return;
	Name = name;
	setBackgroundColor(video::SColor(color));
}

video::SColor CVornScene::getBackgroundColor() const
{
	const CVornSceneManagerExtension* extension = CVornSceneManagerExtension::get(SceneManager);
	return extension ? extension->getBackgroundColor() : video::SColor(0);
}

void CVornScene::setBackgroundColor(video::SColor color)
{
	if (CVornSceneManagerExtension* extension = CVornSceneManagerExtension::get(SceneManager))
		extension->setBackgroundColor(color);
}

scene::IMetaTriangleSelector* CVornScene::buildCollisionWorld(bool setNodeSelectors)
{
	if (!SceneManager)
		return nullptr;
	scene::IMetaTriangleSelector* world = SceneManager->createMetaTriangleSelector();
	core::array<scene::ISceneNode*> nodes;
	SceneManager->getSceneNodesFromType(scene::ESCENE_NODE_TYPE(EVNT_MESH), nodes);
	for (u32 i = 0; i < nodes.size(); ++i)
	{
		CVornMeshSceneNode* node = dynamic_cast<CVornMeshSceneNode*>(nodes[i]);
		// Skips mesh nodes of other classes, nodes with collision off, and nodes without a mesh.
		if (!node || !node->getCollision() || !node->getMesh())
			continue;
		scene::IMesh* mesh = node->getMesh();
		const s32 polygons = SceneManager->getMeshManipulator()->getPolyCount(mesh);
		// For example, 64 polygons get a plain selector and 65 get an octree.
		scene::ITriangleSelector* selector = polygons < OctreeMinimumPolygons
			? SceneManager->createTriangleSelector(mesh, node)
			: SceneManager->createOctreeTriangleSelector(mesh, node, OctreeMinimumPolygonsPerNode);
		if (!selector)
			continue;
		world->addTriangleSelector(selector);
		// The world and the node keep their own references, so the creation reference is dropped
		// afterwards.
		if (setNodeSelectors && !node->getTriangleSelector())
			node->setTriangleSelector(selector);
		selector->drop();
	}
	// The world is returned even when no node was added.
	return world;
}

scene::ICameraSceneNode* CVornScene::findStartCamera() const
{
	if (!SceneManager)
		return nullptr;
	core::array<scene::ISceneNode*> nodes;
	SceneManager->getSceneNodesFromType(scene::ESCENE_NODE_TYPE(EVNT_CAMERA), nodes);
	// Returns the first active camera in the order the manager lists them.
	for (u32 i = 0; i < nodes.size(); ++i)
	{
		CVornCameraSceneNode* camera = dynamic_cast<CVornCameraSceneNode*>(nodes[i]);
		if (camera && camera->isActive())
			return camera;
	}
	return nullptr;
}

void CVornScene::readSceneGraph(CVornDeserializer* reader)
{
	// Without a manager the chunk is skipped so the reader stays aligned.
	if (SceneManager)
		CVornSceneGraphReader::readSceneGraph(reader, SceneManager->getRootSceneNode(), SceneManager);
	else
		reader->skipChunk();
}

void CVornScene::writeSceneGraph(CVornSerializer* writer)
{
	// The chunk is written even without a manager, as an empty graph.
	writer->beginChunk(EVCT_SCENE_GRAPH);
	if (SceneManager)
		CVornSceneGraphWriter::writeSceneGraph(writer, SceneManager->getRootSceneNode(), SceneManager);
	writer->endChunk();
}

} // namespace tandril
