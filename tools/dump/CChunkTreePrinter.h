#ifndef TANDRIL_TOOLS_CCHUNKTREEPRINTER_H
#define TANDRIL_TOOLS_CCHUNKTREEPRINTER_H

#include "dump/CChunkTagNames.h"
#include "format/CVornTypeRegistry.h"

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

namespace tandril::tools
{

//! Prints the chunk tree of a document held in memory and reports framing
//! errors with their offsets.
/** Chunk payloads mix fixed fields with child chunks, and only the record
layouts say where the fields end. The printer descends into:
- the document (1) and the embedded files (12) at the top level;
- settings (20, after its value and title) and scenes (2 of type 0 or 1,
  after the scene type);
- embedded mesh files (13 of kind mesh, into the skinned mesh record after
  its two leading fields, bounded by the entry's size);
- scene graphs (8), node records (9, after the fixed node fields) and their
  metadata (31);
- the payload (10) of mesh and sky box nodes (static mesh 14, then its mesh
  buffers 15) and of hotspots (settings 3 and its children);
- mesh buffers (15) of static and skinned meshes.
The payloads of registered node types, materials, behaviours (with their
action lists) and metadata entries are listed field by field from their
types' field lists (CRecordFieldPrinter). Every other chunk (joints, ...)
is shown as a leaf. */
class CChunkTreePrinter
{
public:
	//! baseOffset is added to every printed offset (the document's position
	//! in the file it came from).
	//! Behaviours are named by the types registered in types.
	CChunkTreePrinter(const std::uint8_t* data, std::size_t size, std::size_t baseOffset, std::ostream& out,
		const CVornTypeRegistry& types);

	//! Prints the header and the tree; true when the document is well formed.
	bool print();

	std::size_t getErrorCount() const { return ErrorCount; }

	//! Chunk nesting below which nothing is listed: the loader's node depth
	//! bound plus the levels above and inside a node record. The printer
	//! recurses per level, so this bound also keeps its stack small.
	static constexpr int MaxDepth = 256 + 16;

private:
	//! The children of the span [begin, end) in the given context; nodeType
	//! is the type of the enclosing node record, if any.
	void printChildren(std::size_t begin, std::size_t end, E_CHUNK_CONTEXT context, int depth, std::uint32_t nodeType);

	//! Describes one chunk's payload and descends into it where its layout is
	//! known. end may be cut short by its parent; framingError then says so.
	void printPayload(E_CHUNK_CONTEXT context, std::uint16_t tag, std::size_t headerOffset, std::size_t begin,
		std::size_t end, int depth, std::uint32_t nodeType, const std::string& framingError);

	//! The fields of a node payload, material, behaviour or metadata entry
	//! as its type's field list names them, below its chunk line.
	void printRecordFields(E_CHUNK_CONTEXT context, std::uint16_t tag, std::size_t begin, std::size_t end, int depth,
		std::uint32_t nodeType);

	void printLine(int depth, const std::string& text);
	void reportError(std::size_t offset, int depth, const std::string& message);

	const std::uint8_t* Data;
	std::size_t Size;
	std::size_t BaseOffset;
	std::ostream& Out;
	const CVornTypeRegistry& Types;
	std::size_t ErrorCount;
};

} // namespace tandril::tools

#endif
