#ifndef TANDRIL_SCRIPT_CVORNVARIABLESTORE_H
#define TANDRIL_SCRIPT_CVORNVARIABLESTORE_H

#include <irrArray.h>
#include <irrTypes.h>

namespace tandril
{

class ITDVariable;

//! The player's named variables, in the order they were created.
/** Names are found ignoring ASCII case. The store holds the only reference
to each variable until it is destroyed. */
class CVornVariableStore
{
public:
	CVornVariableStore() = default;
	~CVornVariableStore();

	CVornVariableStore(const CVornVariableStore&) = delete;
	CVornVariableStore& operator=(const CVornVariableStore&) = delete;

	//! The variable of that name; with create a missing one is added (a
	//! string variable holding ""), otherwise null. Null for a null name.
	ITDVariable* get(const irr::c8* name, bool create);

	irr::u32 getCount() const { return Variables.size(); }
	//! The variable at index in the store's order, or null.
	ITDVariable* getByIndex(irr::u32 index) const { return index < Variables.size() ? Variables[index] : nullptr; }

private:
	irr::core::array<ITDVariable*> Variables;
};

} // namespace tandril

#endif
