/*
 * Describes a behaviour's action list for JSON: the list structure follows only when the "Actions"
 * presence flag is set.
 */
#include "behaviours/CVornActionListFieldJson.h"

#include "format/CVornRecordDescriptions.h"

namespace tandril
{

void describeActionListField(IVornRecordFields& fields)
{
	if (fields.presenceFlag("Actions"))
		CVornRecordDescriptions::describe(fields, EVRF_STRUCTURE, EVRS_ACTION_LIST);
}

} // namespace tandril
