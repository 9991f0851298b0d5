// The JSON form of the proximity behaviour's payload, beside its readContent
// and writeContent.
#include "behaviours/CVornActionListFieldJson.h"
#include "behaviours/CVornAnimatorOnCollide.h"
#include "behaviours/EVornBehaviourType.h"
#include "format/CVornRecordDescriptions.h"

namespace tandril
{

namespace
{

// Same names and values as the animator's own record enumerations; the two must stay in step.
const SVornEnumValue TriggeredWhen[] = {{"Enters Radius", CVornAnimatorOnCollide::EntersRadius},
	{"Leaves Radius", CVornAnimatorOnCollide::LeavesRadius}, {nullptr, 0}};
const SVornEnumValue NearToWhat[] = {{"The current active camera", CVornAnimatorOnCollide::NearActiveCamera},
	{"A scene node", CVornAnimatorOnCollide::NearSceneNode}, {nullptr, 0}};

// Lists the fields in the order CVornAnimatorOnCollide::describe uses. The defaults match the
// members' initial values, -1 meaning no picked node.
void describeOnCollide(IVornRecordFields& f)
{
	f.enumeration("TriggeredWhen", TriggeredWhen, CVornAnimatorOnCollide::EntersRadius);
	f.enumeration("NearToWhat", NearToWhat, CVornAnimatorOnCollide::NearActiveCamera);
	f.float32("Distance", CVornAnimatorOnCollide::DefaultDistance);
	f.int32("NearNodeId", -1);
	f.reserved();
	describeActionListField(f);
}

// Registers the description during static initialization, under the behaviour family with the
// OnCollide type and name.
const CVornRecordDescriptions::SRegistrar Registrar(EVRF_BEHAVIOUR, EVBT_ON_COLLIDE, "OnCollide", describeOnCollide);

} // namespace

} // namespace tandril
