// The field lists of the scene-graph records (node, material, static mesh and
// mesh buffer), which the JSON forms walk. Their readers and writers are
// CVornSceneGraphReader, CVornSceneGraphWriter, CVornMeshReader and
// CVornMeshWriter.
#include "format/IVornRecordFields.h"
#include "document/CVornSceneGraphReader.h"
#include "format/EVornChunkTag.h"
#include "nodes/CVornMeshSceneNode.h"
#include "nodes/CVornMetaDataContainer.h"
#include "nodes/EVornNodeType.h"

#include <EMaterialTypes.h>
#include <SMaterial.h>

using namespace irr;

namespace tandril
{

namespace
{

// Culling names by value, ending with a null-named entry.
const SVornEnumValue CullingStates[] = {
	{"false", 0}, {"box", 1}, {"frustum_box", 2}, {"frustum_sphere", 3}, {nullptr, 0}};

//! The engine's material type names, by value.
const SVornEnumValue* materialTypes()
{
	// One slot more than the last built-in material type, for the null terminator. The table is
	// filled on the first call, detected by an empty first name.
	static SVornEnumValue values[video::EMT_ONETEXTURE_BLEND + 2] = {};
	if (!values[0].Name)
	{
		// Inclusive loop: names 0 through EMT_ONETEXTURE_BLEND.
		for (s32 i = 0; i <= s32(video::EMT_ONETEXTURE_BLEND); ++i)
			values[i] = SVornEnumValue{video::sBuiltInMaterialTypeNames[i], i};
		values[video::EMT_ONETEXTURE_BLEND + 1] = SVornEnumValue{nullptr, 0};
	}
	return values;
}

// Leading fields shared by every node record. The stored type is returned through type so the
// caller can choose the payload and the attachments; typeFallback is the default when it is
// absent.
void describeRecordFields(IVornRecordFields& f, u32& type, u32 typeFallback)
{
	type = f.fourCC("type", typeFallback);
	f.int32("id", -1);
	f.string("name");
	f.vector3("position", core::vector3df(0.f, 0.f, 0.f));
	f.vector3("rotation", core::vector3df(0.f, 0.f, 0.f));
	f.vector3("scale", core::vector3df(1.f, 1.f, 1.f));
	f.bool8("visible", true);
	// Default 1 is "box".
	f.enumeration("culling", CullingStates, 1);
}

void describeAttachments(IVornRecordFields& f, u32 type)
{
	f.chunks(EVCT_MATERIAL, "materials", [&f] { f.payload(EVRF_STRUCTURE, EVRS_MATERIAL); });
	// Only mesh nodes carry a metadata chunk.
	if (type == EVNT_MESH)
		f.fieldChunk(EVCT_METADATA, [&f] {
			f.chunks(EVCT_METADATA_ENTRY, "metadata", [&f] { f.typed(EVRF_METADATA_ENTRY, "type"); });
		});
	f.chunks(EVCT_BEHAVIOUR, "behaviours", [&f] { f.typed(EVRF_BEHAVIOUR, "type"); });
	// Children use the ordinary node record, so only the outermost node goes through the root
	// description.
	f.chunks(EVCT_NODE, "children", [&f] { f.payload(EVRF_STRUCTURE, EVRS_NODE_RECORD); });
}

void describeNodeRecordFields(IVornRecordFields& f)
{
	u32 type = 0;
	describeRecordFields(f, type, 0);
	// The payload is described by the node's own type.
	f.chunk(EVCT_NODE_PAYLOAD, "payload", [&f, type] { f.payload(EVRF_NODE, type); }, true);
	describeAttachments(f, type);
}

//! The record of a scene's root: its payload is the scene's ambient light,
//! unless it names one of the document's node types, which the reader then
//! creates as a node of its own.
void describeRootNodeRecordFields(IVornRecordFields& f)
{
	u32 type = 0;
	// The root defaults to the scene manager type. isVornNodeType decides between a node payload
	// and an ambient light.
	describeRecordFields(f, type, scene::ESNT_SCENE_MANAGER);
	if (isVornNodeType(type))
		f.chunk(EVCT_NODE_PAYLOAD, "payload", [&f, type] { f.payload(EVRF_NODE, type); }, true);
	else
		f.chunk(EVCT_NODE_PAYLOAD, "payload",
			[&f] { f.colourf("AmbientLight", video::SColorf(0.f, 0.f, 0.f, 0.f)); }, true);
	describeAttachments(f, type);
}

void describeMaterialFields(IVornRecordFields& f)
{
	// Field defaults come from a default-built engine material, so they match what the engine
	// starts with.
	const video::SMaterial defaults;
	f.enumeration("MaterialType", materialTypes(), defaults.MaterialType);
	f.colour("AmbientColor", defaults.AmbientColor.color);
	f.colour("DiffuseColor", defaults.DiffuseColor.color);
	f.colour("EmissiveColor", defaults.EmissiveColor.color);
	f.colour("SpecularColor", defaults.SpecularColor.color);
	f.float32("Shininess", defaults.Shininess);
	f.float32("MaterialTypeParam", defaults.MaterialTypeParam);
	f.float32("MaterialTypeParam2", defaults.MaterialTypeParam2);
	f.bool8("Wireframe", defaults.Wireframe);
	f.bool8("GouraudShading", defaults.GouraudShading);
	f.bool8("Lighting", defaults.Lighting);
	f.bool8("ZWriteEnable", defaults.ZWriteEnable);
	f.byte8("ZBuffer", defaults.ZBuffer);
	f.bool8("BackfaceCulling", defaults.BackfaceCulling);
	f.bool8("FrontfaceCulling", defaults.FrontfaceCulling);
	f.bool8("FogEnable", defaults.FogEnable);
	f.bool8("NormalizeNormals", defaults.NormalizeNormals);
	const video::SMaterialLayer& layer = defaults.TextureLayer[0];
	// At most four layers are described. For example, with eight engine layers only the first four
	// appear.
	f.repeat("TextureLayer", video::MATERIAL_MAX_TEXTURES < 4 ? video::MATERIAL_MAX_TEXTURES : 4, [&f, &layer] {
		f.texture("Texture");
		f.bool8("BilinearFilter", layer.BilinearFilter);
		f.bool8("TrilinearFilter", layer.TrilinearFilter);
		// Any nonzero anisotropy value maps to true.
		f.bool8("AnisotropicFilter", layer.AnisotropicFilter != 0);
		// Only the U wrap mode stands for the layer's wrapping.
		f.uint16("TextureWrap", layer.TextureWrapU);
	});
}

void describeStandardVertex(IVornRecordFields& f)
{
	f.vector3("Pos", core::vector3df(0.f, 0.f, 0.f));
	f.vector3("Normal", core::vector3df(0.f, 1.f, 0.f));
	f.colour("Color", 0xFFFFFFFF);
	f.vector2("TCoords", core::vector2df(0.f, 0.f));
}

void describeMeshBufferFields(IVornRecordFields& f)
{
	f.box("BoundingBox", core::aabbox3df(0.f, 0.f, 0.f, 0.f, 0.f, 0.f));
	f.chunk(EVCT_MATERIAL, "Material", [&f] { f.payload(EVRF_STRUCTURE, EVRS_MATERIAL); });
	// Indices are packed as unnamed 16-bit values.
	f.fieldChunk(EVCT_INDICES, [&f] { f.packed("Indices", [&f] { f.uint16(nullptr); }); });
	// Each vertex format has its own chunk; the two-coordinate and tangent forms extend the
	// standard vertex.
	f.fieldChunk(EVCT_STANDARD_VERTICES, [&f] { f.packed("Vertices", [&f] { describeStandardVertex(f); }); });
	f.fieldChunk(EVCT_TWO_TCOORDS_VERTICES, [&f] {
		f.packed("Vertices2TCoords", [&f] {
			describeStandardVertex(f);
			f.vector2("TCoords2", core::vector2df(0.f, 0.f));
		});
	});
	f.fieldChunk(EVCT_TANGENT_VERTICES, [&f] {
		f.packed("VerticesTangents", [&f] {
			describeStandardVertex(f);
			f.vector3("Tangent", core::vector3df(0.f, 0.f, 0.f));
			f.vector3("Binormal", core::vector3df(0.f, 0.f, 0.f));
		});
	});
}

void describeStaticMeshFields(IVornRecordFields& f)
{
	f.box("BoundingBox", core::aabbox3df(0.f, 0.f, 0.f, 0.f, 0.f, 0.f));
	f.chunks(EVCT_MESH_BUFFER, "Buffers", [&f] { f.payload(EVRF_STRUCTURE, EVRS_MESH_BUFFER); });
}

} // namespace

// Each public describe entry point forwards to its file-local function.
void CVornSceneGraphReader::describeNodeRecord(IVornRecordFields& f)
{
	describeNodeRecordFields(f);
}

void CVornSceneGraphReader::describeRootNodeRecord(IVornRecordFields& f)
{
	describeRootNodeRecordFields(f);
}

void CVornSceneGraphReader::describeMaterial(IVornRecordFields& f)
{
	describeMaterialFields(f);
}

void CVornSceneGraphReader::describeStaticMesh(IVornRecordFields& f)
{
	describeStaticMeshFields(f);
}

void CVornSceneGraphReader::describeMeshBuffer(IVornRecordFields& f)
{
	describeMeshBufferFields(f);
}

} // namespace tandril
