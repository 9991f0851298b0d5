/*
 * Runs an action when the left mouse button is released over its node. OnEvent stores the real
 * time and screen position of each release, but only once a node is known. The next animateNode
 * pass within ClickWindow real milliseconds uses that click once, then hit-tests the position.
 * Hotspots and overlays are tested against their own screen rectangles, and other nodes with a ray
 * from the active camera through testRayAgainstNode, which can also reject a hit hidden behind a
 * world triangle selector. setNode records the node and passes Registration whether a node is set,
 * with the scene manager and this behaviour.
 */
#include "behaviours/CVornAnimatorOnClick.h"

#include "behaviours/EVornBehaviourType.h"
#include "format/IVornRecordFields.h"
#include "nodes/CVorn2DOverlayNode.h"
#include "nodes/CVornHotspotNode.h"
#include "nodes/EVornNodeType.h"
#include "scene/CVornCollision.h"

#include <IAttributes.h>
#include <ICameraSceneNode.h>
#include <IMeshSceneNode.h>
#include <ISceneCollisionManager.h>
#include <ISceneManager.h>
#include <ITriangleSelector.h>

#include <cmath>

using namespace irr;

namespace tandril
{

CVornAnimatorOnClick::CVornAnimatorOnClick(scene::ISceneManager* manager)
	: CVornAnimator(manager)
{
}

CVornAnimatorOnClick::~CVornAnimatorOnClick()
{
	// Still registered would mean the scene manager's list holds a
	// reference, so the destructor runs only once that list has let go.
	if (WorldSelector)
		WorldSelector->drop();
}

// The frame time is ignored: clicks are timed in real time, the same clock OnEvent uses.
void CVornAnimatorOnClick::animateNode(scene::ISceneNode* node, u32)
{
	if (!node)
		return;
	if (node != Node)
		setNode(node);
	// A ClickTime of 0 means no click is waiting.
	if (ClickTime == 0)
		return;
	// A click older than ClickWindow is ignored but stays stored until the next one replaces it.
	if (getRealTime() - ClickTime >= ClickWindow)
		return;
	// Cleared before the test, so each click can fire the action at most once.
	ClickTime = 0;
	if (node->isVisible() && hitTest(ClickPosition))
	{
		// The list may release this behaviour, for instance by removing the node.
		grab();
		Action.execute(node, SceneManager);
		drop();
	}
}

scene::ISceneNodeAnimator* CVornAnimatorOnClick::createClone(scene::ISceneNode* node, scene::ISceneManager* newManager)
{
	CVornAnimatorOnClick* clone = new CVornAnimatorOnClick(newManager ? newManager : SceneManager);
	clone->BoundingBoxTestOnly = BoundingBoxTestOnly;
	clone->NoActionWhenOccluded = NoActionWhenOccluded;
	clone->Action.cloneFrom(Action);
	// Without a node the clone registers on its first pass instead. The world selector is not
	// copied.
	if (node)
		clone->setNode(node);
	return clone;
}

bool CVornAnimatorOnClick::OnEvent(const SEvent& event)
{
	if (Node && event.EventType == EET_MOUSE_INPUT_EVENT && event.MouseInput.Event == EMIE_LMOUSE_LEFT_UP)
	{
		ClickTime = getRealTime();
		ClickPosition.X = event.MouseInput.X;
		ClickPosition.Y = event.MouseInput.Y;
	}
	// Returning false lets the event go on to the other receivers.
	return false;
}

scene::ESCENE_NODE_ANIMATOR_TYPE CVornAnimatorOnClick::getType() const
{
	return toAnimatorType(EVBT_ON_CLICK);
}

void CVornAnimatorOnClick::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	out->addBool("BoundingBoxTestOnly", BoundingBoxTestOnly);
	// The attribute and record name for NoActionWhenOccluded is NoClickWhenOccluded.
	out->addBool("NoClickWhenOccluded", NoActionWhenOccluded);
	Action.serialize(out, "Action");
}

void CVornAnimatorOnClick::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return;
	if (in->existsAttribute("BoundingBoxTestOnly"))
		BoundingBoxTestOnly = in->getAttributeAsBool("BoundingBoxTestOnly");
	if (in->existsAttribute("NoClickWhenOccluded"))
		NoActionWhenOccluded = in->getAttributeAsBool("NoClickWhenOccluded");
	Action.deserialize(in, "Action");
}

void CVornAnimatorOnClick::setCollisionWorld(scene::ITriangleSelector* world)
{
	setWorldTriangleSelector(world);
}

void CVornAnimatorOnClick::setWorldTriangleSelector(scene::ITriangleSelector* selector)
{
	// The new selector is grabbed before the old one is dropped, so passing the one already held
	// never releases it.
	if (selector)
		selector->grab();
	if (WorldSelector)
		WorldSelector->drop();
	WorldSelector = selector;
}

scene::ITriangleSelector* CVornAnimatorOnClick::getWorldTriangleSelector() const
{
	return WorldSelector;
}

void CVornAnimatorOnClick::setNode(scene::ISceneNode* node)
{
	Node = node;
	Registration.set(SceneManager, this, node != nullptr);
}

bool CVornAnimatorOnClick::hitTest(const core::position2di& position) const
{
	if (!Node || !SceneManager)
		return false;
	const u32 type = u32(Node->getType());
	// Hotspots and overlays are hit on screen, by their own rectangles.
	if (type == EVNT_HOTSPOT)
	{
		// The type number alone is not trusted. The cast must also succeed.
		const CVornHotspotNode* hotspot = dynamic_cast<const CVornHotspotNode*>(Node);
		return hotspot && hotspot->isPointInside(position);
	}
	if (type == EVNT_2D_OVERLAY)
	{
		const CVorn2DOverlayNode* overlay = dynamic_cast<const CVorn2DOverlayNode*>(Node);
		return overlay && overlay->isPointInside(position);
	}
	scene::ICameraSceneNode* camera = SceneManager->getActiveCamera();
	scene::ISceneCollisionManager* collision = SceneManager->getSceneCollisionManager();
	// Without a camera there is no ray through the screen.
	if (!camera || !collision)
		return false;
	const core::line3df ray = collision->getRayFromScreenCoordinates(position, camera);
	return testRayAgainstNode(SceneManager, Node, ray, BoundingBoxTestOnly, NoActionWhenOccluded, WorldSelector);
}

bool CVornAnimatorOnClick::testRayAgainstNode(scene::ISceneManager* manager, scene::ISceneNode* node,
	const core::line3df& ray, bool boundingBoxOnly, bool occlusion, scene::ITriangleSelector* world, f32* outDistance)
{
	if (!node)
		return false;
	// The ray is moved into the node's own space to test it against the untransformed box. A
	// transform that cannot be inverted counts as a miss.
	core::matrix4 toNode;
	if (!node->getAbsoluteTransformation().getInverse(toNode))
		return false;
	core::line3df local = ray;
	toNode.transformVect(local.start);
	toNode.transformVect(local.end);
	if (!node->getBoundingBox().intersectsWithLine(local))
		return false;

	const core::aabbox3df box = node->getTransformedBoundingBox();
	const core::vector3df centre = box.getCenter();

	scene::IMeshSceneNode* meshNode =
		u32(node->getType()) == EVNT_MESH ? dynamic_cast<scene::IMeshSceneNode*>(node) : nullptr;
	if (meshNode && !boundingBoxOnly)
	{
		scene::ITriangleSelector* selector = node->getTriangleSelector();
		// A mesh without a selector gets one built from its mesh and attached to it. The node
		// keeps that reference, so the creation reference is dropped here.
		if (!selector && manager && meshNode->getMesh())
		{
			scene::ITriangleSelector* created = manager->createTriangleSelector(meshNode->getMesh(), node);
			if (created)
			{
				node->setTriangleSelector(created);
				created->drop();
				selector = created;
			}
		}
		if (selector)
		{
			core::vector3df point;
			core::triangle3df triangle;
			// A ray that passes through the box but misses every triangle is a miss.
			if (!CVornCollision::getCollisionPoint(ray, selector, point, triangle, true))
				return false;
			if (!occlusion)
			{
				// Without the occlusion test, the reported distance is to the box centre, not to
				// the hit point.
				if (outDistance)
					*outDistance = f32(ray.start.getDistanceFrom(centre));
				return true;
			}
			const f32 length = f32(ray.start.getDistanceFrom(point));
			// The click is hidden when the world is hit closer along the segment than the mesh.
			if (length > getWorldOcclusionDistance(core::line3df(ray.start, point), world))
				return false;
			if (outDistance)
				*outDistance = length;
			return true;
		}
	}

	if (!occlusion)
	{
		if (outDistance)
			*outDistance = f32(ray.start.getDistanceFrom(centre));
		return true;
	}
	const core::vector3df halfExtent = box.getExtent() * 0.5f;
	const f32 half = core::max_(halfExtent.X, halfExtent.Y, halfExtent.Z);
	const f32 length = f32(ray.start.getDistanceFrom(centre));
	// The box fallback subtracts √2 times the largest half extent. For a 2×4×6 box whose centre is
	// 10 away, 10 − √18 ≈ 5.76 is compared with the world hit on the way to the centre.
	const f32 distance = length - std::sqrt(2.f * half * half);
	if (distance > getWorldOcclusionDistance(core::line3df(ray.start, centre), world))
		return false;
	if (outDistance)
		*outDistance = distance;
	return true;
}

f32 CVornAnimatorOnClick::getWorldOcclusionDistance(const core::line3df& segment, scene::ITriangleSelector* world)
{
	// Without a world selector, or when the segment hits nothing, the result is NoOcclusion.
	if (!world)
		return NoOcclusion;
	core::vector3df point;
	core::triangle3df triangle;
	if (!CVornCollision::getCollisionPoint(segment, world, point, triangle, true))
		return NoOcclusion;
	return f32(segment.start.getDistanceFrom(point));
}

IReferenceCounted* CVornAnimatorOnClick::create(const SVornCreation& creation)
{
	return new CVornAnimatorOnClick(creation.SceneManager);
}

void CVornAnimatorOnClick::describe(IVornRecordFields& f)
{
	BoundingBoxTestOnly = f.bool8("BoundingBoxTestOnly", BoundingBoxTestOnly);
	NoActionWhenOccluded = f.bool8("NoClickWhenOccluded", NoActionWhenOccluded);
	f.reserved();
	// The action is the last member of the record, after the reserved field.
	f.member(Action);
}

} // namespace tandril
