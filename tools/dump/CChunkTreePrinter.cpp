#include "dump/CChunkTreePrinter.h"

#include "dump/CDumpText.h"
#include "dump/CRecordFieldPrinter.h"
#include "format/CVornDeserializer.h"
#include "format/EVornChunkTag.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace tandril::tools
{

namespace
{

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

constexpr std::uint32_t makeType(char a, char b, char c, char d)
{
	return std::uint32_t(std::uint8_t(a)) | (std::uint32_t(std::uint8_t(b)) << 8) |
	       (std::uint32_t(std::uint8_t(c)) << 16) | (std::uint32_t(std::uint8_t(d)) << 24);
}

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

	bool skip(std::size_t count)
	{
		if (!ok())
			return false;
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
		return std::string(text, std::find(text, text + length, '\0'));
	}
};

} // namespace

CChunkTreePrinter::CChunkTreePrinter(const std::uint8_t* data, std::size_t size, std::size_t baseOffset,
	std::ostream& out, const CVornTypeRegistry& types)
	: Data(data), Size(size), BaseOffset(baseOffset), Out(out), Types(types), ErrorCount(0)
{
}

bool CChunkTreePrinter::print()
{
	constexpr std::size_t HeaderSize = 12;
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
		if (end - position < ChunkHeaderSize)
		{
			reportError(position, depth,
				std::to_string(end - position) + " stray byte(s), too few for a chunk header");
			return;
		}
		const std::uint16_t tag = std::uint16_t(Data[position] | (Data[position + 1] << 8));
		const std::int32_t length = static_cast<std::int32_t>(decodeU32(Data + position + 2));
		const std::size_t payload = position + ChunkHeaderSize;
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
			printPayload(context, tag, position, payload, end, depth, nodeType, error);
			return;
		}
		printPayload(context, tag, position, payload, payload + std::size_t(length), depth, nodeType, std::string());
		position = payload + std::size_t(length);
	}
}

void CChunkTreePrinter::printPayload(E_CHUNK_CONTEXT context, std::uint16_t tag, std::size_t headerOffset,
	std::size_t begin, std::size_t end, int depth, std::uint32_t nodeType, const std::string& framingError)
{
	SFieldCursor fields{Data, begin, end, std::string()};
	std::string detail;
	bool descend = false;
	E_CHUNK_CONTEXT childContext = context;
	std::uint32_t childNodeType = nodeType;
	std::size_t childEnd = end;

	const std::uint32_t fmsh = makeType('f', 'm', 's', 'h');
	const std::uint32_t fsky = makeType('f', 's', 'k', 'y');
	const std::uint32_t hspt = makeType('h', 's', 'p', 't');

	switch (context)
	{
	case ECC_TOP_LEVEL:
		descend = tag == 1 || tag == 12;
		childContext = tag == 1 ? ECC_DOCUMENT : ECC_EMBEDDED_FILES;
		break;
	case ECC_DOCUMENT:
		if (tag == 1004)
		{
			detail = "index " + std::to_string(fields.s32());
		}
		else if (tag == 20)
		{
			detail = "value " + std::to_string(fields.s32());
			detail += ", title " + quote(fields.string());
			descend = true;
			childContext = ECC_SETTINGS;
		}
		else if (tag == 2)
		{
			const std::int32_t sceneType = fields.s32();
			descend = sceneType == 0 || sceneType == 1;
			detail = sceneType == 0   ? "3D scene"
			         : sceneType == 1 ? "panorama scene"
			                          : "scene type " + std::to_string(sceneType) + ", skipped by the player";
			childContext = ECC_SCENE;
		}
		break;
	case ECC_EMBEDDED_FILES:
		if (tag == 13)
		{
			const std::int32_t kind = fields.s32();
			detail = "name " + quote(fields.string());
			if (fields.ok() && fields.Position == end)
			{
				detail += ", no content";
				break;
			}
			const std::int32_t size = fields.s32();
			if (!fields.ok())
				break;
			if (size < 0 || std::size_t(size) > end - fields.Position)
			{
				fields.Error = "its content of " + std::to_string(size) + " bytes does not fit in the entry";
				break;
			}
			const bool mesh = !(kind & 1) && !(kind & 2) && (kind & 4);
			detail += (kind & 1)   ? ", texture"
			          : (kind & 2) ? ", sound"
			          : mesh       ? ", mesh"
			                       : ", kind " + std::to_string(kind);
			detail += ", " + std::to_string(size) + " bytes";
			if (mesh)
			{
				childEnd = fields.Position + std::size_t(size);
				fields.End = childEnd;
				fields.skip(4 + 4); // reserved value, animation speed
				descend = true;
				childContext = ECC_SKINNED_MESH;
			}
		}
		break;
	case ECC_SCENE:
		if (tag == 26)
			detail = "name " + quote(fields.string());
		else if (tag == 8)
		{
			descend = true;
			childContext = ECC_SCENE_GRAPH;
		}
		break;
	case ECC_SCENE_GRAPH:
	case ECC_NODE:
		if (tag == 9)
		{
			childNodeType = static_cast<std::uint32_t>(fields.s32());
			const std::int32_t id = fields.s32();
			const std::string name = fields.string();
			fields.skip(3 * Vector3Size + 1 + 4); // transformation, visibility, culling
			detail = "type " + typeName(childNodeType) + ", id " + std::to_string(id) + ", name " + quote(name);
			descend = true;
			childContext = ECC_NODE;
		}
		else if (context == ECC_NODE && tag == 10 && (nodeType == fmsh || nodeType == fsky))
		{
			fields.skip(BoxSize + 4); // box and four flags
			descend = true;
			childContext = ECC_MESH_NODE_PAYLOAD;
		}
		else if (context == ECC_NODE && tag == 10 && nodeType == hspt)
		{
			fields.skip(BoxSize + 4 + 4); // box, width, height
			descend = true;
			childContext = ECC_HOTSPOT_PAYLOAD;
		}
		else if (context == ECC_NODE && tag == 25)
		{
			const std::int32_t type = fields.s32();
			detail = "behaviour type " + std::to_string(type);
			if (const CVornTypeRegistry::SEntry* entry = Types.find(EVRF_BEHAVIOUR, std::uint32_t(type)))
				detail += std::string(" (") + entry->Name + ")";
		}
		else if (context == ECC_NODE && tag == 31)
		{
			descend = true;
			childContext = ECC_METADATA;
		}
		break;
	case ECC_MESH_NODE_PAYLOAD:
		if (tag == 14)
		{
			fields.skip(BoxSize);
			descend = true;
			childContext = ECC_STATIC_MESH;
		}
		else if (tag == 27)
		{
			detail = "name " + quote(fields.string());
		}
		break;
	case ECC_HOTSPOT_PAYLOAD:
		if (tag == 3)
		{
			detail = "caption " + quote(fields.string());
			fields.string(); // image
			fields.skip(Vector2Size + 4);
			fields.string();
			fields.skip(1);
			descend = true;
			childContext = ECC_HOTSPOT_SETTINGS;
		}
		break;
	case ECC_STATIC_MESH:
	case ECC_SKINNED_MESH:
		if (tag == 15)
		{
			fields.skip(BoxSize);
			descend = true;
			childContext = ECC_MESH_BUFFER;
		}
		break;
	case ECC_MESH_BUFFER:
	{
		const std::size_t length = end - begin;
		if (tag == 16)
			detail = std::to_string(length / 2) + " indices";
		else if (tag == 17)
			detail = std::to_string(length / 36) + " vertices";
		else if (tag == 18)
			detail = std::to_string(length / 44) + " vertices";
		else if (tag == 19)
			detail = std::to_string(length / 60) + " vertices";
		break;
	}
	case ECC_SETTINGS:
	case ECC_HOTSPOT_SETTINGS:
	case ECC_METADATA:
		break;
	}

	const char* name = CChunkTagNames::getName(context, tag);
	std::ostringstream line;
	line << BaseOffset + headerOffset << ": tag " << tag << " (" << (name ? name : "unknown, skipped") << ") length "
	     << std::int32_t(decodeU32(Data + headerOffset + 2));
	if (fields.ok() && !detail.empty())
		line << ": " << detail;
	printLine(depth, line.str());
	if (!framingError.empty())
		reportError(headerOffset, depth + 1, framingError);

	if (framingError.empty())
		printRecordFields(context, tag, begin, end, depth, nodeType);

	if (!fields.ok())
	{
		reportError(headerOffset, depth + 1, "chunk " + std::to_string(tag) + ": " + fields.Error);
		return;
	}
	if (!descend)
		return;
	if (depth + 1 >= MaxDepth)
	{
		reportError(headerOffset, depth + 1,
			"chunk " + std::to_string(tag) + ": nested deeper than " + std::to_string(MaxDepth) +
				" levels; its children are not listed (the player skips node records this deep)");
		return;
	}
	printChildren(fields.Position, childEnd, childContext, depth + 1, childNodeType);
}

void CChunkTreePrinter::printRecordFields(E_CHUNK_CONTEXT context, std::uint16_t tag, std::size_t begin,
	std::size_t end, int depth, std::uint32_t nodeType)
{
	E_VORN_RECORD_FAMILY family = EVRF_STRUCTURE;
	std::uint32_t type = 0;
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
	CRecordFieldPrinter fields(Data, begin, end, BaseOffset, Types, depth + 1, MaxDepth - depth - 1);
	if (!fields.print(family, type))
		return;
	for (const std::string& line : fields.getLines())
		Out << line << "\n";
	if (!fields.getError().empty())
		reportError(fields.getErrorOffset() - BaseOffset, depth + 1, "chunk " + std::to_string(tag) + ": " + fields.getError());
	else if (fields.getRemainder() > 0)
		printLine(depth + 1, "(" + std::to_string(fields.getRemainder()) + " bytes after the fields, skipped by the player)");
}

void CChunkTreePrinter::printLine(int depth, const std::string& text)
{
	Out << std::string(std::size_t(depth) * 2, ' ') << text << "\n";
}

void CChunkTreePrinter::reportError(std::size_t offset, int depth, const std::string& message)
{
	++ErrorCount;
	printLine(depth, "error at offset " + std::to_string(BaseOffset + offset) + ": " + message);
}

} // namespace tandril::tools
