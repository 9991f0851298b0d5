/*
 * Moves and turns the active camera from the keyboard and the mouse, first-person style. OnEvent
 * records which movement actions are held in Pressed and passes mouse events to Mouse; each frame,
 * animateNode turns the view from the cursor, moves the position along the view and side
 * directions scaled by elapsed milliseconds and MoveSpeed, and asks collision-response behaviours
 * to jump. KeyEntries keeps up to two keys per action, and EngineKeyMap is rebuilt from it after
 * every change in the engine's one-key-per-entry form. Settings go through engine attributes or
 * the field list.
 */
#include "behaviours/CVornAnimatorCameraFPS.h"

#include "behaviours/CVornAnimator.h"
#include "behaviours/EVornBehaviourType.h"
#include "format/IVornRecordFields.h"
#include "nodes/EVornNodeType.h"

#include <IAttributes.h>
#include <ICameraSceneNode.h>
#include <ISceneManager.h>
#include <ISceneNodeAnimatorCollisionResponse.h>
#include <matrix4.h>

#include <cmath>
#include <new>

using namespace irr;

namespace tandril
{

namespace
{

// Key code 0 marks an entry without a second key.
const EKEY_CODE NoKey = EKEY_CODE(0);

bool isFinite(const core::vector3df& v)
{
	return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
}

} // namespace

CVornAnimatorCameraFPS::CVornAnimatorCameraFPS(scene::ISceneManager* manager, gui::ICursorControl* cursor)
	: SceneManager(manager), Mouse(cursor)
{
	// Each camera starts with the arrows and W, S, A, D to move and space to jump.
	setDefaultKeyMap();
}

void CVornAnimatorCameraFPS::setDefaultKeyMap()
{
	KeyEntries.clear();
	KeyEntries.push_back({EA_FORWARD, KEY_UP, KEY_KEY_W});
	KeyEntries.push_back({EA_BACKWARD, KEY_DOWN, KEY_KEY_S});
	KeyEntries.push_back({EA_STRAFE_LEFT, KEY_LEFT, KEY_KEY_A});
	KeyEntries.push_back({EA_STRAFE_RIGHT, KEY_RIGHT, KEY_KEY_D});
	KeyEntries.push_back({EA_JUMP, KEY_SPACE, NoKey});
	rebuildEngineKeyMap();
}

// Flattens KeyEntries into the engine's form, one SKeyMap per key, so an entry with a second key
// gives two.
void CVornAnimatorCameraFPS::rebuildEngineKeyMap()
{
	EngineKeyMap.clear();
	for (u32 i = 0; i < KeyEntries.size(); ++i)
	{
		EngineKeyMap.push_back(SKeyMap(irr::EKEY_ACTION(KeyEntries[i].Action), KeyEntries[i].Key));
		if (KeyEntries[i].SecondKey != NoKey)
			EngineKeyMap.push_back(SKeyMap(irr::EKEY_ACTION(KeyEntries[i].Action), KeyEntries[i].SecondKey));
	}
}

void CVornAnimatorCameraFPS::setKeyMap(SKeyMap* map, u32 count)
{
	replaceKeyMap(map, count);
}

void CVornAnimatorCameraFPS::setKeyMap(const core::array<SKeyMap>& map)
{
	replaceKeyMap(map.const_pointer(), map.size());
}

// Map entries whose action lies outside 0..EA_COUNT-1 are dropped; the engine form has one key per
// entry, so no entry here gets a second key, and a null map leaves no keys at all.
void CVornAnimatorCameraFPS::replaceKeyMap(const SKeyMap* map, u32 count)
{
	KeyEntries.clear();
	for (u32 i = 0; map && i < count; ++i)
		if (s32(map[i].Action) >= 0 && s32(map[i].Action) < EA_COUNT)
			KeyEntries.push_back({E_ACTION(map[i].Action), map[i].KeyCode, NoKey});
	rebuildEngineKeyMap();
}

bool CVornAnimatorCameraFPS::OnEvent(const SEvent& event)
{
	if (event.EventType == EET_MOUSE_INPUT_EVENT)
		return Mouse.onMouseEvent(event.MouseInput, LookOnlyWhenMouseDown);
	if (event.EventType != EET_KEY_INPUT_EVENT)
		return false;
	// Only the first entry holding the key is updated, and the event is then consumed; events for
	// other keys pass on.
	for (u32 i = 0; i < KeyEntries.size(); ++i)
	{
		const SKeyEntry& entry = KeyEntries[i];
		if (entry.Key == event.KeyInput.Key || (entry.SecondKey != NoKey && entry.SecondKey == event.KeyInput.Key))
		{
			Pressed[entry.Action] = event.KeyInput.PressedDown;
			return true;
		}
	}
	return false;
}

// Pulls a pitch past the limit back to it, with angles wrapped to 0..360: above 2 * max it counts
// as looking up and becomes 360 - max, otherwise max. E.g. max 88: 200 becomes 272, 100 becomes
// 88, while 30 and 300 stay.
f32 CVornAnimatorCameraFPS::limitPitch(f32 pitch) const
{
	if (2.f * MaxVerticalAngle < pitch && pitch < 360.f - MaxVerticalAngle)
		return 360.f - MaxVerticalAngle;
	if (MaxVerticalAngle < pitch && pitch < 360.f - MaxVerticalAngle)
		return MaxVerticalAngle;
	return pitch;
}

void CVornAnimatorCameraFPS::animateNode(scene::ISceneNode* node, u32 timeMs)
{
	// Acts only on this document's camera node type, and only when it is the active camera and
	// outside the editor.
	if (!node || node->getType() != scene::ESCENE_NODE_TYPE(EVNT_CAMERA))
		return;
	auto* camera = dynamic_cast<scene::ICameraSceneNode*>(node);
	if (!camera || (SceneManager && SceneManager->getActiveCamera() != camera)
		|| CVornAnimator::isEditorMode(SceneManager))
		return;

	// The first frame only records the time, so dt starts at 0, and recentres a free-look cursor
	// so the view does not jump.
	if (FirstUpdate)
	{
		camera->updateAbsolutePosition();
		if (!LookOnlyWhenMouseDown)
			Mouse.recentre();
		LastTime = timeMs;
		FirstUpdate = false;
	}
	const f32 dt = f32(timeMs - LastTime);
	LastTime = timeMs;

	core::vector3df p = camera->getPosition();
	// Pitch and yaw in degrees from the current view direction; the mouse then changes them.
	core::vector3df r = (camera->getTarget() - camera->getAbsolutePosition()).getHorizontalAngle();

	if (Mouse.getCursorControl())
	{
		Mouse.readCursor();
		const core::position2df& cursor = Mouse.getCursor();
		if (LookOnlyWhenMouseDown)
		{
			if (Mouse.isMouseDown())
			{
				// Drag mode: turns by the cursor's travel since the last frame, then makes the
				// current position the new reference.
				r.Y -= (Mouse.getMouseDown().X - cursor.X) * RotateSpeed;
				r.X -= (Mouse.getMouseDown().Y - cursor.Y) * RotateSpeed;
				Mouse.setMouseDown(cursor);
			}
		}
		else if (cursor != Mouse.getCentre())
		{
			// Free look: turns by the offset from 0.5 and recentres; e.g. cursor X 0.6 with
			// RotateSpeed 100 adds 10 degrees of yaw. Pitch is limited in this mode only.
			r.Y -= (0.5f - cursor.X) * RotateSpeed;
			r.X -= (0.5f - cursor.Y) * RotateSpeed;
			r.X = limitPitch(r.X);
			Mouse.recentre();
		}
	}

	// The target is put reach units ahead, at least 1 and growing with the position's distance
	// from the origin; e.g. position (3, 4, 0) gives 5.
	const f32 reach = core::max_(1.f, p.getLength());
	core::matrix4 turn;
	turn.setRotationDegrees(core::vector3df(r.X, r.Y, 0.f));
	core::vector3df t(0.f, 0.f, reach);
	turn.transformVect(t);
	// Without vertical movement the walk direction comes from the yaw alone, so looking up or down
	// does not lift the camera.
	core::vector3df m = t;
	if (NoVerticalMovement)
	{
		core::matrix4 yaw;
		yaw.setRotationDegrees(core::vector3df(0.f, r.Y, 0.f));
		m.set(0.f, 0.f, reach);
		yaw.transformVect(m);
	}
	// Normalised, so a step is dt * MoveSpeed whatever reach is; e.g. 16 ms at 0.5 moves 8 units.
	m.normalize();

	if (Pressed[EA_FORWARD])
		p += m * dt * MoveSpeed;
	if (Pressed[EA_BACKWARD])
		p -= m * dt * MoveSpeed;

	// The side direction is perpendicular to the view and the camera's up vector; without vertical
	// movement it is flattened.
	core::vector3df s = t.crossProduct(camera->getUpVector());
	if (NoVerticalMovement)
		s.Y = 0.f;
	s.normalize();
	if (Pressed[EA_STRAFE_LEFT])
		p += s * dt * MoveSpeed;
	if (Pressed[EA_STRAFE_RIGHT])
		p -= s * dt * MoveSpeed;

	if (Pressed[EA_JUMP])
	{
		// Jumps through each collision-response behaviour on the camera that is not falling; while
		// the key is held, it asks again every frame.
		const core::list<scene::ISceneNodeAnimator*>& animators = camera->getAnimators();
		for (core::list<scene::ISceneNodeAnimator*>::ConstIterator it = animators.begin(); it != animators.end(); ++it)
			if (s32((*it)->getType()) == EVBT_COLLISION_RESPONSE)
				if (auto* response = dynamic_cast<scene::ISceneNodeAnimatorCollisionResponse*>(*it))
					if (!response->isFalling())
						response->jump(JumpSpeed);
	}

	// Absurd speeds overflow the arithmetic; the camera then stays as it was
	// rather than being put at a position that is not a number.
	if (!isFinite(p) || !isFinite(t))
		return;
	camera->setPosition(p);
	// Keeps the relative target vector, not the world-space target.
	LastTarget = t;
	camera->setTarget(p + t);
}

scene::ISceneNodeAnimator* CVornAnimatorCameraFPS::createClone(scene::ISceneNode*, scene::ISceneManager* newManager)
{
	// Copies the settings and keys; input state and timing are not copied, so the clone starts
	// with its constructor's state.
	CVornAnimatorCameraFPS* clone =
		new CVornAnimatorCameraFPS(newManager ? newManager : SceneManager, Mouse.getCursorControl());
	clone->MaxVerticalAngle = MaxVerticalAngle;
	clone->MoveSpeed = MoveSpeed;
	clone->RotateSpeed = RotateSpeed;
	clone->JumpSpeed = JumpSpeed;
	clone->NoVerticalMovement = NoVerticalMovement;
	clone->LookOnlyWhenMouseDown = LookOnlyWhenMouseDown;
	clone->KeyEntries = KeyEntries;
	clone->rebuildEngineKeyMap();
	return clone;
}

scene::ESCENE_NODE_ANIMATOR_TYPE CVornAnimatorCameraFPS::getType() const
{
	return static_cast<scene::ESCENE_NODE_ANIMATOR_TYPE>(EVBT_CAMERA_FPS);
}

void CVornAnimatorCameraFPS::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	out->addFloat("MaxVerticalAngle", MaxVerticalAngle);
	out->addFloat("MoveSpeed", MoveSpeed);
	out->addFloat("RotateSpeed", RotateSpeed);
	out->addFloat("JumpSpeed", JumpSpeed);
	// The attribute says CanFly, the inverse of NoVerticalMovement.
	out->addBool("CanFly", !NoVerticalMovement);
	out->addBool("LookOnlyWhenMouseDown", LookOnlyWhenMouseDown);
}

void CVornAnimatorCameraFPS::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return;
	// An attribute left out keeps its value, as with every field list.
	if (in->existsAttribute("MaxVerticalAngle"))
		MaxVerticalAngle = in->getAttributeAsFloat("MaxVerticalAngle");
	if (in->existsAttribute("MoveSpeed"))
		MoveSpeed = in->getAttributeAsFloat("MoveSpeed");
	if (in->existsAttribute("RotateSpeed"))
		RotateSpeed = in->getAttributeAsFloat("RotateSpeed");
	if (in->existsAttribute("JumpSpeed"))
		JumpSpeed = in->getAttributeAsFloat("JumpSpeed");
	if (in->existsAttribute("CanFly"))
		NoVerticalMovement = !in->getAttributeAsBool("CanFly");
	if (in->existsAttribute("LookOnlyWhenMouseDown"))
		LookOnlyWhenMouseDown = in->getAttributeAsBool("LookOnlyWhenMouseDown");
}

void CVornAnimatorCameraFPS::describe(IVornRecordFields& f)
{
	MaxVerticalAngle = f.float32("MaxVerticalAngle", MaxVerticalAngle);
	MoveSpeed = f.float32("MoveSpeed", MoveSpeed);
	RotateSpeed = f.float32("RotateSpeed", RotateSpeed);
	JumpSpeed = f.float32("JumpSpeed", JumpSpeed);
	NoVerticalMovement = f.bool8("NoVerticalMovement", NoVerticalMovement);
	// Only the low bit counts: a stored 3 reads as true, a 2 as false.
	LookOnlyWhenMouseDown = (f.int32("LookOnlyWhenMouseDown", LookOnlyWhenMouseDown ? 1 : 0) & 1) != 0;
}

IReferenceCounted* CVornAnimatorCameraFPS::create(const SVornCreation& creation)
{
	// nothrow: an allocation failure gives null; the cursor control comes from the creation
	// record.
	return new (std::nothrow) CVornAnimatorCameraFPS(creation.SceneManager, creation.CursorControl);
}

} // namespace tandril
