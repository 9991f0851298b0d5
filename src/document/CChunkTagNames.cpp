/*
 * Gives a readable name to a chunk tag within the context it appears in, using a fixed table
 * searched linearly.
 */
#include "document/CChunkTagNames.h"

using namespace irr;

namespace tandril
{

namespace
{

// Context and Tag together form the lookup key; Name is a static literal with nothing to free.
struct STagName
{
	E_CHUNK_CONTEXT Context;
	u16 Tag;
	const c8* Name;
};

// Tag 9 is a node inside a scene graph but a child node inside a node, and 15 is a mesh buffer or
// a skinned mesh buffer depending on the mesh, so a lookup without the context would be ambiguous.
const STagName TagNames[] = {
	{ECC_TOP_LEVEL, 1, "document"},
	{ECC_TOP_LEVEL, 12, "embedded files"},
	{ECC_TOP_LEVEL, 23, "ignored top-level value"},

	{ECC_DOCUMENT, 1004, "start scene index"},
	{ECC_DOCUMENT, 20, "settings"},
	{ECC_DOCUMENT, 2, "scene"},
	{ECC_DOCUMENT, 28, "global script"},

	{ECC_SETTINGS, 21, "target 21 values and flags"},
	{ECC_SETTINGS, 22, "target 22 values"},
	{ECC_SETTINGS, 35, "target 35 values and text"},
	{ECC_SETTINGS, 36, "target 36 values and flags"},

	{ECC_EMBEDDED_FILES, 13, "embedded file"},

	{ECC_SCENE, 26, "scene name and background colour"},
	{ECC_SCENE, 1007, "default camera"},
	{ECC_SCENE, 24, "stored scene values"},
	{ECC_SCENE, 1002, "panorama values"},
	{ECC_SCENE, 1005, "panorama settings"},
	{ECC_SCENE, 1006, "panorama texture"},
	{ECC_SCENE, 8, "scene graph"},

	{ECC_SCENE_GRAPH, 9, "node"},

	{ECC_NODE, 10, "node payload"},
	{ECC_NODE, 11, "material"},
	{ECC_NODE, 25, "behaviour"},
	{ECC_NODE, 31, "metadata"},
	{ECC_NODE, 9, "child node"},

	{ECC_MESH_NODE_PAYLOAD, 14, "static mesh"},
	{ECC_MESH_NODE_PAYLOAD, 27, "mesh source name"},

	{ECC_HOTSPOT_PAYLOAD, 3, "hotspot settings"},

	{ECC_HOTSPOT_SETTINGS, 4, "go to scene"},
	{ECC_HOTSPOT_SETTINGS, 5, "open website"},
	{ECC_HOTSPOT_SETTINGS, 6, "execute script"},

	{ECC_STATIC_MESH, 15, "mesh buffer"},

	{ECC_MESH_BUFFER, 11, "material"},
	{ECC_MESH_BUFFER, 16, "indices"},
	{ECC_MESH_BUFFER, 17, "standard vertices"},
	{ECC_MESH_BUFFER, 18, "vertices with two texture coordinates"},
	{ECC_MESH_BUFFER, 19, "vertices with tangents"},

	{ECC_METADATA, 32, "metadata entry"},

	{ECC_SKINNED_MESH, 15, "skinned mesh buffer"},
	{ECC_SKINNED_MESH, 33, "joint"},
	{ECC_SKINNED_MESH, 34, "animation range"},
};

} // namespace

const c8* CChunkTagNames::getName(E_CHUNK_CONTEXT context, u16 tag)
{
	for (const STagName& entry : TagNames)
	{
		if (entry.Context == context && entry.Tag == tag)
			return entry.Name;
	}
	// A null pointer, not an empty text, for a tag unknown in that context; callers must check
	// before printing it.
	return 0;
}

} // namespace tandril
