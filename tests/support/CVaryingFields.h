#ifndef TANDRIL_TESTS_CVARYINGFIELDS_H
#define TANDRIL_TESTS_CVARYINGFIELDS_H

#include "format/IVornRecordFields.h"

namespace tandril::test
{

//! A field walker that answers every field with a value other than the
//! object's current one, so that `describe` leaves an object whose fields
//! all differ from a new object's: what copies and exchanges of the field
//! list must carry over. Lists, packed arrays, embedded content and
//! members that read themselves keep what they hold.
class CVaryingFields : public IVornRecordFields
{
public:
	irr::s32 int32(const char* name, irr::s32 fallback) override;
	irr::f32 float32(const char* name, irr::f32 fallback) override;
	bool bool8(const char* name, bool fallback) override;
	irr::u8 byte8(const char* name, irr::u8 fallback) override;
	irr::u16 uint16(const char* name, irr::u16 fallback) override;
	void reserved() override {}
	//! Unchanged: a flag tells whether a member exists, which varying alone
	//! cannot make true.
	irr::s32 presenceFlag(const char* name, irr::s32 present) override;
	irr::u32 colour(const char* name, irr::u32 fallback) override;
	//! The next listed value after fallback.
	irr::s32 enumeration(const char* name, const SVornEnumValue* values, irr::s32 fallback) override;
	//! Unchanged: four-character codes name types.
	irr::u32 fourCC(const char* name, irr::u32 fallback) override;
	irr::core::stringc string(const char* name, const irr::core::stringc& fallback) override;
	void text(const char* name) override {}
	irr::video::ITexture* texture(const char* name, irr::video::ITexture* fallback) override;
	void meshReference(const char* name) override {}
	irr::core::vector2df vector2(const char* name, const irr::core::vector2df& fallback) override;
	irr::core::vector3df vector3(const char* name, const irr::core::vector3df& fallback) override;
	irr::core::aabbox3df box(const char* name, const irr::core::aabbox3df& fallback) override;
	irr::core::matrix4 matrix(const char* name, const irr::core::matrix4& fallback) override;
	irr::video::SColorf colourf(const char* name, const irr::video::SColorf& fallback) override;
	irr::core::quaternion quaternion(const char* name, const irr::core::quaternion& fallback) override;
	void object(const char* name, const FFields& fields) override;
	void repeat(const char* name, irr::u32 count, const FFields& element) override;
	void list(const char* name, const FFields& element) override {}
	void packed(const char* name, const FFields& element) override {}
	void chunk(irr::u16 tag, const char* name, const FFields& content, bool always) override;
	void fieldChunk(irr::u16 tag, const FFields& content, bool always) override;
	void chunks(irr::u16 tag, const char* name, const FFields& content) override {}
	void payload(E_VORN_RECORD_FAMILY family, irr::u32 type) override {}
	void typed(E_VORN_RECORD_FAMILY family, const char* name) override {}
	void member(IVornSerializationSupport& object) override {}
	void staticMesh(const char* name) override {}
	void embeddedFile(const char* name, irr::s32 kind) override {}
};

} // namespace tandril::test

#endif
