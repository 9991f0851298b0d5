/*
 * Writes a record payload by walking the same description as CVornFieldReader: each field call
 * writes the value passed as its fallback through CVornSerializer and returns it unchanged, so the
 * description's current values become the document. Chunk fields wrap their content in beginChunk
 * and endChunk. Fields that have no value here get placeholders: an empty string for text and mesh
 * references and a zero count for list. Packed, payload, typed, static-mesh and embedded-file
 * fields write nothing at all.
 */
#include "format/CVornFieldWriter.h"

#include "format/CVornSerializer.h"
#include "format/IVornSerializationSupport.h"

using namespace irr;

namespace tandril
{

CVornFieldWriter::CVornFieldWriter(CVornSerializer* writer) : Writer(writer)
{
}

s32 CVornFieldWriter::int32(const char*, s32 fallback)
{
	Writer->writeInt(fallback);
	return fallback;
}

f32 CVornFieldWriter::float32(const char*, f32 fallback)
{
	Writer->writeFloat(fallback);
	return fallback;
}

bool CVornFieldWriter::bool8(const char*, bool fallback)
{
	Writer->writeBool(fallback);
	return fallback;
}

u8 CVornFieldWriter::byte8(const char*, u8 fallback)
{
	Writer->writeByte(fallback);
	return fallback;
}

u16 CVornFieldWriter::uint16(const char*, u16 fallback)
{
	Writer->writeUnsignedShort(fallback);
	return fallback;
}

void CVornFieldWriter::reserved()
{
	// Always zero, filling the four bytes that reserved() skips when reading.
	Writer->writeInt(0);
}

s32 CVornFieldWriter::presenceFlag(const char*, s32 present)
{
	Writer->writeInt(present);
	return present;
}

u32 CVornFieldWriter::colour(const char*, u32 fallback)
{
	// The colour's bits are stored unchanged as an int32.
	Writer->writeInt(static_cast<s32>(fallback));
	return fallback;
}

s32 CVornFieldWriter::enumeration(const char*, const SVornEnumValue*, s32 fallback)
{
	Writer->writeInt(fallback);
	return fallback;
}

u32 CVornFieldWriter::fourCC(const char*, u32 fallback)
{
	Writer->writeInt(static_cast<s32>(fallback));
	return fallback;
}

core::stringc CVornFieldWriter::string(const char*, const core::stringc& fallback)
{
	Writer->writeString(fallback);
	return fallback;
}

void CVornFieldWriter::text(const char*)
{
	// The field reads back as an empty string.
	Writer->writeString("");
}

video::ITexture* CVornFieldWriter::texture(const char*, video::ITexture* fallback)
{
	Writer->writeTextureReference(fallback);
	return fallback;
}

void CVornFieldWriter::meshReference(const char*)
{
	Writer->writeMeshReference("");
}

core::vector2df CVornFieldWriter::vector2(const char*, const core::vector2df& fallback)
{
	Writer->writeVector2(fallback);
	return fallback;
}

core::vector3df CVornFieldWriter::vector3(const char*, const core::vector3df& fallback)
{
	Writer->writeVector3(fallback);
	return fallback;
}

core::aabbox3df CVornFieldWriter::box(const char*, const core::aabbox3df& fallback)
{
	Writer->writeBox(fallback);
	return fallback;
}

core::matrix4 CVornFieldWriter::matrix(const char*, const core::matrix4& fallback)
{
	Writer->writeMatrix(fallback);
	return fallback;
}

video::SColorf CVornFieldWriter::colourf(const char*, const video::SColorf& fallback)
{
	Writer->writeColorf(fallback);
	return fallback;
}

core::quaternion CVornFieldWriter::quaternion(const char*, const core::quaternion& fallback)
{
	Writer->writeQuaternion(fallback);
	return fallback;
}

void CVornFieldWriter::object(const char*, const FFields& fields)
{
	fields();
}

void CVornFieldWriter::repeat(const char*, u32 count, const FFields& element)
{
	for (u32 i = 0; i < count; ++i)
		element();
}

void CVornFieldWriter::list(const char*, const FFields&)
{
	// The element function is never called, and this zero count makes a reader's list read no
	// element.
	Writer->writeInt(0);
}

void CVornFieldWriter::packed(const char*, const FFields&)
{
}

void CVornFieldWriter::chunk(u16 tag, const char*, const FFields& content, bool)
{
	Writer->beginChunk(tag);
	// Every chunk is written, even one whose content writes nothing, and always has no effect
	// here.
	content();
	Writer->endChunk();
}

void CVornFieldWriter::fieldChunk(u16 tag, const FFields& content, bool always)
{
	chunk(tag, nullptr, content, always);
}

void CVornFieldWriter::chunks(u16 tag, const char* name, const FFields& content)
{
	// This writes one chunk with the tag, with its content run once.
	chunk(tag, name, content, true);
}

void CVornFieldWriter::payload(E_VORN_RECORD_FAMILY, u32)
{
}

void CVornFieldWriter::typed(E_VORN_RECORD_FAMILY, const char*)
{
}

void CVornFieldWriter::member(IVornSerializationSupport& object)
{
	// The object writes its own content, matching member() reading through readContent.
	object.writeContent(Writer);
}

void CVornFieldWriter::staticMesh(const char*)
{
}

void CVornFieldWriter::embeddedFile(const char*, s32)
{
}

} // namespace tandril
