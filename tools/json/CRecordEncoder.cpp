/*
 * Encodes a JSON description into binary records by letting the type registry's describe callbacks
 * drive it: each field call looks up its key in the current scope, checks and converts the value,
 * and writes it through the serializer. A stack of scopes holds the JSON value being read, its
 * JSON pointer for error messages, and the keys consumed so far; leaving an object scope rejects
 * any key no call consumed. When ProbeNames is set, field calls only collect their names and
 * neither read nor write, which is how fieldChunk learns whether any of its fields appear. Errors
 * throw CJsonError carrying the pointer of the value at fault.
 */
#include "json/CRecordEncoder.h"
#include "json/CScriptCompileCheck.h"

#include "format/CLatin1Text.h"
#include "format/CVornTypeRegistry.h"
#include "format/CVornSerializer.h"
#include "json/CRecordTypes.h"

#include <limits>

using namespace irr;

namespace tandril::tools
{

namespace
{

// JSON Pointer escaping: '~' becomes "~0" and '/' becomes "~1", each character on its own, so the
// key "a/b~" gives "a~1b~0" with no double escaping.
std::string escapeToken(const std::string& token)
{
	std::string result;
	for (char c : token)
		result += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
	return result;
}

// EmptyObject stands in for an absent object or chunk so its fields take their fallbacks; Missing
// (null) stands in for array entries past the end, and field() returns null for every name in a
// null scope.
const json EmptyObject = json::object();
const json Missing;

} // namespace

// The serializer is owned here and dropped in the destructor; a null registry falls back to the
// tool's shared one.
CRecordEncoder::CRecordEncoder(const json& root, IAssetSource& assets, const CVornTypeRegistry* types)
	: Root(root), Assets(assets), Writer(new CVornSerializer()), Types(types ? *types : CRecordTypes::get())
{
}

CRecordEncoder::~CRecordEncoder()
{
	Writer->drop();
}

std::vector<u8> CRecordEncoder::encode()
{
	if (!Root.is_object())
		throw CJsonError("", "a document description is a JSON object");
	// The header goes out before the document record, so encode yields a whole file while
	// encodeRecord alone yields a bare record.
	Writer->writeHeader();
	return encodeRecord(EVRF_STRUCTURE, EVRS_DOCUMENT);
}

std::vector<u8> CRecordEncoder::encodeRecord(E_VORN_RECORD_FAMILY family, u32 type)
{
	// Cleared so that scopes left behind by an exception in an earlier call cannot leak into this
	// walk.
	Scopes.clear();
	enter(&Root, "");
	if (!Types.describe(*this, family, type))
		throw CJsonError("", std::string("no JSON form for ") + CJsonValues::familyName(family) + " type " + std::to_string(type));
	// Checks the root object for keys no description consumed.
	leave();
	// The writer records overflow rather than throwing, so its state is checked once after the
	// whole walk.
	if (Writer->hasFailed())
		throw CJsonError("", "the document could not be written (a value too large for its field?)");
	return Writer->getBuffer();
}

std::string CRecordEncoder::pointerOf(const char* name) const
{
	const std::string& base = Scopes.back().Pointer;
	// A null name gives the current scope's own pointer.
	return name ? base + "/" + escapeToken(name) : base;
}

void CRecordEncoder::fail(const char* name, const std::string& message) const
{
	throw CJsonError(pointerOf(name), message);
}

bool CRecordEncoder::bytesOf(const char* name, const json& value, std::string& bytes) const
{
	size_t outsideAt = std::string::npos;
	// True on success; when toBytes reports the offset of a character outside Latin-1, this throws
	// naming that character, and any other misfit returns false so the caller can word its own
	// message.
	if (CJsonValues::toBytes(value, bytes, &outsideAt))
		return true;
	if (outsideAt != std::string::npos)
		throw CJsonError(pointerOf(name),
			"the character " + CLatin1Text::describeCharacter(value.get_ref<const std::string&>(), outsideAt)
				+ " is outside Latin-1, the only characters the player's text holds",
			outsideAt);
	return false;
}

// In probe mode the name is recorded (null names are skipped) and true is returned, so the caller
// returns its fallback untouched.
bool CRecordEncoder::probing(const char* name)
{
	if (!ProbeNames)
		return false;
	if (name)
		ProbeNames->push_back(name);
	return true;
}

void CRecordEncoder::enter(const json* value, const std::string& pointer)
{
	// Each level costs stack; the player itself reads no deeper.
	if (Scopes.size() > MaxDepth)
		throw CJsonError(pointer, "values nested more than " + std::to_string(MaxDepth) + " deep");
	Scopes.push_back(SScope{value, pointer, {}});
}

void CRecordEncoder::leave()
{
	const SScope& scope = Scopes.back();
	// Only object scopes are checked; arrays, scalars and null have no keys to leave unused.
	if (scope.Value->is_object())
		for (auto it = scope.Value->begin(); it != scope.Value->end(); ++it)
			if (scope.Used.count(it.key()) == 0)
				throw CJsonError(scope.Pointer + "/" + escapeToken(it.key()), "unknown field \"" + it.key() + "\"");
	Scopes.pop_back();
}

const json* CRecordEncoder::field(const char* name)
{
	SScope& scope = Scopes.back();
	// A null name asks for the scope's value itself, as when array elements are plain values; a
	// null value counts as absent.
	if (!name)
		return scope.Value->is_null() ? nullptr : scope.Value;
	// A null scope (Missing) makes every field absent, so all fields take their fallbacks.
	if (scope.Value->is_null())
		return nullptr;
	if (!scope.Value->is_object())
		throw CJsonError(scope.Pointer, std::string("expected an object holding \"") + name + "\"");
	const auto it = scope.Value->find(name);
	if (it == scope.Value->end())
		return nullptr;
	// Only keys actually found are marked used; a key that is absent is never recorded.
	scope.Used.insert(name);
	return &*it;
}

s32 CRecordEncoder::integer(const char* name, long long minimum, long long maximum, s32 fallback)
{
	const json* value = field(name);
	if (!value)
		return fallback;
	// Only JSON integers pass: 3.0 is a float and fails.
	if (!value->is_number_integer())
		fail(name, "expected a whole number");
	const long long number = value->get<long long>();
	// The range is checked in long long before narrowing, so byte8 given 300 fails with "the
	// number 300 lies outside 0 to 255" rather than wrapping.
	if (number < minimum || number > maximum)
		fail(name, "the number " + std::to_string(number) + " lies outside " + std::to_string(minimum) + " to "
				+ std::to_string(maximum));
	return s32(number);
}

s32 CRecordEncoder::int32(const char* name, s32 fallback)
{
	if (probing(name))
		return fallback;
	const s32 value = integer(name, std::numeric_limits<s32>::min(), std::numeric_limits<s32>::max(), fallback);
	Writer->writeInt(value);
	return value;
}

f32 CRecordEncoder::float32(const char* name, f32 fallback)
{
	if (probing(name))
		return fallback;
	f32 value = fallback;
	// Routed through floats with a count of one so that single values accept whatever toFloat
	// accepts.
	floats(name, &value, 1, &fallback);
	Writer->writeFloat(value);
	return value;
}

bool CRecordEncoder::bool8(const char* name, bool fallback)
{
	if (probing(name))
		return fallback;
	const json* value = field(name);
	u8 byte = fallback ? 1 : 0;
	// Besides true and false, integers 0 to 255 are stored as they are: 2 writes the byte 2 and
	// returns true.
	if (value && value->is_boolean())
		byte = value->get<bool>() ? 1 : 0;
	else if (value && value->is_number_integer() && value->get<long long>() >= 0 && value->get<long long>() <= 255)
		byte = u8(value->get<long long>());
	else if (value)
		fail(name, "expected true or false");
	Writer->writeByte(byte);
	return byte != 0;
}

u8 CRecordEncoder::byte8(const char* name, u8 fallback)
{
	if (probing(name))
		return fallback;
	const u8 value = u8(integer(name, 0, 255, fallback));
	Writer->writeByte(value);
	return value;
}

u16 CRecordEncoder::uint16(const char* name, u16 fallback)
{
	if (probing(name))
		return fallback;
	const u16 value = u16(integer(name, 0, 65535, fallback));
	Writer->writeUnsignedShort(value);
	return value;
}

void CRecordEncoder::reserved()
{
	// A zero int placeholder that reads nothing from JSON.
	if (!ProbeNames)
		Writer->writeInt(0);
}

s32 CRecordEncoder::presenceFlag(const char* name, s32)
{
	// Probe mode returns 0 without recording a name, so this flag alone never makes a fieldChunk
	// present.
	if (ProbeNames)
		return 0;
	const json* scope = Scopes.back().Value;
	// Writes 1 when the key exists at all, even with a null value; the key is not marked used, and
	// the second parameter is ignored.
	const s32 value = scope->is_object() && scope->contains(name) ? 1 : 0;
	Writer->writeInt(value);
	return value;
}

u32 CRecordEncoder::colour(const char* name, u32 fallback)
{
	if (probing(name))
		return fallback;
	u32 value = fallback;
	if (const json* v = field(name); v && !CJsonValues::toColour(*v, value))
		fail(name, "expected a colour \"#AARRGGBB\" or \"#RRGGBB\"");
	// The colour's bits are reinterpreted as s32 for writeInt.
	Writer->writeInt(s32(value));
	return value;
}

s32 CRecordEncoder::enumeration(const char* name, const SVornEnumValue* values, s32 fallback)
{
	if (probing(name))
		return fallback;
	s32 result = fallback;
	if (const json* v = field(name))
	{
		if (v->is_string())
		{
			bool found = false;
			std::string known;
			// The table ends at the first entry whose Name is null; a null table skips the loop,
			// so every string is unknown and the known list is empty.
			for (const SVornEnumValue* e = values; e && e->Name; ++e)
			{
				known += std::string(known.empty() ? "" : ", ") + "\"" + e->Name + "\"";
				// Every name is added to the known list for the error message; if names repeat,
				// the last match wins.
				if (v->get<std::string>() == e->Name)
				{
					result = e->Value;
					found = true;
				}
			}
			if (!found)
				fail(name, "unknown value \"" + v->get<std::string>() + "\" (known: " + known + ")");
		}
		else
		{
			// Numbers are accepted anywhere in the s32 range without being checked against the
			// table.
			result = integer(name, std::numeric_limits<s32>::min(), std::numeric_limits<s32>::max(), fallback);
		}
	}
	Writer->writeInt(result);
	return result;
}

u32 CRecordEncoder::fourCC(const char* name, u32 fallback)
{
	if (probing(name))
		return fallback;
	u32 value = fallback;
	const json* v = field(name);
	// A fallback of 0 makes the field required; the error names the enclosing scope because the
	// field itself does not exist.
	if (!v && fallback == 0)
		fail(nullptr, std::string("the field \"") + name + "\" is required");
	if (v && !CJsonValues::toFourCC(*v, value))
		fail(name, "expected four characters such as \"fmsh\"");
	Writer->writeInt(s32(value));
	return value;
}

core::stringc CRecordEncoder::string(const char* name, const core::stringc& fallback)
{
	if (probing(name))
		return fallback;
	std::string bytes(fallback.c_str(), fallback.size());
	// An absent field keeps the fallback bytes.
	if (const json* v = field(name); v && !bytesOf(name, *v, bytes))
		fail(name, "expected a string");
	else if (v && v->is_string() && bytes.find('\0') != std::string::npos)
		fail(name, "the text holds a NUL character, where the player's text ends; give the bytes as {\"hex\": ...} "
			"to store them as they are");
	const core::stringc value(bytes.c_str(), u32(bytes.size()));
	Writer->writeString(value);
	return value;
}

void CRecordEncoder::text(const char* name)
{
	if (probing(name))
		return;
	std::string content;
	std::string sourceName = name;
	if (const json* v = field(name))
	{
		// The file form is exactly one key, "file", holding a string; it is not entered as a
		// scope, so that key is never checked against Used.
		if (v->is_object() && v->size() == 1 && v->contains("file") && (*v)["file"].is_string())
		{
			// Compile errors then name the file instead of the field.
			sourceName = (*v)["file"].get<std::string>();
			content = Assets.text(sourceName, pointerOf(name));
		}
		else if (!bytesOf(name, *v, content))
			fail(name, "expected a string or {\"file\": PATH}");
	}
	// The text fields are scripts; the compiler finds their errors now
	// rather than when the presentation plays.
	if (std::string error; !CScriptCompileCheck::check(content, sourceName, error))
		fail(name, error);
	Writer->writeString(core::stringc(content.c_str(), u32(content.size())));
}

video::ITexture* CRecordEncoder::texture(const char* name, video::ITexture* fallback)
{
	if (probing(name))
		return fallback;
	const std::string at = pointerOf(name);
	std::string bytes;
	if (const json* v = field(name); v && !bytesOf(name, *v, bytes))
		fail(name, "expected the name of a texture");
	// Only non-empty names are recorded, each with the pointer of its field, for
	// getTextureReferences.
	if (!bytes.empty())
		TextureReferences.emplace_back(bytes, at);
	Writer->writeString(core::stringc(bytes.c_str(), u32(bytes.size())));
	// The name alone: the tool resolves no textures.
	return fallback;
}

void CRecordEncoder::meshReference(const char* name)
{
	// Written as a string field with an empty fallback.
	string(name, "");
}

void CRecordEncoder::floats(const char* name, f32* values, u32 count, const f32* fallback)
{
	// Fallbacks are copied first, so an absent field leaves them as the result; this method writes
	// nothing itself, and callers write.
	for (u32 i = 0; i < count; ++i)
		values[i] = fallback[i];
	const json* v = field(name);
	if (!v)
		return;
	// A count of one takes a bare number rather than a one-element array.
	if (count == 1)
	{
		if (!CJsonValues::toFloat(*v, values[0]))
			fail(name, "expected a number");
		return;
	}
	// The length must match exactly: vector3 given [1, 2] fails with "expected an array of 3
	// numbers".
	if (!v->is_array() || v->size() != count)
		fail(name, "expected an array of " + std::to_string(count) + " numbers");
	for (u32 i = 0; i < count; ++i)
		if (!CJsonValues::toFloat((*v)[i], values[i]))
			throw CJsonError(pointerOf(name) + "/" + std::to_string(i), "expected a number");
}

core::vector2df CRecordEncoder::vector2(const char* name, const core::vector2df& fallback)
{
	if (probing(name))
		return fallback;
	f32 values[2];
	const f32 defaults[2] = {fallback.X, fallback.Y};
	floats(name, values, 2, defaults);
	const core::vector2df value(values[0], values[1]);
	Writer->writeVector2(value);
	return value;
}

core::vector3df CRecordEncoder::vector3(const char* name, const core::vector3df& fallback)
{
	if (probing(name))
		return fallback;
	f32 values[3];
	const f32 defaults[3] = {fallback.X, fallback.Y, fallback.Z};
	floats(name, values, 3, defaults);
	const core::vector3df value(values[0], values[1], values[2]);
	Writer->writeVector3(value);
	return value;
}

core::aabbox3df CRecordEncoder::box(const char* name, const core::aabbox3df& fallback)
{
	if (probing(name))
		return fallback;
	const json* v = field(name);
	// An absent box still writes its fallback.
	if (!v)
	{
		Writer->writeBox(fallback);
		return fallback;
	}
	if (!v->is_object())
		fail(name, "expected {\"MinEdge\": [x, y, z], \"MaxEdge\": [x, y, z]}");
	// Entering a scope marks MinEdge and MaxEdge as used, so leave rejects any other key; either
	// edge may be left out and take its fallback.
	enter(v, pointerOf(name));
	f32 low[3];
	f32 high[3];
	const f32 lowDefaults[3] = {fallback.MinEdge.X, fallback.MinEdge.Y, fallback.MinEdge.Z};
	const f32 highDefaults[3] = {fallback.MaxEdge.X, fallback.MaxEdge.Y, fallback.MaxEdge.Z};
	floats("MinEdge", low, 3, lowDefaults);
	floats("MaxEdge", high, 3, highDefaults);
	leave();
	const core::aabbox3df value(low[0], low[1], low[2], high[0], high[1], high[2]);
	Writer->writeBox(value);
	return value;
}

core::matrix4 CRecordEncoder::matrix(const char* name, const core::matrix4& fallback)
{
	if (probing(name))
		return fallback;
	f32 values[16];
	f32 defaults[16];
	// The 16 values follow matrix4's own index order, both in the JSON array and on write.
	for (u32 i = 0; i < 16; ++i)
		defaults[i] = fallback[i];
	floats(name, values, 16, defaults);
	core::matrix4 m;
	for (u32 i = 0; i < 16; ++i)
		m[i] = values[i];
	Writer->writeMatrix(m);
	return m;
}

video::SColorf CRecordEncoder::colourf(const char* name, const video::SColorf& fallback)
{
	if (probing(name))
		return fallback;
	f32 values[4];
	const f32 defaults[4] = {fallback.r, fallback.g, fallback.b, fallback.a};
	floats(name, values, 4, defaults);
	const video::SColorf value(values[0], values[1], values[2], values[3]);
	Writer->writeColorf(value);
	return value;
}

core::quaternion CRecordEncoder::quaternion(const char* name, const core::quaternion& fallback)
{
	if (probing(name))
		return fallback;
	f32 values[4];
	// The JSON array order is W, X, Y, Z.
	const f32 defaults[4] = {fallback.W, fallback.X, fallback.Y, fallback.Z};
	floats(name, values, 4, defaults);
	core::quaternion q;
	q.W = values[0];
	q.X = values[1];
	q.Y = values[2];
	q.Z = values[3];
	Writer->writeQuaternion(q);
	return q;
}

void CRecordEncoder::elements(const char* name, const FFields& element, const json* values, u32 count)
{
	const std::string base = pointerOf(name);
	for (u32 i = 0; i < count; ++i)
	{
		// Entries past the end, or every entry when values is null, read Missing and take their
		// fallbacks, each in its own scope with pointer base/i.
		const json* value = values && i < values->size() ? &(*values)[i] : &Missing;
		enter(value, base + "/" + std::to_string(i));
		element();
		leave();
	}
}

void CRecordEncoder::object(const char* name, const FFields& fields)
{
	if (probing(name))
		return;
	const std::string at = pointerOf(name);
	const json* v = field(name);
	if (v && !v->is_object())
		fail(name, "expected an object");
	// An absent object is walked as an empty one, so its fields still write their fallbacks;
	// object writes no framing of its own.
	enter(v ? v : &EmptyObject, at);
	fields();
	leave();
}

void CRecordEncoder::repeat(const char* name, u32 count, const FFields& element)
{
	if (probing(name))
		return;
	const json* v = field(name);
	// Exactly count elements are written with no length prefix; shorter arrays are padded with
	// fallbacks and longer ones are refused.
	if (v && (!v->is_array() || v->size() > count))
		fail(name, "expected an array of at most " + std::to_string(count) + " entries");
	elements(name, element, v, count);
}

void CRecordEncoder::list(const char* name, const FFields& element)
{
	if (probing(name))
		return;
	const json* v = field(name);
	if (v && !v->is_array())
		fail(name, "expected an array");
	const u32 count = v ? u32(v->size()) : 0;
	// A count prefix comes before the elements: [a, b, c] writes 3 and then three elements.
	Writer->writeInt(s32(count));
	elements(name, element, v, count);
}

void CRecordEncoder::packed(const char* name, const FFields& element)
{
	if (probing(name))
		return;
	const json* v = field(name);
	if (v && !v->is_array())
		fail(name, "expected an array");
	// No count is written; there are as many elements as the array holds.
	elements(name, element, v, v ? u32(v->size()) : 0);
}

void CRecordEncoder::chunk(u16 tag, const char* name, const FFields& content, bool always)
{
	if (probing(name))
		return;
	const json* v = field(name);
	// An explicit null suppresses the chunk even when always is set.
	if (v && v->is_null())
		return;
	// An absent chunk is written only when always is set, and then as an empty object whose fields
	// take their fallbacks.
	if (!v && !always)
		return;
	if (!v)
		v = &EmptyObject;
	if (!v->is_object())
		fail(name, "expected an object");
	Writer->beginChunk(tag);
	enter(v, pointerOf(name));
	content();
	leave();
	Writer->endChunk();
}

void CRecordEncoder::fieldChunk(u16 tag, const FFields& content, bool always)
{
	// Inside another probe, the content is forwarded so the outer probe also collects these names;
	// fieldChunk opens no scope of its own.
	if (ProbeNames)
	{
		content();
		return;
	}
	bool present = always;
	// A dry run in probe mode collects the names content would read, without writing; the chunk is
	// then written only if the current scope holds any of them. With fields "speed" and "range",
	// JSON that has only "range" writes the chunk, and JSON with neither writes nothing.
	if (!present)
	{
		std::vector<std::string> names;
		ProbeNames = &names;
		content();
		ProbeNames = nullptr;
		const json* scope = Scopes.back().Value;
		for (const std::string& n : names)
			present = present || (scope->is_object() && scope->contains(n));
	}
	if (!present)
		return;
	Writer->beginChunk(tag);
	content();
	Writer->endChunk();
}

void CRecordEncoder::chunks(u16 tag, const char* name, const FFields& content)
{
	if (probing(name))
		return;
	const json* v = field(name);
	// An absent array writes no chunks.
	if (!v)
		return;
	if (!v->is_array())
		fail(name, "expected an array");
	const std::string base = pointerOf(name);
	for (size_t i = 0; i < v->size(); ++i)
	{
		if (!(*v)[i].is_object())
			throw CJsonError(base + "/" + std::to_string(i), "expected an object");
		// One chunk per array entry, each walked in its own scope.
		Writer->beginChunk(tag);
		enter(&(*v)[i], base + "/" + std::to_string(i));
		content();
		leave();
		Writer->endChunk();
	}
}

void CRecordEncoder::payload(E_VORN_RECORD_FAMILY family, u32 type)
{
	// Skipped in probe mode, so a nested payload's names are not collected.
	if (ProbeNames)
		return;
	if (!Types.describe(*this, family, type))
	{
		// fromFourCC gives a string when the type number reads as four characters; the message
		// then quotes it, and otherwise prints the number.
		const json name = CJsonValues::fromFourCC(type);
		fail(nullptr, std::string("no JSON form for ") + CJsonValues::familyName(family) + " type "
				+ (name.is_string() ? "\"" + name.get<std::string>() + "\"" : std::to_string(type)) + " yet");
	}
}

void CRecordEncoder::typed(E_VORN_RECORD_FAMILY family, const char* name)
{
	if (probing(name))
		return;
	const json* v = field(name);
	// A type field has no fallback; it must be given.
	if (!v)
		fail(nullptr, std::string("the field \"") + name + "\" is required");
	u32 type = 0;
	if (v->is_string())
	{
		// A string is resolved by name through the registry; a number is taken as it stands.
		const CVornTypeRegistry::SEntry* entry = Types.findByName(family, v->get<std::string>().c_str());
		if (!entry)
			fail(name, std::string("unknown ") + CJsonValues::familyName(family) + " type \"" + v->get<std::string>() + "\"");
		type = entry->Type;
	}
	else
	{
		type = u32(integer(name, std::numeric_limits<s32>::min(), std::numeric_limits<s32>::max(), 0));
	}
	Writer->writeInt(s32(type));
	// A type without a field list is written with its number alone (the
	// engine's own animators are stored like that).
	Types.describe(*this, family, type);
}

void CRecordEncoder::member(IVornSerializationSupport& object)
{
	// The object describes itself against this encoder in the current scope.
	object.describe(*this);
}

void CRecordEncoder::staticMesh(const char* name)
{
	if (probing(name))
		return;
	const json* v = field(name);
	if (!v)
		return;
	// A string names a mesh file whose record bytes are copied in as they are; an object is
	// described inline as a static mesh in its own scope; an absent field writes nothing.
	if (v->is_string())
	{
		const std::vector<u8> record = Assets.staticMesh(v->get<std::string>(), pointerOf(name));
		Writer->writeBytes(record.data(), u32(record.size()));
		return;
	}
	if (!v->is_object())
		fail(name, "expected a mesh file name or an inline mesh");
	enter(v, pointerOf(name));
	Types.describe(*this, EVRF_STRUCTURE, EVRS_STATIC_MESH);
	leave();
}

void CRecordEncoder::embeddedFile(const char* name, s32 kind)
{
	if (probing(name))
		return;
	const json* v = field(name);
	if (!v)
		return;
	std::string entryName;
	const json* scope = Scopes.back().Value;
	// The entry name comes from a sibling "name" key when the scope holds one; toBytes' result is
	// ignored, so a value that does not convert leaves the name empty.
	if (scope->contains("name"))
		CJsonValues::toBytes((*scope)["name"], entryName);
	const std::vector<u8> content = Assets.embeddedFile(kind, entryName, *v, pointerOf(name));
	// The content is written with its byte count as a prefix.
	Writer->writeInt(s32(content.size()));
	Writer->writeBytes(content.data(), u32(content.size()));
}

} // namespace tandril::tools
