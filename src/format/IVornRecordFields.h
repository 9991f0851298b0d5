#ifndef TANDRIL_FORMAT_IVORNRECORDFIELDS_H
#define TANDRIL_FORMAT_IVORNRECORDFIELDS_H

#include <SColor.h>
#include <aabbox3d.h>
#include <irrString.h>
#include <irrTypes.h>
#include <matrix4.h>
#include <quaternion.h>
#include <vector2d.h>
#include <vector3d.h>

#include <functional>

namespace irr::video
{
class ITexture;
}

namespace tandril
{

class IVornSerializationSupport;

//! Families of records whose layout is chosen by a type number stored
//! before them (or known from the enclosing record).
enum E_VORN_RECORD_FAMILY
{
	//! Records shared by several others (E_VORN_RECORD_STRUCTURE).
	EVRF_STRUCTURE = 0,
	//! Scene records by scene type (0 3D, 1 panorama).
	EVRF_SCENE,
	//! Node payloads (chunk 10) by node type id.
	EVRF_NODE,
	//! Behaviour payloads by behaviour type.
	EVRF_BEHAVIOUR,
	//! Action payloads by action type.
	EVRF_ACTION,
	//! Metadata entry payloads by entry type.
	EVRF_METADATA_ENTRY,
	EVRF_COUNT
};

//! The shared records of family EVRF_STRUCTURE.
enum E_VORN_RECORD_STRUCTURE
{
	//! Everything after the header: chunk 1 and the embedded files.
	EVRS_DOCUMENT = 0,
	//! The settings chunk's content.
	EVRS_SETTINGS,
	//! The fields every scene record starts with.
	EVRS_SCENE_BASE,
	//! A node record at the top of a scene graph (it describes the root).
	EVRS_ROOT_NODE_RECORD,
	//! Any other node record.
	EVRS_NODE_RECORD,
	EVRS_MATERIAL,
	EVRS_STATIC_MESH,
	EVRS_MESH_BUFFER,
	//! An action list (its chunk with one chunk per action) under "Actions".
	EVRS_ACTION_LIST
};

//! One named value of an enumerated int32; lists end with a null name.
struct SVornEnumValue
{
	const char* Name;
	irr::s32 Value;
};

//! The fields of one record, in the order its writer writes them, under
//! the names its text form (the authoring tool's JSON) uses.
/** A record type describes itself once by calling these operations in
stored order. That one field list is walked by every form of the record:
the binary reader (CVornFieldReader) and writer (CVornFieldWriter), the
authoring tool's JSON decoder and encoder, and the dump printer.

Every operation returns the value it handled, so a description may depend
on earlier fields. An object binds its members by passing each member as
the fallback and storing the result: `Interval = f.int32("IntervalMS",
Interval);`. The fallback is then the member's current value: what the
writer writes, what JSON leaving the field out stands for (a new object's
value), and what a reader replaces. A null name stands for the current
JSON value itself (an element of a list of plain values). */
class IVornRecordFields
{
public:
	using FFields = std::function<void()>;

	virtual ~IVornRecordFields() = default;

	virtual irr::s32 int32(const char* name, irr::s32 fallback = 0) = 0;
	virtual irr::f32 float32(const char* name, irr::f32 fallback = 0.f) = 0;
	virtual bool bool8(const char* name, bool fallback = false) = 0;
	virtual irr::u8 byte8(const char* name, irr::u8 fallback = 0) = 0;
	virtual irr::u16 uint16(const char* name, irr::u16 fallback = 0) = 0;
	//! An int32 that is kept for the format's sake: written as 0, ignored
	//! when read, absent from JSON.
	virtual void reserved() = 0;
	//! An int32 flag that says whether something follows: 1 when JSON holds
	//! name, else 0 (a bound description passes whether it has one). Absent
	//! from JSON itself.
	virtual irr::s32 presenceFlag(const char* name, irr::s32 present = 0) = 0;
	//! An int32 ARGB colour; "#AARRGGBB" in JSON.
	virtual irr::u32 colour(const char* name, irr::u32 fallback) = 0;
	//! An int32 whose listed values go by name; other values stay numbers.
	virtual irr::s32 enumeration(const char* name, const SVornEnumValue* values, irr::s32 fallback) = 0;
	//! An int32 type id of four characters, the first in the lowest byte.
	//! A fallback of 0 makes the field required.
	virtual irr::u32 fourCC(const char* name, irr::u32 fallback) = 0;
	virtual irr::core::stringc string(const char* name, const irr::core::stringc& fallback = "") = 0;
	//! A string that may be long (a script): JSON holds it inline or as
	//! {"file": PATH}.
	virtual void text(const char* name) = 0;
	//! A texture reference: the name of an embedded texture, or empty. The
	//! reader answers the texture without a new reference.
	virtual irr::video::ITexture* texture(const char* name, irr::video::ITexture* fallback = nullptr) = 0;
	//! A mesh reference: the name of an embedded mesh, or empty.
	virtual void meshReference(const char* name) = 0;
	virtual irr::core::vector2df vector2(const char* name, const irr::core::vector2df& fallback) = 0;
	virtual irr::core::vector3df vector3(const char* name, const irr::core::vector3df& fallback) = 0;
	virtual irr::core::aabbox3df box(const char* name, const irr::core::aabbox3df& fallback) = 0;
	virtual irr::core::matrix4 matrix(const char* name, const irr::core::matrix4& fallback) = 0;
	virtual irr::video::SColorf colourf(const char* name, const irr::video::SColorf& fallback) = 0;
	virtual irr::core::quaternion quaternion(const char* name, const irr::core::quaternion& fallback) = 0;

	//! Fields in place that JSON groups in an object under name (left out,
	//! they all take their fallbacks).
	virtual void object(const char* name, const FFields& fields) = 0;
	//! count elements in place; a JSON array of at most count entries, the
	//! missing ones standing for elements of fallbacks.
	virtual void repeat(const char* name, irr::u32 count, const FFields& element) = 0;
	//! An int32 count followed by that many elements; a JSON array.
	virtual void list(const char* name, const FFields& element) = 0;
	//! Elements packed up to the end of the current chunk without a count
	//! (raw vertex and index arrays); a JSON array.
	virtual void packed(const char* name, const FFields& element) = 0;

	//! A child chunk held in JSON as an object under name. It is written
	//! when JSON holds name, or with always set unless JSON holds null there.
	virtual void chunk(irr::u16 tag, const char* name, const FFields& content, bool always = false) = 0;
	//! A child chunk whose fields sit in the enclosing JSON object; it is
	//! written when always is set or when JSON holds any of its fields.
	virtual void fieldChunk(irr::u16 tag, const FFields& content, bool always = false) = 0;
	//! Any number of child chunks of one tag, as a JSON array.
	virtual void chunks(irr::u16 tag, const char* name, const FFields& content) = 0;

	//! The payload of a known type of a family, described where that type
	//! is registered.
	virtual void payload(E_VORN_RECORD_FAMILY family, irr::u32 type) = 0;
	//! An int32 type number under name, then that type's payload.
	virtual void typed(E_VORN_RECORD_FAMILY family, const char* name) = 0;

	//! An object inside this record that reads and writes itself (an action
	//! list): the binary forms run its readContent and writeContent, the
	//! others its description.
	virtual void member(IVornSerializationSupport& object) = 0;

	//! A static mesh record filling the rest of the current chunk; JSON
	//! names a mesh file (or an asset to import) or holds the record inline.
	virtual void staticMesh(const char* name) = 0;
	//! An embedded file's size and content (the rest of its entry); JSON
	//! names the file. kind holds the entry's kind bits.
	virtual void embeddedFile(const char* name, irr::s32 kind) = 0;
};

} // namespace tandril

#endif
