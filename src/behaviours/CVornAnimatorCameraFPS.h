#ifndef TANDRIL_BEHAVIOURS_CVORNANIMATORCAMERAFPS_H
#define TANDRIL_BEHAVIOURS_CVORNANIMATORCAMERAFPS_H

#include "behaviours/CVornMouseLookInput.h"
#include "behaviours/IVornBehaviour.h"
#include "format/SVornCreation.h"
#include "scene/IVornMouseLookController.h"

#include <ISceneNodeAnimatorCameraFPS.h>
#include <SKeyMap.h>

namespace tandril
{

//! First-person steering of a document camera (type 104): the mouse turns
//! the view, keys walk and strafe on the virtual clock, the jump key asks
//! the camera's collision response to jump.
class CVornAnimatorCameraFPS : public irr::scene::ISceneNodeAnimatorCameraFPS,
							   public IVornBehaviour,
							   public IVornMouseLookController
{
public:
	//! Actions of the key map; the values are the engine's key actions.
	enum E_ACTION
	{
		EA_FORWARD = 0,
		EA_BACKWARD,
		EA_STRAFE_LEFT,
		EA_STRAFE_RIGHT,
		EA_JUMP,
		EA_COUNT
	};

	//! One key map entry; a second key of 0 is none.
	struct SKeyEntry
	{
		E_ACTION Action;
		irr::EKEY_CODE Key;
		irr::EKEY_CODE SecondKey;
	};

	//! No reference is taken of manager; one is held of cursor (may be null).
	CVornAnimatorCameraFPS(irr::scene::ISceneManager* manager, irr::gui::ICursorControl* cursor);

	// ISceneNodeAnimator
	void animateNode(irr::scene::ISceneNode* node, irr::u32 timeMs) override;
	irr::scene::ISceneNodeAnimator* createClone(irr::scene::ISceneNode* node,
		irr::scene::ISceneManager* newManager = 0) override;
	irr::scene::ESCENE_NODE_ANIMATOR_TYPE getType() const override;
	bool isEventReceiverEnabled() const override { return true; }
	bool OnEvent(const irr::SEvent& event) override;
	void serializeAttributes(irr::io::IAttributes* out, irr::io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(irr::io::IAttributes* in, irr::io::SAttributeReadWriteOptions* options = 0) override;

	// ISceneNodeAnimatorCameraFPS
	irr::f32 getMoveSpeed() const override { return MoveSpeed; }
	void setMoveSpeed(irr::f32 speed) override { MoveSpeed = speed; }
	irr::f32 getRotateSpeed() const override { return RotateSpeed; }
	void setRotateSpeed(irr::f32 speed) override { RotateSpeed = speed; }
	//! One entry per pair whose action is a walking or jumping one, in order.
	void setKeyMap(irr::SKeyMap* map, irr::u32 count) override;
	void setKeyMap(const irr::core::array<irr::SKeyMap>& map) override;
	//! Every key of the map, second keys after their entry's first.
	const irr::core::array<irr::SKeyMap>& getKeyMap() const override { return EngineKeyMap; }
	void setVerticalMovement(bool allow) override { NoVerticalMovement = !allow; }
	//! The document has no inverted look; the view always follows the mouse.
	void setInvertMouse(bool) override {}

	void setJumpSpeed(irr::f32 speed) { JumpSpeed = speed; }
	irr::f32 getJumpSpeed() const { return JumpSpeed; }
	irr::f32 getMaxVerticalAngle() const { return MaxVerticalAngle; }
	void setMaxVerticalAngle(irr::f32 degrees) { MaxVerticalAngle = degrees; }
	bool getNoVerticalMovement() const { return NoVerticalMovement; }
	const irr::core::array<SKeyEntry>& getKeyEntries() const { return KeyEntries; }
	bool isPressed(E_ACTION action) const { return Pressed[action]; }

	// IVornMouseLookController
	bool getLookOnlyWhenMouseDown() const override { return LookOnlyWhenMouseDown; }
	void setLookOnlyWhenMouseDown(bool on) { LookOnlyWhenMouseDown = on; }

	// IVornBehaviour
	void describe(IVornRecordFields& fields) override;

	//! The factory of the type registry.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

private:
	void setDefaultKeyMap();
	void replaceKeyMap(const irr::SKeyMap* map, irr::u32 count);
	void rebuildEngineKeyMap();
	//! The pitch kept within MaxVerticalAngle of the horizon.
	irr::f32 limitPitch(irr::f32 pitch) const;

	irr::f32 MaxVerticalAngle = 88.f;
	irr::f32 MoveSpeed = 0.1f;
	irr::f32 RotateSpeed = 300.f;
	irr::f32 JumpSpeed = 4.f;
	bool NoVerticalMovement = false;
	bool LookOnlyWhenMouseDown = false;

	irr::core::array<SKeyEntry> KeyEntries;
	irr::core::array<irr::SKeyMap> EngineKeyMap;
	irr::scene::ISceneManager* SceneManager;
	CVornMouseLookInput Mouse;
	irr::u32 LastTime = 0;
	bool FirstUpdate = true;
	bool Pressed[EA_COUNT] = {};
	irr::core::vector3df LastTarget;
};

} // namespace tandril

#endif
