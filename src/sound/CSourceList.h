#pragma once

#include "CSoundSource.h"

#include <string>
#include <vector>

namespace audrel
{

//! Sources ordered by name, byte-wise, so a name is found by halving search.
//! Holds one reference to every source.
class CSourceList
{
public:
	CSourceList() = default;
	CSourceList(const CSourceList&) = delete;
	CSourceList& operator=(const CSourceList&) = delete;
	~CSourceList();

	CSoundSource* find(const std::string& name) const;
	//! Takes over the caller's reference; false when the name exists.
	bool insert(CSoundSource* source);
	//! Takes the source out and returns the list's reference, or null.
	CSoundSource* remove(const std::string& name);
	CSoundSource* at(int index) const;
	int getCount() const { return static_cast<int>(Sources.size()); }
	const std::vector<CSoundSource*>& getAll() const { return Sources; }
	void clear();

private:
	std::vector<CSoundSource*>::const_iterator lowerBound(const std::string& name) const;

	std::vector<CSoundSource*> Sources;
};

} // namespace audrel
