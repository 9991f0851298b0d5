/*
 * Prints a document held in memory as an indented chunk tree with file offsets, tags, names and a
 * summary of each chunk's leading fields. print checks the 12-byte header, then printChildren
 * splits a span into chunks of a 6-byte header plus payload and printPayload describes each one.
 * Because payloads mix fixed fields with child chunks, layoutChunk steps an SFieldCursor over the
 * fields the context defines and fills an SLayout saying whether, from where and in which context
 * and node type to recurse. Every error raises ErrorCount, which decides the final verdict, and
 * printing goes on past most of them.
 */
#include "dump/CChunkTreePrinter.h"

#include "dump/CDumpText.h"
#include "dump/CRecordFieldPrinter.h"
#include "format/CVornDeserializer.h"
#include "format/EVornChunkTag.h"
#include "nodes/EVornNodeType.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace tandril::tools
{

namespace
{

// A 16-bit tag, low byte first, then a 32-bit signed length; the payload starts right after.
constexpr std::size_t ChunkHeaderSize = 6;
constexpr std::size_t BoxSize = 24;
constexpr std::size_t Vector2Size = 8;
constexpr std::size_t Vector3Size = 12;

std::uint32_t decodeU32(const std::uint8_t* p)
{
	return CDumpText::decodeU32(p);
}

std::string quote(const std::string& text)
{
	return CDumpText::quote(text);
}

// Spells the 32-bit type as four characters, lowest byte first, and quotes them.
std::string typeName(std::uint32_t type)
{
	std::string name;
	for (int shift = 0; shift < 32; shift += 8)
		name += char(type >> shift);
	return quote(name);
}

//! Reads the fixed fields at the start of a payload, never past its end.
struct SFieldCursor
{
	const std::uint8_t* Data;
	std::size_t Position;
	std::size_t End;
	std::string Error;

	bool ok() const { return Error.empty(); }

	// Once Error is set every later skip, s32 and string fails and yields 0 or an empty string, so
	// a layout function can read all its fields and check ok() once; the first error is the one
	// kept.
	bool skip(std::size_t count)
	{
		if (!ok())
			return false;
		// Compared as a remaining count rather than Position + count > End, so a huge count cannot
		// wrap around.
		if (End - Position < count)
		{
			Error = "its fixed fields need more than the payload's " + std::to_string(End - Position) +
			        " remaining bytes";
			return false;
		}
		Position += count;
		return true;
	}

	std::int32_t s32()
	{
		if (!skip(4))
			return 0;
		return static_cast<std::int32_t>(decodeU32(Data + Position - 4));
	}

	std::string string()
	{
		// A negative length becomes a value above MaxStringLength here and is rejected; the
		// message casts it back so it prints as, say, -1 rather than 4294967295.
		const std::uint32_t length = static_cast<std::uint32_t>(s32());
		if (!ok())
			return std::string();
		if (length > CVornDeserializer::MaxStringLength)
		{
			Error = "a string length of " + std::to_string(std::int32_t(length)) + " is out of range";
			return std::string();
		}
		if (!skip(length))
			return std::string();
		const char* text = reinterpret_cast<const char*>(Data + Position - length);
		// The string runs to its first NUL byte; the bytes after it are still consumed.
		return std::string(text, std::find(text, text + length, '\0'));
	}
};

//! What a chunk's leading fields say, and whether and where the printer
//! descends into its children.
struct SLayout
{
	std::string Detail;
	// Starts false and is set only where the layout function knows where the fixed fields end.
	bool Descend;
	// Context and NodeType start as the parent's, so a leaf that sets nothing keeps them.
	E_CHUNK_CONTEXT Context;
	std::uint32_t NodeType;
	// Where the children end; only an embedded mesh file narrows it below the chunk's end.
	std::size_t End;
};

void layoutTopLevel(std::uint16_t tag, SLayout& layout)
{
	layout.Descend = tag == EVCT_DOCUMENT || tag == EVCT_EMBEDDED_FILES;
	// Context matters only when Descend is true, so the embedded-files context given to other tags
	// is never used.
	layout.Context = tag == EVCT_DOCUMENT ? ECC_DOCUMENT : ECC_EMBEDDED_FILES;
}

void layoutDocument(std::uint16_t tag, SFieldCursor& fields, SLayout& layout)
{
	if (tag == EVCT_START_SCENE)
		layout.Detail = "index " + std::to_string(fields.s32());
	else if (tag == EVCT_SETTINGS)
	{
		layout.Detail = "value " + std::to_string(fields.s32());
		layout.Detail += ", title " + quote(fields.string());
		layout.Descend = true;
		layout.Context = ECC_SETTINGS;
	}
	else if (tag == EVCT_SCENE)
	{
		const std::int32_t sceneType = fields.s32();
		// Only scene types 0 and 1 are descended into; any other type is shown with its number as
		// a leaf.
		layout.Descend = sceneType == 0 || sceneType == 1;
		layout.Detail = sceneType == 0 ? "3D scene"
			: sceneType == 1           ? "panorama scene"
									   : "scene type " + std::to_string(sceneType) + ", skipped by the player";
		layout.Context = ECC_SCENE;
	}
}

void layoutEmbeddedFile(SFieldCursor& fields, SLayout& layout)
{
	const std::int32_t kind = fields.s32();
	layout.Detail = "name " + quote(fields.string());
	// An entry that ends right after its name has no size field and is shown as having no content.
	if (fields.ok() && fields.Position == fields.End)
	{
		layout.Detail += ", no content";
		return;
	}
	const std::int32_t size = fields.s32();
	if (!fields.ok())
		return;
	// size must be non-negative and fit the bytes left after the size field: a 100-byte payload
	// whose size field ends at 34 leaves 66 bytes, so a size of 70 is an error.
	if (size < 0 || std::size_t(size) > fields.End - fields.Position)
	{
		fields.Error = "its content of " + std::to_string(size) + " bytes does not fit in the entry";
		return;
	}
	// Bit 1 wins over bit 2 and both over bit 4: kind 5 is a texture, kind 4 a mesh, kind 8 is
	// shown by number.
	const bool mesh = !(kind & 1) && !(kind & 2) && (kind & 4);
	layout.Detail += (kind & 1) ? ", texture"
		: (kind & 2)            ? ", sound"
		: mesh                  ? ", mesh"
								: ", kind " + std::to_string(kind);
	layout.Detail += ", " + std::to_string(size) + " bytes";
	if (!mesh)
		return;
	// Narrowing both the cursor and layout.End keeps the mesh's children inside the declared
	// content rather than the rest of the entry.
	layout.End = fields.Position + std::size_t(size);
	fields.End = layout.End;
	fields.skip(4 + 4); // reserved value, animation speed
	layout.Descend = true;
	layout.Context = ECC_SKINNED_MESH;
}

void layoutNode(E_CHUNK_CONTEXT context, std::uint16_t tag, std::uint32_t nodeType, SFieldCursor& fields,
	SLayout& layout, const CVornTypeRegistry& types)
{
	// EVCT_NODE is handled in both the scene graph and a node, since nodes nest; the other cases
	// apply only inside a node.
	const bool inNode = context == ECC_NODE;
	if (tag == EVCT_NODE)
	{
		// Chunks below this node are matched against its own type, not the enclosing nodeType.
		layout.NodeType = static_cast<std::uint32_t>(fields.s32());
		const std::int32_t id = fields.s32();
		const std::string name = fields.string();
		fields.skip(3 * Vector3Size + 1 + 4); // transformation, visibility, culling
		layout.Detail = "type " + typeName(layout.NodeType) + ", id " + std::to_string(id) + ", name " + quote(name);
		layout.Descend = true;
		layout.Context = ECC_NODE;
	}
	else if (inNode && tag == EVCT_NODE_PAYLOAD && (nodeType == EVNT_MESH || nodeType == EVNT_SKY_BOX))
	{
		fields.skip(BoxSize + 4); // box and four flags
		layout.Descend = true;
		layout.Context = ECC_MESH_NODE_PAYLOAD;
	}
	else if (inNode && tag == EVCT_NODE_PAYLOAD && nodeType == EVNT_HOTSPOT)
	{
		fields.skip(BoxSize + 4 + 4); // box, width, height
		layout.Descend = true;
		layout.Context = ECC_HOTSPOT_PAYLOAD;
	}
	else if (inNode && tag == EVCT_BEHAVIOUR)
	{
		const std::int32_t type = fields.s32();
		layout.Detail = "behaviour type " + std::to_string(type);
		// Only a type found in the registry gets a name; otherwise the number alone is shown.
		if (const CVornTypeRegistry::SEntry* entry = types.find(EVRF_BEHAVIOUR, std::uint32_t(type)))
			layout.Detail += std::string(" (") + entry->Name + ")";
	}
	else if (inNode && tag == EVCT_METADATA)
	{
		layout.Descend = true;
		layout.Context = ECC_METADATA;
	}
}

void layoutHotspotSettings(SFieldCursor& fields, SLayout& layout)
{
	// Only the caption is shown; the image string, the vector and value after it, the third string
	// and the final byte are stepped over so the child chunks start at the right place.
	layout.Detail = "caption " + quote(fields.string());
	fields.string(); // image
	fields.skip(Vector2Size + 4);
	fields.string();
	fields.skip(1);
	layout.Descend = true;
	layout.Context = ECC_HOTSPOT_SETTINGS;
}

//! The number of indices or vertices a mesh buffer's array chunk holds.
std::string countOf(std::uint16_t tag, std::size_t length)
{
	switch (tag)
	{
	case EVCT_INDICES:
		// Counts drop any remainder: a 74-byte index chunk gives 37 indices, an 80-byte standard
		// vertex chunk gives 2 vertices.
		return std::to_string(length / 2) + " indices";
	case EVCT_STANDARD_VERTICES:
		return std::to_string(length / 36) + " vertices";
	case EVCT_TWO_TCOORDS_VERTICES:
		return std::to_string(length / 44) + " vertices";
	case EVCT_TANGENT_VERTICES:
		return std::to_string(length / 60) + " vertices";
	default:
		return std::string();
	}
}

//! Reads what the chunk's leading fields say in its context; layout starts
//! as a leaf that keeps the context, the node type and the chunk's end.
void layoutChunk(E_CHUNK_CONTEXT context, std::uint16_t tag, std::uint32_t nodeType, SFieldCursor& fields,
	SLayout& layout, const CVornTypeRegistry& types)
{
	switch (context)
	{
	case ECC_TOP_LEVEL:
		layoutTopLevel(tag, layout);
		break;
	case ECC_DOCUMENT:
		layoutDocument(tag, fields, layout);
		break;
	case ECC_EMBEDDED_FILES:
		if (tag == EVCT_EMBEDDED_FILE)
			layoutEmbeddedFile(fields, layout);
		break;
	case ECC_SCENE:
		if (tag == EVCT_SCENE_NAME)
			layout.Detail = "name " + quote(fields.string());
		// Context is set for every scene tag but used only for the scene graph, the one child
		// descended into.
		layout.Descend = tag == EVCT_SCENE_GRAPH;
		layout.Context = ECC_SCENE_GRAPH;
		break;
	case ECC_SCENE_GRAPH:
	case ECC_NODE:
		layoutNode(context, tag, nodeType, fields, layout, types);
		break;
	case ECC_MESH_NODE_PAYLOAD:
		if (tag == EVCT_STATIC_MESH)
		{
			fields.skip(BoxSize);
			layout.Descend = true;
			layout.Context = ECC_STATIC_MESH;
		}
		else if (tag == EVCT_MESH_SOURCE_NAME)
			layout.Detail = "name " + quote(fields.string());
		break;
	case ECC_HOTSPOT_PAYLOAD:
		if (tag == EVCT_HOTSPOT_SETTINGS)
			layoutHotspotSettings(fields, layout);
		break;
	case ECC_STATIC_MESH:
	case ECC_SKINNED_MESH:
		if (tag == EVCT_MESH_BUFFER)
		{
			fields.skip(BoxSize);
			layout.Descend = true;
			layout.Context = ECC_MESH_BUFFER;
		}
		break;
	case ECC_MESH_BUFFER:
		// The whole payload is the array, so its length gives the count.
		layout.Detail = countOf(tag, fields.End - fields.Position);
		break;
	case ECC_SETTINGS:
	case ECC_HOTSPOT_SETTINGS:
	case ECC_METADATA:
		break;
	}
}

} // namespace

CChunkTreePrinter::CChunkTreePrinter(const std::uint8_t* data, std::size_t size, std::size_t baseOffset,
	std::ostream& out, const CVornTypeRegistry& types)
	: Data(data), Size(size), BaseOffset(baseOffset), Out(out), Types(types), ErrorCount(0)
{
}

bool CChunkTreePrinter::print()
{
	constexpr std::size_t HeaderSize = 12;
	// Twelve bytes: a four-byte magic, a four-byte version and a 32-bit flags value.
	if (Size < HeaderSize)
	{
		reportError(0, 0, "the file is too short for a document header (" + std::to_string(Size) + " bytes)");
		return false;
	}
	const char* magic = reinterpret_cast<const char*>(Data);
	if (!CVornDeserializer::isDocumentMagic(magic))
	{
		reportError(0, 0, "the magic " + quote(std::string(magic, 4)) + " is not \"vorn\" or \"vorN\"");
		return false;
	}
	const char* version = magic + 4;
	printLine(0, "header: magic " + quote(std::string(magic, 4)) + ", version " + quote(std::string(version, 4)) +
	                 ", flags " + std::to_string(std::int32_t(decodeU32(Data + 8))));
	// A too-new version is counted as an error, but the tree is still printed.
	if (CVornDeserializer::isVersionTooNew(version))
		reportError(4, 0, "the version is newer than \"0220\"; the player refuses the document");

	printChildren(HeaderSize, Size, ECC_TOP_LEVEL, 0, 0);
	Out << (ErrorCount == 0 ? "well-formed\n" : std::to_string(ErrorCount) + " error(s)\n");
	return ErrorCount == 0;
}

void CChunkTreePrinter::printChildren(std::size_t begin, std::size_t end, E_CHUNK_CONTEXT context, int depth,
	std::uint32_t nodeType)
{
	std::size_t position = begin;
	while (position < end)
	{
		// Fewer than six bytes cannot hold a header, so the rest of this span is abandoned.
		if (end - position < ChunkHeaderSize)
		{
			reportError(position, depth,
				std::to_string(end - position) + " stray byte(s), too few for a chunk header");
			return;
		}
		const std::uint16_t tag = std::uint16_t(Data[position] | (Data[position + 1] << 8));
		const std::int32_t length = static_cast<std::int32_t>(decodeU32(Data + position + 2));
		const std::size_t payload = position + ChunkHeaderSize;
		// Without a usable length no later chunk boundary can be found, so the span ends here.
		if (length < 0)
		{
			reportError(position, depth, "chunk " + std::to_string(tag) + " has the negative length " +
			                                 std::to_string(length));
			return;
		}
		if (std::size_t(length) > end - payload)
		{
			// Shown as far as it goes, so that a cut-off file still shows
			// where it was cut.
			const std::string parent = end == Size ? "the file" : "its parent";
			const std::string error = "chunk " + std::to_string(tag) + " of length " + std::to_string(length) +
			                          " ends at " + std::to_string(BaseOffset + payload + std::size_t(length)) +
			                          ", past the end of " + parent + " at " + std::to_string(BaseOffset + end);
			// The cut chunk is described up to its parent's end and the loop stops, since nothing
			// after it can be framed.
			printPayload(context, tag, position, payload, end, depth, nodeType, error);
			return;
		}
		printPayload(context, tag, position, payload, payload + std::size_t(length), depth, nodeType, std::string());
		// Chunks follow each other directly; the next header starts right after this payload.
		position = payload + std::size_t(length);
	}
}

void CChunkTreePrinter::printPayload(E_CHUNK_CONTEXT context, std::uint16_t tag, std::size_t headerOffset,
	std::size_t begin, std::size_t end, int depth, std::uint32_t nodeType, const std::string& framingError)
{
	SFieldCursor fields{Data, begin, end, std::string()};
	// Detail empty and Descend false, Context and NodeType the parent's, End this payload's end.
	SLayout layout{std::string(), false, context, nodeType, end};
	layoutChunk(context, tag, nodeType, fields, layout, Types);

	const char* name = CChunkTagNames::getName(context, tag);
	std::ostringstream line;
	// The printed length is the header's raw value, even when the chunk was cut short.
	line << BaseOffset + headerOffset << ": tag " << tag << " (" << (name ? name : "unknown, skipped") << ") length "
	     << std::int32_t(decodeU32(Data + headerOffset + 2));
	// A summary is withheld when its fields ran out, since it could hold zeros read past the end;
	// the cursor's error is reported below instead.
	if (fields.ok() && !layout.Detail.empty())
		line << ": " << layout.Detail;
	printLine(depth, line.str());
	if (!framingError.empty())
		reportError(headerOffset, depth + 1, framingError);

	// A cut-off record is not listed field by field.
	if (framingError.empty())
		printRecordFields(context, tag, begin, end, depth, nodeType);

	if (!fields.ok())
	{
		reportError(headerOffset, depth + 1, "chunk " + std::to_string(tag) + ": " + fields.Error);
		return;
	}
	if (!layout.Descend)
		return;
	// Depth counts from 0 at the top level; a chunk at depth MaxDepth - 1 is printed but its
	// children are not, and that counts as an error.
	if (depth + 1 >= MaxDepth)
	{
		reportError(headerOffset, depth + 1,
			"chunk " + std::to_string(tag) + ": nested deeper than " + std::to_string(MaxDepth) +
				" levels; its children are not listed (the player skips node records this deep)");
		return;
	}
	// Children start after the fixed fields the cursor stepped over.
	printChildren(fields.Position, layout.End, layout.Context, depth + 1, layout.NodeType);
}

void CChunkTreePrinter::printRecordFields(E_CHUNK_CONTEXT context, std::uint16_t tag, std::size_t begin,
	std::size_t end, int depth, std::uint32_t nodeType)
{
	E_VORN_RECORD_FAMILY family = EVRF_STRUCTURE;
	std::uint32_t type = 0;
	// Behaviours and metadata entries carry their type id in the payload's first four bytes, node
	// payloads take the enclosing node's type and materials a fixed structure type; a typed chunk
	// under four bytes, or any other chunk, is not listed by field.
	const bool typed = (context == ECC_NODE && tag == EVCT_BEHAVIOUR) || (context == ECC_METADATA && tag == EVCT_METADATA_ENTRY);
	if (context == ECC_NODE && tag == EVCT_NODE_PAYLOAD)
	{
		family = EVRF_NODE;
		type = nodeType;
	}
	else if (context == ECC_NODE && tag == EVCT_MATERIAL)
		type = EVRS_MATERIAL;
	else if (typed && end - begin >= 4)
	{
		family = tag == EVCT_BEHAVIOUR ? EVRF_BEHAVIOUR : EVRF_METADATA_ENTRY;
		type = decodeU32(Data + begin);
		begin += 4;
	}
	else
		return;
	// The field printer is given what remains of MaxDepth below this chunk.
	CRecordFieldPrinter fields(Data, begin, end, BaseOffset, Types, depth + 1, MaxDepth - depth - 1);
	// When print returns false nothing is written for this chunk.
	if (!fields.print(family, type))
		return;
	for (const std::string& line : fields.getLines())
		Out << line << "\n";
	// The field printer's error offset already includes BaseOffset, so it is subtracted here
	// because reportError adds it again.
	if (!fields.getError().empty())
		reportError(fields.getErrorOffset() - BaseOffset, depth + 1, "chunk " + std::to_string(tag) + ": " + fields.getError());
	else if (fields.getRemainder() > 0)
		printLine(depth + 1, "(" + std::to_string(fields.getRemainder()) + " bytes after the fields, skipped by the player)");
}

void CChunkTreePrinter::printLine(int depth, const std::string& text)
{
	// Two spaces per level.
	Out << std::string(std::size_t(depth) * 2, ' ') << text << "\n";
}

void CChunkTreePrinter::reportError(std::size_t offset, int depth, const std::string& message)
{
	++ErrorCount;
	// Every error passes through here, so ErrorCount alone decides the verdict print returns.
	printLine(depth, "error at offset " + std::to_string(BaseOffset + offset) + ": " + message);
}

} // namespace tandril::tools
