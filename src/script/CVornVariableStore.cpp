/*
 * Finds variables by a linear search that compares names with ASCII case folded, and appends a new
 * variable when asked to create one. The store owns the reference each new variable starts with
 * and drops it on destruction.
 */
#include "script/CVornVariableStore.h"

#include "script/CVornVariable.h"

#include <cstring>

using namespace irr;

namespace tandril
{

namespace
{

//! Equal lengths, and equal bytes once A-Z are folded to a-z.
bool equalsIgnoringAsciiCase(const core::stringc& a, const c8* b)
{
	// Lengths are compared first, so names of different lengths never match.
	const u32 length = u32(std::strlen(b));
	if (a.size() != length)
		return false;
	for (u32 i = 0; i < length; ++i)
	{
		c8 x = a[i];
		c8 y = b[i];
		// Only A-Z are folded: "Score" matches "sCORE", but bytes outside that range must be equal
		// exactly.
		if (x >= 'A' && x <= 'Z')
			x = c8(x - 'A' + 'a');
		if (y >= 'A' && y <= 'Z')
			y = c8(y - 'A' + 'a');
		if (x != y)
			return false;
	}
	return true;
}

} // namespace

CVornVariableStore::~CVornVariableStore()
{
	for (u32 i = 0; i < Variables.size(); ++i)
		Variables[i]->drop();
}

ITDVariable* CVornVariableStore::get(const c8* name, bool create)
{
	if (!name)
		return nullptr;
	// The first match is returned. get never adds a name that is already present.
	for (u32 i = 0; i < Variables.size(); ++i)
		if (equalsIgnoringAsciiCase(Variables[i]->getNameString(), name))
			return Variables[i];
	if (!create)
		return nullptr;
	// The variable's initial reference belongs to the store.
	CVornVariable* variable = new CVornVariable();
	variable->setName(name);
	Variables.push_back(variable);
	return variable;
}

} // namespace tandril
