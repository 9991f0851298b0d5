// The JSON form of the if action, beside its readContent and writeContent;
// its nested list, when there is one, sits under "Actions".
#include "actions/ETDActionType.h"
#include "format/CVornRecordDescriptions.h"

using namespace irr;

namespace tandril
{

namespace
{

const SVornEnumValue Conditions[] = {{"Is equal to (=)", 0}, {"Is not equal to (<>)", 1},
	{"Is bigger than (>)", 2}, {"Is smaller than (<)", 3}, {nullptr, 0}};
const SVornEnumValue ValueTypes[] = {{"Value", 0}, {"Variable", 1}, {nullptr, 0}};

void describeIf(IVornRecordFields& f)
{
	f.reserved();
	f.string("VariableName");
	f.enumeration("If", Conditions, 0);
	f.enumeration("ValueType", ValueTypes, 0);
	f.string("Value", "1");
	if (f.presenceFlag("Actions"))
		CVornRecordDescriptions::describe(f, EVRF_STRUCTURE, EVRS_ACTION_LIST);
}

const CVornRecordDescriptions::SRegistrar Registrar(EVRF_ACTION, ETAT_IF, "If", describeIf);

} // namespace

} // namespace tandril
