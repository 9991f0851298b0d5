#ifndef TANDRIL_FORMAT_CVORNTYPEREGISTRY_H
#define TANDRIL_FORMAT_CVORNTYPEREGISTRY_H

#include "format/IVornRecordFields.h"
#include "format/SVornCreation.h"

#include <IReferenceCounted.h>

#include <vector>

namespace tandril
{

//! Every record type of the document, by family and type number: its name,
//! its factory and its field list.
/** One entry per node, behaviour and action type (and per shared record
and scene type), filled by registerVornTypes (document/), which the player
and the authoring tool both call. The loader, the writer, pack, unpack,
inspect and dump all take names and factories from here. */
class CVornTypeRegistry
{
public:
	//! A new object of the type (reference count 1) with its defaults.
	using FCreate = irr::IReferenceCounted* (*)(const SVornCreation& creation);
	//! The field list of a record that is not an object of its own.
	using FDescribe = void (*)(IVornRecordFields& fields);

	struct SEntry
	{
		E_VORN_RECORD_FAMILY Family;
		irr::u32 Type;
		//! The type's name in JSON and reports ("fcam", "3d", "OnClick").
		const char* Name;
		//! Null for records that are not objects (the document, a material).
		FCreate Create;
		//! Null for objects: they describe themselves
		//! (IVornSerializationSupport::describe).
		FDescribe Describe;
	};

	//! Adds an entry; a second entry of the same family and type replaces
	//! the first.
	void add(const SEntry& entry);

	const SEntry* find(E_VORN_RECORD_FAMILY family, irr::u32 type) const;
	//! By the registered name; null when none has it.
	const SEntry* findByName(E_VORN_RECORD_FAMILY family, const char* name) const;

	//! A new object of a registered type; null for an unknown type or a
	//! record that is not an object. The caller drops it.
	irr::IReferenceCounted* create(E_VORN_RECORD_FAMILY family, irr::u32 type, const SVornCreation& creation) const;

	//! Walks the field list of a type (for objects, that of a new object
	//! with its defaults); false when none is registered.
	bool describe(IVornRecordFields& fields, E_VORN_RECORD_FAMILY family, irr::u32 type) const;

	//! How many entries a family has, for tests that cover each.
	irr::u32 count(E_VORN_RECORD_FAMILY family) const;
	const SEntry* get(E_VORN_RECORD_FAMILY family, irr::u32 index) const;

private:
	std::vector<SEntry> Entries;
};

} // namespace tandril

#endif
