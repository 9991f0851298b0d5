/*
 * Keeps sound sources in a vector sorted by name, so find, insert and remove each locate their
 * slot with one binary search through lowerBound. The list owns one reference per stored source;
 * clear drops them all, and the destructor relies on that.
 */
#include "CSourceList.h"

#include <algorithm>

namespace audrel
{

CSourceList::~CSourceList()
{
	clear();
}

std::vector<CSoundSource*>::const_iterator CSourceList::lowerBound(const std::string& name) const
{
	// std::string compares bytes as unsigned and sorts a prefix first.
	return std::lower_bound(Sources.begin(), Sources.end(), name,
		[](const CSoundSource* source, const std::string& key) { return source->getNameString() < key; });
}

CSoundSource* CSourceList::find(const std::string& name) const
{
	const auto it = lowerBound(name);
	if (it != Sources.end() && (*it)->getNameString() == name)
		return *it;
	return nullptr;
}

bool CSourceList::insert(CSoundSource* source)
{
	const auto it = lowerBound(source->getNameString());
	// A duplicate name leaves the vector untouched and takes no reference, so on false the caller
	// still holds its own.
	if (it != Sources.end() && (*it)->getNameString() == source->getNameString())
		return false;
	Sources.insert(it, source);
	return true;
}

CSoundSource* CSourceList::remove(const std::string& name)
{
	const auto it = lowerBound(name);
	if (it == Sources.end() || (*it)->getNameString() != name)
		return nullptr;
	CSoundSource* source = *it;
	Sources.erase(it);
	return source;
}

CSoundSource* CSourceList::at(int index) const
{
	// A negative or too-large index gives null instead of reading outside the vector.
	if (index < 0 || index >= getCount())
		return nullptr;
	return Sources[static_cast<size_t>(index)];
}

void CSourceList::clear()
{
	for (CSoundSource* source : Sources)
		source->drop();
	Sources.clear();
}

} // namespace audrel
