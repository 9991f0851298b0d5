/*
 * Proximity trigger. Each animation pass outside the editor measures the distance from its node to
 * the other node, which is the active camera or the node picked by NearNodeId. It runs the action
 * list on the edge chosen by TriggeredWhen, keeping the previous reading in WasNear so that each
 * crossing fires once. Attributes exchange the settings with the editor, the picked node going by
 * name, and describe exchanges them with the record format. drawAnimation shows the radius.
 */
#include "behaviours/CVornAnimatorOnCollide.h"

#include "behaviours/CVornAnimationDrawing.h"
#include "behaviours/CVornNodeChoice.h"
#include "behaviours/EVornBehaviourType.h"
#include "format/IVornRecordFields.h"

#include <IAttributes.h>
#include <ICameraSceneNode.h>
#include <ISceneManager.h>

#include <cmath>

using namespace irr;

namespace tandril
{

namespace
{

// Attribute name of the picked node; it is written and read only while NearToWhat is
// NearSceneNode.
const c8* const NearNodeAttribute = "Near to which SceneNode";

} // namespace

// addEnum and getAttributeAsEnumeration map by index, so the order of each list must match the
// constant values (0, 1).
const c8* const CVornAnimatorOnCollide::TriggeredWhenNames[] = {"Enters Radius", "Leaves Radius", nullptr};
const c8* const CVornAnimatorOnCollide::NearToWhatNames[] = {"The current active camera", "A scene node", nullptr};

CVornAnimatorOnCollide::CVornAnimatorOnCollide(scene::ISceneManager* manager)
	: CVornAnimator(manager)
{
}

scene::ISceneNode* CVornAnimatorOnCollide::getNearNode() const
{
	// -1 means no node is picked; an id that names no node also gives null.
	return NearNodeId == -1 || !SceneManager ? nullptr : SceneManager->getSceneNodeFromId(NearNodeId);
}

void CVornAnimatorOnCollide::animateNode(scene::ISceneNode* node, u32)
{
	if (!node || !SceneManager || isEditorMode())
		return;
	// A scene-node target with no picked id has nothing to measure, and WasNear keeps its value.
	if (NearToWhat != NearActiveCamera && NearNodeId == -1)
		return;
	scene::ISceneNode* other = NearToWhat == NearActiveCamera ? SceneManager->getActiveCamera() : getNearNode();
	// Without a camera, or when the target is this node itself, the pass is skipped and WasNear is
	// left unchanged.
	if (!other || other == node)
		return;

	// Strictly less than: with Distance 10, a target at 10 counts as outside and one at 9.9 counts
	// as inside.
	const bool near = node->getAbsolutePosition().getDistanceFrom(other->getAbsolutePosition()) < Distance;
	// Only a change fires. With EntersRadius and distances 12, 8, 5, only the pass at 8 fires.
	// WasNear starts false, so a target that is already inside on the first measured pass fires
	// EntersRadius at once.
	const bool fire = (TriggeredWhen == EntersRadius && near && !WasNear)
		|| (TriggeredWhen == LeavesRadius && !near && WasNear);
	// Updated before the list runs, so the state is current even if the list releases this
	// behaviour.
	WasNear = near;
	if (!fire)
		return;
	// The list may release this behaviour, for instance by removing the node.
	grab();
	// The list runs on the other node (camera or picked node), not on the node that owns this
	// behaviour.
	Action.execute(other, SceneManager);
	drop();
}

scene::ISceneNodeAnimator* CVornAnimatorOnCollide::createClone(scene::ISceneNode*, scene::ISceneManager* newManager)
{
	// Only the list goes over; the clone starts with the default settings.
	CVornAnimatorOnCollide* clone = new CVornAnimatorOnCollide(newManager ? newManager : SceneManager);
	clone->Action.cloneFrom(Action);
	return clone;
}

scene::ESCENE_NODE_ANIMATOR_TYPE CVornAnimatorOnCollide::getType() const
{
	return toAnimatorType(EVBT_ON_COLLIDE);
}

void CVornAnimatorOnCollide::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	if (!out)
		return;
	out->addEnum("Triggered when", TriggeredWhen, TriggeredWhenNames);
	out->addEnum("Near to what", NearToWhat, NearToWhatNames);
	out->addFloat("Distance", Distance);
	// The node choice is offered only for the scene-node target.
	if (NearToWhat == NearSceneNode)
	{
		const scene::ISceneNode* chosen = getNearNode();
		const c8* name = chosen ? chosen->getName() : "";
		// The picked name is both the written value and the last literal, so the current choice is
		// always one of the offered entries; with no node it is the empty string.
		const c8* const literals[] = {"", "<select>", "[the current scene node]", name, nullptr};
		out->addEnum(NearNodeAttribute, name, literals);
	}
	Action.serialize(out, "Action");
}

void CVornAnimatorOnCollide::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	if (!in)
		return;
	// Each attribute is read only when present, so a missing one keeps its current value.
	if (in->existsAttribute("Triggered when"))
		TriggeredWhen = in->getAttributeAsEnumeration("Triggered when", TriggeredWhenNames);
	if (in->existsAttribute("Near to what"))
		NearToWhat = in->getAttributeAsEnumeration("Near to what", NearToWhatNames);
	// The measured distance is never negative, so a negative radius would never fire; -5 is read
	// as 5.
	if (in->existsAttribute("Distance"))
		Distance = std::fabs(in->getAttributeAsFloat("Distance"));
	// Uses NearToWhat as just read (or as kept), so the node choice is read only for the
	// scene-node target.
	if (NearToWhat == NearSceneNode && in->existsAttribute(NearNodeAttribute))
	{
		NearNodeId = CVornNodeChoice::read(in->getAttributeAsString(NearNodeAttribute), NearNodeId, true, SceneManager);
	}
	Action.deserialize(in, "Action");
}

void CVornAnimatorOnCollide::drawAnimation(video::IVideoDriver* driver, scene::ISceneNode* node, video::SColor color)
{
	if (!driver || !node)
		return;
	// Draws the radius as a circle in the XZ plane at the node's world position. This is a
	// cross-section of the sphere that animateNode tests in 3D.
	CVornAnimationDrawing::begin(driver);
	CVornAnimationDrawing::drawCircle(driver, node->getAbsolutePosition(), Distance, CVornAnimationDrawing::ECP_XZ,
		color);
}

IReferenceCounted* CVornAnimatorOnCollide::create(const SVornCreation& creation)
{
	return new CVornAnimatorOnCollide(creation.SceneManager);
}

namespace
{

// Record enumerations with the same names and values as the attribute literals; the null entry
// ends each list.
const SVornEnumValue TriggeredWhenValues[] = {{"Enters Radius", CVornAnimatorOnCollide::EntersRadius},
	{"Leaves Radius", CVornAnimatorOnCollide::LeavesRadius}, {nullptr, 0}};
const SVornEnumValue NearToWhatValues[] = {{"The current active camera", CVornAnimatorOnCollide::NearActiveCamera},
	{"A scene node", CVornAnimatorOnCollide::NearSceneNode}, {nullptr, 0}};

} // namespace

void CVornAnimatorOnCollide::describe(IVornRecordFields& f)
{
	// Each field is given the current value and the member is set to what it returns. The field
	// order must match describeOnCollide in the JSON description.
	TriggeredWhen = f.enumeration("TriggeredWhen", TriggeredWhenValues, TriggeredWhen);
	NearToWhat = f.enumeration("NearToWhat", NearToWhatValues, NearToWhat);
	Distance = f.float32("Distance", Distance);
	NearNodeId = f.int32("NearNodeId", NearNodeId);
	// The reserved slot sits between NearNodeId and the action list, as in the registered
	// description.
	f.reserved();
	f.member(Action);
}

} // namespace tandril
