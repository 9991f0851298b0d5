/*
 * Wraps an engine attribute set, forwarding every call to it, and adds named user pointers that
 * hold a reference to their reference-counted object. Such names are listed in RefCounted beside
 * the pointer stored in Inner, and every add or set, by name or by index, first calls
 * releaseRefCounted() for that name, so writing any other value under it drops the held reference.
 * Getters go straight to Inner and leave the list untouched. clear(), read() and the destructor
 * release every held reference, nulling Inner's pointers before each object is dropped.
 */
#include "scene/CVornAttributes.h"

using namespace irr;
using namespace irr::io;

namespace tandril
{

// inner must not be null: it is grabbed here and dropped in the destructor with no check.
CVornAttributes::CVornAttributes(IAttributes* inner)
	: Inner(inner)
{
	Inner->grab();
}

CVornAttributes::~CVornAttributes()
{
	// Released before Inner is dropped, since releasing writes null into Inner's entries.
	releaseAllRefCounted();
	Inner->drop();
}

// Same as set: a second add under one name replaces the first entry, so a name is never listed
// twice.
void CVornAttributes::addRefCountedUserPointer(const c8* attributeName, IReferenceCounted* object)
{
	setRefCountedUserPointer(attributeName, object);
}

void CVornAttributes::setRefCountedUserPointer(const c8* attributeName, IReferenceCounted* object)
{
	// A null name is ignored and the object is not grabbed.
	if (!attributeName)
		return;
	// Grab first: the new object may be the one already held.
	if (object)
		object->grab();
	// With the same object already held, its count goes up by one here and down by one in the
	// release, never reaching zero in between.
	releaseRefCounted(attributeName);
	// A name Inner already has is overwritten in place, so its index stays; otherwise it is added
	// as a user pointer.
	if (Inner->existsAttribute(attributeName))
		Inner->setAttribute(attributeName, static_cast<void*>(object));
	else
		Inner->addUserPointer(attributeName, static_cast<void*>(object));
	// A null object is listed too; every release checks for null before dropping.
	RefCounted.push_back(SRefCountedEntry{attributeName, object});
}

// Answers from RefCounted only: a pointer stored through plain setAttribute(void*) gives null
// here. The returned object is not grabbed for the caller.
IReferenceCounted* CVornAttributes::getAttributeAsRefCountedUserPointer(const c8* attributeName) const
{
	const s32 index = findRefCounted(attributeName);
	// index is non-negative on that branch, so the u32 cast is exact.
	return index < 0 ? nullptr : RefCounted[u32(index)].Object;
}

// True only for names set through the counted setters and not written over since.
bool CVornAttributes::isRefCountedUserPointer(const c8* attributeName) const
{
	return findRefCounted(attributeName) >= 0;
}

// Reports RefCountedUserPointerTypeId for listed names, which getAttributeType() cannot tell apart
// because Inner stores them as plain user pointers.
s32 CVornAttributes::getAttributeTypeId(const c8* attributeName)
{
	if (isRefCountedUserPointer(attributeName))
		return RefCountedUserPointerTypeId;
	// Other names report Inner's E_ATTRIBUTE_TYPE as an s32, so callers compare against both kinds
	// of id.
	return s32(Inner->getAttributeType(attributeName));
}

// Linear search by name; the index holds only until the list next changes, and -1 means not listed
// or a null name.
s32 CVornAttributes::findRefCounted(const c8* attributeName) const
{
	if (!attributeName)
		return -1;
	// Names are compared by text, so any string with the same characters matches.
	for (u32 i = 0; i < RefCounted.size(); ++i)
		if (RefCounted[i].Name == attributeName)
			return s32(i);
	return -1;
}

void CVornAttributes::releaseRefCounted(const c8* attributeName)
{
	const s32 index = findRefCounted(attributeName);
	if (index < 0)
		return;
	// Read before the erase so the object can still be dropped.
	IReferenceCounted* object = RefCounted[u32(index)].Object;
	// The engine's entry would keep a dangling pointer: empty it.
	Inner->setAttribute(RefCounted[u32(index)].Name.c_str(), static_cast<void*>(nullptr));
	// The entry goes before the drop, so when the object's count may reach zero nothing here still
	// lists it.
	RefCounted.erase(u32(index));
	if (object)
		object->drop();
}

void CVornAttributes::releaseAllRefCounted()
{
	// Unlike releaseRefCounted(), the list is emptied once at the end instead of erasing entry by
	// entry.
	for (u32 i = 0; i < RefCounted.size(); ++i)
	{
		// Every held name is nulled in Inner before its object is dropped.
		Inner->setAttribute(RefCounted[i].Name.c_str(), static_cast<void*>(nullptr));
		if (RefCounted[i].Object)
			RefCounted[i].Object->drop();
	}
	RefCounted.clear();
}

// Counts Inner's attributes; counted user pointers are among them.
u32 CVornAttributes::getAttributeCount() const
{
	return Inner->getAttributeCount();
}

// Index lookups follow Inner's order; a counted name sits wherever setRefCountedUserPointer()
// first put it.
const c8* CVornAttributes::getAttributeName(s32 index)
{
	return Inner->getAttributeName(index);
}

E_ATTRIBUTE_TYPE CVornAttributes::getAttributeType(const c8* attributeName)
{
	return Inner->getAttributeType(attributeName);
}

E_ATTRIBUTE_TYPE CVornAttributes::getAttributeType(s32 index)
{
	return Inner->getAttributeType(index);
}

const wchar_t* CVornAttributes::getAttributeTypeString(const c8* attributeName)
{
	return Inner->getAttributeTypeString(attributeName);
}

const wchar_t* CVornAttributes::getAttributeTypeString(s32 index)
{
	return Inner->getAttributeTypeString(index);
}

// True for a counted name as well, since its pointer lives in Inner.
bool CVornAttributes::existsAttribute(const c8* attributeName)
{
	return Inner->existsAttribute(attributeName);
}

// Gives Inner's index, which the index-based setters turn back into a name for the release.
s32 CVornAttributes::findAttribute(const c8* attributeName) const
{
	return Inner->findAttribute(attributeName);
}

// Release first: after Inner->clear() the names no longer exist to be nulled.
void CVornAttributes::clear()
{
	releaseAllRefCounted();
	Inner->clear();
}

// Every held reference is given up first; values read in are plain attributes, never listed here.
bool CVornAttributes::read(io::IXMLReader* reader, bool readCurrentElementOnly, const wchar_t* elementName)
{
	releaseAllRefCounted();
	return Inner->read(reader, readCurrentElementOnly, elementName);
}

// Held pointers are written as Inner writes any user pointer; the list itself is not saved.
bool CVornAttributes::write(io::IXMLWriter* writer, bool writeXMLHeader, const wchar_t* elementName)
{
	return Inner->write(writer, writeXMLHeader, elementName);
}

// Writing an int under a listed name drops that reference first; e.g. after
// setRefCountedUserPointer("a", obj), addInt("a", 1) leaves obj with one reference fewer and "a"
// unlisted.
void CVornAttributes::addInt(const c8* attributeName, s32 value)
{
	// The release must come first: it writes a null pointer into Inner under the name, which would
	// overwrite the new value if done after.
	releaseRefCounted(attributeName);
	Inner->addInt(attributeName, value);
}

// Same release-then-write order as addInt(); the s32 overload replaces a counted pointer with an
// int.
void CVornAttributes::setAttribute(const c8* attributeName, s32 value)
{
	releaseRefCounted(attributeName);
	Inner->setAttribute(attributeName, value);
}

// Getters forward unchanged and never touch RefCounted.
s32 CVornAttributes::getAttributeAsInt(const c8* attributeName) const
{
	return Inner->getAttributeAsInt(attributeName);
}

s32 CVornAttributes::getAttributeAsInt(s32 index) const
{
	return Inner->getAttributeAsInt(index);
}

// Index setters release by the name Inner gives for that index; a null name finds no entry, so
// nothing is released.
void CVornAttributes::setAttribute(s32 index, s32 value)
{
	releaseRefCounted(Inner->getAttributeName(index));
	Inner->setAttribute(index, value);
}

// Float writes follow the same rule: a listed name loses its reference before Inner stores the
// float.
void CVornAttributes::addFloat(const c8* attributeName, f32 value)
{
	releaseRefCounted(attributeName);
	Inner->addFloat(attributeName, value);
}

void CVornAttributes::setAttribute(const c8* attributeName, f32 value)
{
	releaseRefCounted(attributeName);
	Inner->setAttribute(attributeName, value);
}

f32 CVornAttributes::getAttributeAsFloat(const c8* attributeName)
{
	return Inner->getAttributeAsFloat(attributeName);
}

f32 CVornAttributes::getAttributeAsFloat(s32 index)
{
	return Inner->getAttributeAsFloat(index);
}

void CVornAttributes::setAttribute(s32 index, f32 value)
{
	releaseRefCounted(Inner->getAttributeName(index));
	Inner->setAttribute(index, value);
}

// String writes release too, so a listed name overwritten with text no longer keeps its object
// alive.
void CVornAttributes::addString(const c8* attributeName, const c8* value)
{
	releaseRefCounted(attributeName);
	Inner->addString(attributeName, value);
}

void CVornAttributes::setAttribute(const c8* attributeName, const c8* value)
{
	releaseRefCounted(attributeName);
	Inner->setAttribute(attributeName, value);
}

// Returned from Inner by value; the by-name and by-index forms read the same store.
core::stringc CVornAttributes::getAttributeAsString(const c8* attributeName)
{
	return Inner->getAttributeAsString(attributeName);
}

void CVornAttributes::getAttributeAsString(const c8* attributeName, c8* target)
{
	Inner->getAttributeAsString(attributeName, target);
}

core::stringc CVornAttributes::getAttributeAsString(s32 index)
{
	return Inner->getAttributeAsString(index);
}

void CVornAttributes::setAttribute(s32 index, const c8* value)
{
	releaseRefCounted(Inner->getAttributeName(index));
	Inner->setAttribute(index, value);
}

// Wide-string writes release exactly as narrow ones do.
void CVornAttributes::addString(const c8* attributeName, const wchar_t* value)
{
	releaseRefCounted(attributeName);
	Inner->addString(attributeName, value);
}

void CVornAttributes::setAttribute(const c8* attributeName, const wchar_t* value)
{
	releaseRefCounted(attributeName);
	Inner->setAttribute(attributeName, value);
}

core::stringw CVornAttributes::getAttributeAsStringW(const c8* attributeName)
{
	return Inner->getAttributeAsStringW(attributeName);
}

void CVornAttributes::getAttributeAsStringW(const c8* attributeName, wchar_t* target)
{
	Inner->getAttributeAsStringW(attributeName, target);
}

core::stringw CVornAttributes::getAttributeAsStringW(s32 index)
{
	return Inner->getAttributeAsStringW(index);
}

void CVornAttributes::setAttribute(s32 index, const wchar_t* value)
{
	releaseRefCounted(Inner->getAttributeName(index));
	Inner->setAttribute(index, value);
}

void CVornAttributes::addBinary(const c8* attributeName, void* data, s32 dataSizeInBytes)
{
	releaseRefCounted(attributeName);
	Inner->addBinary(attributeName, data, dataSizeInBytes);
}

// Setting binary data under a listed name drops its object's reference before Inner stores the
// bytes.
void CVornAttributes::setAttribute(const c8* attributeName, void* data, s32 dataSizeInBytes)
{
	releaseRefCounted(attributeName);
	Inner->setAttribute(attributeName, data, dataSizeInBytes);
}

// Binary reads go straight to Inner with the caller's size limit.
void CVornAttributes::getAttributeAsBinaryData(const c8* attributeName, void* outData, s32 maxSizeInBytes)
{
	Inner->getAttributeAsBinaryData(attributeName, outData, maxSizeInBytes);
}

void CVornAttributes::getAttributeAsBinaryData(s32 index, void* outData, s32 maxSizeInBytes)
{
	Inner->getAttributeAsBinaryData(index, outData, maxSizeInBytes);
}

void CVornAttributes::setAttribute(s32 index, void* data, s32 dataSizeInBytes)
{
	releaseRefCounted(Inner->getAttributeName(index));
	Inner->setAttribute(index, data, dataSizeInBytes);
}

void CVornAttributes::addArray(const c8* attributeName, const core::array<core::stringw>& value)
{
	releaseRefCounted(attributeName);
	Inner->addArray(attributeName, value);
}

// An array set under a listed name ends the counted pointer the same way.
void CVornAttributes::setAttribute(const c8* attributeName, const core::array<core::stringw>& value)
{
	releaseRefCounted(attributeName);
	Inner->setAttribute(attributeName, value);
}

core::array<core::stringw> CVornAttributes::getAttributeAsArray(const c8* attributeName)
{
	return Inner->getAttributeAsArray(attributeName);
}

core::array<core::stringw> CVornAttributes::getAttributeAsArray(s32 index)
{
	return Inner->getAttributeAsArray(index);
}

void CVornAttributes::setAttribute(s32 index, const core::array<core::stringw>& value)
{
	releaseRefCounted(Inner->getAttributeName(index));
	Inner->setAttribute(index, value);
}

void CVornAttributes::addBool(const c8* attributeName, bool value)
{
	releaseRefCounted(attributeName);
	Inner->addBool(attributeName, value);
}

// A bool overwriting a counted name leaves it unlisted; e.g. setAttribute("p", true) after a
// counted "p" makes isRefCountedUserPointer("p") false.
void CVornAttributes::setAttribute(const c8* attributeName, bool value)
{
	releaseRefCounted(attributeName);
	Inner->setAttribute(attributeName, value);
}

bool CVornAttributes::getAttributeAsBool(const c8* attributeName)
{
	return Inner->getAttributeAsBool(attributeName);
}

bool CVornAttributes::getAttributeAsBool(s32 index)
{
	return Inner->getAttributeAsBool(index);
}

void CVornAttributes::setAttribute(s32 index, bool value)
{
	releaseRefCounted(Inner->getAttributeName(index));
	Inner->setAttribute(index, value);
}

// Both enum forms release the name first, whether the value comes as a literal or as an index into
// enumerationLiterals.
void CVornAttributes::addEnum(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals)
{
	releaseRefCounted(attributeName);
	Inner->addEnum(attributeName, enumValue, enumerationLiterals);
}

void CVornAttributes::addEnum(const c8* attributeName, s32 enumValue, const c8* const* enumerationLiterals)
{
	releaseRefCounted(attributeName);
	Inner->addEnum(attributeName, enumValue, enumerationLiterals);
}

void CVornAttributes::setAttribute(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals)
{
	releaseRefCounted(attributeName);
	Inner->setAttribute(attributeName, enumValue, enumerationLiterals);
}

// Enumeration reads go to Inner only.
const c8* CVornAttributes::getAttributeAsEnumeration(const c8* attributeName)
{
	return Inner->getAttributeAsEnumeration(attributeName);
}

s32 CVornAttributes::getAttributeAsEnumeration(const c8* attributeName, const c8* const* enumerationLiteralsToUse)
{
	return Inner->getAttributeAsEnumeration(attributeName, enumerationLiteralsToUse);
}

s32 CVornAttributes::getAttributeAsEnumeration(s32 index, const c8* const* enumerationLiteralsToUse)
{
	return Inner->getAttributeAsEnumeration(index, enumerationLiteralsToUse);
}

const c8* CVornAttributes::getAttributeAsEnumeration(s32 index)
{
	return Inner->getAttributeAsEnumeration(index);
}

void CVornAttributes::getAttributeEnumerationLiteralsOfEnumeration(const c8* attributeName, core::array<core::stringc>& outLiterals)
{
	Inner->getAttributeEnumerationLiteralsOfEnumeration(attributeName, outLiterals);
}

void CVornAttributes::getAttributeEnumerationLiteralsOfEnumeration(s32 index, core::array<core::stringc>& outLiterals)
{
	Inner->getAttributeEnumerationLiteralsOfEnumeration(index, outLiterals);
}

void CVornAttributes::setAttribute(s32 index, const c8* enumValue, const c8* const* enumerationLiterals)
{
	releaseRefCounted(Inner->getAttributeName(index));
	Inner->setAttribute(index, enumValue, enumerationLiterals);
}

void CVornAttributes::addColor(const c8* attributeName, video::SColor value)
{
	releaseRefCounted(attributeName);
	Inner->addColor(attributeName, value);
}

void CVornAttributes::setAttribute(const c8* attributeName, video::SColor color)
{
	releaseRefCounted(attributeName);
	Inner->setAttribute(attributeName, color);
}

video::SColor CVornAttributes::getAttributeAsColor(const c8* attributeName)
{
	return Inner->getAttributeAsColor(attributeName);
}

video::SColor CVornAttributes::getAttributeAsColor(s32 index)
{
	return Inner->getAttributeAsColor(index);
}

void CVornAttributes::setAttribute(s32 index, video::SColor color)
{
	releaseRefCounted(Inner->getAttributeName(index));
	Inner->setAttribute(index, color);
}

void CVornAttributes::addColorf(const c8* attributeName, video::SColorf value)
{
	releaseRefCounted(attributeName);
	Inner->addColorf(attributeName, value);
}

// Float colours release the name like integer colours.
void CVornAttributes::setAttribute(const c8* attributeName, video::SColorf color)
{
	releaseRefCounted(attributeName);
	Inner->setAttribute(attributeName, color);
}

video::SColorf CVornAttributes::getAttributeAsColorf(const c8* attributeName)
{
	return Inner->getAttributeAsColorf(attributeName);
}

video::SColorf CVornAttributes::getAttributeAsColorf(s32 index)
{
	return Inner->getAttributeAsColorf(index);
}

void CVornAttributes::setAttribute(s32 index, video::SColorf color)
{
	releaseRefCounted(Inner->getAttributeName(index));
	Inner->setAttribute(index, color);
}

void CVornAttributes::addVector3d(const c8* attributeName, core::vector3df value)
{
	releaseRefCounted(attributeName);
	Inner->addVector3d(attributeName, value);
}

void CVornAttributes::setAttribute(const c8* attributeName, core::vector3df v)
{
	releaseRefCounted(attributeName);
	Inner->setAttribute(attributeName, v);
}

core::vector3df CVornAttributes::getAttributeAsVector3d(const c8* attributeName)
{
	return Inner->getAttributeAsVector3d(attributeName);
}

core::vector3df CVornAttributes::getAttributeAsVector3d(s32 index)
{
	return Inner->getAttributeAsVector3d(index);
}

void CVornAttributes::setAttribute(s32 index, core::vector3df v)
{
	releaseRefCounted(Inner->getAttributeName(index));
	Inner->setAttribute(index, v);
}

// 2D vectors, positions, rects and dimensions below all release by name, or by the index's name,
// before writing.
void CVornAttributes::addVector2d(const c8* attributeName, core::vector2df value)
{
	releaseRefCounted(attributeName);
	Inner->addVector2d(attributeName, value);
}

void CVornAttributes::setAttribute(const c8* attributeName, core::vector2df v)
{
	releaseRefCounted(attributeName);
	Inner->setAttribute(attributeName, v);
}

core::vector2df CVornAttributes::getAttributeAsVector2d(const c8* attributeName)
{
	return Inner->getAttributeAsVector2d(attributeName);
}

core::vector2df CVornAttributes::getAttributeAsVector2d(s32 index)
{
	return Inner->getAttributeAsVector2d(index);
}

void CVornAttributes::setAttribute(s32 index, core::vector2df v)
{
	releaseRefCounted(Inner->getAttributeName(index));
	Inner->setAttribute(index, v);
}

void CVornAttributes::addPosition2d(const c8* attributeName, core::position2di value)
{
	releaseRefCounted(attributeName);
	Inner->addPosition2d(attributeName, value);
}

void CVornAttributes::setAttribute(const c8* attributeName, core::position2di v)
{
	releaseRefCounted(attributeName);
	Inner->setAttribute(attributeName, v);
}

core::position2di CVornAttributes::getAttributeAsPosition2d(const c8* attributeName)
{
	return Inner->getAttributeAsPosition2d(attributeName);
}

core::position2di CVornAttributes::getAttributeAsPosition2d(s32 index)
{
	return Inner->getAttributeAsPosition2d(index);
}

void CVornAttributes::setAttribute(s32 index, core::position2di v)
{
	releaseRefCounted(Inner->getAttributeName(index));
	Inner->setAttribute(index, v);
}

void CVornAttributes::addRect(const c8* attributeName, core::rect<s32> value)
{
	releaseRefCounted(attributeName);
	Inner->addRect(attributeName, value);
}

void CVornAttributes::setAttribute(const c8* attributeName, core::rect<s32> v)
{
	releaseRefCounted(attributeName);
	Inner->setAttribute(attributeName, v);
}

core::rect<s32> CVornAttributes::getAttributeAsRect(const c8* attributeName)
{
	return Inner->getAttributeAsRect(attributeName);
}

core::rect<s32> CVornAttributes::getAttributeAsRect(s32 index)
{
	return Inner->getAttributeAsRect(index);
}

void CVornAttributes::setAttribute(s32 index, core::rect<s32> v)
{
	releaseRefCounted(Inner->getAttributeName(index));
	Inner->setAttribute(index, v);
}

void CVornAttributes::addDimension2d(const c8* attributeName, core::dimension2d<u32> value)
{
	releaseRefCounted(attributeName);
	Inner->addDimension2d(attributeName, value);
}

void CVornAttributes::setAttribute(const c8* attributeName, core::dimension2d<u32> v)
{
	releaseRefCounted(attributeName);
	Inner->setAttribute(attributeName, v);
}

core::dimension2d<u32> CVornAttributes::getAttributeAsDimension2d(const c8* attributeName)
{
	return Inner->getAttributeAsDimension2d(attributeName);
}

core::dimension2d<u32> CVornAttributes::getAttributeAsDimension2d(s32 index)
{
	return Inner->getAttributeAsDimension2d(index);
}

void CVornAttributes::setAttribute(s32 index, core::dimension2d<u32> v)
{
	releaseRefCounted(Inner->getAttributeName(index));
	Inner->setAttribute(index, v);
}

void CVornAttributes::addMatrix(const c8* attributeName, const core::matrix4& v)
{
	releaseRefCounted(attributeName);
	Inner->addMatrix(attributeName, v);
}

void CVornAttributes::setAttribute(const c8* attributeName, const core::matrix4& v)
{
	releaseRefCounted(attributeName);
	Inner->setAttribute(attributeName, v);
}

core::matrix4 CVornAttributes::getAttributeAsMatrix(const c8* attributeName)
{
	return Inner->getAttributeAsMatrix(attributeName);
}

core::matrix4 CVornAttributes::getAttributeAsMatrix(s32 index)
{
	return Inner->getAttributeAsMatrix(index);
}

// The matrix is passed by reference straight through; only the release happens here.
void CVornAttributes::setAttribute(s32 index, const core::matrix4& v)
{
	releaseRefCounted(Inner->getAttributeName(index));
	Inner->setAttribute(index, v);
}

// Quaternions, boxes, planes, triangles and lines below follow the same release-then-write order.
void CVornAttributes::addQuaternion(const c8* attributeName, core::quaternion v)
{
	releaseRefCounted(attributeName);
	Inner->addQuaternion(attributeName, v);
}

void CVornAttributes::setAttribute(const c8* attributeName, core::quaternion v)
{
	releaseRefCounted(attributeName);
	Inner->setAttribute(attributeName, v);
}

core::quaternion CVornAttributes::getAttributeAsQuaternion(const c8* attributeName)
{
	return Inner->getAttributeAsQuaternion(attributeName);
}

core::quaternion CVornAttributes::getAttributeAsQuaternion(s32 index)
{
	return Inner->getAttributeAsQuaternion(index);
}

void CVornAttributes::setAttribute(s32 index, core::quaternion v)
{
	releaseRefCounted(Inner->getAttributeName(index));
	Inner->setAttribute(index, v);
}

void CVornAttributes::addBox3d(const c8* attributeName, core::aabbox3df v)
{
	releaseRefCounted(attributeName);
	Inner->addBox3d(attributeName, v);
}

void CVornAttributes::setAttribute(const c8* attributeName, core::aabbox3df v)
{
	releaseRefCounted(attributeName);
	Inner->setAttribute(attributeName, v);
}

core::aabbox3df CVornAttributes::getAttributeAsBox3d(const c8* attributeName)
{
	return Inner->getAttributeAsBox3d(attributeName);
}

core::aabbox3df CVornAttributes::getAttributeAsBox3d(s32 index)
{
	return Inner->getAttributeAsBox3d(index);
}

void CVornAttributes::setAttribute(s32 index, core::aabbox3df v)
{
	releaseRefCounted(Inner->getAttributeName(index));
	Inner->setAttribute(index, v);
}

void CVornAttributes::addPlane3d(const c8* attributeName, core::plane3df v)
{
	releaseRefCounted(attributeName);
	Inner->addPlane3d(attributeName, v);
}

void CVornAttributes::setAttribute(const c8* attributeName, core::plane3df v)
{
	releaseRefCounted(attributeName);
	Inner->setAttribute(attributeName, v);
}

core::plane3df CVornAttributes::getAttributeAsPlane3d(const c8* attributeName)
{
	return Inner->getAttributeAsPlane3d(attributeName);
}

core::plane3df CVornAttributes::getAttributeAsPlane3d(s32 index)
{
	return Inner->getAttributeAsPlane3d(index);
}

void CVornAttributes::setAttribute(s32 index, core::plane3df v)
{
	releaseRefCounted(Inner->getAttributeName(index));
	Inner->setAttribute(index, v);
}

void CVornAttributes::addTriangle3d(const c8* attributeName, core::triangle3df v)
{
	releaseRefCounted(attributeName);
	Inner->addTriangle3d(attributeName, v);
}

void CVornAttributes::setAttribute(const c8* attributeName, core::triangle3df v)
{
	releaseRefCounted(attributeName);
	Inner->setAttribute(attributeName, v);
}

core::triangle3df CVornAttributes::getAttributeAsTriangle3d(const c8* attributeName)
{
	return Inner->getAttributeAsTriangle3d(attributeName);
}

core::triangle3df CVornAttributes::getAttributeAsTriangle3d(s32 index)
{
	return Inner->getAttributeAsTriangle3d(index);
}

void CVornAttributes::setAttribute(s32 index, core::triangle3df v)
{
	releaseRefCounted(Inner->getAttributeName(index));
	Inner->setAttribute(index, v);
}

void CVornAttributes::addLine2d(const c8* attributeName, core::line2df v)
{
	releaseRefCounted(attributeName);
	Inner->addLine2d(attributeName, v);
}

void CVornAttributes::setAttribute(const c8* attributeName, core::line2df v)
{
	releaseRefCounted(attributeName);
	Inner->setAttribute(attributeName, v);
}

core::line2df CVornAttributes::getAttributeAsLine2d(const c8* attributeName)
{
	return Inner->getAttributeAsLine2d(attributeName);
}

core::line2df CVornAttributes::getAttributeAsLine2d(s32 index)
{
	return Inner->getAttributeAsLine2d(index);
}

// Index setters for lines look up the name first too, so a counted name at that index is released.
void CVornAttributes::setAttribute(s32 index, core::line2df v)
{
	releaseRefCounted(Inner->getAttributeName(index));
	Inner->setAttribute(index, v);
}

void CVornAttributes::addLine3d(const c8* attributeName, core::line3df v)
{
	releaseRefCounted(attributeName);
	Inner->addLine3d(attributeName, v);
}

void CVornAttributes::setAttribute(const c8* attributeName, core::line3df v)
{
	releaseRefCounted(attributeName);
	Inner->setAttribute(attributeName, v);
}

core::line3df CVornAttributes::getAttributeAsLine3d(const c8* attributeName)
{
	return Inner->getAttributeAsLine3d(attributeName);
}

core::line3df CVornAttributes::getAttributeAsLine3d(s32 index)
{
	return Inner->getAttributeAsLine3d(index);
}

void CVornAttributes::setAttribute(s32 index, core::line3df v)
{
	releaseRefCounted(Inner->getAttributeName(index));
	Inner->setAttribute(index, v);
}

// A texture is handed to Inner as is and is not listed, so this class takes no reference to it;
// only setRefCountedUserPointer() does.
void CVornAttributes::addTexture(const c8* attributeName, video::ITexture* texture, const io::path& filename)
{
	releaseRefCounted(attributeName);
	Inner->addTexture(attributeName, texture, filename);
}

void CVornAttributes::setAttribute(const c8* attributeName, video::ITexture* texture, const io::path& filename)
{
	releaseRefCounted(attributeName);
	Inner->setAttribute(attributeName, texture, filename);
}

// The texture comes from Inner; nothing here grabs it.
video::ITexture* CVornAttributes::getAttributeAsTexture(const c8* attributeName)
{
	return Inner->getAttributeAsTexture(attributeName);
}

video::ITexture* CVornAttributes::getAttributeAsTexture(s32 index)
{
	return Inner->getAttributeAsTexture(index);
}

// By index, the name's counted reference is released before the texture is stored.
void CVornAttributes::setAttribute(s32 index, video::ITexture* texture, const io::path& filename)
{
	releaseRefCounted(Inner->getAttributeName(index));
	Inner->setAttribute(index, texture, filename);
}

// A plain user pointer replaces a listed one and is not counted; to keep an object alive,
// setRefCountedUserPointer() must be used instead.
void CVornAttributes::addUserPointer(const c8* attributeName, void* userPointer)
{
	releaseRefCounted(attributeName);
	Inner->addUserPointer(attributeName, userPointer);
}

// Same as addUserPointer() for a listed name: its reference is dropped, even when userPointer is
// the same object.
void CVornAttributes::setAttribute(const c8* attributeName, void* userPointer)
{
	releaseRefCounted(attributeName);
	Inner->setAttribute(attributeName, userPointer);
}

// For a listed name this gives the same pointer RefCounted holds, since both were stored together.
void* CVornAttributes::getAttributeAsUserPointer(const c8* attributeName)
{
	return Inner->getAttributeAsUserPointer(attributeName);
}

void* CVornAttributes::getAttributeAsUserPointer(s32 index)
{
	return Inner->getAttributeAsUserPointer(index);
}

// By index too, a listed name is released before the plain pointer is written.
void CVornAttributes::setAttribute(s32 index, void* userPointer)
{
	releaseRefCounted(Inner->getAttributeName(index));
	Inner->setAttribute(index, userPointer);
}
} // namespace tandril
