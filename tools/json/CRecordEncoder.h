#ifndef TANDRIL_TOOLS_CRECORDENCODER_H
#define TANDRIL_TOOLS_CRECORDENCODER_H

#include "format/IVornRecordFields.h"
#include "format/IVornSerializationSupport.h"
#include "json/CJsonValues.h"
#include "json/IAssetSource.h"

#include <set>
#include <string>
#include <vector>

namespace tandril
{
class CVornSerializer;
class CVornTypeRegistry;
}

namespace tandril::tools
{

//! Turns a JSON description into the bytes the document's readers read,
//! by walking the records' descriptions. Fields left out take their
//! fallbacks; a field no description names is an error.
/** Errors throw CJsonError naming the JSON pointer of the value at fault. */
class CRecordEncoder : public IVornRecordFields
{
public:
	//! JSON nesting beyond this is refused.
	static constexpr size_t MaxDepth = 1024;

	//! types: the record types it knows (null: the tool's, CRecordTypes).
	CRecordEncoder(const json& root, IAssetSource& assets, const CVornTypeRegistry* types = nullptr);
	~CRecordEncoder() override;

	CRecordEncoder(const CRecordEncoder&) = delete;
	CRecordEncoder& operator=(const CRecordEncoder&) = delete;

	//! The whole document, header included.
	std::vector<irr::u8> encode();

	//! One record of a family and type, without header.
	std::vector<irr::u8> encodeRecord(E_VORN_RECORD_FAMILY family, irr::u32 type);

	//! Texture names the description refers to, with where.
	const std::vector<std::pair<std::string, std::string>>& getTextureReferences() const { return TextureReferences; }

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
	//! A JSON object or value being written, with the keys used so far.
	struct SScope
	{
		const json* Value;
		std::string Pointer;
		std::set<std::string> Used;
	};

	//! The value of a field, or null when JSON leaves it out.
	const json* field(const char* name);
	std::string pointerOf(const char* name) const;
	[[noreturn]] void fail(const char* name, const std::string& message) const;
	//! The bytes of a text value (CJsonValues::toBytes); a character outside
	//! Latin-1 is an error naming it, any other misfit gives false.
	bool bytesOf(const char* name, const json& value, std::string& bytes) const;
	bool probing(const char* name);
	void enter(const json* value, const std::string& pointer);
	//! Leaves the scope, failing on keys no description used.
	void leave();
	void floats(const char* name, irr::f32* values, irr::u32 count, const irr::f32* fallback);
	void elements(const char* name, const FFields& element, const json* values, irr::u32 count);
	irr::s32 integer(const char* name, long long minimum, long long maximum, irr::s32 fallback);

	const json& Root;
	IAssetSource& Assets;
	CVornSerializer* Writer;
	const CVornTypeRegistry& Types;
	std::vector<SScope> Scopes;
	std::vector<std::string>* ProbeNames = nullptr;
	std::vector<std::pair<std::string, std::string>> TextureReferences;
};

} // namespace tandril::tools

#endif
