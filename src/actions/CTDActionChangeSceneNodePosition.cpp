/*
 * Carries out one node-placement action and stores its settings. execute finds the target through
 * the base class, works out the new position q from the old one p by the mode, then either hands p
 * and q to the context's timed motion or sets q at once. The attribute and record paths use the
 * base helpers. The mode must be read before the vector and the relative node, because it decides
 * the vector's attribute name and whether a relative node is written at all. The virtual name
 * hooks let a derived action reuse these paths under its own labels.
 */
#include "actions/CTDActionChangeSceneNodePosition.h"

#include "actions/ETDActionType.h"
#include "actions/ITDTimedMotion.h"
#include "format/IVornRecordFields.h"

#include <IAttributes.h>
#include <ISceneNode.h>

#include <new>

using namespace irr;

namespace tandril
{

// The order must follow EPositionMode, because the enum attribute stores an index into this list.
const c8* const CTDActionChangeSceneNodePosition::ModeNames[] = {"Set fixed 3D Position", "Move by a vector",
	"Set relative to a scene node", "Move by vector into facing direction", nullptr};

namespace
{
// The same four modes with their numbers, for the record fields.
const SVornEnumValue Modes[] = {{"Set fixed 3D Position", 0}, {"Move by a vector", 1},
	{"Set relative to a scene node", 2}, {"Move by vector into facing direction", 3}, {nullptr, 0}};
} // namespace

s32 CTDActionChangeSceneNodePosition::getType() const
{
	return ETAT_CHANGE_SCENE_NODE_POSITION;
}

void CTDActionChangeSceneNodePosition::copyTo(CTDActionChangeSceneNodePosition& copy) const
{
	copy.PositionMode = PositionMode;
	copy.Target = Target;
	copy.Vector = Vector;
	copy.Relative = Relative;
	copy.MoveAnimated = MoveAnimated;
	copy.TimeMs = TimeMs;
}

// The clone starts with its missing-target report not yet made, since copyTo carries only the
// settings.
ITDAction* CTDActionChangeSceneNodePosition::clone() const
{
	CTDActionChangeSceneNodePosition* copy = new CTDActionChangeSceneNodePosition();
	copyTo(*copy);
	return copy;
}

core::vector3df CTDActionChangeSceneNodePosition::relativePosition(scene::ISceneNode* current,
	const STDActionContext& context, const core::vector3df& fallback) const
{
	const scene::ISceneNode* relative = Relative.resolve(current, context.SceneManager);
	// Without a resolvable relative node the caller's fallback is kept; in execute that is the
	// current position, so the node does not move.
	return relative ? relative->getPosition() + Vector : fallback;
}

void CTDActionChangeSceneNodePosition::execute(scene::ISceneNode* current, const STDActionContext& context)
{
	scene::ISceneNode* node = findTarget(current, context, "ChangeSceneNodePosition");
	if (!node)
		return;
	const core::vector3df p = node->getPosition();
	core::vector3df q = p;
	switch (PositionMode)
	{
	case EPM_FIXED:
		q = Vector;
		break;
	case EPM_MOVE_BY_VECTOR:
		q = p + Vector;
		break;
	case EPM_RELATIVE_TO_NODE:
		q = relativePosition(current, context, p);
		break;
	// Only Vector's length counts here: (3,0,4) moves the node 5 units along +Z turned by the
	// current node's absolute rotation.
	case EPM_MOVE_INTO_FACING:
	{
		// The facing is the current node's, which is the target only when
		// the action is aimed at the current node.
		core::matrix4 turn;
		turn.setRotationDegrees(current->getAbsoluteTransformation().getRotationDegrees());
		core::vector3df d(0.f, 0.f, 1.f);
		turn.rotateVect(d);
		d.setLength(Vector.getLength());
		q = p + d;
		break;
	}
	// An unknown mode leaves q equal to p.
	default:
		break;
	}
	// An animated move with no timed-motion service leaves the node where it is; a TimeMs of 0
	// falls back to an instant move.
	if (MoveAnimated && TimeMs > 0)
	{
		if (context.Motion)
			context.Motion->addTimedMove(node, context.SceneManager, p, q, u32(TimeMs), false);
		return;
	}
	node->setPosition(q);
}

const c8* const* CTDActionChangeSceneNodePosition::modeNames() const
{
	return ModeNames;
}

const c8* CTDActionChangeSceneNodePosition::targetAttributeName() const
{
	return "Change which SceneNode";
}

const c8* CTDActionChangeSceneNodePosition::vectorAttributeName() const
{
	return PositionMode == EPM_MOVE_BY_VECTOR || PositionMode == EPM_MOVE_INTO_FACING ? "Vector" : "Position";
}

const c8* CTDActionChangeSceneNodePosition::timeAttributeName() const
{
	return "Time to move (ms)";
}

void CTDActionChangeSceneNodePosition::writeAttributes(io::IAttributes* out, scene::ISceneManager* manager) const
{
	writeModeTargetVector(
		out, manager, "Set position type", PositionMode, modeNames(), targetAttributeName(), vectorAttributeName());
	// The relative node is written only in its own mode, so the other modes leave no such
	// attribute.
	if (PositionMode == EPM_RELATIVE_TO_NODE)
		Relative.writeAttribute(out, "Relative to which SceneNode", manager);
	writeDuration(out, "Move Animated", timeAttributeName(), MoveAnimated, TimeMs);
}

void CTDActionChangeSceneNodePosition::readAttributes(io::IAttributes* in, scene::ISceneManager* manager)
{
	readMode(in, "Set position type", modeNames(), PositionMode);
	// The mode just read decides which name the vector goes by.
	readTargetVector(in, manager, targetAttributeName(), vectorAttributeName());
	if (PositionMode == EPM_RELATIVE_TO_NODE)
		Relative.readAttribute(in, "Relative to which SceneNode", manager);
	readDuration(in, "Move Animated", timeAttributeName(), MoveAnimated, TimeMs);
}

void CTDActionChangeSceneNodePosition::describe(IVornRecordFields& f)
{
	describeModeTargetVector(f, "PositionMode", Modes, PositionMode);
	// The relative node is stored flag first, unlike the target.
	Relative.UseCurrentNode = f.bool8("RelativeUseCurrentNode", Relative.UseCurrentNode);
	Relative.Id = f.int32("RelativeId", Relative.Id);
	describeDuration(f, MoveAnimated, TimeMs);
}

IReferenceCounted* CTDActionChangeSceneNodePosition::create(const SVornCreation&)
{
	return new (std::nothrow) CTDActionChangeSceneNodePosition();
}

} // namespace tandril
