/*
 * Holds a variable name, an operation index, a value type and a value text, and applies them to a
 * variable of the control interface on each firing. execute turns the stored value and type into
 * an operand, reads both sides as floats and writes the result back. The attribute and record
 * methods carry the same four fields. Operation and ValueType are plain integers whose order must
 * match EOperation, OperationNames and the record tables below.
 */
#include "actions/CTDActionSetOrChangeAVariable.h"

#include "actions/CTDVariableOperand.h"
#include "actions/ETDActionType.h"
#include "format/IVornRecordFields.h"
#include "script/ITDControlInterface.h"
#include "script/ITDVariable.h"
#include "script/truncateToInt.h"

#include <IAttributes.h>

using namespace irr;

namespace tandril
{

const c8* const CTDActionSetOrChangeAVariable::OperationNames[] = {"Set (=)", "Add (+)", "Substract (-)",
	"Divide (/)", "Divide integer ((int)/)", "Multiply (*)", "Multiply integer ((int)*)", nullptr};

s32 CTDActionSetOrChangeAVariable::getType() const
{
	return ETAT_SET_OR_CHANGE_A_VARIABLE;
}

ITDAction* CTDActionSetOrChangeAVariable::clone() const
{
	CTDActionSetOrChangeAVariable* copy = new CTDActionSetOrChangeAVariable();
	copy->VariableName = VariableName;
	copy->Operation = Operation;
	copy->ValueType = ValueType;
	copy->Value = Value;
	return copy;
}

void CTDActionSetOrChangeAVariable::execute(scene::ISceneNode*, const STDActionContext& context)
{
	ITDControlInterface* control = context.Control;
	if (!control || VariableName.empty())
		return;
	// A variable the interface does not return ends the action without a change.
	ITDVariable* target = control->getVariable(VariableName.c_str(), true);
	if (!target)
		return;
	// ValueType decides whether Value is read as a literal or as the name of another variable.
	// value points into operand, so both stay in this scope; no result leaves the target as it is.
	const CTDVariableOperand operand(control, ValueType, Value);
	const ITDVariable* value = operand.get();
	if (!value)
		return;

	// Both sides are read as floats before the switch, so every arithmetic operation works in
	// float even on integer variables; only EO_SET copies through setValueFrom.
	const f32 a = target->getValueAsFloat();
	const f32 b = value->getValueAsFloat();
	switch (Operation)
	{
	case EO_SET:
		target->setValueFrom(value);
		break;
	case EO_ADD:
		target->setValueAsFloat(a + b);
		break;
	case EO_SUBTRACT:
		target->setValueAsFloat(a - b);
		break;
	case EO_DIVIDE:
		// A divisor of 0 stores 0 instead of dividing.
		target->setValueAsFloat(b == 0.f ? 0.f : a / b);
		break;
	case EO_DIVIDE_INTEGER:
		// Example: a = 7 and b = 2 give 3.5, which goes through truncateToInt and is stored as an
		// integer; b = 0 stores 0.
		target->setValueAsInt(b == 0.f ? 0 : truncateToInt(a / b));
		break;
	case EO_MULTIPLY:
		target->setValueAsFloat(a * b);
		break;
	case EO_MULTIPLY_INTEGER:
		// Example: 2.5 * 3 = 7.5 goes through truncateToInt and is stored as an integer.
		target->setValueAsInt(truncateToInt(a * b));
		break;
	// Operation values outside 0 to 6 leave the variable untouched.
	default:
		break;
	}
}

void CTDActionSetOrChangeAVariable::writeAttributes(io::IAttributes* out, scene::ISceneManager*) const
{
	out->addString("VariableName", VariableName.c_str());
	out->addEnum("Operation", Operation, OperationNames);
	out->addEnum("ValueType", ValueType, CTDVariableOperand::ValueTypeNames);
	out->addString("Value", Value.c_str());
}

void CTDActionSetOrChangeAVariable::readAttributes(io::IAttributes* in, scene::ISceneManager*)
{
	VariableName = in->getAttributeAsString("VariableName");
	Operation = in->getAttributeAsEnumeration("Operation", OperationNames);
	ValueType = in->getAttributeAsEnumeration("ValueType", CTDVariableOperand::ValueTypeNames);
	Value = in->getAttributeAsString("Value");
}

IReferenceCounted* CTDActionSetOrChangeAVariable::create(const SVornCreation&)
{
	return new CTDActionSetOrChangeAVariable();
}

namespace
{

// The record form of OperationNames: the same literals with stored numbers that match EOperation.
// The JSON description keeps an identical table, and both must change together.
const SVornEnumValue Operations[] = {{"Set (=)", 0}, {"Add (+)", 1}, {"Substract (-)", 2}, {"Divide (/)", 3},
	{"Divide integer ((int)/)", 4}, {"Multiply (*)", 5}, {"Multiply integer ((int)*)", 6}, {nullptr, 0}};
const SVornEnumValue ValueTypes[] = {{"Value", 0}, {"Variable", 1}, {nullptr, 0}};

} // namespace

void CTDActionSetOrChangeAVariable::describe(IVornRecordFields& f)
{
	// A version number: one layout so far.
	f.reserved();
	// Field order is the record layout: reserved, name, operation, value type, value. It is the
	// same order the JSON description registers.
	VariableName = f.string("VariableName", VariableName);
	Operation = f.enumeration("Operation", Operations, Operation);
	ValueType = f.enumeration("ValueType", ValueTypes, ValueType);
	Value = f.string("Value", Value);
}

} // namespace tandril
