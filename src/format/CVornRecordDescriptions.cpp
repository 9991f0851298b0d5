/*
 * Keeps a process-wide list of record descriptions, added by static SRegistrar objects, and looks
 * them up by family and type, by name, or by index within a family. Every lookup scans the list in
 * registration order, so when two descriptions share a key, the first one registered is found.
 */
#include "format/CVornRecordDescriptions.h"

#include <cstring>
#include <vector>

using namespace irr;

namespace tandril
{

namespace
{

// Filled by static registrars before main runs: a function-local table so
// that registration never depends on the order of static initialisation.
std::vector<CVornRecordDescriptions::SDescription>& table()
{
	static std::vector<CVornRecordDescriptions::SDescription> descriptions;
	return descriptions;
}

} // namespace

CVornRecordDescriptions::SRegistrar::SRegistrar(E_VORN_RECORD_FAMILY family, u32 type, const char* name,
	FDescribe describe)
{
	// Duplicates are kept, and find() only ever returns the first of them.
	table().push_back(SDescription{family, type, name, describe});
}

const CVornRecordDescriptions::SDescription* CVornRecordDescriptions::find(E_VORN_RECORD_FAMILY family, u32 type)
{
	for (const SDescription& description : table())
		if (description.Family == family && description.Type == type)
			return &description;
	return nullptr;
}

const CVornRecordDescriptions::SDescription* CVornRecordDescriptions::findByName(E_VORN_RECORD_FAMILY family,
	const char* name)
{
	// A null name matches nothing, and so does a description with a null Name.
	if (!name)
		return nullptr;
	for (const SDescription& description : table())
		if (description.Family == family && description.Name && std::strcmp(description.Name, name) == 0)
			return &description;
	return nullptr;
}

bool CVornRecordDescriptions::describe(IVornRecordFields& fields, E_VORN_RECORD_FAMILY family, u32 type)
{
	const SDescription* description = find(family, type);
	if (!description)
		return false;
	description->Describe(fields);
	return true;
}

u32 CVornRecordDescriptions::count(E_VORN_RECORD_FAMILY family)
{
	u32 result = 0;
	for (const SDescription& description : table())
		if (description.Family == family)
			++result;
	return result;
}

const CVornRecordDescriptions::SDescription* CVornRecordDescriptions::get(E_VORN_RECORD_FAMILY family, u32 index)
{
	for (const SDescription& description : table())
		if (description.Family == family && index-- == 0)
			return &description;
	return nullptr;
}

} // namespace tandril
