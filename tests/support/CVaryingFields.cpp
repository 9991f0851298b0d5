/*
 * A field walker that answers each scalar and composite field with a value derived from its
 * fallback. It walks nested objects, repeats and chunks by calling their field callbacks, and it
 * ignores every name argument.
 */
#include "support/CVaryingFields.h"

using namespace irr;

namespace tandril::test
{

s32 CVaryingFields::int32(const char*, s32 fallback)
{
	// The addition wraps on overflow, so the result differs from the fallback for every input.
	return fallback + 3;
}

f32 CVaryingFields::float32(const char*, f32 fallback)
{
	return fallback + 1.25f;
}

bool CVaryingFields::bool8(const char*, bool fallback)
{
	return !fallback;
}

u8 CVaryingFields::byte8(const char*, u8 fallback)
{
	// The addition wraps in eight bits: a fallback of 254 gives 1.
	return u8(fallback + 3);
}

u16 CVaryingFields::uint16(const char*, u16 fallback)
{
	return u16(fallback + 3);
}

s32 CVaryingFields::presenceFlag(const char*, s32 present)
{
	return present;
}

u32 CVaryingFields::colour(const char*, u32 fallback)
{
	// The mask's top byte is zero, so the top eight bits keep their value while each of the other
	// three bytes changes.
	return fallback ^ 0x00A0B0C0u;
}

s32 CVaryingFields::enumeration(const char*, const SVornEnumValue* values, s32 fallback)
{
	// The list ends at the first entry with a null Name. Example with values 0, 1, 2: a fallback
	// of 0 gives 1, and a fallback of 2, the last entry, wraps to 0.
	for (const SVornEnumValue* value = values; value && value->Name; ++value)
		if (value->Value == fallback)
			return value[1].Name ? value[1].Value : values[0].Value;
	// A fallback that is not listed gives the first listed value; an empty or null list returns
	// the fallback unchanged.
	return values && values[0].Name ? values[0].Value : fallback;
}

u32 CVaryingFields::fourCC(const char*, u32 fallback)
{
	return fallback;
}

core::stringc CVaryingFields::string(const char*, const core::stringc& fallback)
{
	return fallback + "~varied";
}

video::ITexture* CVaryingFields::texture(const char*, video::ITexture* fallback)
{
	return fallback;
}

core::vector2df CVaryingFields::vector2(const char*, const core::vector2df& fallback)
{
	return fallback + core::vector2df(1.5f, 2.5f);
}

core::vector3df CVaryingFields::vector3(const char*, const core::vector3df& fallback)
{
	return fallback + core::vector3df(1.5f, 2.5f, 3.5f);
}

core::aabbox3df CVaryingFields::box(const char*, const core::aabbox3df& fallback)
{
	// Lowers the minimum corner by 1 and raises the maximum corner by 2 on every axis.
	return core::aabbox3df(fallback.MinEdge - core::vector3df(1.f), fallback.MaxEdge + core::vector3df(2.f));
}

core::matrix4 CVaryingFields::matrix(const char*, const core::matrix4& fallback)
{
	core::matrix4 varied = fallback;
	varied.setTranslation(fallback.getTranslation() + core::vector3df(1.5f, 2.5f, 3.5f));
	return varied;
}

video::SColorf CVaryingFields::colourf(const char*, const video::SColorf& fallback)
{
	return video::SColorf(fallback.r + 0.25f, fallback.g + 0.125f, fallback.b + 0.5f, fallback.a - 0.25f);
}

core::quaternion CVaryingFields::quaternion(const char*, const core::quaternion& fallback)
{
	return core::quaternion(fallback.X + 0.5f, fallback.Y, fallback.Z - 0.5f, fallback.W);
}

void CVaryingFields::object(const char*, const FFields& fields)
{
	fields();
}

void CVaryingFields::repeat(const char*, u32 count, const FFields& element)
{
	// Calls element count times, so nested fields are varied once per element.
	for (u32 i = 0; i < count; ++i)
		element();
}

void CVaryingFields::chunk(u16, const char*, const FFields& content, bool)
{
	content();
}

void CVaryingFields::fieldChunk(u16, const FFields& content, bool)
{
	content();
}

} // namespace tandril::test
