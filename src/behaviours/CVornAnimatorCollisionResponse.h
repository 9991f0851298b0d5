#ifndef TANDRIL_BEHAVIOURS_CVORNANIMATORCOLLISIONRESPONSE_H
#define TANDRIL_BEHAVIOURS_CVORNANIMATORCOLLISIONRESPONSE_H

#include "behaviours/IVornBehaviour.h"
#include "format/SVornCreation.h"
#include "scene/IVornCollisionWorldUser.h"

#include <ISceneNodeAnimatorCollisionResponse.h>
#include <triangle3d.h>

namespace irr::scene
{
class ICameraSceneNode;
}

namespace tandril
{

//! Slides whatever moved its node during a frame along the collision world
//! as an ellipsoid, adds gravity, falling and jumping (type 103).
/** The sweep is the engine's collision manager's; this class decides what it
is fed: the movement since the previous step, a gravity that grows while the
node falls, and the remaining push of a jump. */
class CVornAnimatorCollisionResponse : public irr::scene::ISceneNodeAnimatorCollisionResponse,
									   public IVornBehaviour,
									   public IVornCollisionWorldUser
{
public:
	//! Longest step in milliseconds; a stalled frame must not fling the node.
	static constexpr irr::u32 MaxStepMs = 150;
	//! Seconds of falling after which the pull stops growing.
	static constexpr irr::f32 MaxFallSeconds = 5.f;

	//! No reference is taken of manager.
	explicit CVornAnimatorCollisionResponse(irr::scene::ISceneManager* manager);
	~CVornAnimatorCollisionResponse() override;

	// ISceneNodeAnimator
	void animateNode(irr::scene::ISceneNode* node, irr::u32 timeMs) override;
	irr::scene::ISceneNodeAnimator* createClone(irr::scene::ISceneNode* node,
		irr::scene::ISceneManager* newManager = 0) override;
	irr::scene::ESCENE_NODE_ANIMATOR_TYPE getType() const override;
	void serializeAttributes(irr::io::IAttributes* out, irr::io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(irr::io::IAttributes* in, irr::io::SAttributeReadWriteOptions* options = 0) override;

	// ISceneNodeAnimatorCollisionResponse
	bool isFalling() const override { return Falling; }
	void setEllipsoidRadius(const irr::core::vector3df& radius) override { EllipsoidRadius = radius; }
	irr::core::vector3df getEllipsoidRadius() const override { return EllipsoidRadius; }
	void setGravity(const irr::core::vector3df& gravity) override { Gravity = gravity; }
	irr::core::vector3df getGravity() const override { return Gravity; }
	//! A push of jumpSpeed x 100 milliseconds against gravity.
	void jump(irr::f32 jumpSpeed) override;
	void setAnimateTarget(bool enable) override { AnimateTarget = enable; }
	bool getAnimateTarget() const override { return AnimateTarget; }
	void setEllipsoidTranslation(const irr::core::vector3df& translation) override { Translation = translation; }
	irr::core::vector3df getEllipsoidTranslation() const override { return Translation; }
	//! Holds one reference to world (null allowed); the node stops falling.
	void setWorld(irr::scene::ITriangleSelector* world) override;
	irr::scene::ITriangleSelector* getWorld() const override { return World; }
	//! The node is taken again on the next step, as after restart.
	void setTargetNode(irr::scene::ISceneNode* node) override;
	irr::scene::ISceneNode* getTargetNode() const override { return Node; }
	bool collisionOccurred() const override { return CollisionNode != nullptr; }
	const irr::core::vector3df& getCollisionPoint() const override { return CollisionPoint; }
	const irr::core::triangle3df& getCollisionTriangle() const override { return CollisionTriangle; }
	const irr::core::vector3df& getCollisionResultPosition() const override { return CollisionResult; }
	irr::scene::ISceneNode* getCollisionNode() const override { return CollisionNode; }
	//! Collisions are not reported to callbacks; the call is ignored.
	void setCollisionCallback(irr::scene::ICollisionCallback*) override {}

	//! Stored only; every step derives its own from the movement.
	void setSlidingSpeed(irr::f32 speed) { SlidingSpeed = speed; }
	irr::f32 getSlidingSpeed() const { return SlidingSpeed; }
	//! Remaining jump push in milliseconds.
	irr::f32 getJumpForce() const { return JumpForce; }
	irr::u32 getFallStart() const { return FallStart; }

	// IVornBehaviour
	void describe(IVornRecordFields& fields) override;
	void restart() override;
	void drawAnimation(irr::video::IVideoDriver* driver, irr::scene::ISceneNode* node, irr::video::SColor color) override;

	// IVornCollisionWorldUser
	void setCollisionWorld(irr::scene::ITriangleSelector* world) override { setWorld(world); }

	//! The factory of the type registry.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

private:
	void takeNode(irr::scene::ISceneNode* node);
	irr::u32 now() const;

	irr::core::vector3df EllipsoidRadius = irr::core::vector3df(6.f, 12.f, 6.f);
	irr::core::vector3df Gravity = irr::core::vector3df(0.f, -1.f, 0.f);
	irr::core::vector3df Translation = irr::core::vector3df(0.f, 3.f, 0.f);
	irr::core::vector3df Reserved;
	irr::f32 SlidingSpeed = 0.0005f;

	irr::core::vector3df LastPosition;
	irr::core::triangle3df CollisionTriangle;
	irr::core::vector3df CollisionPoint;
	irr::core::vector3df CollisionResult;
	irr::scene::ISceneNode* CollisionNode = nullptr;
	irr::scene::ITriangleSelector* World = nullptr;
	//! Not grabbed: the node owns this behaviour.
	irr::scene::ISceneNode* Node = nullptr;
	//! The node as a document camera, or null.
	irr::scene::ICameraSceneNode* Camera = nullptr;
	irr::scene::ISceneManager* SceneManager;
	irr::u32 LastTime;
	irr::u32 FallStart = 0;
	irr::f32 JumpForce = 0.f;
	bool Falling = false;
	bool AnimateTarget = true;
};

} // namespace tandril

#endif
