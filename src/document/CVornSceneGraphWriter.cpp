/*
 * Writes a scene's node tree as nested node chunks in the layout CVornSceneGraphReader reads back.
 * writeSceneGraph writes the root's record with id -1 and the ambient light, then each child
 * through writeChildren. writeNode writes the fixed fields; for the document's node types with
 * serialization support it adds the payload, materials, mesh metadata and behaviours, and it
 * always writes the children.
 */
#include "document/CVornSceneGraphWriter.h"

#include "format/CVornSerializer.h"
#include "format/EVornChunkTag.h"

#include "nodes/CVornMeshSceneNode.h"
#include "nodes/EVornNodeType.h"

#include <ISceneManager.h>
#include <ISceneNode.h>
#include <ISceneNodeAnimator.h>

using namespace irr;

namespace tandril
{

// The inverse of CVornSceneGraphReader::decodeCullingState; values outside the four known states
// pass through unchanged.
s32 CVornSceneGraphWriter::encodeCullingState(u32 state)
{
	switch (state)
	{
	case scene::EAC_OFF:
		return 0;
	case scene::EAC_BOX:
		return 1;
	case scene::EAC_FRUSTUM_BOX:
		return 2;
	case scene::EAC_FRUSTUM_SPHERE:
		return 3;
	default:
		return static_cast<s32>(state);
	}
}

// The field order must match what readNode reads.
void CVornSceneGraphWriter::writeRecordFields(CVornSerializer* writer, scene::ISceneNode* node, s32 id)
{
	writer->writeInt(static_cast<s32>(node->getType()));
	writer->writeInt(id);
	writer->writeString(node->getName());
	writer->writeVector3(node->getPosition());
	writer->writeVector3(node->getRotation());
	writer->writeVector3(node->getScale());
	writer->writeBool(node->isVisible());
	writer->writeInt(encodeCullingState(node->getAutomaticCulling()));
}

// writeNode writes only chunk content, so each child gets its node chunk here.
void CVornSceneGraphWriter::writeChildren(CVornSerializer* writer, scene::ISceneNode* node)
{
	for (scene::ISceneNode* child : node->getChildren())
	{
		writer->beginChunk(EVCT_NODE);
		writeNode(writer, child);
		writer->endChunk();
	}
}

void CVornSceneGraphWriter::writeSceneGraph(CVornSerializer* writer, scene::ISceneNode* root, scene::ISceneManager* manager)
{
	if (!root)
		return;
	writer->beginChunk(EVCT_NODE);
	writeRecordFields(writer, root, -1);
	// With no manager the root gets no payload, and the reader then leaves the ambient light as it
	// is.
	if (manager)
	{
		writer->beginChunk(EVCT_NODE_PAYLOAD);
		writer->writeColorf(manager->getAmbientLight());
		writer->endChunk();
	}
	writeChildren(writer, root);
	writer->endChunk();
}

void CVornSceneGraphWriter::writeNode(CVornSerializer* writer, scene::ISceneNode* node)
{
	if (!node)
		return;
	writeRecordFields(writer, node, node->getID());

	const u32 type = static_cast<u32>(node->getType());
	const IVornSerializationSupport* payload =
		isVornNodeType(type) ? dynamic_cast<const IVornSerializationSupport*>(node) : 0;
	if (payload)
	{
		writer->beginChunk(EVCT_NODE_PAYLOAD);
		payload->writeContent(writer);
		writer->endChunk();

		// Materials go in index order, matching the reader's counting of material chunks.
		for (u32 i = 0; i < node->getMaterialCount(); ++i)
		{
			writer->beginChunk(EVCT_MATERIAL);
			writer->writeMaterial(node->getMaterial(i));
			writer->endChunk();
		}
		if (type == EVNT_MESH)
		{
			const CVornMeshSceneNode* meshNode = static_cast<const CVornMeshSceneNode*>(node);
			// Metadata is written only for a mesh node that has entries.
			if (meshNode->getMetaDataEntryCount() > 0)
				meshNode->writeMetaData(writer);
		}
		for (scene::ISceneNodeAnimator* behaviour : node->getAnimators())
		{
			writer->beginChunk(EVCT_BEHAVIOUR);
			writeBehaviour(writer, behaviour);
			writer->endChunk();
		}
	}
	writeChildren(writer, node);
}

void CVornSceneGraphWriter::writeBehaviour(CVornSerializer* writer, scene::ISceneNodeAnimator* behaviour)
{
	if (!behaviour)
		return;
	const s32 type = static_cast<s32>(behaviour->getType());
	// The system's own behaviours carry a payload; the engine's animators
	// are written with their type only.
	writer->writeInt(type);
	// Behaviours that do not support serialization are written with their type alone.
	if (const IVornSerializationSupport* payload = dynamic_cast<const IVornSerializationSupport*>(behaviour))
		payload->writeContent(writer);
}

} // namespace tandril
