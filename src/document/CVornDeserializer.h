#ifndef TANDRIL_DOCUMENT_CVORNDESERIALIZER_H
#define TANDRIL_DOCUMENT_CVORNDESERIALIZER_H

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
class IrrlichtDevice;
namespace io
{
class IReadFile;
}
namespace scene
{
class IAnimatedMesh;
class IMeshBuffer;
class ISceneManager;
class ISceneNode;
class SSkinMeshBuffer;
struct SMesh;
} // namespace scene
namespace video
{
class ITexture;
}
} // namespace irr

namespace audrel
{
class ISoundEngine;
}

namespace tandril
{

class CVornSkinnedMesh;

//! Reads a document stream: the header, chunk framing and primitive encodings.
/** Every value is little-endian. A read that reaches past the end of the file
yields zero bytes for the missing part; the position then stands at the end,
so every reading loop stops at isAtEnd(). */
class CVornDeserializer : public irr::IReferenceCounted
{
public:
	//! Strings longer than this (compared unsigned, so negative lengths too) are not read.
	static constexpr irr::u32 MaxStringLength = 104857600;

	//! Size of a chunk header: uint16 tag and int32 payload length.
	static constexpr irr::s32 ChunkHeaderSize = 6;

	//! The newest format version this reader understands.
	static constexpr irr::c8 CurrentVersion[4] = {'0', '2', '2', '0'};

	//! Takes a reference to each non-null argument.
	CVornDeserializer(irr::io::IReadFile* file, irr::IrrlichtDevice* device, audrel::ISoundEngine* soundEngine);
	virtual ~CVornDeserializer();

	CVornDeserializer(const CVornDeserializer&) = delete;
	CVornDeserializer& operator=(const CVornDeserializer&) = delete;

	//! True for the magic "vorn" or "vorN".
	static bool isDocumentMagic(const irr::c8* magic);

	//! Compares a version with CurrentVersion byte by byte; true when the
	//! first differing byte is the greater one.
	static bool isVersionTooNew(const irr::c8* version);

	//! Reads the magic; on a known magic also the version (into the four
	//! bytes at version) and the flags word. False, with nothing more read,
	//! on any other magic.
	bool readHeader(irr::c8* version);

	//! Reads a chunk's tag and length and remembers where the chunk ends.
	irr::u16 readChunkHeader();

	irr::s32 getChunkEnd() const;

	//! Moves to the end of the chunk whose header was read last.
	void skipChunk();

	//! Moves back to the start of the chunk header just read.
	void unreadChunkHeader();

	bool isAtEnd() const;
	void rewind();

	irr::s32 readInt();
	irr::f32 readFloat();
	bool readBool();
	irr::u8 readByte();

	//! Leaves target unchanged when the length is out of range or no memory
	//! can be had for it.
	void readString(irr::core::stringc& target);

	irr::core::vector2df readVector2();
	irr::core::vector3df readVector3();
	irr::core::aabbox3df readBox();
	irr::core::matrix4 readMatrix();
	irr::video::SColorf readColorf();
	irr::core::quaternion readQuaternion();

	void readBytes(void* buffer, irr::u32 count);

	//! A string that names a file relative to the document unless it is
	//! marked with "#" or carries a drive letter.
	void readFilePath(irr::core::stringc& target);

	//! A texture by name from the driver's cache, loading it when needed; null
	//! for an empty name, a missing file or no driver.
	irr::video::ITexture* readTextureReference();

	//! A mesh by name from the scene manager's mesh cache (never from disk).
	irr::scene::IAnimatedMesh* readMeshReference();

	irr::io::IReadFile* getFile() const;
	irr::IrrlichtDevice* getDevice() const;
	audrel::ISoundEngine* getSoundEngine() const;

	//! One 16-bit unsigned value.
	irr::u16 readUnsignedShort();

	//! True while a reading loop bounded by end has more to read: the
	//! position is below end and below the end of the file.
	bool isInside(irr::s32 end) const;

	//! How many bytes lie between the position and end, or the end of the
	//! file when that comes first; never negative. Readers bound their counts
	//! with it so that no allocation exceeds what the document holds.
	irr::s64 getRemainingBytes(irr::s32 end) const;

	// Scene-graph records. Each reader starts right after the header of its
	// chunk and reads up to that chunk's end.

	//! Node records (chunk 9) among the children of a scene graph (chunk 8);
	//! the first level describes root itself.
	void readSceneGraph(irr::scene::ISceneNode* root, irr::scene::ISceneManager* manager);

	//! One node record: creates the node of a known type under parent (or,
	//! for other types, reads the children into parent). At depth 0 the record
	//! describes parent itself and may carry the ambient light.
	void readNode(irr::scene::ISceneNode* parent, irr::scene::ISceneManager* manager, irr::s32 depth);

	//! One material record (chunk 11).
	irr::video::SMaterial readMaterial();

	//! One behaviour record (chunk 25) for node; skipped without a node.
	void readBehaviour(irr::scene::ISceneNode* node, irr::scene::ISceneManager* manager);

	//! The static mesh record of a mesh node (the content of its chunk 14);
	//! the caller holds the one reference.
	irr::scene::SMesh* readStaticMesh();

	//! One mesh-buffer record (chunk 15), or null when it has no vertices;
	//! the caller holds the one reference.
	irr::scene::IMeshBuffer* readMeshBuffer();

	//! The skinned mesh of an embedded mesh file: size bytes from the
	//! position. Null without a scene manager; the caller holds the one
	//! reference.
	CVornSkinnedMesh* readSkinnedMesh(irr::s32 size);

	//! Record depth below which node records are read; deeper records are
	//! skipped, so that neither this reader nor the engine's own recursion
	//! over the tree can exhaust the stack.
	static constexpr irr::s32 MaxNodeDepth = 256;

	//! The engine's culling state for a document culling value (0 off,
	//! 1 box, 2 frustum box, 3 frustum sphere; others as they stand).
	static irr::u32 decodeCullingState(irr::s32 value);

private:
	//! A new node of one of the document's types, not yet attached; null for
	//! a type this player does not create.
	irr::scene::ISceneNode* createNode(irr::u32 type, irr::scene::ISceneManager* manager, irr::s32 id,
									   const irr::core::vector3df& position, const irr::core::vector3df& rotation,
									   const irr::core::vector3df& scale);

	//! Element count of a raw array chunk whose header was read last,
	//! bounded by the bytes the file still holds.
	irr::u32 getChunkElementCount(irr::u32 elementSize) const;

	//! Element count stored in a record, bounded by what fits before end.
	irr::u32 readBoundedCount(irr::s32 end, irr::u32 elementSize);

	//! Moves to position unless that lies behind the current position.
	void seekForwardTo(irr::s32 position);

	void readSkinnedMeshBuffer(CVornSkinnedMesh* mesh);
	void readJoint(CVornSkinnedMesh* mesh);
	void readAnimationRange(CVornSkinnedMesh* mesh);

private:
	//! The string rule; false when target was left unchanged.
	bool readStringInto(irr::core::stringc& target);

	//! Reads count bytes; what lies past the end of the file reads as zeros.
	void readRaw(void* buffer, irr::u32 count);

	//! Absolute seek kept within the file, so that a chunk reaching past the
	//! end leaves the position at the end on every kind of read file.
	void seekTo(long position);

	long getPosition() const;
	long getFileSize() const;

	irr::io::IReadFile* File;
	irr::IrrlichtDevice* Device;
	//! One reference; may be null.
	audrel::ISoundEngine* SoundEngine;
	//! Handed to node constructors by the scene-graph readers; always null in
	//! the player.
	[[maybe_unused]] void* EditContext;
	irr::s32 ChunkLength;
	irr::s32 ChunkEnd;
};

} // namespace tandril

#endif
