/*
 * A perspective camera node that keeps target, up vector, field of view, aspect and clip planes,
 * and turns them into the projection and view matrices of its SViewFrustum. Changing a lens value
 * rebuilds only the projection through recalculateProjectionMatrix. The view matrix and frustum
 * planes are rebuilt by updateViewMatrix on each registration and render, so setTarget and
 * setUpVector take effect there. An automatic aspect follows the render target's width / height
 * and uses FallbackAspect when there is no driver or no usable size. The same state is read and
 * written through Irrlicht attributes and through describe, and afterRead rebuilds the projection
 * after a document read.
 */
#include "nodes/CVornCameraSceneNode.h"

#include "format/IVornRecordFields.h"

#include "nodes/CVornNodeAttributes.h"
#include "nodes/EVornNodeType.h"

#include <new>
#include <IAttributes.h>
#include <ISceneManager.h>
#include <ISceneNodeAnimator.h>
#include <IVideoDriver.h>


using namespace irr;

namespace tandril
{

// Parallel to AspectRatioValues by index, with AspectRatioCount real entries; the trailing 0 ends
// the list for addEnum. A new choice needs an entry in both arrays and a larger count.
const c8* const CVornCameraSceneNode::AspectRatioNames[] = {
	"Auto (screen resolution)", "4:3", "16:9", "3:2", "2:1", "2.35:1", "1:1", 0};

const f32 CVornCameraSceneNode::AspectRatioValues[] = {0.f, 1.3333334f, 1.7777778f, 1.5f, 2.0f, 2.35f, 1.0f};

CVornCameraSceneNode::CVornCameraSceneNode(scene::ISceneNode* parent, scene::ISceneManager* manager, s32 id,
										   const core::vector3df& position, const core::vector3df& lookat)
	: scene::ICameraSceneNode(parent, manager, id, position), Target(lookat), UpVector(0.f, 1.f, 0.f),
	  Fovy(core::PI / 2.5f), Aspect(FallbackAspect), ZNear(1.f), ZFar(3000.f),
	  Box(-3.3333333f, -3.3333333f, -3.3333333f, 3.3333333f, 3.3333333f, 3.3333333f), InputReceiverEnabled(true),
	  TargetAndRotationAreBound(false), Active(false), AutomaticAspect(true)
{
	// AutomaticAspect starts true, so the fallback set above is replaced by the render target's
	// ratio, e.g. 1920 x 1080 gives 1.7777778.
	Aspect = getRenderTargetAspect();
	recalculateProjectionMatrix();
	recalculateViewArea();
}

bool CVornCameraSceneNode::isNearZero(f32 value)
{
	// The same 1e-6 tolerance decides whether an aspect of 0 means automatic, both in
	// setAspectRatio and in describe.
	return core::abs_(value) <= 1e-6f;
}

f32 CVornCameraSceneNode::getRenderTargetAspect() const
{
	// Without a driver or with a zero height or width, this returns 4:3 rather than dividing by
	// zero or producing a ratio of 0.
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
	if (!driver)
		return FallbackAspect;
	const core::dimension2du& size = driver->getCurrentRenderTargetSize();
	if (size.Height == 0)
		return FallbackAspect;
	const f32 aspect = static_cast<f32>(size.Width) / static_cast<f32>(size.Height);
	return isNearZero(aspect) ? FallbackAspect : aspect;
}

void CVornCameraSceneNode::applyAutomaticAspect()
{
	if (AutomaticAspect)
		Aspect = getRenderTargetAspect();
}

void CVornCameraSceneNode::recalculateProjectionMatrix()
{
	// The projection is left-handed. The frustum planes are not rebuilt here; they follow at the
	// next recalculateViewArea.
	ViewArea.getTransform(video::ETS_PROJECTION).buildProjectionMatrixPerspectiveFovLH(Fovy, Aspect, ZNear, ZFar);
}

void CVornCameraSceneNode::recalculateViewArea()
{
	ViewArea.cameraPosition = getAbsolutePosition();
	core::matrix4 viewProjection(core::matrix4::EM4CONST_NOTHING);
	// The planes are derived from projection times view, so both matrices must be current before
	// this call.
	viewProjection.setbyproduct_nocheck(ViewArea.getTransform(video::ETS_PROJECTION),
										ViewArea.getTransform(video::ETS_VIEW));
	ViewArea.setFrom(viewProjection);
}

void CVornCameraSceneNode::updateViewMatrix()
{
	const core::vector3df position = getAbsolutePosition();
	core::vector3df direction = Target - position;
	direction.normalize();
	core::vector3df up = UpVector;
	up.normalize();
	// Looking along the up vector leaves the view undefined; tilt the up
	// vector a little instead.
	if (core::equals(core::abs_(direction.dotProduct(up)), 1.f))
		up.X += 0.5f;

	core::matrix4& view = ViewArea.getTransform(video::ETS_VIEW);
	view.buildCameraLookAtMatrixLH(position, Target, up);
	// Affector is applied on top of the look-at matrix; its default identity value leaves the view
	// unchanged.
	view *= Affector;
	recalculateViewArea();
}

void CVornCameraSceneNode::setProjectionMatrix(const core::matrix4& projection, bool isOrthogonal)
{
	// Any later setFOV, setNearValue, setFarValue or setAspectRatio rebuilds a perspective matrix
	// and discards this one.
	IsOrthogonal = isOrthogonal;
	ViewArea.getTransform(video::ETS_PROJECTION) = projection;
}

const core::matrix4& CVornCameraSceneNode::getProjectionMatrix() const
{
	return ViewArea.getTransform(video::ETS_PROJECTION);
}

const core::matrix4& CVornCameraSceneNode::getViewMatrix() const
{
	return ViewArea.getTransform(video::ETS_VIEW);
}

void CVornCameraSceneNode::setViewMatrixAffector(const core::matrix4& affector)
{
	Affector = affector;
}

const core::matrix4& CVornCameraSceneNode::getViewMatrixAffector() const
{
	return Affector;
}

bool CVornCameraSceneNode::OnEvent(const SEvent& event)
{
	if (!InputReceiverEnabled)
		return false;

	// A behaviour may remove itself (or others) while handling the event:
	// work on a held copy of the list.
	core::array<scene::ISceneNodeAnimator*> receivers;
	for (scene::ISceneNodeAnimator* animator : Animators)
	{
		if (animator->isEventReceiverEnabled())
		{
			animator->grab();
			receivers.push_back(animator);
		}
	}
	bool consumed = false;
	for (u32 i = 0; i < receivers.size(); ++i)
	{
		// Once one behaviour consumes the event, the rest are not offered it, but every grabbed
		// behaviour is still dropped.
		if (!consumed && receivers[i]->OnEvent(event))
			consumed = true;
		receivers[i]->drop();
	}
	return consumed;
}

void CVornCameraSceneNode::setTarget(const core::vector3df& pos)
{
	Target = pos;
	// With binding on, the node's rotation is made to face the target, measured from the absolute
	// position as last computed.
	if (TargetAndRotationAreBound)
		ISceneNode::setRotation((Target - getAbsolutePosition()).getHorizontalAngle());
}

void CVornCameraSceneNode::setRotation(const core::vector3df& rotation)
{
	if (TargetAndRotationAreBound)
		Target = getAbsolutePosition() + rotation.rotationToDirection();
	ISceneNode::setRotation(rotation);
}

const core::vector3df& CVornCameraSceneNode::getTarget() const
{
	return Target;
}

void CVornCameraSceneNode::setUpVector(const core::vector3df& pos)
{
	UpVector = pos;
}

const core::vector3df& CVornCameraSceneNode::getUpVector() const
{
	return UpVector;
}

f32 CVornCameraSceneNode::getNearValue() const
{
	return ZNear;
}

f32 CVornCameraSceneNode::getFarValue() const
{
	return ZFar;
}

f32 CVornCameraSceneNode::getAspectRatio() const
{
	return Aspect;
}

f32 CVornCameraSceneNode::getFOV() const
{
	return Fovy;
}

void CVornCameraSceneNode::setNearValue(f32 zn)
{
	ZNear = zn;
	recalculateProjectionMatrix();
}

void CVornCameraSceneNode::setFarValue(f32 zf)
{
	ZFar = zf;
	recalculateProjectionMatrix();
}

void CVornCameraSceneNode::setAspectRatio(f32 aspect)
{
	Aspect = aspect;
	// A value of 0 switches to automatic and is replaced by the render target ratio. Any other
	// value, such as 1.5, is kept as a fixed ratio.
	AutomaticAspect = isNearZero(aspect);
	applyAutomaticAspect();
	recalculateProjectionMatrix();
}

void CVornCameraSceneNode::setFOV(f32 fovy)
{
	Fovy = fovy;
	recalculateProjectionMatrix();
}

const scene::SViewFrustum* CVornCameraSceneNode::getViewFrustum() const
{
	return &ViewArea;
}

void CVornCameraSceneNode::setInputReceiverEnabled(bool enabled)
{
	InputReceiverEnabled = enabled;
}

bool CVornCameraSceneNode::isInputReceiverEnabled() const
{
	return InputReceiverEnabled;
}

void CVornCameraSceneNode::bindTargetAndRotation(bool bound)
{
	TargetAndRotationAreBound = bound;
}

bool CVornCameraSceneNode::getTargetAndRotationBinding() const
{
	return TargetAndRotationAreBound;
}

void CVornCameraSceneNode::OnRegisterSceneNode()
{
	updateViewMatrix();
	// Only the active camera joins the camera pass. The view is rebuilt for every camera at each
	// registration, whether it is active or not.
	if (SceneManager->getActiveCamera() == this)
		SceneManager->registerNodeForRendering(this, scene::ESNRP_CAMERA);
	ISceneNode::OnRegisterSceneNode();
}

void CVornCameraSceneNode::render()
{
	// The scene manager draws the active camera twice a frame: before
	// registration, so that culling sees where it now stands, and in the
	// camera pass, right after registration has built the view again.
	if (!SceneManager || SceneManager->getSceneNodeRenderPass() != scene::ESNRP_CAMERA)
		updateViewMatrix();
	// The view matrix is updated even when there is no driver; only the transfer of the matrices
	// to the driver is skipped.
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : 0;
	if (!driver)
		return;
	driver->setTransform(video::ETS_PROJECTION, ViewArea.getTransform(video::ETS_PROJECTION));
	driver->setTransform(video::ETS_VIEW, ViewArea.getTransform(video::ETS_VIEW));
}

const core::aabbox3d<f32>& CVornCameraSceneNode::getBoundingBox() const
{
	return Box;
}

scene::ESCENE_NODE_TYPE CVornCameraSceneNode::getType() const
{
	return static_cast<scene::ESCENE_NODE_TYPE>(EVNT_CAMERA);
}

scene::ISceneNode* CVornCameraSceneNode::clone(scene::ISceneNode* newParent, scene::ISceneManager* newManager)
{
	if (!newParent)
		newParent = Parent;
	if (!newManager)
		newManager = SceneManager;

	// The constructor builds its own matrices, but the copies below overwrite them with this
	// camera's frustum and lens values.
	CVornCameraSceneNode* node = new CVornCameraSceneNode(newParent, newManager, ID, RelativeTranslation, Target);
	node->ISceneNode::cloneMembers(this, newManager);
	node->ICameraSceneNode::cloneMembers(this);
	node->Box = Box;
	node->Target = Target;
	node->UpVector = UpVector;
	node->Fovy = Fovy;
	node->Aspect = Aspect;
	node->ZNear = ZNear;
	node->ZFar = ZFar;
	node->ViewArea = ViewArea;
	node->InputReceiverEnabled = InputReceiverEnabled;
	node->TargetAndRotationAreBound = TargetAndRotationAreBound;
	// A copy never takes over as the scene's start camera.
	node->Active = false;
	node->AutomaticAspect = true;

	// When there is a parent, the parent holds its own reference, so the creation reference is
	// released. With no parent, the caller owns the returned node.
	if (newParent)
		node->drop();
	return node;
}

s32 CVornCameraSceneNode::getAspectRatioIndex() const
{
	if (AutomaticAspect)
		return 0;
	for (s32 i = 1; i < AspectRatioCount; ++i)
	{
		// For example, 1.7777778 gives index 2, while 1.6 matches nothing and gives 0, which reads
		// back as automatic.
		if (core::abs_(AspectRatioValues[i] - Aspect) <= 1e-6f)
			return i;
	}
	return 0;
}

void CVornCameraSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	CVornNodeAttributes::writeBase(this, out, true);
	out->addVector3d("Target", Target);
	out->addVector3d("UpVector", UpVector);
	// Stored in degrees: the default PI / 2.5 is written as 72.
	out->addFloat("FieldOfView_Degrees", Fovy * core::RADTODEG);
	out->addEnum("AspectRatio", getAspectRatioIndex(), AspectRatioNames);
	out->addFloat("NearPlane", ZNear);
	out->addFloat("FarPlane", ZFar);
	out->addBool("Active", Active);
}

void CVornCameraSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return;
	CVornNodeAttributes::readBase(this, in, true);
	if (in->existsAttribute("Target"))
		Target = in->getAttributeAsVector3d("Target");
	if (in->existsAttribute("UpVector"))
		UpVector = in->getAttributeAsVector3d("UpVector");
	if (in->existsAttribute("FieldOfView_Degrees"))
		Fovy = in->getAttributeAsFloat("FieldOfView_Degrees") * core::DEGTORAD;
	if (in->existsAttribute("AspectRatio"))
	{
		// A string that matches no choice leaves both the aspect and the automatic flag unchanged.
		const core::stringc value = in->getAttributeAsString("AspectRatio");
		for (s32 i = 0; i < AspectRatioCount; ++i)
		{
			if (value != AspectRatioNames[i])
				continue;
			AutomaticAspect = i == 0;
			if (!AutomaticAspect)
				Aspect = AspectRatioValues[i];
			break;
		}
	}
	if (in->existsAttribute("NearPlane"))
		ZNear = in->getAttributeAsFloat("NearPlane");
	if (in->existsAttribute("FarPlane"))
		ZFar = in->getAttributeAsFloat("FarPlane");
	if (in->existsAttribute("Active"))
		Active = in->getAttributeAsBool("Active");

	// Missing attributes keep their current values. Only the projection is rebuilt here; the view
	// waits for the next registration or render.
	applyAutomaticAspect();
	recalculateProjectionMatrix();
}

IReferenceCounted* CVornCameraSceneNode::create(const SVornCreation& creation)
{
	// Returns null if allocation fails. The node has no parent, so the caller owns the only
	// reference.
	return new (std::nothrow) CVornCameraSceneNode(nullptr, creation.SceneManager, creation.Id, creation.Position,
		core::vector3df(0.f, 0.f, 100.f));
}

void CVornCameraSceneNode::describe(IVornRecordFields& f)
{
	Box = f.box("Box", Box);
	Target = f.vector3("Target", Target);
	UpVector = f.vector3("UpVector", UpVector);
	Fovy = f.float32("Fovy", Fovy);
	// 0 stands for the automatic aspect: width / height of the render target.
	const f32 stored = f.float32("Aspect", AutomaticAspect ? 0.f : Aspect);
	AutomaticAspect = isNearZero(stored);
	if (!AutomaticAspect)
		Aspect = stored;
	ZNear = f.float32("ZNear", ZNear);
	ZFar = f.float32("ZFar", ZFar);
	Active = f.bool8("Active", Active);
}

void CVornCameraSceneNode::afterRead(CVornDeserializer*)
{
	applyAutomaticAspect();
	recalculateProjectionMatrix();
	// The frustum's camera position is set now, but its planes stay as they were until
	// updateViewMatrix runs.
	ViewArea.cameraPosition = getAbsolutePosition();
}

} // namespace tandril
