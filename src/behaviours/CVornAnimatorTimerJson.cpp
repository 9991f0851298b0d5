// The JSON form of the timer's payload, beside its readContent and
// writeContent.
#include "behaviours/CVornActionListFieldJson.h"
#include "behaviours/CVornAnimatorTimer.h"
#include "behaviours/EVornBehaviourType.h"
#include "format/CVornRecordDescriptions.h"

namespace tandril
{

namespace
{

void describeTimer(IVornRecordFields& f)
{
	f.int32("IntervalMS", CVornAnimatorTimer::DefaultInterval);
	f.reserved();
	describeActionListField(f);
}

const CVornRecordDescriptions::SRegistrar Registrar(EVRF_BEHAVIOUR, EVBT_TIMER, "Timer", describeTimer);

} // namespace

} // namespace tandril
