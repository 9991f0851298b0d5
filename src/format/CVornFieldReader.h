#ifndef TANDRIL_FORMAT_CVORNFIELDREADER_H
#define TANDRIL_FORMAT_CVORNFIELDREADER_H

#include "format/CVornChunkScanner.h"
#include "format/IVornRecordFields.h"

#include <vector>

namespace tandril
{

class CVornDeserializer;

//! Reads a payload by walking its field list over the document reader.
/** Child chunks follow the document's reading loop: the chunks inside the
payload's own chunk (the one whose header was read last) are found by tag
wherever they stand, unknown ones are skipped, and the payload ends at its
chunk's end once it has chunks. Records that hold records of other types
(typed, payload) and whole files (staticMesh, embeddedFile) are not objects'
fields: a description with them keeps its own readContent. */
class CVornFieldReader : public IVornRecordFields
{
public:
	explicit CVornFieldReader(CVornDeserializer* reader);

	//! Leaves the reader after the payload: at its chunk's end when the
	//! payload has child chunks, else after its last field.
	void finish();

	irr::s32 int32(const char* name, irr::s32 fallback) override;
	irr::f32 float32(const char* name, irr::f32 fallback) override;
	bool bool8(const char* name, bool fallback) override;
	irr::u8 byte8(const char* name, irr::u8 fallback) override;
	irr::u16 uint16(const char* name, irr::u16 fallback) override;
	void reserved() override;
	irr::s32 presenceFlag(const char* name, irr::s32 present) override;
	irr::u32 colour(const char* name, irr::u32 fallback) override;
	irr::s32 enumeration(const char* name, const SVornEnumValue* values, irr::s32 fallback) override;
	irr::u32 fourCC(const char* name, irr::u32 fallback) override;
	irr::core::stringc string(const char* name, const irr::core::stringc& fallback) override;
	void text(const char* name) override;
	irr::video::ITexture* texture(const char* name, irr::video::ITexture* fallback) override;
	void meshReference(const char* name) override;
	irr::core::vector2df vector2(const char* name, const irr::core::vector2df& fallback) override;
	irr::core::vector3df vector3(const char* name, const irr::core::vector3df& fallback) override;
	irr::core::aabbox3df box(const char* name, const irr::core::aabbox3df& fallback) override;
	irr::core::matrix4 matrix(const char* name, const irr::core::matrix4& fallback) override;
	irr::video::SColorf colourf(const char* name, const irr::video::SColorf& fallback) override;
	irr::core::quaternion quaternion(const char* name, const irr::core::quaternion& fallback) override;
	void object(const char* name, const FFields& fields) override;
	void repeat(const char* name, irr::u32 count, const FFields& element) override;
	void list(const char* name, const FFields& element) override;
	void packed(const char* name, const FFields& element) override;
	void chunk(irr::u16 tag, const char* name, const FFields& content, bool always) override;
	void fieldChunk(irr::u16 tag, const FFields& content, bool always) override;
	void chunks(irr::u16 tag, const char* name, const FFields& content) override;
	void payload(E_VORN_RECORD_FAMILY family, irr::u32 type) override;
	void typed(E_VORN_RECORD_FAMILY family, const char* name) override;
	void member(IVornSerializationSupport& object) override;
	void staticMesh(const char* name) override;
	void embeddedFile(const char* name, irr::s32 kind) override;

private:
	//! Scans the children of the chunk being read, once, all of them.
	void scan();
	void readChild(CVornChunkScanner::SChild& child, const FFields& content);
	//! A record this reader cannot hold: the rest of the chunk is skipped.
	void skipRest();

	CVornDeserializer* Reader;
	//! The chunks being read, innermost last.
	std::vector<CVornChunkScanner> Levels;
};

} // namespace tandril

#endif
