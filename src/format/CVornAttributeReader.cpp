/*
 * Reads a record's fields by name from an Irrlicht IAttributes set through the same calls that the
 * binary serializers implement. Each value call returns the named attribute when it exists and the
 * caller's fallback otherwise, so absent names keep their defaults. object, chunk and fieldChunk
 * only run their callbacks, so nested fields are looked up in the same flat set without any
 * prefix. The calls for repeated, listed, packed, typed, embedded and mesh content, text and
 * reserved bytes read nothing here.
 */
#include "format/CVornAttributeReader.h"

#include <IAttributes.h>

using namespace irr;

namespace tandril
{

CVornAttributeReader::CVornAttributeReader(io::IAttributes* in) : In(in)
{
}

s32 CVornAttributeReader::int32(const char* name, s32 fallback)
{
	// has also treats a null name as absent, so an unnamed field always keeps its fallback.
	return has(name) ? In->getAttributeAsInt(name) : fallback;
}

f32 CVornAttributeReader::float32(const char* name, f32 fallback)
{
	return has(name) ? In->getAttributeAsFloat(name) : fallback;
}

bool CVornAttributeReader::bool8(const char* name, bool fallback)
{
	return has(name) ? In->getAttributeAsBool(name) : fallback;
}

u8 CVornAttributeReader::byte8(const char* name, u8 fallback)
{
	// The int narrows to its low 8 bits, e.g. 300 becomes 44.
	return has(name) ? u8(In->getAttributeAsInt(name)) : fallback;
}

u16 CVornAttributeReader::uint16(const char* name, u16 fallback)
{
	// The int narrows to its low 16 bits, e.g. 70000 becomes 4464.
	return has(name) ? u16(In->getAttributeAsInt(name)) : fallback;
}

void CVornAttributeReader::reserved()
{
}

s32 CVornAttributeReader::presenceFlag(const char*, s32 present)
{
	// No attribute stores the flag; the value passed in is returned, so the caller's own decision
	// about the optional content stands.
	return present;
}

u32 CVornAttributeReader::colour(const char* name, u32 fallback)
{
	// The packed 32-bit value of the colour, the same form the writer passes to SColor.
	return has(name) ? In->getAttributeAsColor(name).color : fallback;
}

s32 CVornAttributeReader::enumeration(const char* name, const SVornEnumValue* values, s32 fallback)
{
	if (!has(name))
		return fallback;
	const core::stringc text = In->getAttributeAsString(name);
	// values is a table ended by an entry whose Name is null; a null table has no names to match.
	for (const SVornEnumValue* v = values; v && v->Name; ++v)
		if (text == v->Name)
			return v->Value;
	// A number stands for a value without a name.
	return In->getAttributeAsInt(name);
}

u32 CVornAttributeReader::fourCC(const char* name, u32 fallback)
{
	// The stored int is taken back as its u32 bit pattern, the reverse of the writer's s32 cast.
	return has(name) ? u32(In->getAttributeAsInt(name)) : fallback;
}

core::stringc CVornAttributeReader::string(const char* name, const core::stringc& fallback)
{
	return has(name) ? In->getAttributeAsString(name) : fallback;
}

void CVornAttributeReader::text(const char*)
{
}

video::ITexture* CVornAttributeReader::texture(const char* name, video::ITexture* fallback)
{
	return has(name) ? In->getAttributeAsTexture(name) : fallback;
}

void CVornAttributeReader::meshReference(const char*)
{
}

core::vector2df CVornAttributeReader::vector2(const char* name, const core::vector2df& fallback)
{
	return has(name) ? In->getAttributeAsVector2d(name) : fallback;
}

core::vector3df CVornAttributeReader::vector3(const char* name, const core::vector3df& fallback)
{
	return has(name) ? In->getAttributeAsVector3d(name) : fallback;
}

core::aabbox3df CVornAttributeReader::box(const char* name, const core::aabbox3df& fallback)
{
	return has(name) ? In->getAttributeAsBox3d(name) : fallback;
}

core::matrix4 CVornAttributeReader::matrix(const char* name, const core::matrix4& fallback)
{
	return has(name) ? In->getAttributeAsMatrix(name) : fallback;
}

video::SColorf CVornAttributeReader::colourf(const char* name, const video::SColorf& fallback)
{
	return has(name) ? In->getAttributeAsColorf(name) : fallback;
}

core::quaternion CVornAttributeReader::quaternion(const char* name, const core::quaternion& fallback)
{
	return has(name) ? In->getAttributeAsQuaternion(name) : fallback;
}

void CVornAttributeReader::object(const char*, const FFields& fields)
{
	// Nested fields read straight from this same set; only the callback decides what is read.
	fields();
}

void CVornAttributeReader::repeat(const char*, u32, const FFields&)
{
}

void CVornAttributeReader::list(const char*, const FFields&)
{
}

void CVornAttributeReader::packed(const char*, const FFields&)
{
}

void CVornAttributeReader::chunk(u16, const char*, const FFields& content, bool)
{
	// The chunk's tag and name are ignored and its content read as plain fields.
	content();
}

void CVornAttributeReader::fieldChunk(u16, const FFields& content, bool)
{
	content();
}

void CVornAttributeReader::chunks(u16, const char*, const FFields&)
{
}

void CVornAttributeReader::payload(E_VORN_RECORD_FAMILY, u32)
{
}

void CVornAttributeReader::typed(E_VORN_RECORD_FAMILY, const char*)
{
}

void CVornAttributeReader::member(IVornSerializationSupport&)
{
}

void CVornAttributeReader::staticMesh(const char*)
{
}

void CVornAttributeReader::embeddedFile(const char*, s32)
{
}

bool CVornAttributeReader::has(const char* name) const
{
	// A null name never reaches existsAttribute.
	return name && In->existsAttribute(name);
}

} // namespace tandril
