/*
 * Maps a chunk tag, within the context of its enclosing chunk, to a readable name for the dump
 * listing. The names live in one constant table of (context, tag, name) rows that getName scans in
 * order, so a tag can carry different names in different contexts and a pair missing from the
 * table has no name at all. CChunkTreePrinter asks for the name of each chunk it prints and writes
 * "unknown, skipped" when none comes back.
 */
#include "dump/CChunkTagNames.h"

#include "format/EVornChunkTag.h"

using namespace irr;

namespace tandril::tools
{

namespace
{

// One row of the table; Name points to a string literal, so the pointer getName returns stays
// valid for the whole run.
struct STagName
{
	E_CHUNK_CONTEXT Context;
	u16 Tag;
	const c8* Name;
};

// The same tag appears under several contexts with different names: EVCT_NODE is "node" in a scene
// graph but "child node" in a node, and EVCT_MESH_BUFFER is named differently under static and
// skinned meshes.
const STagName TagNames[] = {
	{ECC_TOP_LEVEL, EVCT_DOCUMENT, "document"},
	{ECC_TOP_LEVEL, EVCT_EMBEDDED_FILES, "embedded files"},
	{ECC_TOP_LEVEL, EVCT_IGNORED_TOP_LEVEL, "ignored top-level value"},

	{ECC_DOCUMENT, EVCT_START_SCENE, "start scene index"},
	{ECC_DOCUMENT, EVCT_SETTINGS, "settings"},
	{ECC_DOCUMENT, EVCT_SCENE, "scene"},
	{ECC_DOCUMENT, EVCT_GLOBAL_SCRIPT, "global script"},

	{ECC_SETTINGS, EVCT_TARGET_21, "target 21 values and flags"},
	{ECC_SETTINGS, EVCT_TARGET_22, "target 22 values"},
	{ECC_SETTINGS, EVCT_TARGET_35, "target 35 values and text"},
	{ECC_SETTINGS, EVCT_TARGET_36, "target 36 values and flags"},

	{ECC_EMBEDDED_FILES, EVCT_EMBEDDED_FILE, "embedded file"},

	{ECC_SCENE, EVCT_SCENE_NAME, "scene name and background colour"},
	{ECC_SCENE, EVCT_DEFAULT_CAMERA, "default camera"},
	{ECC_SCENE, EVCT_STORED_SCENE_VALUES, "stored scene values"},
	{ECC_SCENE, EVCT_PANORAMA_VALUES, "panorama values"},
	{ECC_SCENE, EVCT_PANORAMA_SETTINGS, "panorama settings"},
	{ECC_SCENE, EVCT_PANORAMA_TEXTURE, "panorama texture"},
	{ECC_SCENE, EVCT_SCENE_GRAPH, "scene graph"},

	{ECC_SCENE_GRAPH, EVCT_NODE, "node"},

	{ECC_NODE, EVCT_NODE_PAYLOAD, "node payload"},
	{ECC_NODE, EVCT_MATERIAL, "material"},
	{ECC_NODE, EVCT_BEHAVIOUR, "behaviour"},
	{ECC_NODE, EVCT_METADATA, "metadata"},
	{ECC_NODE, EVCT_NODE, "child node"},

	{ECC_MESH_NODE_PAYLOAD, EVCT_STATIC_MESH, "static mesh"},
	{ECC_MESH_NODE_PAYLOAD, EVCT_MESH_SOURCE_NAME, "mesh source name"},

	{ECC_HOTSPOT_PAYLOAD, EVCT_HOTSPOT_SETTINGS, "hotspot settings"},

	{ECC_HOTSPOT_SETTINGS, EVCT_HOTSPOT_GO_TO_SCENE, "go to scene"},
	{ECC_HOTSPOT_SETTINGS, EVCT_HOTSPOT_OPEN_WEBSITE, "open website"},
	{ECC_HOTSPOT_SETTINGS, EVCT_HOTSPOT_EXECUTE_SCRIPT, "execute script"},

	{ECC_STATIC_MESH, EVCT_MESH_BUFFER, "mesh buffer"},

	{ECC_MESH_BUFFER, EVCT_MATERIAL, "material"},
	{ECC_MESH_BUFFER, EVCT_INDICES, "indices"},
	{ECC_MESH_BUFFER, EVCT_STANDARD_VERTICES, "standard vertices"},
	{ECC_MESH_BUFFER, EVCT_TWO_TCOORDS_VERTICES, "vertices with two texture coordinates"},
	{ECC_MESH_BUFFER, EVCT_TANGENT_VERTICES, "vertices with tangents"},

	{ECC_METADATA, EVCT_METADATA_ENTRY, "metadata entry"},

	{ECC_SKINNED_MESH, EVCT_MESH_BUFFER, "skinned mesh buffer"},
	{ECC_SKINNED_MESH, EVCT_JOINT, "joint"},
	{ECC_SKINNED_MESH, EVCT_ANIMATION_RANGE, "animation range"},
};

} // namespace

const c8* CChunkTagNames::getName(E_CHUNK_CONTEXT context, u16 tag)
{
	// A linear scan; the first match wins, so a duplicated (context, tag) pair would only ever
	// show its first name.
	for (const STagName& entry : TagNames)
	{
		if (entry.Context == context && entry.Tag == tag)
			return entry.Name;
	}
	return 0;
}

} // namespace tandril::tools
