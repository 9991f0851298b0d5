#ifndef TANDRIL_SCENE_CVORNMESHWRITER_H
#define TANDRIL_SCENE_CVORNMESHWRITER_H

namespace irr::scene
{
class IMesh;
class IMeshBuffer;
class ISkinnedMesh;
} // namespace irr::scene

namespace tandril
{

class CVornSerializer;

//! Writes the engine's meshes as the document's mesh records, the mirror of
//! CVornMeshReader. Each writes the content of its chunk; the caller begins
//! and ends the chunk.
class CVornMeshWriter
{
public:
	//! The content of a static mesh record (a mesh node's chunk 14).
	static void writeStaticMesh(CVornSerializer* writer, const irr::scene::IMesh* mesh);

	//! The content of a mesh-buffer record (chunk 15). A buffer with 32-bit
	//! indices, which the document cannot hold, fails the writer.
	static void writeMeshBuffer(CVornSerializer* writer, const irr::scene::IMeshBuffer* buffer);

	//! The content of an embedded skinned mesh file; with named animation
	//! ranges when the mesh carries them.
	static void writeSkinnedMesh(CVornSerializer* writer, irr::scene::ISkinnedMesh* mesh);

private:
	static void writeVertices(CVornSerializer* writer, const irr::scene::IMeshBuffer* buffer);
};

} // namespace tandril

#endif
