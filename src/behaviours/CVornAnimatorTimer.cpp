/*
 * Runs an action list on a node whenever more than IntervalMS of real time has passed since the
 * last firing, counting from construction, and reads and writes its interval and list as
 * attributes or record fields.
 */
#include "behaviours/CVornAnimatorTimer.h"

#include "behaviours/EVornBehaviourType.h"
#include "format/IVornRecordFields.h"

#include <IAttributes.h>

using namespace irr;

namespace tandril
{

CVornAnimatorTimer::CVornAnimatorTimer(scene::ISceneManager* manager)
	: CVornAnimator(manager), LastFiringTime(getRealTime(manager))
{
}

void CVornAnimatorTimer::animateNode(scene::ISceneNode* node, u32)
{
	if (!SceneManager || isEditorMode() || IntervalMS <= 0 || !node)
		return;
	const u32 now = getRealTime();
	// The difference is unsigned and firing needs strictly more than the interval: with 5000 and a
	// last firing at 1000, a pass at 6000 waits and one at 6001 fires.
	if (now - LastFiringTime <= u32(IntervalMS))
		return;
	// The list may release this behaviour, for instance by removing the node.
	grab();
	Action.execute(node, SceneManager);
	LastFiringTime = now;
	drop();
}

scene::ISceneNodeAnimator* CVornAnimatorTimer::createClone(scene::ISceneNode*, scene::ISceneManager* newManager)
{
	// LastFiringTime is not copied, so the clone's first interval runs from its own construction.
	CVornAnimatorTimer* clone = new CVornAnimatorTimer(newManager ? newManager : SceneManager);
	clone->IntervalMS = IntervalMS;
	clone->Action.cloneFrom(Action);
	return clone;
}

scene::ESCENE_NODE_ANIMATOR_TYPE CVornAnimatorTimer::getType() const
{
	return toAnimatorType(EVBT_TIMER);
}

void CVornAnimatorTimer::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	out->addInt("IntervalMS", IntervalMS);
	Action.serialize(out, "Action");
}

void CVornAnimatorTimer::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return;
	// A missing attribute keeps the current interval.
	if (in->existsAttribute("IntervalMS"))
		IntervalMS = in->getAttributeAsInt("IntervalMS");
	Action.deserialize(in, "Action");
}

IReferenceCounted* CVornAnimatorTimer::create(const SVornCreation& creation)
{
	return new CVornAnimatorTimer(creation.SceneManager);
}

void CVornAnimatorTimer::describe(IVornRecordFields& f)
{
	// Same field order as describeTimer in the JSON description: the interval, a reserved field,
	// then the action list.
	IntervalMS = f.int32("IntervalMS", IntervalMS);
	f.reserved();
	f.member(Action);
}

} // namespace tandril
