/*
 * Builds a document's JSON description by running each record's description from the type registry
 * against this object as the field sink. Each field callback reads its value from Reader and
 * stores it into *Current. Levels is a stack of chunk scanners that bounds reads to the current
 * chunk's end and finds child chunks lazily. Objects holds the enclosing JSON values so that file
 * names can come from a nearby "name". In probing mode (ProbeNames set) the callbacks read nothing
 * and only collect field names. An optional stream writes containers as they finish; a container
 * it has written is replaced by a null member. Meshes, embedded files and the global script are
 * stored in Files and referenced from the JSON by path.
 */
#include "json/CRecordDecoder.h"

#include "format/CVornDeserializer.h"
#include "document/CVornDocument.h"
#include "format/CVornTypeRegistry.h"
#include "format/CMemoryReadFile.h"
#include "format/EVornChunkTag.h"
#include "json/CJsonTextStream.h"
#include "json/CRecordTypes.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string_view>

using namespace irr;

namespace tandril::tools
{

namespace
{

// Node types appear as quoted four-character codes when printable; every other type appears as a
// signed decimal number.
std::string typeText(E_VORN_RECORD_FAMILY family, u32 type)
{
	if (family == EVRF_NODE)
	{
		const json name = CJsonValues::fromFourCC(type);
		if (name.is_string())
			return "\"" + name.get<std::string>() + "\"";
	}
	return std::to_string(s32(type));
}

//! A file name made of the safe characters of text, short enough for any
//! file system once a number and an extension are added.
std::string safeFileName(const std::string& text)
{
	// Characters past the first 100 are dropped; every unsafe character and every leading dot
	// becomes '_', so "../a b" gives "___a_b". Empty text gives "unnamed".
	constexpr size_t MaxLength = 100;
	std::string result;
	for (char c : text.substr(0, MaxLength))
	{
		const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
			|| c == '-' || c == '_';
		result += safe ? c : '_';
	}
	while (!result.empty() && result[0] == '.')
		result[0] = '_';
	return result.empty() ? "unnamed" : result;
}

//! Members of an object made room for at first: most records have fewer.
constexpr size_t InitialMembers = 16;

//! Rebuilds an object's members with room for capacity of them, moving the
//! values: growing the way the library does copies every value below, as
//! its members' keys are const and so cannot move.
void reallocate(json::object_t& members, size_t capacity)
{
	json::object_t moved;
	moved.reserve(capacity);
	for (auto& member : members)
		moved.emplace_back(member.first, std::move(member.second));
	members.swap(moved);
}

//! A finished object or array gives back the room it grew but did not use.
void fit(json& value)
{
	// Only objects with spare capacity are rebuilt, because reallocate always copies into a new
	// block.
	if (value.is_object() && value.get_ref<json::object_t&>().capacity() > value.size())
		reallocate(value.get_ref<json::object_t&>(), value.size());
	else if (value.is_array())
		value.get_ref<json::array_t&>().shrink_to_fit();
}

//! An array of floats built in place, with room for exactly them.
json floats(std::initializer_list<f32> values)
{
	json::array_t array;
	array.reserve(values.size());
	for (const f32 value : values)
		array.push_back(CJsonValues::fromFloat(value));
	return json(std::move(array));
}

} // namespace

// Bytes refers into File's storage and Reader reads from File, so this order of initialisation,
// which is the order of declaration, is required.
CRecordDecoder::CRecordDecoder(std::vector<u8> document, const CVornTypeRegistry* types)
	: File(new CMemoryReadFile(std::move(document), "archive"))
	, Bytes(File->getBytes())
	, Types(types ? *types : CRecordTypes::get())
	, Reader(new CVornDeserializer(File, nullptr, nullptr))
{
}

CRecordDecoder::~CRecordDecoder()
{
	// The reader was built over File, so it is released first.
	Reader->drop();
	File->drop();
}

json CRecordDecoder::decode()
{
	c8 version[4];
	Reader->rewind();
	if (!Reader->readHeader(version))
		throw CJsonError("", "not a document (the file does not start with \"vorn\")");
	if (CVornDeserializer::isVersionTooNew(version))
		throw CJsonError("", "the document's format version " + std::string(version, 4) + " is newer than this tool");
	// The whole document is described as the structure record of the document type.
	return decodeRecord(EVRF_STRUCTURE, EVRS_DOCUMENT);
}

json CRecordDecoder::decodeRecord(E_VORN_RECORD_FAMILY family, u32 type)
{
	json root = json::object();
	// One level spanning all the bytes, with Current and Objects reset to root, so each call
	// starts from a clean state.
	Levels.assign(1, CVornChunkScanner(long(Bytes.size())));
	Current = &root;
	Objects.assign(1, &root);
	enter(root, nullptr, false);
	if (!Types.describe(*this, family, type))
		fail(std::string("no JSON form for ") + CJsonValues::familyName(family) + " type " + typeText(family, type));
	// If no child was ever scanned, the fields must end exactly at the level's end; once scanning
	// happened, any remaining bytes are treated as chunks instead.
	if (!finishLevel() && position() != level().End)
		fail("the record holds " + std::to_string(level().End - position()) + " bytes after its last field");
	for (const SChild& child : level().Children)
		if (!child.Used)
			Warnings.push_back("offset " + std::to_string(child.Start - 6) + ": chunk " + std::to_string(child.Tag)
				+ " is not part of the document and was left out");
	leave();
	return root;
}

void CRecordDecoder::fail(const std::string& message) const
{
	// Pointer stays empty; the byte offset in the message locates the fault.
	throw CJsonError("", "offset " + std::to_string(position()) + ": " + message);
}

long CRecordDecoder::position() const
{
	return Reader->getFile()->getPos();
}

void CRecordDecoder::seek(long target)
{
	Reader->getFile()->seek(target);
}

// True in probing mode, after recording the name so the caller can return its fallback without
// reading.
bool CRecordDecoder::probing(const char* name)
{
	if (!ProbeNames)
		return false;
	if (name)
		ProbeNames->push_back(name);
	return true;
}

void CRecordDecoder::set(const char* name, json value)
{
	// The reader can read past the record's end, so a field that overruns it is detected only
	// after reading.
	if (position() > level().End)
		fail(std::string("the record ends inside the field \"") + (name ? name : "") + "\"");
	// An unnamed value replaces the current value itself, as with a list element that is a single
	// value.
	if (!name)
	{
		*Current = std::move(value);
		return;
	}
	if (!Current->is_object())
		*Current = json::object();
	fit(value);
	json::object_t& members = Current->get_ref<json::object_t&>();
	// A name already present is overwritten in place and keeps its first position.
	for (auto& member : members)
		if (member.first == name)
		{
			member.second = std::move(value);
			return;
		}
	// Room for a whole record at once: fit() then leaves one block of this
	// size free, which the next record's object takes again.
	if (members.size() == members.capacity())
		reallocate(members, std::max<size_t>(InitialMembers, members.size() * 2));
	members.emplace_back(name, std::move(value));
}

void CRecordDecoder::enter(json& value, const char* name, bool array)
{
	if (Stream)
		Stream->push(value, name, array);
}

bool CRecordDecoder::leave()
{
	return Stream && Stream->pop();
}

s32 CRecordDecoder::int32(const char* name, s32 fallback)
{
	if (probing(name))
		return fallback;
	const s32 value = Reader->readInt();
	set(name, value);
	return value;
}

f32 CRecordDecoder::float32(const char* name, f32 fallback)
{
	if (probing(name))
		return fallback;
	const f32 value = Reader->readFloat();
	set(name, CJsonValues::fromFloat(value));
	return value;
}

bool CRecordDecoder::bool8(const char* name, bool fallback)
{
	if (probing(name))
		return fallback;
	const u8 value = Reader->readByte();
	// Writers write 0 or 1; any other byte reads as true but would not come
	// back as the same byte.
	set(name, value > 1 ? json(value) : json(value != 0));
	return value != 0;
}

u8 CRecordDecoder::byte8(const char* name, u8 fallback)
{
	if (probing(name))
		return fallback;
	const u8 value = Reader->readByte();
	set(name, value);
	return value;
}

u16 CRecordDecoder::uint16(const char* name, u16 fallback)
{
	if (probing(name))
		return fallback;
	const u16 value = Reader->readUnsignedShort();
	set(name, value);
	return value;
}

void CRecordDecoder::reserved()
{
	if (ProbeNames)
		return;
	// The value is read and checked against the record's end but is not put in the JSON.
	Reader->readInt();
	if (position() > level().End)
		fail("the record ends inside a reserved field");
}

s32 CRecordDecoder::presenceFlag(const char*, s32)
{
	// Probing returns 0 and reads nothing; otherwise the flag is returned without being stored.
	if (ProbeNames)
		return 0;
	const s32 value = Reader->readInt();
	if (position() > level().End)
		fail("the record ends inside a flag");
	return value;
}

u32 CRecordDecoder::colour(const char* name, u32 fallback)
{
	if (probing(name))
		return fallback;
	const u32 value = u32(Reader->readInt());
	set(name, CJsonValues::fromColour(value));
	return value;
}

s32 CRecordDecoder::enumeration(const char* name, const SVornEnumValue* values, s32 fallback)
{
	if (probing(name))
		return fallback;
	const s32 value = Reader->readInt();
	// The table ends at the first entry with a null Name, and a null table counts as empty; a
	// value not in the table is stored as a number.
	for (const SVornEnumValue* v = values; v && v->Name; ++v)
		if (v->Value == value)
		{
			set(name, v->Name);
			return value;
		}
	set(name, value);
	return value;
}

u32 CRecordDecoder::fourCC(const char* name, u32 fallback)
{
	if (probing(name))
		return fallback;
	const u32 value = u32(Reader->readInt());
	set(name, CJsonValues::fromFourCC(value));
	return value;
}

core::stringc CRecordDecoder::string(const char* name, const core::stringc& fallback)
{
	if (probing(name))
		return fallback;
	// Every stored byte, also those after a NUL, so that the text comes back
	// byte for byte; the player's text ends at the NUL.
	const u32 length = u32(Reader->readInt());
	// The position is checked first so that End minus the position cannot go negative before the
	// unsigned cast: with End 100, position 96 and length 10, decoding fails.
	if (position() > level().End || length > u32(level().End - position()))
		fail(std::string("the string \"") + (name ? name : "") + "\" claims " + std::to_string(length)
			+ " bytes, more than the record holds");
	std::string bytes(length, '\0');
	if (length > 0)
		Reader->getFile()->read(bytes.data(), length);
	set(name, CJsonValues::fromBytes(bytes));
	// The returned string ends at the first NUL, while the JSON keeps every byte.
	return core::stringc(bytes.c_str());
}

void CRecordDecoder::text(const char* name)
{
	if (probing(name))
		return;
	core::stringc value;
	Reader->readString(value);
	// An empty script is stored as "" and creates no file; any other script is stored in a file
	// and referenced as {"file": path}.
	if (value.empty())
	{
		set(name, "");
		return;
	}
	const std::string path = suggestName("", "global-script", ".nut");
	Files[path] = std::vector<u8>(value.c_str(), value.c_str() + value.size());
	set(name, json{{"file", path}});
}

video::ITexture* CRecordDecoder::texture(const char* name, video::ITexture* fallback)
{
	// The name alone: the tool resolves no textures.
	string(name, "");
	return fallback;
}

void CRecordDecoder::meshReference(const char* name)
{
	string(name, "");
}

core::vector2df CRecordDecoder::vector2(const char* name, const core::vector2df& fallback)
{
	if (probing(name))
		return fallback;
	const core::vector2df v = Reader->readVector2();
	set(name, floats({v.X, v.Y}));
	return v;
}

core::vector3df CRecordDecoder::vector3(const char* name, const core::vector3df& fallback)
{
	if (probing(name))
		return fallback;
	const core::vector3df v = Reader->readVector3();
	set(name, floats({v.X, v.Y, v.Z}));
	return v;
}

core::aabbox3df CRecordDecoder::box(const char* name, const core::aabbox3df& fallback)
{
	if (probing(name))
		return fallback;
	const core::aabbox3df b = Reader->readBox();
	json::object_t corners;
	corners.reserve(2);
	corners.emplace_back("MinEdge", floats({b.MinEdge.X, b.MinEdge.Y, b.MinEdge.Z}));
	corners.emplace_back("MaxEdge", floats({b.MaxEdge.X, b.MaxEdge.Y, b.MaxEdge.Z}));
	set(name, json(std::move(corners)));
	return b;
}

core::matrix4 CRecordDecoder::matrix(const char* name, const core::matrix4& fallback)
{
	if (probing(name))
		return fallback;
	const core::matrix4 m = Reader->readMatrix();
	set(name, floats({m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11], m[12], m[13], m[14],
				  m[15]}));
	return m;
}

video::SColorf CRecordDecoder::colourf(const char* name, const video::SColorf& fallback)
{
	if (probing(name))
		return fallback;
	const video::SColorf c = Reader->readColorf();
	set(name, floats({c.r, c.g, c.b, c.a}));
	return c;
}

core::quaternion CRecordDecoder::quaternion(const char* name, const core::quaternion& fallback)
{
	if (probing(name))
		return fallback;
	const core::quaternion q = Reader->readQuaternion();
	set(name, floats({q.W, q.X, q.Y, q.Z}));
	return q;
}

void CRecordDecoder::elements(const char* name, const FFields& element, u32 count, bool toEnd)
{
	json values = json::array();
	json* saved = Current;
	enter(values, name, true);
	// A packed list reads elements until the level's end; every other list reads exactly count
	// elements.
	for (u32 i = 0; toEnd ? position() < level().End : i < count; ++i)
	{
		json value;
		// Each element's own set calls fill value; an element that sets one unnamed value replaces
		// it.
		Current = &value;
		Objects.push_back(&value);
		enter(value, nullptr, false);
		element();
		Objects.pop_back();
		// An element the stream has already written is left out of the array.
		if (!leave())
		{
			fit(value);
			values.push_back(std::move(value));
		}
	}
	// Restored before set, so the array goes into the parent rather than into the last element.
	Current = saved;
	set(name, leave() ? json() : std::move(values));
}

void CRecordDecoder::object(const char* name, const FFields& fields)
{
	if (probing(name))
		return;
	json value = json::object();
	json* saved = Current;
	Current = &value;
	Objects.push_back(&value);
	enter(value, name, false);
	fields();
	Objects.pop_back();
	Current = saved;
	set(name, leave() ? json() : std::move(value));
}

void CRecordDecoder::repeat(const char* name, u32 count, const FFields& element)
{
	if (probing(name))
		return;
	elements(name, element, count, false);
}

void CRecordDecoder::list(const char* name, const FFields& element)
{
	if (probing(name))
		return;
	const s32 count = Reader->readInt();
	// Every element takes at least one byte.
	if (count < 0 || count > level().End - position())
		fail(std::string("the list \"") + (name ? name : "") + "\" claims " + std::to_string(count)
			+ " elements, more than the record holds");
	elements(name, element, u32(count), false);
}

void CRecordDecoder::packed(const char* name, const FFields& element)
{
	if (probing(name))
		return;
	elements(name, element, 0, true);
}

void CRecordDecoder::scan(int tag)
{
	// fail never returns, so neither error case falls through.
	switch (level().scan(Reader, position(), tag))
	{
	case CVornChunkScanner::ESR_HEADER_PAST_END:
		fail("a chunk header runs past the end of its parent");
	case CVornChunkScanner::ESR_CHUNK_PAST_END:
		fail("chunk " + std::to_string(level().StopTag) + " runs past the end of its parent");
	default:
		break;
	}
}

CRecordDecoder::SChild* CRecordDecoder::findChild(u16 tag)
{
	// A child that was scanned but not yet read is reused; otherwise scanning goes on only up to
	// the next child with this tag.
	if (SChild* child = level().unused(tag))
		return child;
	const size_t before = level().Children.size();
	scan(tag);
	// The scan adds a child of this tag only as its last entry, so any other last entry means
	// there is none.
	if (level().Children.size() > before && level().Children.back().Tag == tag)
		return &level().Children.back();
	return nullptr;
}

bool CRecordDecoder::finishLevel()
{
	if (!level().Scanned)
		return false;
	scan();
	return true;
}

void CRecordDecoder::readChild(SChild& child, json& target, const FFields& content)
{
	// Each level costs stack; the player itself reads no deeper.
	if (Levels.size() > MaxDepth)
		fail("chunks nested more than " + std::to_string(MaxDepth) + " deep");
	// Marked used before reading, so a nested failure is never reported as a skipped chunk as
	// well.
	child.Used = true;
	seek(child.Start);
	// Reads inside the content are bounded by the child's end.
	Levels.emplace_back(child.End);
	json* saved = Current;
	Current = &target;
	Objects.push_back(&target);
	content();
	if (!finishLevel() && position() != level().End)
		fail("chunk " + std::to_string(child.Tag) + " holds " + std::to_string(level().End - position())
			+ " bytes more than its description reads");
	for (const SChild& inner : level().Children)
		if (!inner.Used)
			Warnings.push_back("offset " + std::to_string(inner.Start - 6) + ": chunk " + std::to_string(inner.Tag)
				+ " is skipped by the player and was left out");
	Objects.pop_back();
	Current = saved;
	Levels.pop_back();
	// The parent goes on after the chunk however much the content read.
	seek(child.End);
}

void CRecordDecoder::chunk(u16 tag, const char* name, const FFields& content, bool always)
{
	if (probing(name))
		return;
	if (SChild* child = findChild(tag))
	{
		json value = json::object();
		enter(value, name, false);
		readChild(*child, value, content);
		set(name, leave() ? json() : std::move(value));
		return;
	}
	// A chunk that is normally always there is marked as missing.
	if (always)
		set(name, nullptr);
}

void CRecordDecoder::fieldChunk(u16 tag, const FFields& content, bool)
{
	// While probing, only the nested names are collected.
	if (ProbeNames)
	{
		content();
		return;
	}
	SChild* child = findChild(tag);
	if (!child)
		return;
	// A first run in probing mode learns which names the content writes, because its fields go
	// straight into the enclosing object rather than into an object of their own.
	std::vector<std::string> names;
	ProbeNames = &names;
	content();
	ProbeNames = nullptr;
	if (!Current->is_object())
		*Current = json::object();
	readChild(*child, *Current, content);
	// A present chunk whose fields came out empty still has to come back: an
	// empty list stands for it.
	bool any = false;
	for (const std::string& n : names)
		any = any || Current->contains(n);
	if (!any && !names.empty())
		(*Current)[names[0]] = json::array();
}

void CRecordDecoder::chunks(u16 tag, const char* name, const FFields& content)
{
	if (probing(name))
		return;
	// The whole level is scanned first, so every child with the tag is read in file order.
	scan();
	json values = json::array();
	enter(values, name, true);
	size_t count = 0;
	for (size_t i = 0; i < level().Children.size(); ++i)
	{
		SChild& child = level().Children[i];
		if (child.Used || child.Tag != tag)
			continue;
		// Nodes are what grows with the document: each one's text goes out
		// with whatever came before it.
		if (Stream && tag == EVCT_NODE)
			Stream->flush();
		json value = json::object();
		enter(value, nullptr, false);
		readChild(child, value, content);
		if (!leave())
		{
			fit(value);
			values.push_back(std::move(value));
		}
		++count;
	}
	const bool written = leave();
	// No member is created when the level holds no such chunk.
	if (count > 0)
		set(name, written ? json() : std::move(values));
}

void CRecordDecoder::payload(E_VORN_RECORD_FAMILY family, u32 type)
{
	if (ProbeNames)
		return;
	// A type without a description is accepted only when no bytes remain for it.
	if (!Types.describe(*this, family, type) && position() < level().End)
		fail(std::string("no JSON form for ") + CJsonValues::familyName(family) + " type " + typeText(family, type));
}

void CRecordDecoder::typed(E_VORN_RECORD_FAMILY family, const char* name)
{
	if (probing(name))
		return;
	const u32 type = u32(Reader->readInt());
	const CVornTypeRegistry::SEntry* entry = Types.find(family, type);
	set(name, entry && entry->Name ? json(entry->Name) : json(s32(type)));
	if (!Types.describe(*this, family, type) && position() < level().End)
		fail(std::string("no JSON form for ") + CJsonValues::familyName(family) + " type " + typeText(family, type));
}

void CRecordDecoder::member(IVornSerializationSupport& object)
{
	object.describe(*this);
}

std::string CRecordDecoder::nearestName() const
{
	// The innermost enclosing object with a non-empty string name supplies the name; without one,
	// "mesh" is used.
	for (auto it = Objects.rbegin(); it != Objects.rend(); ++it)
		if ((*it)->is_object() && (*it)->contains("name") && (**it)["name"].is_string()
			&& !(**it)["name"].get<std::string>().empty())
			return (**it)["name"].get<std::string>();
	return "mesh";
}

std::string CRecordDecoder::suggestName(const std::string& folder, const std::string& wanted,
	const std::string& extension)
{
	const std::string prefix = folder.empty() ? "" : folder + "/";
	const std::string base = safeFileName(wanted);
	std::string path = prefix + base + extension;
	// Numbering goes on where it stopped for this name, so that many files
	// of one name cost no more each than the first.
	int& next = NextNumber[path];
	if (next == 0)
		next = 2;
	else
		path = prefix + base + "-" + std::to_string(next++) + extension;
	while (Files.count(path) > 0)
		path = prefix + base + "-" + std::to_string(next++) + extension;
	return path;
}

void CRecordDecoder::staticMesh(const char* name)
{
	if (probing(name))
		return;
	if (InlineMeshes)
	{
		json value = json::object();
		json* saved = Current;
		Current = &value;
		Objects.push_back(&value);
		enter(value, name, false);
		Types.describe(*this, EVRF_STRUCTURE, EVRS_STATIC_MESH);
		Objects.pop_back();
		Current = saved;
		set(name, leave() ? json() : std::move(value));
		return;
	}
	const long start = position();
	const long end = level().End;
	// The mesh is taken as every byte from here to the end of the current level, and reading
	// resumes after it.
	const std::vector<u8> record(Bytes.begin() + start, Bytes.begin() + end);
	seek(end);
	// Nodes that share a mesh share its file; found by the bytes' hash, so
	// that many meshes are not each compared with all before them.
	const size_t hash = std::hash<std::string_view>()(
		std::string_view(reinterpret_cast<const char*>(record.data()), record.size()));
	const auto [first, last] = MeshFiles.equal_range(hash);
	for (auto it = first; it != last; ++it)
		if (Files[it->second] == record)
		{
			set(name, it->second);
			return;
		}
	const std::string path = suggestName("meshes", nearestName(), ".tmesh");
	Files[path] = record;
	MeshFiles.emplace(hash, path);
	set(name, path);
}

void CRecordDecoder::embeddedFile(const char* name, s32 kind)
{
	if (probing(name))
		return;
	const long end = level().End;
	// With fewer than four bytes left there is no size to read, and the field is left out.
	if (position() + 4 > end)
		return;
	const s32 size = Reader->readInt();
	const long start = position();
	if (size < 0 || size > end - start)
		fail("the embedded file's size " + std::to_string(size) + " does not fit its entry");
	if (size < end - start)
		Warnings.push_back("offset " + std::to_string(start) + ": " + std::to_string(end - start - size)
			+ " bytes after an embedded file were left out");
	std::string entryName = "file";
	if (Current->is_object() && Current->contains("name"))
		CJsonValues::toBytes((*Current)["name"], entryName);
	std::string folder = "files";
	std::string extension;
	// The kind only chooses the folder, and only meshes get an extension.
	if (kind == CVornDocument::TextureKind)
		folder = "textures";
	else if (kind == CVornDocument::SoundKind)
		folder = "sounds";
	else if (kind == CVornDocument::MeshKind)
	{
		folder = "meshes";
		extension = ".tskin";
	}
	const std::string path = suggestName(folder, entryName, extension);
	Files[path] = std::vector<u8>(Bytes.begin() + start, Bytes.begin() + start + size);
	seek(end);
	set(name, path);
}

} // namespace tandril::tools
