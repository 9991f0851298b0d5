/*
 * Implements the record field interface as a reader of raw bytes. It renders each field as an
 * indented "Name: value" line instead of building objects. print asks the type registry to
 * describe a type's fields onto this object, and each field call then takes its bytes through
 * take. When a field does not fit, stop records why and throws SStop, which print catches, so
 * Lines holds everything listed up to that field. End is a stack of limits: a chunk pushes its
 * content end, so fields inside it cannot read past it. Depth sets the indentation and Nesting is
 * capped by MaxNesting. Quiet hides elements past ShownElements while their bytes are still read
 * and checked. Pending lets an element's label share a line with its first field.
 */
#include "dump/CRecordFieldPrinter.h"

#include "dump/CDumpText.h"
#include "format/IVornSerializationSupport.h"

#include <cstdio>
#include <cstring>

using namespace irr;

namespace tandril::tools
{

namespace
{

// A chunk header is a 2-byte tag followed by a 4-byte length, as chunkAhead reads them.
constexpr std::size_t ChunkHeaderSize = 6;

// Two spaces per level. A negative depth gives no indentation, since emit uses Depth - 1.
std::string indent(int depth)
{
	return std::string(std::size_t(depth > 0 ? depth : 0) * 2, ' ');
}

// An unnamed field is shown as "value".
std::string label(const char* name)
{
	return name ? name : "value";
}

} // namespace

// End starts with the record's own end only, which getRemainder reads as End.front().
CRecordFieldPrinter::CRecordFieldPrinter(const std::uint8_t* data, std::size_t begin, std::size_t end,
	std::size_t baseOffset, const CVornTypeRegistry& types, int depth, int maxNesting)
	: Data(data), Position(begin), End{end}, BaseOffset(baseOffset), Types(types), Depth(depth),
	  MaxNesting(maxNesting)
{
}

// Returns true even when the walk stopped early; the caller tells the two apart through getError.
// Only SStop is caught.
bool CRecordFieldPrinter::print(E_VORN_RECORD_FAMILY family, u32 type)
{
	if (!Types.find(family, type))
		return false;
	try
	{
		Types.describe(*this, family, type);
	}
	catch (const SStop&)
	{
	}
	return true;
}

// Error is set before the throw so the caller can read the reason after print returns.
void CRecordFieldPrinter::stop(const std::string& message)
{
	Error = message;
	throw SStop();
}

// Position never passes End.back(), so the subtraction cannot wrap. On failure Position stays at
// the start of the field, which makes getErrorOffset point at it. For example, take(4) with 3
// bytes left stops with "needs 4 bytes, more than the 3 left".
const std::uint8_t* CRecordFieldPrinter::take(std::size_t count, const char* name)
{
	if (End.back() - Position < count)
		stop("the field \"" + label(name) + "\" needs " + std::to_string(count) + " bytes, more than the "
			+ std::to_string(End.back() - Position) + " left in its record");
	const std::uint8_t* at = Data + Position;
	Position += count;
	return at;
}

float CRecordFieldPrinter::takeFloat(const char* name)
{
	// The four bytes are decoded little-endian, then reinterpreted as an IEEE float by memcpy.
	const std::uint32_t bits = CDumpText::decodeU32(take(4, name));
	float value;
	std::memcpy(&value, &bits, sizeof value);
	return value;
}

std::string CRecordFieldPrinter::takeString(const char* name)
{
	// The string is a 4-byte length followed by that many bytes. The length is checked before the
	// bytes are taken, so a bad length is reported as the string's claim: 1000 with 10 bytes left
	// stops with "claims 1000 bytes".
	const std::uint32_t length = CDumpText::decodeU32(take(4, name));
	if (length > End.back() - Position)
		stop("the string \"" + label(name) + "\" claims " + std::to_string(length) + " bytes, more than the "
			+ std::to_string(End.back() - Position) + " left in its record");
	const char* text = reinterpret_cast<const char*>(take(length, name));
	return std::string(text, length);
}

std::string CRecordFieldPrinter::vector(const float* values, int count) const
{
	// Three values 1, 2.5 and -3 give "(1, 2.5, -3)".
	std::string text = "(";
	for (int i = 0; i < count; ++i)
		text += (i ? ", " : "") + CDumpText::number(values[i]);
	return text + ")";
}

void CRecordFieldPrinter::emit(const char* name, const std::string& value)
{
	// Hidden elements list nothing, although their bytes have already been consumed.
	if (Quiet)
		return;
	// When an element's first field has no name, its value goes on the element's own line, such as
	// "items[0]: 5". When the field is named, the label stands alone as "items[0]:" and the field
	// is listed one level deeper.
	if (!name && !Pending.empty())
	{
		Lines.push_back(indent(Depth - 1) + Pending + ": " + value);
		Pending.clear();
		return;
	}
	if (!Pending.empty())
	{
		Lines.push_back(indent(Depth - 1) + Pending + ":");
		Pending.clear();
	}
	Lines.push_back(indent(Depth) + label(name) + ": " + value);
}

void CRecordFieldPrinter::open(const std::string& text)
{
	// The label is emitted with an empty value and its trailing space is then dropped. While
	// Quiet, no line was added, so nothing may be popped.
	if (!text.empty())
		emit(text.c_str(), "");
	if (!text.empty() && !Quiet)
		Lines.back().pop_back(); // the label alone: "Name:"
	++Depth;
	// Depth has already been raised when the walk stops; nothing restores it, because the walk
	// ends there.
	if (++Nesting > MaxNesting)
		stop("nested deeper than " + std::to_string(MaxNesting) + " more levels; the rest is not listed");
}

void CRecordFieldPrinter::close()
{
	// Clearing Pending means that an element which listed no field leaves no label to the next
	// line.
	Pending.clear();
	--Depth;
	--Nesting;
}

// The fallback argument is ignored in all these readers. Each returns what the bytes hold, so a
// field list that branches on a value follows the stored data.
s32 CRecordFieldPrinter::int32(const char* name, s32)
{
	const s32 value = s32(CDumpText::decodeU32(take(4, name)));
	emit(name, std::to_string(value));
	return value;
}

f32 CRecordFieldPrinter::float32(const char* name, f32)
{
	const f32 value = takeFloat(name);
	emit(name, CDumpText::number(value));
	return value;
}

bool CRecordFieldPrinter::bool8(const char* name, bool)
{
	const u8 value = *take(1, name);
	// A byte other than 0 or 1 is shown as its number but still reads as true.
	emit(name, value == 0 ? "false" : value == 1 ? "true" : std::to_string(value));
	return value != 0;
}

u8 CRecordFieldPrinter::byte8(const char* name, u8)
{
	const u8 value = *take(1, name);
	emit(name, std::to_string(value));
	return value;
}

u16 CRecordFieldPrinter::uint16(const char* name, u16)
{
	const std::uint8_t* at = take(2, name);
	// Little-endian: bytes 34 12 give 0x1234.
	const u16 value = u16(at[0] | (at[1] << 8));
	emit(name, std::to_string(value));
	return value;
}

void CRecordFieldPrinter::reserved()
{
	// Consumes 4 bytes without listing a line.
	take(4, "reserved");
}

s32 CRecordFieldPrinter::presenceFlag(const char* name, s32)
{
	// Consumed but not listed; the value is returned so the field list can decide which fields
	// follow.
	return s32(CDumpText::decodeU32(take(4, name)));
}

u32 CRecordFieldPrinter::colour(const char* name, u32)
{
	const u32 value = CDumpText::decodeU32(take(4, name));
	char text[16];
	// Eight hex digits of the stored word, so 0xFF00FF00 is shown as "#FF00FF00".
	std::snprintf(text, sizeof text, "#%08X", unsigned(value));
	emit(name, text);
	return value;
}

s32 CRecordFieldPrinter::enumeration(const char* name, const SVornEnumValue* values, s32)
{
	const s32 value = s32(CDumpText::decodeU32(take(4, name)));
	std::string text = std::to_string(value);
	// The table ends at the first entry with a null Name, and a null table lists just the number.
	// A value 2 with a matching entry is shown as the quoted name followed by "(2)".
	for (const SVornEnumValue* v = values; v && v->Name; ++v)
		if (v->Value == value)
		{
			text = CDumpText::quote(v->Name) + " (" + text + ")";
			break;
		}
	emit(name, text);
	return value;
}

u32 CRecordFieldPrinter::fourCC(const char* name, u32)
{
	const std::uint8_t* at = take(4, name);
	// The four bytes are shown as quoted text and returned as their little-endian integer.
	emit(name, CDumpText::quote(std::string(reinterpret_cast<const char*>(at), 4)));
	return CDumpText::decodeU32(at);
}

core::stringc CRecordFieldPrinter::string(const char* name, const core::stringc&)
{
	const std::string value = takeString(name);
	emit(name, CDumpText::quote(value));
	// The listing keeps any zero bytes because the std::string was built with its length, but the
	// returned core::stringc is built from c_str and ends at the first zero.
	return core::stringc(value.c_str());
}

void CRecordFieldPrinter::text(const char* name)
{
	const std::string value = takeString(name);
	// Shows the full length; quote cuts the shown text itself after 60 bytes.
	emit(name, std::to_string(value.size()) + " bytes of text " + CDumpText::quote(value));
}

video::ITexture* CRecordFieldPrinter::texture(const char* name, video::ITexture* fallback)
{
	// Only the stored name is listed; no texture is loaded, and the fallback is returned.
	emit(name, CDumpText::quote(takeString(name)));
	return fallback;
}

void CRecordFieldPrinter::meshReference(const char* name)
{
	emit(name, CDumpText::quote(takeString(name)));
}

core::vector2df CRecordFieldPrinter::vector2(const char* name, const core::vector2df&)
{
	// Each component takes 4 bytes under the field's name, so a short record names the field in
	// its message.
	float v[2];
	for (float& f : v)
		f = takeFloat(name);
	emit(name, vector(v, 2));
	return core::vector2df(v[0], v[1]);
}

core::vector3df CRecordFieldPrinter::vector3(const char* name, const core::vector3df&)
{
	float v[3];
	for (float& f : v)
		f = takeFloat(name);
	emit(name, vector(v, 3));
	return core::vector3df(v[0], v[1], v[2]);
}

core::aabbox3df CRecordFieldPrinter::box(const char* name, const core::aabbox3df&)
{
	float v[6];
	for (float& f : v)
		f = takeFloat(name);
	// The first three floats are shown as the minimum corner and the last three as the maximum, in
	// the order aabbox3df takes them.
	emit(name, vector(v, 3) + " to " + vector(v + 3, 3));
	return core::aabbox3df(v[0], v[1], v[2], v[3], v[4], v[5]);
}

core::matrix4 CRecordFieldPrinter::matrix(const char* name, const core::matrix4&)
{
	float v[16];
	for (float& f : v)
		f = takeFloat(name);
	emit(name, vector(v, 16));
	core::matrix4 m;
	// setM copies the 16 floats in stored order.
	m.setM(v);
	return m;
}

video::SColorf CRecordFieldPrinter::colourf(const char* name, const video::SColorf&)
{
	float v[4];
	for (float& f : v)
		f = takeFloat(name);
	emit(name, vector(v, 4));
	return video::SColorf(v[0], v[1], v[2], v[3]);
}

core::quaternion CRecordFieldPrinter::quaternion(const char* name, const core::quaternion&)
{
	float v[4];
	for (float& f : v)
		f = takeFloat(name);
	emit(name, vector(v, 4));
	// Listed in stored order. The first stored float becomes W, since the quaternion constructor
	// takes (x, y, z, w).
	return core::quaternion(v[1], v[2], v[3], v[0]);
}

void CRecordFieldPrinter::object(const char* name, const FFields& fields)
{
	// The group's fields are listed one level below the name line.
	open(label(name));
	fields();
	close();
}

void CRecordFieldPrinter::elements(const char* name, u32 count, bool toEnd, const FFields& element)
{
	open(label(name));
	u32 i = 0;
	// In toEnd mode the loop runs until Position reaches the innermost end; otherwise it runs
	// exactly count times.
	for (; toEnd ? Position < End.back() : i < count; ++i)
	{
		const std::size_t before = Position;
		// Quiet is a counter, so a hidden element nested inside another hidden element stays
		// hidden after the inner one ends.
		const bool hidden = i >= ShownElements;
		Quiet += hidden ? 1 : 0;
		// Each element gets its own Depth and Nesting level, which close undoes.
		Pending = Quiet ? std::string() : label(name) + "[" + std::to_string(i) + "]";
		++Depth;
		if (++Nesting > MaxNesting)
			stop("nested deeper than " + std::to_string(MaxNesting) + " more levels; the rest is not listed");
		element();
		close();
		Quiet -= hidden ? 1 : 0;
		// An element that read no bytes would repeat forever. The break also skips ++i, so that
		// element is not counted.
		if (toEnd && Position == before)
			break;
	}
	// Ten elements give four listed and the line "... 6 more, 10 in all".
	if (i > ShownElements && !Quiet)
		Lines.push_back(indent(Depth) + "... " + std::to_string(i - ShownElements) + " more, "
			+ std::to_string(i) + " in all");
	close();
}

void CRecordFieldPrinter::repeat(const char* name, u32 count, const FFields& element)
{
	elements(name, count, false, element);
}

void CRecordFieldPrinter::list(const char* name, const FFields& element)
{
	// Read as signed so that a count with its top bit set is refused as negative rather than taken
	// as a huge size.
	const s32 count = s32(CDumpText::decodeU32(take(4, name)));
	// Every element takes at least one byte.
	if (count < 0 || std::size_t(count) > End.back() - Position)
		stop("the list \"" + label(name) + "\" claims " + std::to_string(count)
			+ " elements, more than its record holds");
	elements(name, u32(count), false, element);
}

void CRecordFieldPrinter::packed(const char* name, const FFields& element)
{
	// No count is stored; the elements fill the rest of the current chunk or record.
	elements(name, 0, true, element);
}

bool CRecordFieldPrinter::chunkAhead(u16 tag, std::size_t& contentEnd)
{
	// A chunk that is absent, or has another tag, returns false without consuming anything, so an
	// optional chunk simply lists nothing.
	if (End.back() - Position < ChunkHeaderSize)
		return false;
	const std::uint8_t* at = Data + Position;
	if (u16(at[0] | (at[1] << 8)) != tag)
		return false;
	const s32 length = s32(CDumpText::decodeU32(at + 2));
	// With Position 10, End 30 and length 20, the length is compared with 30 - 10 - 6 = 14, so the
	// walk stops. A chunk with the right tag that overruns its record ends the walk.
	if (length < 0 || std::size_t(length) > End.back() - Position - ChunkHeaderSize)
		stop("chunk " + std::to_string(tag) + " of length " + std::to_string(length)
			+ " runs past the end of its record");
	contentEnd = Position + ChunkHeaderSize + std::size_t(length);
	return true;
}

void CRecordFieldPrinter::readChunk(u16 tag, const char* text, std::size_t contentEnd, const FFields& content)
{
	// An unnamed chunk still opens a level, so it counts toward MaxNesting, but Depth is lowered
	// again so its fields align with the record around it.
	open(text ? std::string(text) + " (chunk " + std::to_string(tag) + ")" : std::string());
	if (!text)
		--Depth; // the chunk's fields belong to the enclosing record
	Position += ChunkHeaderSize;
	// Pushing the content end bounds every take inside the chunk to the chunk.
	End.push_back(contentEnd);
	content();
	if (Position < contentEnd && !Quiet)
		Lines.push_back(indent(Depth) + "(" + std::to_string(contentEnd - Position) + " bytes after the fields)");
	End.pop_back();
	// Bytes the field list did not read are reported above and then skipped, so the next field
	// starts after the chunk.
	Position = contentEnd;
	// Depth is restored before close, because close lowers it once more.
	if (!text)
		++Depth;
	close();
}

void CRecordFieldPrinter::chunk(u16 tag, const char* name, const FFields& content, bool)
{
	std::size_t contentEnd = 0;
	// The `always` argument is unused; an absent chunk lists nothing.
	if (chunkAhead(tag, contentEnd))
		readChunk(tag, label(name).c_str(), contentEnd, content);
}

void CRecordFieldPrinter::fieldChunk(u16 tag, const FFields& content, bool)
{
	std::size_t contentEnd = 0;
	if (chunkAhead(tag, contentEnd))
		readChunk(tag, nullptr, contentEnd, content);
}

void CRecordFieldPrinter::chunks(u16 tag, const char* name, const FFields& content)
{
	std::size_t contentEnd = 0;
	u32 i = 0;
	// Reads consecutive chunks with this tag and stops at the first one with another tag. As with
	// lists, only the first ShownElements chunks are listed.
	for (; chunkAhead(tag, contentEnd); ++i)
	{
		const bool hidden = i >= ShownElements;
		Quiet += hidden ? 1 : 0;
		readChunk(tag, (label(name) + "[" + std::to_string(i) + "]").c_str(), contentEnd, content);
		Quiet -= hidden ? 1 : 0;
	}
	if (i > ShownElements && !Quiet)
		Lines.push_back(indent(Depth) + "... " + std::to_string(i - ShownElements) + " more " + label(name) + ", "
			+ std::to_string(i) + " in all");
}

void CRecordFieldPrinter::skipRest(const char* name, const std::string& what)
{
	// Lists how many bytes remain and jumps to the innermost end: the end of the current chunk, or
	// of the record.
	emit(name, std::to_string(End.back() - Position) + " bytes, " + what);
	Position = End.back();
}

void CRecordFieldPrinter::payload(E_VORN_RECORD_FAMILY family, u32 type)
{
	// A type with no registered field list has the rest of its record shown as a byte count.
	if (!Types.describe(*this, family, type))
		skipRest(nullptr, "a payload without a field list");
}

void CRecordFieldPrinter::typed(E_VORN_RECORD_FAMILY family, const char* name)
{
	// A 4-byte type id selects both the name shown and the field list walked next. An id without a
	// name is shown as the number alone.
	const u32 type = CDumpText::decodeU32(take(4, name));
	const CVornTypeRegistry::SEntry* entry = Types.find(family, type);
	emit(name, entry && entry->Name ? CDumpText::quote(entry->Name) + " (" + std::to_string(s32(type)) + ")"
									: std::to_string(s32(type)));
	if (!Types.describe(*this, family, type) && Position < End.back())
		skipRest("payload", "a type without a field list");
}

void CRecordFieldPrinter::member(IVornSerializationSupport& object)
{
	// The object lists its own fields through this printer, so they are read and shown the same
	// way.
	object.describe(*this);
}

void CRecordFieldPrinter::staticMesh(const char* name)
{
	// Not decoded: everything up to the innermost end is counted and skipped.
	skipRest(name, "a static mesh record");
}

void CRecordFieldPrinter::embeddedFile(const char* name, s32)
{
	skipRest(name, "the file's size and content");
}

} // namespace tandril::tools
