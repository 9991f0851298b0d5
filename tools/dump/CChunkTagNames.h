#ifndef TANDRIL_TOOLS_CCHUNKTAGNAMES_H
#define TANDRIL_TOOLS_CCHUNKTAGNAMES_H

#include <irrTypes.h>

namespace tandril::tools
{

//! The chunk whose children are being named: a tag means something only
//! inside its enclosing chunk.
enum E_CHUNK_CONTEXT
{
	ECC_TOP_LEVEL,
	ECC_DOCUMENT,
	ECC_SETTINGS,
	ECC_EMBEDDED_FILES,
	ECC_SCENE,
	ECC_SCENE_GRAPH,
	ECC_NODE,
	ECC_MESH_NODE_PAYLOAD,
	ECC_HOTSPOT_PAYLOAD,
	ECC_HOTSPOT_SETTINGS,
	ECC_STATIC_MESH,
	ECC_MESH_BUFFER,
	ECC_METADATA,
	ECC_SKINNED_MESH
};

//! Human-readable names of the document's chunk tags, for diagnostics.
class CChunkTagNames
{
public:
	//! The name of tag inside a chunk of the given context, or null when the
	//! reader skips that tag there.
	static const irr::c8* getName(E_CHUNK_CONTEXT context, irr::u16 tag);
};

} // namespace tandril::tools

#endif
