/*
 * Rebuilds a scene's node tree from the document's node records. readSceneGraph walks the
 * scene-graph chunk and hands each node chunk to readNode at depth 0, where the record describes
 * the given root itself rather than a new node. readNode reads the fixed fields, then the
 * sub-chunks in stream order. A payload chunk creates the node through the type registry
 * (createNode), and material chunks fill its materials by position. Behaviour chunks go to
 * readBehaviour, one metadata chunk goes to a mesh node, and child node chunks recurse one level
 * deeper. Nodes and behaviours are built unattached and handed to their owner only after their
 * content is read.
 */
#include "document/CVornSceneGraphReader.h"

#include "format/CVornDeserializer.h"
#include "format/EVornChunkTag.h"

#include "format/CVornTypeRegistry.h"
#include "format/IVornSerializationSupport.h"
#include "nodes/CVornMeshSceneNode.h"
#include "nodes/EVornNodeType.h"

#include <IReadFile.h>
#include <ISceneNodeAnimator.h>
#include <IrrlichtDevice.h>
#include <ISceneManager.h>
#include <ISceneNode.h>

#include <string>


using namespace irr;

namespace tandril
{

// Maps the document values 0 to 3 onto the engine's culling states and passes any other value
// through unchanged; for example, 7 comes back as 7.
u32 CVornSceneGraphReader::decodeCullingState(s32 value)
{
	switch (value)
	{
	case 0:
		return scene::EAC_OFF;
	case 1:
		return scene::EAC_BOX;
	case 2:
		return scene::EAC_FRUSTUM_BOX;
	case 3:
		return scene::EAC_FRUSTUM_SPHERE;
	default:
		return static_cast<u32>(value);
	}
}

void CVornSceneGraphReader::readSceneGraph(CVornDeserializer* reader, scene::ISceneNode* root, scene::ISceneManager* manager)
{
	// The end is taken before the loop, so nested readers that consume whole child chunks cannot
	// move the stopping point.
	const s32 end = reader->getChunkEnd();
	while (reader->isInside(end))
	{
		if (reader->readChunkHeader() == EVCT_NODE)
			readNode(reader, root, manager, 0);
		else
			reader->skipChunk();
	}
}

void CVornSceneGraphReader::readNode(CVornDeserializer* reader, scene::ISceneNode* parent, scene::ISceneManager* manager, s32 depth)
{
	// Captured right after the header, before the fixed fields advance the file, so the loop below
	// stops at this record's end.
	const s32 end = reader->getChunkEnd();
	// A record with no parent, or one nested too deep, is skipped with its whole subtree. The
	// damage position is the start of its header, since nothing of the record has been read yet.
	if (!parent || depth > MaxNodeDepth)
	{
		if (depth > MaxNodeDepth)
			reader->reportDamage(reader->getFile()->getPos() - CVornDeserializer::ChunkHeaderSize, "node records nested deeper than " +
				std::to_string(MaxNodeDepth) + " levels skipped");
		reader->skipChunk();
		return;
	}

	// The fixed fields come in the order CVornSceneGraphWriter::writeRecordFields writes them;
	// reordering either side breaks every later field.
	const u32 type = static_cast<u32>(reader->readInt());
	const s32 id = reader->readInt();
	core::stringc name;
	reader->readString(name);
	const core::vector3df position = reader->readVector3();
	const core::vector3df rotation = reader->readVector3();
	const core::vector3df scale = reader->readVector3();
	const bool visible = reader->readBool();
	const u32 culling = decodeCullingState(reader->readInt());

	// At depth 0 the record describes parent itself, so only name, visibility and culling are
	// applied; its position, rotation and scale are read but left unused.
	if (depth == 0)
	{
		parent->setName(name);
		parent->setVisible(visible);
		parent->setAutomaticCulling(culling);
	}

	// node stays null until a payload chunk builds it; materialIndex counts every material chunk
	// of the record; metaDataRead and childrenLogged make their actions happen once per record.
	scene::ISceneNode* node = 0;
	u32 materialIndex = 0;
	bool metaDataRead = false;
	bool buildFailed = false;
	bool childrenLogged = false;
	while (reader->isInside(end))
	{
		switch (reader->readChunkHeader())
		{
		case EVCT_NODE:
			// Records of unknown types (and records before or without their
			// payload) hand their children on to the parent; a known node
			// that could not be built takes its subtree with it.
			if (buildFailed)
			{
				if (!childrenLogged)
					logChildrenSkipped(reader, type, name);
				childrenLogged = true;
				reader->skipChunk();
			}
			else
			{
				// Children of a record whose type is not built (or that come before its payload)
				// attach to the nearest built ancestor.
				readNode(reader, node ? node : parent, manager, depth + 1);
			}
			break;
		case EVCT_NODE_PAYLOAD:
			if (isVornNodeType(type))
			{
				// A second payload chunk after the node exists yields null here; buildFailed then
				// stays false and that chunk is just skipped.
				scene::ISceneNode* created = node ? 0 : createNode(reader, type, manager, id, position, rotation, scale);
				if (!created)
				{
					buildFailed = !node;
					reader->skipChunk();
					break;
				}
				// The position already went into the creation data; the other transform and state
				// fields are set here before the payload is read.
				created->setRotation(rotation);
				created->setScale(scale);
				created->setVisible(visible);
				created->setName(name);
				created->setAutomaticCulling(culling);
				if (IVornSerializationSupport* payload = dynamic_cast<IVornSerializationSupport*>(created))
					payload->readContent(reader);
				// addChild takes its own reference, so dropping the creation reference leaves
				// parent as owner while node stays valid.
				parent->addChild(created);
				created->drop();
				node = created;
			}
			else if (depth == 0 && manager)
			{
				// At depth 0 a payload of an unbuilt type carries the manager's ambient light; the
				// rest of the chunk is skipped.
				manager->setAmbientLight(reader->readColorf());
				reader->skipChunk();
			}
			else
			{
				reader->skipChunk();
			}
			break;
		case EVCT_MATERIAL:
		{
			// The material is read even when it is discarded, so the stream stays in step, and the
			// index advances either way: material chunks that come before the payload still use up
			// the first slots.
			const video::SMaterial material = reader->readMaterial();
			// Materials beyond the node's own count are dropped.
			if (node && materialIndex < node->getMaterialCount())
				node->getMaterial(materialIndex) = material;
			++materialIndex;
			break;
		}
		case EVCT_BEHAVIOUR:
			readBehaviour(reader, node, manager);
			break;
		case EVCT_METADATA:
			// Only the first metadata chunk of a mesh node is read; the type check is what makes
			// the static_cast below valid.
			if (node && node->getType() == static_cast<scene::ESCENE_NODE_TYPE>(EVNT_MESH) && !metaDataRead)
			{
				static_cast<CVornMeshSceneNode*>(node)->readMetaData(reader);
				metaDataRead = true;
			}
			else
			{
				reader->skipChunk();
			}
			break;
		default:
			reader->skipChunk();
			break;
		}
	}
}

void CVornSceneGraphReader::logChildrenSkipped(CVornDeserializer* reader, u32 type, const core::stringc& name)
{
	IrrlichtDevice* device = reader->getDevice();
	// Without a device or logger the warning is silently dropped.
	if (!device || !device->getLogger())
		return;
	// Spells the type as four characters, low byte first, ended by a zero.
	const c8 typeName[5] = {c8(type & 0xFF), c8((type >> 8) & 0xFF), c8((type >> 16) & 0xFF), c8(type >> 24), 0};
	const std::string line = std::string("Node \"") + name.c_str() + "\" of type \"" + typeName +
		"\" was not created; its child records are skipped";
	device->getLogger()->log(line.c_str(), ELL_WARNING);
}

scene::ISceneNode* CVornSceneGraphReader::createNode(CVornDeserializer* reader, u32 type,
	scene::ISceneManager* manager, s32 id, const core::vector3df& position, const core::vector3df& rotation,
	const core::vector3df& scale)
{
	// Without a registry the record counts as a failed build, so readNode drops its subtree.
	const CVornTypeRegistry* types = reader->getTypes();
	if (!types)
		return nullptr;
	// Nodes are built without a parent and attached once their payload is
	// read, so that they join the tree fully configured.
	SVornCreation creation;
	creation.Device = reader->getDevice();
	creation.SceneManager = manager;
	creation.SoundEngine = reader->getSoundEngine();
	creation.Fonts = reader->getFonts();
	creation.Id = id;
	creation.Position = position;
	creation.Rotation = rotation;
	creation.Scale = scale;
	// On success the returned node still holds the creation reference, which readNode drops after
	// attaching it.
	IReferenceCounted* created = types->create(EVRF_NODE, type, creation);
	scene::ISceneNode* node = dynamic_cast<scene::ISceneNode*>(created);
	// A created object that is not a scene node is released here so it is not leaked.
	if (!node && created)
		created->drop();
	return node;
}

void CVornSceneGraphReader::readBehaviour(CVornDeserializer* reader, scene::ISceneNode* node, scene::ISceneManager* manager)
{
	if (!node)
	{
		reader->skipChunk();
		return;
	}
	const s32 type = reader->readInt();
	SVornCreation creation;
	creation.Device = reader->getDevice();
	creation.SceneManager = manager;
	creation.SoundEngine = reader->getSoundEngine();
	// Cursor control is only available through a device; otherwise it stays null.
	creation.CursorControl = reader->getDevice() ? reader->getDevice()->getCursorControl() : nullptr;
	IReferenceCounted* created =
		reader->getTypes() ? reader->getTypes()->create(EVRF_BEHAVIOUR, u32(type), creation) : nullptr;
	scene::ISceneNodeAnimator* behaviour = dynamic_cast<scene::ISceneNodeAnimator*>(created);
	IVornSerializationSupport* payload = dynamic_cast<IVornSerializationSupport*>(created);
	// A behaviour must be both an animator and readable; anything else is released and its chunk
	// skipped.
	if (!behaviour || !payload)
	{
		if (created)
			created->drop();
		reader->skipChunk();
		return;
	}
	// The payload reader consumes exactly its fields; no seek afterwards,
	// since its action lists have read chunk headers of their own.
	payload->readContent(reader);
	// The node takes its own reference to the animator, so the creation reference is dropped next.
	node->addAnimator(behaviour);
	behaviour->drop();
}

} // namespace tandril
