// The JSON form of the mouse-over behaviour's payload, beside its readContent
// and writeContent. Its two lists sit in objects of their own:
// {"ActionOnLeaveMouse": {"Actions": [...]}, "ActionOnEnterMouse": {"Actions": [...]}}.
#include "behaviours/CVornActionListFieldJson.h"
#include "behaviours/EVornBehaviourType.h"
#include "format/CVornRecordDescriptions.h"

using namespace irr;

namespace tandril
{

namespace
{

void describeOnMouseMove(IVornRecordFields& f)
{
	f.bool8("BoundingBoxTestOnly", false);
	f.bool8("NoActionWhenOccluded", true);
	f.reserved();
	f.object("ActionOnLeaveMouse", [&f] { describeActionListField(f); });
	f.object("ActionOnEnterMouse", [&f] { describeActionListField(f); });
}

const CVornRecordDescriptions::SRegistrar Registrar(EVRF_BEHAVIOUR, EVBT_ON_MOUSE_MOVE, "OnMouseMove",
	describeOnMouseMove);

} // namespace

} // namespace tandril
