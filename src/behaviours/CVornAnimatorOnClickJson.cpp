// The JSON form of the click behaviour's payload, beside its readContent and
// writeContent.
#include "behaviours/CVornActionListFieldJson.h"
#include "behaviours/EVornBehaviourType.h"
#include "format/CVornRecordDescriptions.h"

namespace tandril
{

namespace
{

void describeOnClick(IVornRecordFields& f)
{
	f.bool8("BoundingBoxTestOnly", false);
	f.bool8("NoClickWhenOccluded", true);
	f.reserved();
	describeActionListField(f);
}

const CVornRecordDescriptions::SRegistrar Registrar(EVRF_BEHAVIOUR, EVBT_ON_CLICK, "OnClick", describeOnClick);

} // namespace

} // namespace tandril
