#ifndef TANDRIL_SCENE_CVORNMESHREADER_H
#define TANDRIL_SCENE_CVORNMESHREADER_H

#include <irrTypes.h>

namespace irr::scene
{
class IAnimatedMesh;
class IMeshBuffer;
struct SMesh;
} // namespace irr::scene

namespace tandril
{

class CVornDeserializer;
class CVornSkinnedMesh;

//! The document's mesh records read into the engine's mesh structures.
/** Each reader starts right after the header of its chunk and reads up to
that chunk's end. */
class CVornMeshReader
{
public:
	//! The static mesh record of a mesh node (the content of its chunk 14);
	//! the caller holds the one reference.
	static irr::scene::SMesh* readStaticMesh(CVornDeserializer* reader);

	//! One mesh-buffer record (chunk 15), or null when it has no vertices;
	//! the caller holds the one reference.
	static irr::scene::IMeshBuffer* readMeshBuffer(CVornDeserializer* reader);

	//! The skinned mesh of an embedded mesh file: size bytes from the
	//! position. Null without a scene manager; the caller holds the one
	//! reference.
	static CVornSkinnedMesh* readSkinnedMesh(CVornDeserializer* reader, irr::s32 size);

	//! A mesh by name from the scene manager's mesh cache (never from disk).
	static irr::scene::IAnimatedMesh* readMeshReference(CVornDeserializer* reader);

private:
	static void readSkinnedMeshBuffer(CVornDeserializer* reader, CVornSkinnedMesh* mesh);
	static void readJoint(CVornDeserializer* reader, CVornSkinnedMesh* mesh);
	static void readAnimationRange(CVornDeserializer* reader, CVornSkinnedMesh* mesh);
};

} // namespace tandril

#endif
