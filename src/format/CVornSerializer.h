#ifndef TANDRIL_FORMAT_CVORNSERIALIZER_H
#define TANDRIL_FORMAT_CVORNSERIALIZER_H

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

	//! The content of a material record (chunk 11).
	void writeMaterial(const irr::video::SMaterial& material);

	//! Marks the output as unusable (a record that the document cannot hold).
	void markFailed();

	//! True once anything went wrong, or while a chunk is still open.
	bool hasFailed() const;

	//! Chunks begun and not yet ended.
	irr::u32 getOpenChunkCount() const;

	//! The bytes written so far in memory mode; empty in file mode.
	const std::vector<irr::u8>& getBuffer() const;

private:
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
