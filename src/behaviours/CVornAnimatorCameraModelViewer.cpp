/*
 * Orbits a camera around its target on a sphere of radius Radius. Each frame, mouse motion becomes
 * sideways and vertical steps scaled by the elapsed time; the motion is read either as the
 * cursor's offset from the window centre or as a drag while a button is held. The moved position
 * is then pulled back onto the sphere. OnEvent passes mouse input to the mouse-look helper, which
 * animateNode reads, and the camera only turns while it is the scene's active camera.
 */
#include "behaviours/CVornAnimatorCameraModelViewer.h"

#include "behaviours/CVornAnimationDrawing.h"
#include "behaviours/EVornBehaviourType.h"
#include "format/IVornRecordFields.h"
#include "nodes/EVornNodeType.h"

#include <IAttributes.h>
#include <ICameraSceneNode.h>
#include <ISceneManager.h>

#include <cmath>
#include <new>

using namespace irr;

namespace tandril
{

namespace
{

//! Turns below this are noise.
const f32 TurnTolerance = 1e-6f;
//! The window size the dragged amounts were tuned for.
const f32 DragWidth = 640.f;
const f32 DragHeight = 480.f;
// Divides drag steps: with RotateSpeed 300, dragging a tenth of the height gives 0.1 x 480 x 300 /
// 2500 = 5.76 per millisecond.
const f32 DragScale = 2500.f;

} // namespace

CVornAnimatorCameraModelViewer::CVornAnimatorCameraModelViewer(scene::ISceneManager* manager,
	gui::ICursorControl* cursor)
	: CVornAnimator(manager), Mouse(cursor)
{
}

bool CVornAnimatorCameraModelViewer::OnEvent(const SEvent& event)
{
	if (event.EventType != EET_MOUSE_INPUT_EVENT)
		return false;
	return Mouse.onMouseEvent(event.MouseInput, LookOnlyWhenMouseDown);
}

void CVornAnimatorCameraModelViewer::animateNode(scene::ISceneNode* node, u32 timeMs)
{
	if (!node || node->getType() != scene::ESCENE_NODE_TYPE(EVNT_CAMERA))
		return;
	auto* camera = dynamic_cast<scene::ICameraSceneNode*>(node);
	if (!camera)
		return;
	// With no scene manager the camera always counts as active; otherwise only the active camera
	// reads the mouse.
	const bool active = !SceneManager || SceneManager->getActiveCamera() == camera;

	if (FirstUpdate)
	{
		camera->updateAbsolutePosition();
		// Starting the clock here makes the first step's dt zero.
		LastTime = timeMs;
		FirstUpdate = false;
	}
	// WasInactive starts true, so the first active frame also recentres. Recentring drops cursor
	// travel gathered while inactive, which would otherwise turn the view in one jump; drag mode
	// has no centre to reset.
	if (!active)
		WasInactive = true;
	else if (WasInactive && Mouse.getCursorControl() && !LookOnlyWhenMouseDown)
	{
		Mouse.recentre();
		WasInactive = false;
	}

	const f32 dt = f32(timeMs - LastTime);
	LastTime = timeMs;
	core::vector3df p = camera->getPosition();
	const core::vector3df g = camera->getTarget();
	// u is the view direction; crossed with the up vector it gives the sideways axis.
	const core::vector3df u = g - camera->getAbsolutePosition();

	f32 h = 0.f;
	f32 v = 0.f;
	if (active && Mouse.getCursorControl())
	{
		Mouse.readCursor();
		const core::position2df c = Mouse.getCursor();
		if (!LookOnlyWhenMouseDown)
		{
			// Cursor coordinates are relative, so c.X = 0.6 with RotateSpeed 300 gives h = (0.5 -
			// 0.6) x 300 = -30. Recentring makes the next frame measure only new motion.
			if (c != Mouse.getCentre())
			{
				v = (0.5f - c.Y) * RotateSpeed;
				h = (0.5f - c.X) * RotateSpeed;
				Mouse.recentre();
			}
		}
		else if (Mouse.isMouseDown())
		{
			v = (Mouse.getMouseDown().Y - c.Y) * -DragHeight * RotateSpeed / DragScale;
			h = RotateSpeed * ((Mouse.getMouseDown().X - c.X) * -DragWidth) / DragScale;
			// Moving the drag origin to the cursor means the next frame turns only by further
			// dragging.
			Mouse.setMouseDown(c);
		}
	}

	core::vector3df side = u.crossProduct(camera->getUpVector());
	// Flattening to Y = 0 keeps horizontal turns level around the target.
	side.Y = 0.f;
	side.normalize();
	if (std::fabs(h) > TurnTolerance)
		p += side * dt * h;

	if (!NoVerticalMovement && std::fabs(v) > TurnTolerance)
	{
		core::vector3df up = camera->getUpVector();
		up.normalize();
		const core::vector3df q = p + up * dt * v;
		// Keeps the camera off the vertical axis through the target, where
		// the orbit would flip over.
		const f32 keepAway = Radius / 10.f;
		// With Radius 100 the limit is 10. The vertical step is dropped unless the camera is over
		// 10 units from the target and the new point is over 10 units horizontally from the
		// target's vertical axis.
		if (p.getDistanceFrom(g) > keepAway && g.getDistanceFrom(core::vector3df(q.X, g.Y, q.Z)) > keepAway)
			p = q;
	}

	core::vector3df outwards = p - g;
	outwards.normalize();
	// The steps above only choose a direction. Projecting onto the sphere keeps the distance
	// exactly Radius, however large dt x h or dt x v was.
	camera->setPosition(g + outwards * Radius);
}

scene::ISceneNodeAnimator* CVornAnimatorCameraModelViewer::createClone(scene::ISceneNode*,
	scene::ISceneManager* newManager)
{
	// Only RotateSpeed is carried over; the clone's radius, vertical setting and look mode start
	// at their defaults.
	CVornAnimatorCameraModelViewer* clone =
		new CVornAnimatorCameraModelViewer(newManager ? newManager : SceneManager, Mouse.getCursorControl());
	clone->RotateSpeed = RotateSpeed;
	return clone;
}

scene::ESCENE_NODE_ANIMATOR_TYPE CVornAnimatorCameraModelViewer::getType() const
{
	return toAnimatorType(EVBT_CAMERA_MODEL_VIEWER);
}

void CVornAnimatorCameraModelViewer::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	out->addFloat("Radius", Radius);
	out->addFloat("RotateSpeed", RotateSpeed);
	// Written inverted, as an allowance; deserializeAttributes inverts it back.
	out->addBool("VerticalMovementAllowed", !NoVerticalMovement);
	out->addBool("LookOnlyWhenMouseDown", LookOnlyWhenMouseDown);
}

void CVornAnimatorCameraModelViewer::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return;
	// An attribute left out keeps its value, as with every field list.
	if (in->existsAttribute("Radius"))
		Radius = in->getAttributeAsFloat("Radius");
	if (in->existsAttribute("RotateSpeed"))
		RotateSpeed = in->getAttributeAsFloat("RotateSpeed");
	if (in->existsAttribute("VerticalMovementAllowed"))
		NoVerticalMovement = !in->getAttributeAsBool("VerticalMovementAllowed");
	if (in->existsAttribute("LookOnlyWhenMouseDown"))
		LookOnlyWhenMouseDown = in->getAttributeAsBool("LookOnlyWhenMouseDown");
}

void CVornAnimatorCameraModelViewer::describe(IVornRecordFields& f)
{
	Radius = f.float32("Radius", Radius);
	RotateSpeed = f.float32("RotateSpeed", RotateSpeed);
	NoVerticalMovement = f.bool8("NoVerticalMovement", NoVerticalMovement);
	// Only bit 0 of the stored integer counts: 2 reads as false, 3 as true.
	LookOnlyWhenMouseDown = (f.int32("LookOnlyWhenMouseDown", LookOnlyWhenMouseDown ? 1 : 0) & 1) != 0;
}

void CVornAnimatorCameraModelViewer::drawAnimation(video::IVideoDriver* driver, scene::ISceneNode* node,
	video::SColor color)
{
	auto* camera = dynamic_cast<scene::ICameraSceneNode*>(node);
	if (!driver || !camera || node->getType() != scene::ESCENE_NODE_TYPE(EVNT_CAMERA))
		return;
	CVornAnimationDrawing::begin(driver);
	const core::vector3df& target = camera->getTarget();
	// The three circles outline the sphere the camera is kept on.
	CVornAnimationDrawing::drawCircle(driver, target, Radius, CVornAnimationDrawing::ECP_XZ, color);
	CVornAnimationDrawing::drawCircle(driver, target, Radius, CVornAnimationDrawing::ECP_YZ, color);
	CVornAnimationDrawing::drawCircle(driver, target, Radius, CVornAnimationDrawing::ECP_XY, color);
}

IReferenceCounted* CVornAnimatorCameraModelViewer::create(const SVornCreation& creation)
{
	// Allocation failure returns null instead of throwing.
	return new (std::nothrow) CVornAnimatorCameraModelViewer(creation.SceneManager, creation.CursorControl);
}

} // namespace tandril
