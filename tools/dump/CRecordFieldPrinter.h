#ifndef TANDRIL_TOOLS_CRECORDFIELDPRINTER_H
#define TANDRIL_TOOLS_CRECORDFIELDPRINTER_H

#include "format/CVornTypeRegistry.h"
#include "format/IVornRecordFields.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tandril::tools
{

//! Lists a record's payload as its type's field list names it: one line
//! "Name: value" per field, nested records indented below their name.
/** Reads only the bytes it is given and stops at the first field that does
not fit. Chunks inside the payload are taken in stored order where the
field list expects them; long lists show their first elements. */
class CRecordFieldPrinter : public IVornRecordFields
{
public:
	//! The record is data[begin, end); offsets in messages add baseOffset.
	//! Lines are indented by depth levels and nest at most maxNesting
	//! levels deeper.
	CRecordFieldPrinter(const std::uint8_t* data, std::size_t begin, std::size_t end, std::size_t baseOffset,
		const CVornTypeRegistry& types, int depth, int maxNesting);

	//! Walks the field list of a type; false when none is registered (then
	//! nothing is listed).
	bool print(E_VORN_RECORD_FAMILY family, irr::u32 type);

	//! The listing, one line each, indented.
	const std::vector<std::string>& getLines() const { return Lines; }
	//! Why the walk stopped early; empty when every field fitted.
	const std::string& getError() const { return Error; }
	//! Where the error was found, as a file offset.
	std::size_t getErrorOffset() const { return BaseOffset + Position; }
	//! Bytes after the last field (the player skips them).
	std::size_t getRemainder() const { return End.front() - Position; }

	//! Elements of a list that are listed; the rest are only counted.
	static constexpr irr::u32 ShownElements = 4;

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
	//! Thrown to end the walk; the message is in Error.
	struct SStop
	{
	};

	[[noreturn]] void stop(const std::string& message);
	//! The next count bytes of the record, which must hold them.
	const std::uint8_t* take(std::size_t count, const char* name);
	float takeFloat(const char* name);
	std::string takeString(const char* name);
	std::string vector(const float* values, int count) const;

	//! Adds a line for a field; a null name continues the pending element
	//! label.
	void emit(const char* name, const std::string& value);
	//! Opens a nested group under a label line.
	void open(const std::string& label);
	void close();
	//! The elements of a list; toEnd: up to the end of the current chunk.
	void elements(const char* name, irr::u32 count, bool toEnd, const FFields& element);
	//! The chunk at the current position when it has this tag and fits.
	bool chunkAhead(irr::u16 tag, std::size_t& contentEnd);
	void readChunk(irr::u16 tag, const char* label, std::size_t contentEnd, const FFields& content);
	void skipRest(const char* name, const std::string& what);

	const std::uint8_t* Data;
	std::size_t Position;
	//! Ends of the records being read, innermost last.
	std::vector<std::size_t> End;
	std::size_t BaseOffset;
	const CVornTypeRegistry& Types;
	int Depth;
	int Nesting = 0;
	int MaxNesting;
	//! Inside elements that are not shown.
	int Quiet = 0;
	//! The label of an element whose first field has not been listed yet.
	std::string Pending;
	std::vector<std::string> Lines;
	std::string Error;
};

} // namespace tandril::tools

#endif
