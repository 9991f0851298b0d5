/*
 * Reads a record payload by answering each field call of a shared description with a read from
 * CVornDeserializer, so the fallbacks are ignored except by string(). Levels is a stack of chunk
 * bounds: the constructor pushes the outermost one, readChild pushes a child's end while its
 * content runs, and the repeat, list and packed loops stop at the innermost end or the end of the
 * file. Child chunks of a level are scanned on its first chunk field and then matched by tag, so
 * the description's order need not match the file's. Call finish() after the description so that
 * the reader stands past the payload.
 */
#include "format/CVornFieldReader.h"

#include "format/CVornDeserializer.h"
#include "format/IVornSerializationSupport.h"

#include <IReadFile.h>

#include <limits>

using namespace irr;

namespace tandril
{

CVornFieldReader::CVornFieldReader(CVornDeserializer* reader) : Reader(reader)
{
	// A payload read outside any chunk is bounded by the file alone.
	const s32 position = static_cast<s32>(reader->getFile()->getPos());
	const s32 end = reader->getChunkEnd();
	// A chunk end of 120 at position 40 gives a bound of 120, while a chunk end of 30, already
	// passed, gives the s32 maximum.
	Levels.emplace_back(end > position ? end : std::numeric_limits<s32>::max());
}

void CVornFieldReader::finish()
{
	// Without child chunks nothing else marks where the payload ends, so the position after the
	// last field is kept.
	if (Levels.front().Scanned)
		Reader->seekForwardTo(static_cast<s32>(Levels.front().End));
}

s32 CVornFieldReader::int32(const char*, s32)
{
	return Reader->readInt();
}

f32 CVornFieldReader::float32(const char*, f32)
{
	return Reader->readFloat();
}

bool CVornFieldReader::bool8(const char*, bool)
{
	return Reader->readBool();
}

u8 CVornFieldReader::byte8(const char*, u8)
{
	return Reader->readByte();
}

u16 CVornFieldReader::uint16(const char*, u16)
{
	return Reader->readUnsignedShort();
}

void CVornFieldReader::reserved()
{
	Reader->readInt();
}

s32 CVornFieldReader::presenceFlag(const char*, s32)
{
	return Reader->readInt();
}

u32 CVornFieldReader::colour(const char*, u32)
{
	// The bits of the stored int32 are kept as they are.
	return static_cast<u32>(Reader->readInt());
}

s32 CVornFieldReader::enumeration(const char*, const SVornEnumValue*, s32)
{
	return Reader->readInt();
}

u32 CVornFieldReader::fourCC(const char*, u32)
{
	return static_cast<u32>(Reader->readInt());
}

core::stringc CVornFieldReader::string(const char*, const core::stringc& fallback)
{
	// A length the reader refuses leaves the field as it was.
	core::stringc value = fallback;
	// When the length is refused, value still holds fallback.
	Reader->readString(value);
	return value;
}

void CVornFieldReader::text(const char*)
{
	core::stringc ignored;
	// The string is read only to move past it.
	Reader->readString(ignored);
}

video::ITexture* CVornFieldReader::texture(const char*, video::ITexture*)
{
	return Reader->readTextureReference();
}

void CVornFieldReader::meshReference(const char*)
{
	core::stringc ignored;
	// The path is read only to move past it.
	Reader->readFilePath(ignored);
}

core::vector2df CVornFieldReader::vector2(const char*, const core::vector2df&)
{
	return Reader->readVector2();
}

core::vector3df CVornFieldReader::vector3(const char*, const core::vector3df&)
{
	return Reader->readVector3();
}

core::aabbox3df CVornFieldReader::box(const char*, const core::aabbox3df&)
{
	return Reader->readBox();
}

core::matrix4 CVornFieldReader::matrix(const char*, const core::matrix4&)
{
	return Reader->readMatrix();
}

video::SColorf CVornFieldReader::colourf(const char*, const video::SColorf&)
{
	return Reader->readColorf();
}

core::quaternion CVornFieldReader::quaternion(const char*, const core::quaternion&)
{
	return Reader->readQuaternion();
}

void CVornFieldReader::object(const char*, const FFields& fields)
{
	fields();
}

void CVornFieldReader::repeat(const char*, u32 count, const FFields& element)
{
	// The loop stops early at the level's end, so a count of 5 with room for only 3 elements reads
	// 3.
	for (u32 i = 0; i < count && Reader->isInside(static_cast<s32>(Levels.back().End)); ++i)
		element();
}

void CVornFieldReader::list(const char*, const FFields& element)
{
	// A zero or negative count reads no element.
	const s32 count = Reader->readInt();
	for (s32 i = 0; i < count && Reader->isInside(static_cast<s32>(Levels.back().End)); ++i)
		element();
}

void CVornFieldReader::packed(const char*, const FFields& element)
{
	while (Reader->isInside(static_cast<s32>(Levels.back().End)))
	{
		const long before = Reader->getFile()->getPos();
		element();
		// An element that consumed nothing would repeat forever at the same position, so the loop
		// ends.
		if (Reader->getFile()->getPos() == before)
			break;
	}
}

void CVornFieldReader::scan()
{
	// A child that does not fit its parent ends the parent's loop, as does
	// the end of the file.
	if (!Levels.back().Scanned)
		Levels.back().scan(Reader, Reader->getFile()->getPos());
}

void CVornFieldReader::readChild(CVornChunkScanner::SChild& child, const FFields& content)
{
	// The child is marked used so that a later chunk() with the same tag takes the next unused
	// child.
	child.Used = true;
	// A plain seek is used because a child found by tag may lie behind the current position.
	Reader->getFile()->seek(child.Start);
	Levels.emplace_back(child.End);
	content();
	Levels.pop_back();
	// The reader moves to the child's end however much content read.
	Reader->getFile()->seek(child.End);
}

void CVornFieldReader::chunk(u16 tag, const char*, const FFields& content, bool)
{
	scan();
	// When no unused child has the tag, content is not run, and always has no effect when reading.
	if (CVornChunkScanner::SChild* child = Levels.back().unused(tag))
		readChild(*child, content);
}

void CVornFieldReader::fieldChunk(u16 tag, const FFields& content, bool always)
{
	chunk(tag, nullptr, content, always);
}

void CVornFieldReader::chunks(u16 tag, const char*, const FFields& content)
{
	scan();
	for (size_t i = 0; i < Levels.back().Children.size(); ++i)
	{
		CVornChunkScanner::SChild& child = Levels.back().Children[i];
		// Children are read in the order the scan found them.
		if (!child.Used && child.Tag == tag)
			readChild(child, content);
	}
}

void CVornFieldReader::skipRest()
{
	// The reader moves to the innermost level's end, never back.
	Reader->seekForwardTo(static_cast<s32>(Levels.back().End));
}

void CVornFieldReader::payload(E_VORN_RECORD_FAMILY, u32)
{
	skipRest();
}

void CVornFieldReader::typed(E_VORN_RECORD_FAMILY, const char*)
{
	skipRest();
}

void CVornFieldReader::member(IVornSerializationSupport& object)
{
	// The object reads its own content from the deserializer.
	object.readContent(Reader);
}

void CVornFieldReader::staticMesh(const char*)
{
	skipRest();
}

void CVornFieldReader::embeddedFile(const char*, s32)
{
	skipRest();
}

} // namespace tandril
