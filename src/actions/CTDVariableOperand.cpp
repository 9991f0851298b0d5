/*
 * Supplies the value side of a variable action: for EVT_VARIABLE an existing player variable found
 * by name, otherwise a temporary variable holding the text, which the operand owns.
 */
#include "actions/CTDVariableOperand.h"

#include "script/ITDControlInterface.h"
#include "script/CVornVariable.h"

using namespace irr;

namespace tandril
{

const c8* const CTDVariableOperand::ValueTypeNames[] = {"Value", "Variable", nullptr};

CTDVariableOperand::CTDVariableOperand(ITDControlInterface* control, s32 valueType, const core::stringc& value)
{
	if (valueType == EVT_VARIABLE)
	{
		Variable = control->getVariable(value.c_str(), false);
		return;
	}
	// Created with one reference, the operand's own; Variable only points at it, and the
	// destructor drops that reference.
	Temporary = new CVornVariable();
	Temporary->setValueAsString(value.c_str());
	Variable = Temporary;
}

CTDVariableOperand::~CTDVariableOperand()
{
	if (Temporary)
		Temporary->drop();
}

} // namespace tandril
