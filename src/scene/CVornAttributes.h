/*
 * Forwards every ordinary attribute kind to a wrapped engine collection, Inner, and keeps beside
 * it a list, RefCounted, that pairs the name of each reference-counted pointer attribute with its
 * object. Such an attribute lives in both places at once: Inner carries it as a plain user pointer
 * under the same name, which is why counting, naming and indexing can rest on Inner alone. The
 * side list is where the held reference is recorded, and it must be kept in step with Inner
 * whenever an attribute of that name is overwritten, cleared or re-read. The private helpers look
 * up, release one or release all entries of that list by name.
 */
#ifndef TANDRIL_SCENE_CVORNATTRIBUTES_H
#define TANDRIL_SCENE_CVORNATTRIBUTES_H

#include <IAttributes.h>
#include <irrArray.h>
#include <irrString.h>

namespace tandril
{

//! An attribute collection with one more kind: the reference-counted user
//! pointer, which holds a reference to the object it names.
/** The ordinary kinds are the engine's own collection, wrapped; a reference-
counted pointer is stored there as a plain user pointer (so names, indices
and counts stay the engine's) while this collection holds the reference.
Replacing such an attribute by any other value, clearing, reading or
destroying the collection releases the reference. Behaviours and actions
pass their action lists through this kind. */
class CVornAttributes : public irr::io::IAttributes
{
public:
	//! The kind's type id. The engine this system was first written for had
	//! no attribute kind 24; on Irrlicht 1.8 that id also names dimension2d
	//! attributes, so tell the kinds apart with isRefCountedUserPointer().
	static constexpr irr::s32 RefCountedUserPointerTypeId = 24;

	//! Wraps inner, taking a reference to it.
	explicit CVornAttributes(irr::io::IAttributes* inner);
	// Destruction is one of the events the class comment lists as releasing held references, so
	// the object must be destroyed through its own type or through IAttributes' reference
	// counting, not by freeing its memory directly.
	~CVornAttributes() override;

	// Copying is disabled because a copy would share Inner and the held references without taking
	// new ones, so destroying both copies would release each reference twice.
	CVornAttributes(const CVornAttributes&) = delete;
	CVornAttributes& operator=(const CVornAttributes&) = delete;

	//! Adds or replaces the attribute as a reference-counted user pointer to
	//! object (may be null), taking a reference to it.
	void addRefCountedUserPointer(const irr::c8* attributeName, irr::IReferenceCounted* object);
	// Takes a reference to object just as addRefCountedUserPointer does; object may be null here
	// too.
	void setRefCountedUserPointer(const irr::c8* attributeName, irr::IReferenceCounted* object);

	//! The object, without a new reference; null when the attribute does not
	//! exist or is of another kind.
	irr::IReferenceCounted* getAttributeAsRefCountedUserPointer(const irr::c8* attributeName) const;
	// Needed because a type id of 24 alone is ambiguous on Irrlicht 1.8; this check looks at the
	// kind actually recorded for the name.
	bool isRefCountedUserPointer(const irr::c8* attributeName) const;

	//! The engine's type id of the attribute, or RefCountedUserPointerTypeId
	//! for this kind.
	irr::s32 getAttributeTypeId(const irr::c8* attributeName);

	// The count includes reference-counted attributes, because each of them is also stored in
	// Inner.
	irr::u32 getAttributeCount() const override;
	const irr::c8* getAttributeName(irr::s32 index) override;
	irr::io::E_ATTRIBUTE_TYPE getAttributeType(const irr::c8* attributeName) override;
	irr::io::E_ATTRIBUTE_TYPE getAttributeType(irr::s32 index) override;
	const wchar_t* getAttributeTypeString(const irr::c8* attributeName) override;
	const wchar_t* getAttributeTypeString(irr::s32 index) override;
	bool existsAttribute(const irr::c8* attributeName) override;
	// Indices returned here are Inner's indices and cover every kind; they are not positions in
	// RefCounted.
	irr::s32 findAttribute(const irr::c8* attributeName) const override;
	void clear() override;
	// Default arguments of a virtual function are chosen by the static type of the call, so a call
	// through an IAttributes pointer uses the base declaration's defaults, not these.
	bool read(irr::io::IXMLReader* reader, bool readCurrentElementOnly=false, const wchar_t* elementName=0) override;
	// As with read, the defaults shown here apply only to calls made through a CVornAttributes
	// pointer or reference.
	bool write(irr::io::IXMLWriter* writer, bool writeXMLHeader=false, const wchar_t* elementName=0) override;
	void addInt(const irr::c8* attributeName, irr::s32 value) override;
	// Like every setter below that stores a value of another kind, overwriting a reference-counted
	// attribute with it releases the held reference.
	void setAttribute(const irr::c8* attributeName, irr::s32 value) override;
	irr::s32 getAttributeAsInt(const irr::c8* attributeName) const override;
	irr::s32 getAttributeAsInt(irr::s32 index) const override;
	void setAttribute(irr::s32 index, irr::s32 value) override;
	void addFloat(const irr::c8* attributeName, irr::f32 value) override;
	// A double argument such as 1.0 converts equally well to f32, s32 and bool, so the overload
	// call is ambiguous; pass 1.0f instead.
	void setAttribute(const irr::c8* attributeName, irr::f32 value) override;
	irr::f32 getAttributeAsFloat(const irr::c8* attributeName) override;
	irr::f32 getAttributeAsFloat(irr::s32 index) override;
	void setAttribute(irr::s32 index, irr::f32 value) override;
	void addString(const irr::c8* attributeName, const irr::c8* value) override;
	// A string literal matches this overload exactly. The three-argument form with enumeration
	// literals selects the enum setter instead.
	void setAttribute(const irr::c8* attributeName, const irr::c8* value) override;
	irr::core::stringc getAttributeAsString(const irr::c8* attributeName) override;
	void getAttributeAsString(const irr::c8* attributeName, irr::c8* target) override;
	irr::core::stringc getAttributeAsString(irr::s32 index) override;
	void setAttribute(irr::s32 index, const irr::c8* value) override;
	void addString(const irr::c8* attributeName, const wchar_t* value) override;
	void setAttribute(const irr::c8* attributeName, const wchar_t* value) override;
	irr::core::stringw getAttributeAsStringW(const irr::c8* attributeName) override;
	void getAttributeAsStringW(const irr::c8* attributeName, wchar_t* target) override;
	irr::core::stringw getAttributeAsStringW(irr::s32 index) override;
	void setAttribute(irr::s32 index, const wchar_t* value) override;
	void addBinary(const irr::c8* attributeName, void* data, irr::s32 dataSizeInBytes) override;
	// Differs from the user-pointer setter only by the size argument: with a size the pointer is
	// stored as binary data, and without one it is stored as a user pointer.
	void setAttribute(const irr::c8* attributeName, void* data, irr::s32 dataSizeInBytes) override;
	void getAttributeAsBinaryData(const irr::c8* attributeName, void* outData, irr::s32 maxSizeInBytes) override;
	void getAttributeAsBinaryData(irr::s32 index, void* outData, irr::s32 maxSizeInBytes) override;
	void setAttribute(irr::s32 index, void* data, irr::s32 dataSizeInBytes) override;
	void addArray(const irr::c8* attributeName, const irr::core::array<irr::core::stringw>& value) override;
	void setAttribute(const irr::c8* attributeName, const irr::core::array<irr::core::stringw>& value) override;
	irr::core::array<irr::core::stringw> getAttributeAsArray(const irr::c8* attributeName) override;
	irr::core::array<irr::core::stringw> getAttributeAsArray(irr::s32 index) override;
	void setAttribute(irr::s32 index, const irr::core::array<irr::core::stringw>& value) override;
	void addBool(const irr::c8* attributeName, bool value) override;
	void setAttribute(const irr::c8* attributeName, bool value) override;
	bool getAttributeAsBool(const irr::c8* attributeName) override;
	bool getAttributeAsBool(irr::s32 index) override;
	void setAttribute(irr::s32 index, bool value) override;
	// Two enum adders exist: one takes the current value as a literal, the other as a position in
	// enumerationLiterals.
	void addEnum(const irr::c8* attributeName, const irr::c8* enumValue, const irr::c8* const* enumerationLiterals) override;
	void addEnum(const irr::c8* attributeName, irr::s32 enumValue, const irr::c8* const* enumerationLiterals) override;
	void setAttribute(const irr::c8* attributeName, const irr::c8* enumValue, const irr::c8* const* enumerationLiterals) override;
	const irr::c8* getAttributeAsEnumeration(const irr::c8* attributeName) override;
	irr::s32 getAttributeAsEnumeration(const irr::c8* attributeName, const irr::c8* const* enumerationLiteralsToUse) override;
	irr::s32 getAttributeAsEnumeration(irr::s32 index, const irr::c8* const* enumerationLiteralsToUse) override;
	const irr::c8* getAttributeAsEnumeration(irr::s32 index) override;
	void getAttributeEnumerationLiteralsOfEnumeration(const irr::c8* attributeName, irr::core::array<irr::core::stringc>& outLiterals) override;
	void getAttributeEnumerationLiteralsOfEnumeration(irr::s32 index, irr::core::array<irr::core::stringc>& outLiterals) override;
	void setAttribute(irr::s32 index, const irr::c8* enumValue, const irr::c8* const* enumerationLiterals) override;
	void addColor(const irr::c8* attributeName, irr::video::SColor value) override;
	void setAttribute(const irr::c8* attributeName, irr::video::SColor color) override;
	irr::video::SColor getAttributeAsColor(const irr::c8* attributeName) override;
	irr::video::SColor getAttributeAsColor(irr::s32 index) override;
	void setAttribute(irr::s32 index, irr::video::SColor color) override;
	void addColorf(const irr::c8* attributeName, irr::video::SColorf value) override;
	void setAttribute(const irr::c8* attributeName, irr::video::SColorf color) override;
	irr::video::SColorf getAttributeAsColorf(const irr::c8* attributeName) override;
	irr::video::SColorf getAttributeAsColorf(irr::s32 index) override;
	void setAttribute(irr::s32 index, irr::video::SColorf color) override;
	void addVector3d(const irr::c8* attributeName, irr::core::vector3df value) override;
	void setAttribute(const irr::c8* attributeName, irr::core::vector3df v) override;
	irr::core::vector3df getAttributeAsVector3d(const irr::c8* attributeName) override;
	irr::core::vector3df getAttributeAsVector3d(irr::s32 index) override;
	void setAttribute(irr::s32 index, irr::core::vector3df v) override;
	void addVector2d(const irr::c8* attributeName, irr::core::vector2df value) override;
	void setAttribute(const irr::c8* attributeName, irr::core::vector2df v) override;
	irr::core::vector2df getAttributeAsVector2d(const irr::c8* attributeName) override;
	irr::core::vector2df getAttributeAsVector2d(irr::s32 index) override;
	void setAttribute(irr::s32 index, irr::core::vector2df v) override;
	void addPosition2d(const irr::c8* attributeName, irr::core::position2di value) override;
	void setAttribute(const irr::c8* attributeName, irr::core::position2di v) override;
	irr::core::position2di getAttributeAsPosition2d(const irr::c8* attributeName) override;
	irr::core::position2di getAttributeAsPosition2d(irr::s32 index) override;
	void setAttribute(irr::s32 index, irr::core::position2di v) override;
	void addRect(const irr::c8* attributeName, irr::core::rect<irr::s32> value) override;
	void setAttribute(const irr::c8* attributeName, irr::core::rect<irr::s32> v) override;
	irr::core::rect<irr::s32> getAttributeAsRect(const irr::c8* attributeName) override;
	irr::core::rect<irr::s32> getAttributeAsRect(irr::s32 index) override;
	void setAttribute(irr::s32 index, irr::core::rect<irr::s32> v) override;
	void addDimension2d(const irr::c8* attributeName, irr::core::dimension2d<irr::u32> value) override;
	void setAttribute(const irr::c8* attributeName, irr::core::dimension2d<irr::u32> v) override;
	irr::core::dimension2d<irr::u32> getAttributeAsDimension2d(const irr::c8* attributeName) override;
	irr::core::dimension2d<irr::u32> getAttributeAsDimension2d(irr::s32 index) override;
	void setAttribute(irr::s32 index, irr::core::dimension2d<irr::u32> v) override;
	void addMatrix(const irr::c8* attributeName, const irr::core::matrix4& v) override;
	void setAttribute(const irr::c8* attributeName, const irr::core::matrix4& v) override;
	irr::core::matrix4 getAttributeAsMatrix(const irr::c8* attributeName) override;
	irr::core::matrix4 getAttributeAsMatrix(irr::s32 index) override;
	void setAttribute(irr::s32 index, const irr::core::matrix4& v) override;
	void addQuaternion(const irr::c8* attributeName, irr::core::quaternion v) override;
	void setAttribute(const irr::c8* attributeName, irr::core::quaternion v) override;
	irr::core::quaternion getAttributeAsQuaternion(const irr::c8* attributeName) override;
	irr::core::quaternion getAttributeAsQuaternion(irr::s32 index) override;
	void setAttribute(irr::s32 index, irr::core::quaternion v) override;
	void addBox3d(const irr::c8* attributeName, irr::core::aabbox3df v) override;
	void setAttribute(const irr::c8* attributeName, irr::core::aabbox3df v) override;
	irr::core::aabbox3df getAttributeAsBox3d(const irr::c8* attributeName) override;
	irr::core::aabbox3df getAttributeAsBox3d(irr::s32 index) override;
	void setAttribute(irr::s32 index, irr::core::aabbox3df v) override;
	void addPlane3d(const irr::c8* attributeName, irr::core::plane3df v) override;
	void setAttribute(const irr::c8* attributeName, irr::core::plane3df v) override;
	irr::core::plane3df getAttributeAsPlane3d(const irr::c8* attributeName) override;
	irr::core::plane3df getAttributeAsPlane3d(irr::s32 index) override;
	void setAttribute(irr::s32 index, irr::core::plane3df v) override;
	void addTriangle3d(const irr::c8* attributeName, irr::core::triangle3df v) override;
	void setAttribute(const irr::c8* attributeName, irr::core::triangle3df v) override;
	irr::core::triangle3df getAttributeAsTriangle3d(const irr::c8* attributeName) override;
	irr::core::triangle3df getAttributeAsTriangle3d(irr::s32 index) override;
	void setAttribute(irr::s32 index, irr::core::triangle3df v) override;
	void addLine2d(const irr::c8* attributeName, irr::core::line2df v) override;
	void setAttribute(const irr::c8* attributeName, irr::core::line2df v) override;
	irr::core::line2df getAttributeAsLine2d(const irr::c8* attributeName) override;
	irr::core::line2df getAttributeAsLine2d(irr::s32 index) override;
	void setAttribute(irr::s32 index, irr::core::line2df v) override;
	void addLine3d(const irr::c8* attributeName, irr::core::line3df v) override;
	void setAttribute(const irr::c8* attributeName, irr::core::line3df v) override;
	irr::core::line3df getAttributeAsLine3d(const irr::c8* attributeName) override;
	irr::core::line3df getAttributeAsLine3d(irr::s32 index) override;
	void setAttribute(irr::s32 index, irr::core::line3df v) override;
	// The filename default follows the same static-binding rule as read and write, so calls
	// through the base interface take the base's default.
	void addTexture(const irr::c8* attributeName, irr::video::ITexture* texture, const irr::io::path& filename = "") override;
	void setAttribute(const irr::c8* attributeName, irr::video::ITexture* texture, const irr::io::path& filename = "") override;
	irr::video::ITexture* getAttributeAsTexture(const irr::c8* attributeName) override;
	irr::video::ITexture* getAttributeAsTexture(irr::s32 index) override;
	void setAttribute(irr::s32 index, irr::video::ITexture* texture, const irr::io::path& filename = "") override;
	// Plain user pointers hold no reference, so the caller must keep the object alive for as long
	// as the attribute names it.
	void addUserPointer(const irr::c8* attributeName, void* userPointer) override;
	// With two arguments, a void pointer selects this setter rather than the binary one. Storing a
	// plain pointer under a reference-counted attribute's name counts as replacing it, so the held
	// reference is released.
	void setAttribute(const irr::c8* attributeName, void* userPointer) override;
	void* getAttributeAsUserPointer(const irr::c8* attributeName) override;
	// The reference-counted kind is kept in Inner as a plain user pointer, so reading it by index
	// through this accessor yields the bare object pointer with no new reference.
	void* getAttributeAsUserPointer(irr::s32 index) override;
	void setAttribute(irr::s32 index, void* userPointer) override;

private:
	// One record per reference-counted attribute; the record's existence marks the name as that
	// kind.
	struct SRefCountedEntry
	{
		// Stored as its own string copy, so the record does not depend on the caller's name buffer
		// outliving the call.
		irr::core::stringc Name;
		// May be null, because the adder accepts a null object.
		irr::IReferenceCounted* Object;
	};

	irr::s32 findRefCounted(const irr::c8* attributeName) const;
	void releaseRefCounted(const irr::c8* attributeName);
	void releaseAllRefCounted();

	// Held by reference from construction onward; every ordinary kind and all names, indices and
	// counts come from here.
	irr::io::IAttributes* Inner;
	// Holds only reference-counted attributes, so its order and size differ from Inner's indices
	// and it cannot be indexed by them.
	irr::core::array<SRefCountedEntry> RefCounted;
};

} // namespace tandril

#endif
