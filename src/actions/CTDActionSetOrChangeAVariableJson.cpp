// The JSON form of the set-or-change-a-variable action, beside its
// readContent and writeContent.
#include "actions/ETDActionType.h"
#include "format/CVornRecordDescriptions.h"

using namespace irr;

namespace tandril
{

namespace
{

// The same literals and numbers as the action's own Operations table, so both describe one record.
const SVornEnumValue Operations[] = {{"Set (=)", 0}, {"Add (+)", 1}, {"Substract (-)", 2}, {"Divide (/)", 3},
	{"Divide integer ((int)/)", 4}, {"Multiply (*)", 5}, {"Multiply integer ((int)*)", 6}, {nullptr, 0}};
const SVornEnumValue ValueTypes[] = {{"Value", 0}, {"Variable", 1}, {nullptr, 0}};

// Describes the fields without an object, in the order the action's describe uses. The defaults
// match a new action: operation 0, value type 0, value "0".
void describeSetOrChange(IVornRecordFields& f)
{
	f.reserved();
	f.string("VariableName");
	f.enumeration("Operation", Operations, 0);
	f.enumeration("ValueType", ValueTypes, 0);
	f.string("Value", "0");
}

// Registers this description under the action record kind and the action's type id during static
// initialization.
const CVornRecordDescriptions::SRegistrar SetRegistrar(EVRF_ACTION, ETAT_SET_OR_CHANGE_A_VARIABLE,
	"SetOrChangeAVariable", describeSetOrChange);

} // namespace

} // namespace tandril
