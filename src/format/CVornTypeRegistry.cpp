/*
 * Keeps record type entries in one flat vector, keyed by family and type number, and answers every
 * lookup by linear search. add replaces an entry with the same key in place, so each key appears
 * once and the insertion order behind get's index is kept. create and describe both go through
 * find. describe uses the registered field-list function when there is one; otherwise it builds a
 * temporary object and asks it to describe itself.
 */
#include "format/CVornTypeRegistry.h"

#include "format/IVornSerializationSupport.h"

#include <cstring>
#include <memory>

using namespace irr;

namespace tandril
{

void CVornTypeRegistry::add(const SEntry& entry)
{
	for (SEntry& existing : Entries)
		if (existing.Family == entry.Family && existing.Type == entry.Type)
		{
			// Overwriting in place keeps the entry's position, so the indexes get gives for the
			// family do not shift.
			existing = entry;
			return;
		}
	Entries.push_back(entry);
}

const CVornTypeRegistry::SEntry* CVornTypeRegistry::find(E_VORN_RECORD_FAMILY family, u32 type) const
{
	for (const SEntry& entry : Entries)
		if (entry.Family == family && entry.Type == type)
			return &entry;
	return nullptr;
}

const CVornTypeRegistry::SEntry* CVornTypeRegistry::findByName(E_VORN_RECORD_FAMILY family, const char* name) const
{
	if (!name)
		return nullptr;
	for (const SEntry& entry : Entries)
		if (entry.Family == family && entry.Name && std::strcmp(entry.Name, name) == 0)
			return &entry;
	return nullptr;
}

IReferenceCounted* CVornTypeRegistry::create(E_VORN_RECORD_FAMILY family, u32 type, const SVornCreation& creation) const
{
	const SEntry* entry = find(family, type);
	return entry && entry->Create ? entry->Create(creation) : nullptr;
}

bool CVornTypeRegistry::describe(IVornRecordFields& fields, E_VORN_RECORD_FAMILY family, u32 type) const
{
	const SEntry* entry = find(family, type);
	if (!entry)
		return false;
	if (entry->Describe)
	{
		entry->Describe(fields);
		return true;
	}
	// An object's field list is bound to its members: a new object's values
	// are the fallbacks.
	// The tool's field walkers report errors by throwing, so the object is
	// released by its holder on every way out.
	auto release = [](IReferenceCounted* o) { o->drop(); };
	std::unique_ptr<IReferenceCounted, decltype(release)> object(
		entry->Create ? entry->Create(SVornCreation{}) : nullptr, release);
	IVornSerializationSupport* payload = dynamic_cast<IVornSerializationSupport*>(object.get());
	// A null or failed factory, or an object that is not an IVornSerializationSupport, makes
	// describe return false.
	if (payload)
		payload->describe(fields);
	return payload != nullptr;
}

u32 CVornTypeRegistry::count(E_VORN_RECORD_FAMILY family) const
{
	u32 result = 0;
	for (const SEntry& entry : Entries)
		if (entry.Family == family)
			++result;
	return result;
}

const CVornTypeRegistry::SEntry* CVornTypeRegistry::get(E_VORN_RECORD_FAMILY family, u32 index) const
{
	// The index counts down only over the family's entries: index 1 returns the family's second
	// entry, whatever other families lie between.
	for (const SEntry& entry : Entries)
		if (entry.Family == family && index-- == 0)
			return &entry;
	return nullptr;
}

} // namespace tandril
