// The JSON form of the camera's payload, beside its readContent and writeContent.
#include "format/CVornRecordDescriptions.h"
#include "nodes/CVornCameraSceneNode.h"
#include "nodes/EVornNodeType.h"

using namespace irr;

namespace tandril
{

namespace
{

void describeCameraPayload(IVornRecordFields& f)
{
	const f32 half = 3.3333333f;
	f.box("Box", core::aabbox3df(-half, -half, -half, half, half, half));
	f.vector3("Target", core::vector3df(0.f, 0.f, 100.f));
	f.vector3("UpVector", core::vector3df(0.f, 1.f, 0.f));
	f.float32("Fovy", core::PI / 2.5f);
	// 0: follow the render target's width / height.
	f.float32("Aspect", 0.f);
	f.float32("ZNear", 1.f);
	f.float32("ZFar", 3000.f);
	f.bool8("Active", false);
}

const CVornRecordDescriptions::SRegistrar Registrar(EVRF_NODE, EVNT_CAMERA, "fcam", describeCameraPayload);

} // namespace

} // namespace tandril
