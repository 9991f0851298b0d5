#ifndef TANDRIL_DOCUMENT_CVORNSERIALIZER_H
#define TANDRIL_DOCUMENT_CVORNSERIALIZER_H

#include <IReferenceCounted.h>
#include <SColor.h>
#include <SMaterial.h>
#include <aabbox3d.h>
#include <irrString.h>
#include <matrix4.h>
#include <quaternion.h>
#include <vector2d.h>
#include <vector3d.h>

namespace irr
{
namespace io
{
class IWriteFile;
}
namespace scene
{
class IMesh;
class IMeshBuffer;
class ISceneManager;
class ISceneNode;
class ISceneNodeAnimator;
class ISkinnedMesh;
} // namespace scene
namespace video
{
class ITexture;
}
} // namespace irr

#include <vector>

namespace tandril
{

//! Writes a document stream in the form CVornDeserializer reads.
/** Writes either to an Irrlicht write file or to a growable memory buffer.
Chunks nest: beginChunk writes the tag and a length placeholder, endChunk
patches the real length into it. Any failure (a short write, an unbalanced
endChunk, a string the reader would refuse, a payload too long for its length
field) is remembered and reported by hasFailed(); the caller then discards
the output. */
class CVornSerializer : public irr::IReferenceCounted
{
public:
	//! Writes into the memory buffer returned by getBuffer().
	CVornSerializer();

	//! Writes into file (which must support seeking back for the length
	//! patches); takes a reference to it.
	explicit CVornSerializer(irr::io::IWriteFile* file);

	virtual ~CVornSerializer();

	CVornSerializer(const CVornSerializer&) = delete;
	CVornSerializer& operator=(const CVornSerializer&) = delete;

	//! The magic "vorn", the current version and a zero flags word.
	void writeHeader();

	void beginChunk(irr::u16 tag);
	void endChunk();

	void writeInt(irr::s32 value);
	void writeFloat(irr::f32 value);
	void writeBool(bool value);
	void writeByte(irr::u8 value);
	void writeString(const irr::core::stringc& value);
	void writeVector2(const irr::core::vector2df& value);
	void writeVector3(const irr::core::vector3df& value);
	void writeBox(const irr::core::aabbox3df& value);
	void writeMatrix(const irr::core::matrix4& value);
	void writeColorf(const irr::video::SColorf& value);
	void writeQuaternion(const irr::core::quaternion& value);
	void writeBytes(const void* buffer, irr::u32 count);

	void writeFilePath(const irr::core::stringc& path);

	//! The texture's name, or an empty string for none.
	void writeTextureReference(const irr::video::ITexture* texture);

	//! The name under which the mesh is known to the mesh cache; empty for none.
	void writeMeshReference(const irr::core::stringc& meshName);

	void writeUnsignedShort(irr::u16 value);

	// Scene-graph records, the mirror of CVornDeserializer's readers. Each
	// writes the content of its chunk; the caller begins and ends the chunk.

	//! The content of a scene graph (chunk 8): the record of root with the
	//! manager's ambient light, and below it every child of root.
	void writeSceneGraph(irr::scene::ISceneNode* root, irr::scene::ISceneManager* manager);

	//! The content of one node record (chunk 9) with its payload, materials,
	//! metadata, behaviours and children. Nodes of other than the document's
	//! types get the fixed fields and their children only.
	void writeNode(irr::scene::ISceneNode* node);

	//! The content of a material record (chunk 11).
	void writeMaterial(const irr::video::SMaterial& material);

	//! The content of a behaviour record (chunk 25): the type and, for the
	//! system's own behaviours, their payload.
	void writeBehaviour(irr::scene::ISceneNodeAnimator* behaviour);

	//! The content of a static mesh record (a mesh node's chunk 14).
	void writeStaticMesh(const irr::scene::IMesh* mesh);

	//! The content of a mesh-buffer record (chunk 15).
	void writeMeshBuffer(const irr::scene::IMeshBuffer* buffer);

	//! The content of an embedded skinned mesh file; with named animation
	//! ranges when the mesh carries them.
	void writeSkinnedMesh(irr::scene::ISkinnedMesh* mesh);

	//! The document's culling value for an engine culling state.
	static irr::s32 encodeCullingState(irr::u32 state);

	//! True once anything went wrong, or while a chunk is still open.
	bool hasFailed() const;

	//! Chunks begun and not yet ended.
	irr::u32 getOpenChunkCount() const;

	//! The bytes written so far in memory mode; empty in file mode.
	const std::vector<irr::u8>& getBuffer() const;

private:
	void writeRecordFields(irr::scene::ISceneNode* node, irr::s32 id);
	void writeChildren(irr::scene::ISceneNode* node);
	void writeVertices(const irr::scene::IMeshBuffer* buffer);

	void writeU16(irr::u16 value);
	void writeU32(irr::u32 value);
	void writeRaw(const void* buffer, irr::u32 count);
	void patchU32(long position, irr::u32 value);
	long getPosition() const;

	irr::io::IWriteFile* File;
	std::vector<irr::u8> Buffer;
	//! Positions of the length fields of the open chunks, innermost last.
	std::vector<long> OpenChunks;
	bool Failed;
};

} // namespace tandril

#endif
