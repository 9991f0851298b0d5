/*
 * Implements the action that restarts a node's behaviours. execute resolves the target node, takes
 * a referenced snapshot of its animators, and calls restart on each one that implements
 * IVornRestartable. Animators of other kinds are only released. The target is given by the "Change
 * which SceneNode" attribute, or by the TargetId and UseCurrentNode fields of a record.
 */
#include "actions/CTDActionRestartBehaviors.h"

#include "actions/ETDActionType.h"
#include "format/IVornRecordFields.h"
#include "scene/IVornRestartable.h"

#include <ISceneNode.h>
#include <ISceneNodeAnimator.h>
#include <irrArray.h>

using namespace irr;

namespace tandril
{

namespace
{

const c8 TargetAttribute[] = "Change which SceneNode";

} // namespace

s32 CTDActionRestartBehaviors::getType() const
{
	return ETAT_RESTART_BEHAVIORS;
}

ITDAction* CTDActionRestartBehaviors::clone() const
{
	CTDActionRestartBehaviors* copy = new CTDActionRestartBehaviors();
	copy->Target = Target;
	return copy;
}

void CTDActionRestartBehaviors::execute(scene::ISceneNode* current, const STDActionContext& context)
{
	if (!current || !context.SceneManager)
		return;
	scene::ISceneNode* target = Target.resolve(current, context.SceneManager);
	if (!target)
		return;
	// A restart may add or remove animators (a behaviour that replaces
	// itself); the ones present now are restarted, each kept alive meanwhile.
	core::array<scene::ISceneNodeAnimator*> animators;
	// Iterating the node's own animator list while restarts change it could skip or revisit
	// entries, so the list is copied first.
	for (scene::ISceneNodeAnimator* animator : target->getAnimators())
	{
		animator->grab();
		animators.push_back(animator);
	}
	for (u32 i = 0; i < animators.size(); ++i)
	{
		// An animator that is not restartable is skipped, but its extra reference is still
		// dropped, so every grab above is matched.
		if (IVornRestartable* restartable = dynamic_cast<IVornRestartable*>(animators[i]))
			restartable->restart();
		animators[i]->drop();
	}
}

void CTDActionRestartBehaviors::writeAttributes(io::IAttributes* out, scene::ISceneManager* manager) const
{
	Target.writeAttribute(out, TargetAttribute, manager);
}

void CTDActionRestartBehaviors::readAttributes(io::IAttributes* in, scene::ISceneManager* manager)
{
	Target.readAttribute(in, TargetAttribute, manager);
}

void CTDActionRestartBehaviors::describe(IVornRecordFields& f)
{
	// The target fields come before the reserved field; the order is the record layout.
	Target.describe(f, "TargetId", "UseCurrentNode");
	f.reserved();
}

IReferenceCounted* CTDActionRestartBehaviors::create(const SVornCreation&)
{
	return new CTDActionRestartBehaviors();
}

} // namespace tandril
