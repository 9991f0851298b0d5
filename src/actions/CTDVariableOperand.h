#ifndef TANDRIL_ACTIONS_CTDVARIABLEOPERAND_H
#define TANDRIL_ACTIONS_CTDVARIABLEOPERAND_H

#include <irrString.h>

namespace tandril
{

class CVornVariable;
class ITDControlInterface;
class ITDVariable;

//! The value side of the variable actions: an existing variable named by the
//! value text, or the text itself held as a string in a temporary variable.
class CTDVariableOperand
{
public:
	//! What the value text means.
	enum EValueType
	{
		EVT_VALUE = 0,
		EVT_VARIABLE = 1
	};

	//! Literals of the "ValueType" attribute, null-terminated.
	static const irr::c8* const ValueTypeNames[];

	//! Any value type but EVT_VARIABLE counts as a literal.
	CTDVariableOperand(ITDControlInterface* control, irr::s32 valueType, const irr::core::stringc& value);
	~CTDVariableOperand();

	CTDVariableOperand(const CTDVariableOperand&) = delete;
	CTDVariableOperand& operator=(const CTDVariableOperand&) = delete;

	//! Null when a named variable does not exist (it is not created).
	ITDVariable* get() const { return Variable; }

private:
	ITDVariable* Variable = nullptr;
	CVornVariable* Temporary = nullptr;
};

} // namespace tandril

#endif
