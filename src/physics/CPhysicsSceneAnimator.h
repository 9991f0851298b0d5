#ifndef TANDRIL_PHYSICS_CPHYSICSSCENEANIMATOR_H
#define TANDRIL_PHYSICS_CPHYSICSSCENEANIMATOR_H

#include <ISceneNodeAnimator.h>

#include <vector>

namespace tandril
{

class IBody;
class IPhysicsSimulation;

//! Sits on a scene's root node: steps the scene's simulation in every
//! animation pass and moves each bound node to its body, so that scripts
//! can give nodes rigid bodies.
class CPhysicsSceneAnimator : public irr::scene::ISceneNodeAnimator
{
public:
	//! The animator type it reports: outside the document's behaviour ids.
	static constexpr irr::s32 Type = MAKE_IRR_ID('t', 'p', 'h', 'y');

	//! Holds simulation (not null) with a reference.
	explicit CPhysicsSceneAnimator(IPhysicsSimulation* simulation);
	~CPhysicsSceneAnimator() override;

	CPhysicsSceneAnimator(const CPhysicsSceneAnimator&) = delete;
	CPhysicsSceneAnimator& operator=(const CPhysicsSceneAnimator&) = delete;

	//! The animator on manager's root node, or null.
	static CPhysicsSceneAnimator* of(irr::scene::ISceneManager* manager);

	IPhysicsSimulation* getSimulation() const { return Simulation; }

	//! Makes node follow body (both held with a reference); a node bound
	//! before follows the new body instead.
	void bind(irr::scene::ISceneNode* node, IBody* body);
	//! The body node follows, or null.
	IBody* getBody(const irr::scene::ISceneNode* node) const;

	// ISceneNodeAnimator
	void animateNode(irr::scene::ISceneNode* node, irr::u32 timeMs) override;
	//! Null: a root node is never cloned with its simulation.
	irr::scene::ISceneNodeAnimator* createClone(irr::scene::ISceneNode* node,
		irr::scene::ISceneManager* newManager = 0) override;
	irr::scene::ESCENE_NODE_ANIMATOR_TYPE getType() const override;

private:
	struct SLink
	{
		irr::scene::ISceneNode* Node;
		IBody* Body;
	};

	IPhysicsSimulation* Simulation;
	std::vector<SLink> Links;
};

} // namespace tandril

#endif
