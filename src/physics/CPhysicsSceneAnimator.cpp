/*
 * Keeps a list of node-body links. Each time the scene animates its root, the animator updates the
 * simulation once and copies every body's position and rotation to its node. bind and the
 * destructor balance the references the links hold.
 */
#include "physics/CPhysicsSceneAnimator.h"

#include "physics/IBody.h"
#include "physics/IPhysicsSimulation.h"
#include "scene/CVornAnimatorLookup.h"

#include <ISceneManager.h>
#include <ISceneNode.h>

using namespace irr;

namespace tandril
{

CPhysicsSceneAnimator::CPhysicsSceneAnimator(IPhysicsSimulation* simulation)
	: Simulation(simulation)
{
	Simulation->grab();
}

CPhysicsSceneAnimator::~CPhysicsSceneAnimator()
{
	for (SLink& link : Links)
	{
		link.Node->drop();
		link.Body->drop();
	}
	Simulation->drop();
}

CPhysicsSceneAnimator* CPhysicsSceneAnimator::of(scene::ISceneManager* manager)
{
	if (!manager)
		return nullptr;
	// Null when the root carries no animator of this type or when that animator is of another
	// class.
	return dynamic_cast<CPhysicsSceneAnimator*>(
		CVornAnimatorLookup::getAnimatorOfType(manager->getRootSceneNode(), Type));
}

void CPhysicsSceneAnimator::bind(scene::ISceneNode* node, IBody* body)
{
	if (!node || !body)
		return;
	// Grabbed before the old body is dropped, so rebinding a node to the same body keeps that body
	// alive.
	body->grab();
	for (SLink& link : Links)
		if (link.Node == node)
		{
			link.Body->drop();
			link.Body = body;
			return;
		}
	node->grab();
	Links.push_back({node, body});
}

IBody* CPhysicsSceneAnimator::getBody(const scene::ISceneNode* node) const
{
	for (const SLink& link : Links)
		if (link.Node == node)
			return link.Body;
	return nullptr;
}

void CPhysicsSceneAnimator::animateNode(scene::ISceneNode*, u32)
{
	Simulation->update();
	for (SLink& link : Links)
	{
		core::vector3df position = link.Body->getPosition();
		// Bodies live in world space; a node under a parent is placed relative to it.
		if (scene::ISceneNode* parent = link.Node->getParent())
		{
			core::matrix4 toParent;
			// A parent transform that cannot be inverted, such as one scaled to zero, leaves the
			// world position as it is.
			if (parent->getAbsoluteTransformation().getInverse(toParent))
				toParent.transformVect(position);
		}
		link.Node->setPosition(position);
		link.Node->setRotation(link.Body->getRotation());
	}
}

scene::ISceneNodeAnimator* CPhysicsSceneAnimator::createClone(scene::ISceneNode*, scene::ISceneManager*)
{
	return nullptr;
}

scene::ESCENE_NODE_ANIMATOR_TYPE CPhysicsSceneAnimator::getType() const
{
	return static_cast<scene::ESCENE_NODE_ANIMATOR_TYPE>(Type);
}

} // namespace tandril
