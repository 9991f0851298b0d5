#ifndef TANDRIL_BEHAVIOURS_CVORNACTIONLISTFIELDJSON_H
#define TANDRIL_BEHAVIOURS_CVORNACTIONLISTFIELDJSON_H

namespace tandril
{

class IVornRecordFields;

//! The JSON form of a behaviour's action list: its presence flag, then the
//! list, whose actions sit under "Actions" when it is there.
void describeActionListField(IVornRecordFields& fields);

} // namespace tandril

#endif
