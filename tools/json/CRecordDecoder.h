#ifndef TANDRIL_TOOLS_CRECORDDECODER_H
#define TANDRIL_TOOLS_CRECORDDECODER_H

#include "format/CVornChunkScanner.h"
#include "format/IVornRecordFields.h"
#include "format/IVornSerializationSupport.h"
#include "json/CJsonValues.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace tandril
{
class CMemoryReadFile;
class CVornDeserializer;
class CVornTypeRegistry;
}

namespace tandril::tools
{
class CJsonTextStream;

//! Turns a document's bytes into its JSON description by walking the
//! records' descriptions. Meshes, embedded files and the global script go
//! to files of their own (getFiles), named relative to the JSON file.
/** Errors throw CJsonError with a message that names the byte offset. */
class CRecordDecoder : public IVornRecordFields
{
public:
	//! document: the whole document, header included, which the decoder
	//! keeps (moved in, it is not copied); types: the record types it knows
	//! (null: the tool's, CRecordTypes).
	explicit CRecordDecoder(std::vector<irr::u8> document, const CVornTypeRegistry* types = nullptr);
	~CRecordDecoder() override;

	CRecordDecoder(const CRecordDecoder&) = delete;
	CRecordDecoder& operator=(const CRecordDecoder&) = delete;

	//! Chunk nesting beyond this is refused.
	static constexpr size_t MaxDepth = 1024;

	//! Meshes inline in the JSON instead of files of their own.
	void setInlineMeshes(bool on) { InlineMeshes = on; }

	//! The description's text goes to stream while decoding, which then
	//! lets go of the scene graph's nodes once written (the returned
	//! description lacks them). Null: the whole description is kept.
	void setStream(CJsonTextStream* stream) { Stream = stream; }

	//! The JSON description of the document; throws CJsonError.
	json decode();

	//! Walks one description over bytes that hold exactly that record.
	json decodeRecord(E_VORN_RECORD_FAMILY family, irr::u32 type);

	//! Relative path -> content of every file the JSON names.
	const std::map<std::string, std::vector<irr::u8>>& getFiles() const { return Files; }
	//! Chunks the player skips and the JSON therefore leaves out.
	const std::vector<std::string>& getWarnings() const { return Warnings; }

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
	using SChild = CVornChunkScanner::SChild;

	void set(const char* name, json value);
	//! A container starts or ends, for the stream; leave() is true when the
	//! stream wrote it, which then stands in its container as a null member.
	void enter(json& value, const char* name, bool array);
	bool leave();
	bool probing(const char* name);
	[[noreturn]] void fail(const std::string& message) const;
	long position() const;
	void seek(long position);
	CVornChunkScanner& level() { return Levels.back(); }
	//! Scans children from where reading or scanning stopped, up to the
	//! first one of tag (any tag < 0: to the end of the level).
	void scan(int tag = -1);
	//! The first child of tag not read yet, scanning as far as needed.
	SChild* findChild(irr::u16 tag);
	//! Scans what follows the last field; true when anything was scanned.
	bool finishLevel();
	//! Reads one child's content into target, checking it is read exactly.
	void readChild(SChild& child, json& target, const FFields& content);
	void elements(const char* name, const FFields& element, irr::u32 count, bool toEnd);
	std::string suggestName(const std::string& folder, const std::string& wanted, const std::string& extension);
	std::string nearestName() const;

	//! One reference; the reader decodes from it.
	CMemoryReadFile* File;
	//! The document's bytes, held by File.
	const std::vector<irr::u8>& Bytes;
	const CVornTypeRegistry& Types;
	CVornDeserializer* Reader;
	//! The chunks being read, innermost last; children are scanned only as
	//! far as a wanted one.
	std::vector<CVornChunkScanner> Levels;
	json* Current = nullptr;
	std::vector<json*> Objects;
	std::map<std::string, std::vector<irr::u8>> Files;
	//! The next number to try for a file name already given out.
	std::map<std::string, int> NextNumber;
	//! The mesh files by the hash of their bytes.
	std::unordered_multimap<size_t, std::string> MeshFiles;
	std::vector<std::string> Warnings;
	std::vector<std::string>* ProbeNames = nullptr;
	bool InlineMeshes = false;
	CJsonTextStream* Stream = nullptr;
};

} // namespace tandril::tools

#endif
