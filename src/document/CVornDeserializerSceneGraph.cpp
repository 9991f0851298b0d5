// Scene-graph records of the document reader: node records, materials and
// behaviours. The container part lives in CVornDeserializer.cpp.
#include "document/CVornDeserializer.h"

#include "behaviours/createAnimatorByType.h"
#include "nodes/CVornCameraSceneNode.h"
#include "nodes/CVornDummyTransformationSceneNode.h"
#include "nodes/CVornMeshSceneNode.h"
#include "nodes/CVornSkyBoxSceneNode.h"
#include "nodes/EVornNodeType.h"

#include <IReadFile.h>
#include <ISceneNodeAnimator.h>
#include <IrrlichtDevice.h>
#include <ISceneManager.h>
#include <ISceneNode.h>

#include <algorithm>
#include <new>

using namespace irr;

namespace tandril
{

namespace
{

enum E_NODE_RECORD_TAG : u16
{
	// Tags of the child chunks in a node record; 11 is also the material tag inside mesh records.
	ENRT_NODE = 9,
	ENRT_PAYLOAD = 10,
	ENRT_MATERIAL = 11,
	ENRT_BEHAVIOUR = 25,
	ENRT_METADATA = 31
};

} // namespace

u16 CVornDeserializer::readUnsignedShort()
{
	u8 bytes[2];
	readRaw(bytes, sizeof(bytes));
	// Little-endian: bytes 0x01 0x02 give 0x0201. Past the end of the file readRaw gives zeros, so
	// the result is 0.
	return static_cast<u16>(bytes[0] | (bytes[1] << 8));
}

bool CVornDeserializer::isInside(s32 end) const
{
	// isAtEnd is tested as well, because end comes from a length in the file and may lie beyond
	// its last byte.
	return !isAtEnd() && getPosition() < end;
}

s64 CVornDeserializer::getRemainingBytes(s32 end) const
{
	// With end 500 in a 300-byte file at position 280, the result is 20; a position past the limit
	// gives 0.
	const long limit = std::min<long>(end, getFileSize());
	return std::max<long>(limit - getPosition(), 0);
}

u32 CVornDeserializer::decodeCullingState(s32 value)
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

void CVornDeserializer::readSceneGraph(scene::ISceneNode* root, scene::ISceneManager* manager)
{
	const s32 end = getChunkEnd();
	while (isInside(end))
	{
		// Each top-level node record is read at depth 0 and so describes root itself.
		if (readChunkHeader() == ENRT_NODE)
			readNode(root, manager, 0);
		else
			skipChunk();
	}
}

void CVornDeserializer::readNode(scene::ISceneNode* parent, scene::ISceneManager* manager, s32 depth)
{
	const s32 end = getChunkEnd();
	// end is taken before the test, so a null parent or a depth over MaxNodeDepth skips the whole
	// record, children included.
	if (!parent || depth > MaxNodeDepth)
	{
		skipChunk();
		return;
	}

	// The fixed fields come first and in this order, before any child chunk.
	const u32 type = static_cast<u32>(readInt());
	const s32 id = readInt();
	core::stringc name;
	readString(name);
	const core::vector3df position = readVector3();
	const core::vector3df rotation = readVector3();
	const core::vector3df scale = readVector3();
	const bool visible = readBool();
	const u32 culling = decodeCullingState(readInt());

	// At depth 0 the name, visibility and culling go onto parent; position, rotation and scale are
	// not applied to it.
	if (depth == 0)
	{
		parent->setName(name);
		parent->setVisible(visible);
		parent->setAutomaticCulling(culling);
	}

	scene::ISceneNode* node = 0;
	u32 materialIndex = 0;
	bool metaDataRead = false;
	while (isInside(end))
	{
		switch (readChunkHeader())
		{
		case ENRT_NODE:
			// Children nest under the node made from the payload. A child chunk that comes before
			// the payload, or belongs to a type that is not created, attaches to parent instead.
			readNode(node ? node : parent, manager, depth + 1);
			break;
		case ENRT_PAYLOAD:
			if (isVornNodeType(type))
			{
				// Only the first payload creates a node; a second one finds node set, gets null
				// and is skipped.
				scene::ISceneNode* created = node ? 0 : createNode(type, manager, id, position, rotation, scale);
				if (!created)
				{
					skipChunk();
					break;
				}
				// Of the constructors in createNode, only the mesh node's takes rotation and
				// scale, so they are set here for every type.
				created->setRotation(rotation);
				created->setScale(scale);
				created->setVisible(visible);
				created->setName(name);
				created->setAutomaticCulling(culling);
				// The node's own content is read before it joins the tree.
				if (IVornSerializationSupport* payload = dynamic_cast<IVornSerializationSupport*>(created))
					payload->readContent(this);
				parent->addChild(created);
				// addChild takes its own reference, so the creation reference is dropped and node
				// stays valid while parent holds it.
				created->drop();
				node = created;
			}
			else if (depth == 0 && manager)
			{
				// For a type that is not a node type at depth 0, the payload starts with the
				// ambient colour, and skipChunk passes whatever follows it.
				manager->setAmbientLight(readColorf());
				skipChunk();
			}
			else
			{
				skipChunk();
			}
			break;
		case ENRT_MATERIAL:
		{
			const video::SMaterial material = readMaterial();
			// materialIndex counts every material chunk, so the n-th chunk goes to material n.
			// Chunks that come before the node exists, or beyond its material count, are read and
			// dropped.
			if (node && materialIndex < node->getMaterialCount())
				node->getMaterial(materialIndex) = material;
			++materialIndex;
			break;
		}
		case ENRT_BEHAVIOUR:
			readBehaviour(node, manager);
			break;
		case ENRT_METADATA:
			// Only the first metadata chunk of a mesh node is read; getType is checked before the
			// static_cast.
			if (node && node->getType() == static_cast<scene::ESCENE_NODE_TYPE>(EVNT_MESH) && !metaDataRead)
			{
				static_cast<CVornMeshSceneNode*>(node)->readMetaData(this);
				metaDataRead = true;
			}
			else
			{
				skipChunk();
			}
			break;
		default:
			skipChunk();
			break;
		}
	}
}

scene::ISceneNode* CVornDeserializer::createNode(u32 type, scene::ISceneManager* manager, s32 id,
												 const core::vector3df& position, const core::vector3df& rotation,
												 const core::vector3df& scale)
{
	// Nodes are built without a parent and attached once their payload is
	// read, so that they join the tree fully configured.
	switch (type)
	{
	case EVNT_MESH:
		// std::nothrow turns an allocation failure into null, which readNode skips like an unknown
		// type.
		return new (std::nothrow) CVornMeshSceneNode(0, 0, manager, id, position, rotation, scale);
	case EVNT_SKY_BOX:
		return new (std::nothrow) CVornSkyBoxSceneNode(0, manager, id);
	case EVNT_DUMMY_TRANSFORMATION:
		return new (std::nothrow) CVornDummyTransformationSceneNode(0, manager, id);
	case EVNT_CAMERA:
		// The camera's target is fixed at (0, 0, 100) whatever the record holds.
		return new (std::nothrow) CVornCameraSceneNode(0, manager, id, position, core::vector3df(0.f, 0.f, 100.f));
	default:
		return 0;
	}
}

video::SMaterial CVornDeserializer::readMaterial()
{
	video::SMaterial material;
	// Types beyond the built-in ones name renderers added at run time and
	// are kept; a negative value lies outside what the engine's enumeration
	// can hold at all and falls back to the solid material.
	const s32 type = readInt();
	// For example, -1 becomes EMT_SOLID, while 30 is kept as it stands.
	material.MaterialType = type < 0 ? video::EMT_SOLID : static_cast<video::E_MATERIAL_TYPE>(type);
	// Each colour is one 32-bit value handed to SColor unchanged.
	material.AmbientColor = video::SColor(static_cast<u32>(readInt()));
	material.DiffuseColor = video::SColor(static_cast<u32>(readInt()));
	material.EmissiveColor = video::SColor(static_cast<u32>(readInt()));
	material.SpecularColor = video::SColor(static_cast<u32>(readInt()));
	material.Shininess = readFloat();
	material.MaterialTypeParam = readFloat();
	material.MaterialTypeParam2 = readFloat();
	material.Wireframe = readBool();
	material.GouraudShading = readBool();
	material.Lighting = readBool();
	material.ZWriteEnable = readBool();
	material.ZBuffer = readByte();
	material.BackfaceCulling = readBool();
	material.FrontfaceCulling = readBool();
	material.FogEnable = readBool();
	material.NormalizeNormals = readBool();
	// Four layers are always read, each a texture reference, three filter flags and a wrap word.
	for (u32 i = 0; i < 4; ++i)
	{
		video::SMaterialLayer& layer = material.TextureLayer[i];
		layer.Texture = readTextureReference();
		layer.BilinearFilter = readBool();
		layer.TrilinearFilter = readBool();
		// The engine keeps an anisotropy level; the document only says on or off.
		layer.AnisotropicFilter = readBool() ? 0xFF : 0;
		// The engine holds the clamp mode in four bits for each direction.
		const u8 wrap = static_cast<u8>(readUnsignedShort() & 0x0F);
		// One value serves both directions: a word 0x0012 keeps 0x02 for U and V alike.
		layer.TextureWrapU = wrap;
		layer.TextureWrapV = wrap;
	}
	return material;
}

void CVornDeserializer::readBehaviour(scene::ISceneNode* node, scene::ISceneManager* manager)
{
	if (!node)
	{
		skipChunk();
		return;
	}
	// The type is read before the lookup, so for an unknown type skipChunk jumps over the rest of
	// the chunk.
	const s32 type = readInt();
	IVornSerializationSupport* payload = nullptr;
	scene::ISceneNodeAnimator* behaviour =
		createAnimatorByType(type, manager, Device ? Device->getCursorControl() : nullptr, &payload);
	if (!behaviour)
	{
		skipChunk();
		return;
	}
	// The payload reader consumes exactly its fields; no seek afterwards,
	// since its action lists have read chunk headers of their own.
	payload->readContent(this);
	node->addAnimator(behaviour);
	// The node takes its own reference to the animator, so the creation reference is dropped.
	behaviour->drop();
}

} // namespace tandril
