/*
 * Moves a node as an ellipsoid through a collision world. Each step takes how far something else
 * moved the node since the previous step, adds a gravity that is faint while standing and grows
 * with fall time, and adds a decaying jump push against gravity. The engine's collision manager
 * then sweeps the ellipsoid to where it comes to rest. The first step on a new node only records
 * it, and restart and setTargetNode clear it so the next step adopts again. A camera's target
 * follows the node, and the world selector is referenced from setWorld until replaced or
 * destroyed.
 */
#include "behaviours/CVornAnimatorCollisionResponse.h"

#include "behaviours/CVornAnimationDrawing.h"
#include "behaviours/CVornAnimator.h"
#include "behaviours/EVornBehaviourType.h"
#include "format/IVornRecordFields.h"
#include "nodes/EVornNodeType.h"
#include "scene/CVornAnimatorLookup.h"

#include <ICameraSceneNode.h>
#include <IAttributes.h>
#include <ISceneCollisionManager.h>
#include <ISceneManager.h>
#include <ITriangleSelector.h>
#include <IVideoDriver.h>

#include <cmath>
#include <new>

using namespace irr;

namespace tandril
{

namespace
{

// When the step is below this on every axis, it counts as no motion and the sweep is skipped.
const f32 StillTolerance = 0.000001f;

//! One of the ellipses of the editor picture: radii a and b along the axes
//! ia and ib of the point.
void drawEllipse(video::IVideoDriver* driver, const core::vector3df& centre, const core::vector3df& radius, int ia,
	int ib, video::SColor color)
{
	const u32 segments = 16;
	// i = 16 gives angle 2 pi, the same point as i = 0, so the last segment closes the ellipse;
	// axis indices are 0 for X, 1 for Y and 2 for Z.
	auto pointAt = [&](u32 i) {
		const f64 angle = f64(i) * 2.0 * core::PI64 / segments;
		f32 offset[3] = {0.f, 0.f, 0.f};
		const f32 radii[3] = {radius.X, radius.Y, radius.Z};
		offset[ia] = radii[ia] * f32(std::cos(angle));
		offset[ib] = radii[ib] * f32(std::sin(angle));
		return centre + core::vector3df(offset[0], offset[1], offset[2]);
	};
	for (u32 i = 0; i < segments; ++i)
		driver->draw3DLine(pointAt(i), pointAt(i + 1), color);
}

} // namespace

CVornAnimatorCollisionResponse::CVornAnimatorCollisionResponse(scene::ISceneManager* manager)
	: SceneManager(manager), LastTime(CVornAnimator::getVirtualTime(manager))
{
}

CVornAnimatorCollisionResponse::~CVornAnimatorCollisionResponse()
{
	// Releases the reference taken in setWorld.
	if (World)
		World->drop();
}

u32 CVornAnimatorCollisionResponse::now() const
{
	return CVornAnimator::getVirtualTime(SceneManager);
}

void CVornAnimatorCollisionResponse::takeNode(scene::ISceneNode* node)
{
	Node = node;
	// Recording the position here keeps the node's whole placement from being taken as a move on
	// the next step.
	LastPosition = node->getPosition();
	Camera = node->getType() == scene::ESCENE_NODE_TYPE(EVNT_CAMERA) ? dynamic_cast<scene::ICameraSceneNode*>(node)
																	  : nullptr;
	LastTime = now();
}

void CVornAnimatorCollisionResponse::animateNode(scene::ISceneNode* node, u32 timeMs)
{
	if (!node)
		return;
	if (node != Node)
	{
		takeNode(node);
		// The adopting step moves nothing.
		return;
	}
	if (!World || !SceneManager)
		return;

	// The subtraction is unsigned, so a clock that went back wraps to a huge value and is clamped
	// too; a 400 ms stall becomes 150.
	const u32 dt = core::min_(timeMs - LastTime, MaxStepMs);
	LastTime = timeMs;

	const core::vector3df pos = node->getPosition();
	// moved is what other behaviours or code did to the node since the last step; the sweep starts
	// at LastPosition and follows it.
	const core::vector3df moved = pos - LastPosition;
	const core::vector3df targetOffset = Camera ? Camera->getTarget() - pos : core::vector3df();

	core::vector3df g = Gravity * f32(dt);
	// With Gravity (0,-1,0) and dt 16, standing gives (0,-0.016,0), while 2 s into a fall gives
	// (0,-32,0); from 5 s on the factor stays 5.
	if (!Falling)
		g *= 0.001f;
	else
		g *= core::min_(f32(timeMs - FallStart) / 1000.f, MaxFallSeconds);
	if (JumpForce > 0.f)
	{
		// jump(4) sets JumpForce to 400. A 16 ms step then adds 16 x 400 x 0.001 = 6.4 against
		// gravity and leaves 384, so the push fades over 400 ms of steps.
		g -= Gravity * f32(dt) * JumpForce * 0.001f;
		JumpForce = core::max_(JumpForce - f32(dt), 0.f);
	}

	const core::vector3df total = g + moved;
	if (!total.equals(core::vector3df(), StillTolerance))
	{
		// Recomputed from the step's size, replacing any stored or described value.
		SlidingSpeed = total.getLength() * 0.0001f;
		bool falling = false;
		// Cleared before each sweep so collisionOccurred and getCollisionNode report the latest
		// sweep.
		CollisionNode = nullptr;
		// The ellipsoid's centre sits Translation below the node's position; the result gets
		// Translation added back.
		CollisionResult = SceneManager->getSceneCollisionManager()->getCollisionResultPosition(World,
			LastPosition - Translation, EllipsoidRadius, moved, CollisionTriangle, CollisionPoint, falling,
			CollisionNode, SlidingSpeed, g);
		if (falling)
		{
			// FallStart is set only when a fall begins, so the growing pull counts from there.
			if (!Falling)
				FallStart = timeMs;
			Falling = true;
		}
		else
			Falling = false;
		// Absurd speeds overflow the sweep; a node must never be put at a
		// position that is not a number, so such a move is undone.
		const core::vector3df next = CollisionResult + Translation;
		node->setPosition(std::isfinite(next.X) && std::isfinite(next.Y) && std::isfinite(next.Z) ? next : LastPosition);
	}

	// The target keeps its offset from the node, so the view direction is unchanged. This is
	// skipped when the node also has a model-viewer behaviour, whose orbit keeps the target fixed.
	if (Camera && AnimateTarget && !CVornAnimatorLookup::getAnimatorOfType(node, EVBT_CAMERA_MODEL_VIEWER))
		Camera->setTarget(node->getPosition() + targetOffset);
	// Taken after the sweep, so the next step's moved holds only later outside motion.
	LastPosition = node->getPosition();
}

void CVornAnimatorCollisionResponse::jump(f32 jumpSpeed)
{
	JumpForce = jumpSpeed * 100.f;
}

void CVornAnimatorCollisionResponse::setWorld(scene::ITriangleSelector* world)
{
	Falling = false;
	LastTime = now();
	// Grabbing before dropping keeps the selector alive when the same one is set again. Resetting
	// the clock keeps time spent without a world out of the next step.
	if (world)
		world->grab();
	if (World)
		World->drop();
	World = world;
}

void CVornAnimatorCollisionResponse::setTargetNode(scene::ISceneNode*)
{
	// The argument is unused; whichever node calls animateNode next is adopted.
	restart();
}

void CVornAnimatorCollisionResponse::restart()
{
	Node = nullptr;
	Camera = nullptr;
	LastTime = now();
}

scene::ISceneNodeAnimator* CVornAnimatorCollisionResponse::createClone(scene::ISceneNode*,
	scene::ISceneManager* newManager)
{
	CVornAnimatorCollisionResponse* clone =
		new CVornAnimatorCollisionResponse(newManager ? newManager : SceneManager);
	// The clone takes its own reference to the shared world; jump force, fall state and
	// AnimateTarget start at their defaults.
	clone->setWorld(World);
	clone->Node = Node;
	clone->Camera = Camera;
	clone->LastPosition = LastPosition;
	clone->EllipsoidRadius = EllipsoidRadius;
	clone->Gravity = Gravity;
	clone->Translation = Translation;
	clone->SlidingSpeed = SlidingSpeed;
	return clone;
}

scene::ESCENE_NODE_ANIMATOR_TYPE CVornAnimatorCollisionResponse::getType() const
{
	return static_cast<scene::ESCENE_NODE_ANIMATOR_TYPE>(EVBT_COLLISION_RESPONSE);
}

void CVornAnimatorCollisionResponse::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	// SlidingSpeed and Reserved are not written here; only describe carries them.
	out->addVector3d("Size", EllipsoidRadius);
	out->addVector3d("Gravity", Gravity);
	out->addVector3d("RelativePosition", Translation);
}

void CVornAnimatorCollisionResponse::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return;
	// An attribute left out keeps its value, as with every field list.
	if (in->existsAttribute("Size"))
		EllipsoidRadius = in->getAttributeAsVector3d("Size");
	if (in->existsAttribute("Gravity"))
		Gravity = in->getAttributeAsVector3d("Gravity");
	if (in->existsAttribute("RelativePosition"))
		Translation = in->getAttributeAsVector3d("RelativePosition");
}

void CVornAnimatorCollisionResponse::describe(IVornRecordFields& f)
{
	EllipsoidRadius = f.vector3("Size", EllipsoidRadius);
	Gravity = f.vector3("Gravity", Gravity);
	Translation = f.vector3("RelativePosition", Translation);
	// Only read and written back; no step uses it.
	Reserved = f.vector3("Reserved", Reserved);
	SlidingSpeed = f.float32("SlidingSpeed", SlidingSpeed);
}

void CVornAnimatorCollisionResponse::drawAnimation(video::IVideoDriver* driver, scene::ISceneNode* node,
	video::SColor color)
{
	if (!driver || !node)
		return;
	CVornAnimationDrawing::begin(driver);
	// The same centre the sweep uses, taken from the absolute position.
	const core::vector3df centre = node->getAbsolutePosition() - Translation;
	drawEllipse(driver, centre, EllipsoidRadius, 0, 2, color);
	drawEllipse(driver, centre, EllipsoidRadius, 1, 2, color);
	drawEllipse(driver, centre, EllipsoidRadius, 0, 1, color);
}

IReferenceCounted* CVornAnimatorCollisionResponse::create(const SVornCreation& creation)
{
	// Allocation failure returns null instead of throwing.
	return new (std::nothrow) CVornAnimatorCollisionResponse(creation.SceneManager);
}

} // namespace tandril
