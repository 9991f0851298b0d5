// The JSON form of the dummy-transformation node's payload, beside its
// readContent and writeContent.
#include "format/CVornRecordDescriptions.h"
#include "nodes/CVornDummyTransformationSceneNode.h"
#include "nodes/EVornNodeType.h"

using namespace irr;

namespace tandril
{

namespace
{

void describeDummyPayload(IVornRecordFields& f)
{
	f.box("Box", core::aabbox3df(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f));
	f.matrix("RelativeTransformationMatrix", core::IdentityMatrix);
}

const CVornRecordDescriptions::SRegistrar Registrar(EVRF_NODE, EVNT_DUMMY_TRANSFORMATION, "fdyt",
	describeDummyPayload);

} // namespace

} // namespace tandril
