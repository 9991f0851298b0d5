/*
 * Writes a record's fields by name into an Irrlicht IAttributes set, mirroring the attribute
 * reader with the same calls. Each value call stores fallback as the field's value when the field
 * has a name and returns it unchanged, so serialize code that uses the returned value behaves as
 * when reading. byte8, uint16 and fourCC are stored through int32, and enumeration stores a value
 * with a name as an enum attribute and one without as an int. object, chunk and fieldChunk run
 * their callbacks into the same set; repeated, listed, packed, typed, embedded and mesh content,
 * text and reserved bytes write nothing.
 */
#include "format/CVornAttributeWriter.h"

#include <IAttributes.h>

#include <vector>

using namespace irr;

namespace tandril
{

CVornAttributeWriter::CVornAttributeWriter(io::IAttributes* out) : Out(out)
{
}

s32 CVornAttributeWriter::int32(const char* name, s32 fallback)
{
	// When writing, fallback is the value to store; a field without a name is skipped.
	if (name)
		Out->addInt(name, fallback);
	return fallback;
}

f32 CVornAttributeWriter::float32(const char* name, f32 fallback)
{
	if (name)
		Out->addFloat(name, fallback);
	return fallback;
}

bool CVornAttributeWriter::bool8(const char* name, bool fallback)
{
	if (name)
		Out->addBool(name, fallback);
	return fallback;
}

u8 CVornAttributeWriter::byte8(const char* name, u8 fallback)
{
	// Stored as an int; the reader narrows it back to 8 bits.
	int32(name, fallback);
	return fallback;
}

u16 CVornAttributeWriter::uint16(const char* name, u16 fallback)
{
	// Stored as an int; the reader narrows it back to 16 bits.
	int32(name, fallback);
	return fallback;
}

void CVornAttributeWriter::reserved()
{
}

s32 CVornAttributeWriter::presenceFlag(const char*, s32 present)
{
	// Nothing is recorded for the flag; the reader likewise returns present as passed, so both
	// sides agree on whether the optional content follows.
	return present;
}

u32 CVornAttributeWriter::colour(const char* name, u32 fallback)
{
	// The packed u32 becomes an SColor; the reader's .color gives the same number back.
	if (name)
		Out->addColor(name, video::SColor(fallback));
	return fallback;
}

s32 CVornAttributeWriter::enumeration(const char* name, const SVornEnumValue* values, s32 fallback)
{
	if (!name)
		return fallback;
	// The names of values, in table order, for addEnum's list of literals.
	std::vector<const c8*> literals;
	const c8* current = nullptr;
	for (const SVornEnumValue* v = values; v && v->Name; ++v)
	{
		literals.push_back(v->Name);
		// The first entry with the value supplies the name; later entries with the same value are
		// not used.
		if (v->Value == fallback && !current)
			current = v->Name;
	}
	// The list of literals is ended by a null pointer.
	literals.push_back(nullptr);
	// A value without a name stays a number.
	if (current)
		Out->addEnum(name, current, literals.data());
	else
		Out->addInt(name, fallback);
	return fallback;
}

u32 CVornAttributeWriter::fourCC(const char* name, u32 fallback)
{
	// The bits are stored as s32, so 0xFFFFFFFF becomes -1; the reader casts it back to u32.
	int32(name, s32(fallback));
	return fallback;
}

core::stringc CVornAttributeWriter::string(const char* name, const core::stringc& fallback)
{
	if (name)
		Out->addString(name, fallback.c_str());
	return fallback;
}

void CVornAttributeWriter::text(const char*)
{
}

video::ITexture* CVornAttributeWriter::texture(const char* name, video::ITexture* fallback)
{
	if (name)
		Out->addTexture(name, fallback);
	return fallback;
}

void CVornAttributeWriter::meshReference(const char*)
{
}

core::vector2df CVornAttributeWriter::vector2(const char* name, const core::vector2df& fallback)
{
	if (name)
		Out->addVector2d(name, fallback);
	return fallback;
}

core::vector3df CVornAttributeWriter::vector3(const char* name, const core::vector3df& fallback)
{
	if (name)
		Out->addVector3d(name, fallback);
	return fallback;
}

core::aabbox3df CVornAttributeWriter::box(const char* name, const core::aabbox3df& fallback)
{
	if (name)
		Out->addBox3d(name, fallback);
	return fallback;
}

core::matrix4 CVornAttributeWriter::matrix(const char* name, const core::matrix4& fallback)
{
	if (name)
		Out->addMatrix(name, fallback);
	return fallback;
}

video::SColorf CVornAttributeWriter::colourf(const char* name, const video::SColorf& fallback)
{
	if (name)
		Out->addColorf(name, fallback);
	return fallback;
}

core::quaternion CVornAttributeWriter::quaternion(const char* name, const core::quaternion& fallback)
{
	if (name)
		Out->addQuaternion(name, fallback);
	return fallback;
}

void CVornAttributeWriter::object(const char*, const FFields& fields)
{
	// The callback writes into this same set, with nothing added to the names of nested fields.
	fields();
}

void CVornAttributeWriter::repeat(const char*, u32, const FFields&)
{
}

void CVornAttributeWriter::list(const char*, const FFields&)
{
}

void CVornAttributeWriter::packed(const char*, const FFields&)
{
}

void CVornAttributeWriter::chunk(u16, const char*, const FFields& content, bool)
{
	// The chunk's tag, name and last flag are not written; only its fields are.
	content();
}

void CVornAttributeWriter::fieldChunk(u16, const FFields& content, bool)
{
	content();
}

void CVornAttributeWriter::chunks(u16, const char*, const FFields&)
{
}

void CVornAttributeWriter::payload(E_VORN_RECORD_FAMILY, u32)
{
}

void CVornAttributeWriter::typed(E_VORN_RECORD_FAMILY, const char*)
{
}

void CVornAttributeWriter::member(IVornSerializationSupport&)
{
}

void CVornAttributeWriter::staticMesh(const char*)
{
}

void CVornAttributeWriter::embeddedFile(const char*, s32)
{
}

} // namespace tandril
