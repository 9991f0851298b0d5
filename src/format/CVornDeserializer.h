#ifndef TANDRIL_FORMAT_CVORNDESERIALIZER_H
#define TANDRIL_FORMAT_CVORNDESERIALIZER_H

#include <IReferenceCounted.h>
#include <SColor.h>
#include <SMaterial.h>
#include <aabbox3d.h>
#include <irrString.h>
#include <matrix4.h>
#include <quaternion.h>
#include <vector2d.h>
#include <vector3d.h>

#include <string>

namespace irr
{
class IrrlichtDevice;
namespace io
{
class IReadFile;
}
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

class CVornTypeRegistry;
class IVornFontSource;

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

	//! The record types whose objects the scene-graph and action-list
	//! readers create; without them no node, behaviour or action is made.
	void setTypes(const CVornTypeRegistry* types) { Types = types; }
	const CVornTypeRegistry* getTypes() const { return Types; }
	//! The fonts handed to the nodes read (not held; may be null).
	void setFonts(IVornFontSource* fonts) { Fonts = fonts; }
	IVornFontSource* getFonts() const { return Fonts; }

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

	//! One material record (chunk 11).
	irr::video::SMaterial readMaterial();

	//! Element count of a raw array chunk whose header was read last,
	//! bounded by the bytes the file still holds.
	irr::u32 getChunkElementCount(irr::u32 elementSize) const;

	//! Element count stored in a record, bounded by what fits before end.
	irr::u32 readBoundedCount(irr::s32 end, irr::u32 elementSize);

	//! Moves to position unless that lies behind the current position.
	void seekForwardTo(irr::s32 position);

	//! Records that the reading met damage at offset (what was cut short or
	//! skipped there). Only the first is kept in words; a place at or before
	//! the last one recorded is not counted again, so rereading a span after
	//! rewind() adds nothing.
	void reportDamage(long offset, const std::string& what);

	//! The first damage met, as "offset N: what"; empty for an intact read.
	const std::string& getFirstDamage() const { return FirstDamage; }
	irr::u32 getDamageCount() const { return DamageCount; }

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
	irr::s32 ChunkLength;
	irr::s32 ChunkEnd;
	long ChunkStart;
	//! Not owned; outlives the reading.
	const CVornTypeRegistry* Types = nullptr;
	IVornFontSource* Fonts = nullptr;
	std::string FirstDamage;
	irr::u32 DamageCount = 0;
	long LastDamageOffset = -1;
};

} // namespace tandril

#endif
