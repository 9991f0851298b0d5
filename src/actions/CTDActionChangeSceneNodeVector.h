#ifndef TANDRIL_ACTIONS_CTDACTIONCHANGESCENENODEVECTOR_H
#define TANDRIL_ACTIONS_CTDACTIONCHANGESCENENODEVECTOR_H

#include "actions/CTDTargetNode.h"
#include "actions/ITDAction.h"

#include <vector3d.h>

namespace tandril
{

struct SVornEnumValue;

//! What the position, rotation and scale actions share: a mode, a target
//! node and a vector, stored in that order, and an optional duration.
class CTDActionChangeSceneNodeVector : public ITDAction
{
public:
	CTDTargetNode Target;
	irr::core::vector3df Vector;

protected:
	//! The node to change, or null with the missing target reported once
	//! under the action's name (also null without a current node or scene).
	irr::scene::ISceneNode* findTarget(
		irr::scene::ISceneNode* current, const STDActionContext& context, const irr::c8* action);

	//! The mode, the target and the vector as fields.
	void describeModeTargetVector(
		IVornRecordFields& f, const irr::c8* modeField, const SVornEnumValue* modes, irr::s32& mode);
	//! The duration behind its presence flag; a clear flag leaves both
	//! settings as they are.
	static void describeDuration(IVornRecordFields& f, bool& animated, irr::s32& timeMs);

	//! The mode, the target and the vector as attributes.
	void writeModeTargetVector(irr::io::IAttributes* out, irr::scene::ISceneManager* manager,
		const irr::c8* modeAttribute, irr::s32 mode, const irr::c8* const* modeNames, const irr::c8* targetAttribute,
		const irr::c8* vectorAttribute) const;
	static void readMode(
		irr::io::IAttributes* in, const irr::c8* modeAttribute, const irr::c8* const* modeNames, irr::s32& mode);
	void readTargetVector(irr::io::IAttributes* in, irr::scene::ISceneManager* manager, const irr::c8* targetAttribute,
		const irr::c8* vectorAttribute);
	//! The animation flag and, while it is set, the duration as attributes.
	static void writeDuration(irr::io::IAttributes* out, const irr::c8* animatedAttribute, const irr::c8* timeAttribute,
		bool animated, irr::s32 timeMs);
	static void readDuration(irr::io::IAttributes* in, const irr::c8* animatedAttribute, const irr::c8* timeAttribute,
		bool& animated, irr::s32& timeMs);

private:
	//! A missing target is reported at the first firing only: a timer firing
	//! every few hundred milliseconds would fill the console.
	bool MissingTargetReported = false;
};

} // namespace tandril

#endif
