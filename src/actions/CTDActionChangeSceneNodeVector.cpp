/*
 * Holds the parts the position, rotation and scale actions share. Each firing finds the target,
 * with a missing target reported only once. The helpers read and write the mode, target, vector
 * and optional duration, both as attributes and as record fields. Subclasses call them in a fixed
 * order so that the mode is known before the names that depend on it.
 */
#include "actions/CTDActionChangeSceneNodeVector.h"

#include "actions/CTDNodeChecks.h"
#include "format/IVornRecordFields.h"

#include <IAttributes.h>

using namespace irr;

namespace tandril
{

scene::ISceneNode* CTDActionChangeSceneNodeVector::findTarget(
	scene::ISceneNode* current, const STDActionContext& context, const c8* action)
{
	if (!current || !context.SceneManager)
		return nullptr;
	scene::ISceneNode* node = Target.resolve(current, context.SceneManager);
	if (!node)
		CTDNodeChecks::reportMissingTarget(context, action, MissingTargetReported);
	return node;
}

void CTDActionChangeSceneNodeVector::describeModeTargetVector(
	IVornRecordFields& f, const c8* modeField, const SVornEnumValue* modes, s32& mode)
{
	mode = f.enumeration(modeField, modes, mode);
	Target.describe(f, "TargetId", "UseCurrentNode");
	Vector = f.vector3("Vector", Vector);
}

void CTDActionChangeSceneNodeVector::describeDuration(IVornRecordFields& f, bool& animated, s32& timeMs)
{
	// Bit 0 of the presence flag decides; a set flag also forces animated on, so a record with a
	// duration always reads back as animated.
	if (f.presenceFlag("TimeMs", animated ? 1 : 0) & 1)
	{
		animated = true;
		timeMs = f.int32("TimeMs", timeMs);
	}
}

void CTDActionChangeSceneNodeVector::writeModeTargetVector(io::IAttributes* out, scene::ISceneManager* manager,
	const c8* modeAttribute, s32 mode, const c8* const* modeNames, const c8* targetAttribute,
	const c8* vectorAttribute) const
{
	out->addEnum(modeAttribute, mode, modeNames);
	Target.writeAttribute(out, targetAttribute, manager);
	out->addVector3d(vectorAttribute, Vector);
}

void CTDActionChangeSceneNodeVector::readMode(
	io::IAttributes* in, const c8* modeAttribute, const c8* const* modeNames, s32& mode)
{
	if (in->existsAttribute(modeAttribute))
		mode = in->getAttributeAsEnumeration(modeAttribute, modeNames);
}

void CTDActionChangeSceneNodeVector::readTargetVector(
	io::IAttributes* in, scene::ISceneManager* manager, const c8* targetAttribute, const c8* vectorAttribute)
{
	Target.readAttribute(in, targetAttribute, manager);
	if (in->existsAttribute(vectorAttribute))
		Vector = in->getAttributeAsVector3d(vectorAttribute);
}

void CTDActionChangeSceneNodeVector::writeDuration(
	io::IAttributes* out, const c8* animatedAttribute, const c8* timeAttribute, bool animated, s32 timeMs)
{
	out->addBool(animatedAttribute, animated);
	// The time is written only while animated, and readDuration reads it back only then.
	if (animated)
		out->addInt(timeAttribute, timeMs);
}

void CTDActionChangeSceneNodeVector::readDuration(
	io::IAttributes* in, const c8* animatedAttribute, const c8* timeAttribute, bool& animated, s32& timeMs)
{
	if (in->existsAttribute(animatedAttribute))
		animated = in->getAttributeAsBool(animatedAttribute);
	// Animated is updated first so this check sees the new value; a negative time such as -50 is
	// stored as 0.
	if (animated && in->existsAttribute(timeAttribute))
		timeMs = core::max_(in->getAttributeAsInt(timeAttribute), 0);
}

} // namespace tandril
