#ifndef TANDRIL_ACTIONS_CTDACTIONSETCAMERATARGET_H
#define TANDRIL_ACTIONS_CTDACTIONSETCAMERATARGET_H

#include "actions/CTDActionChangeSceneNodePosition.h"

namespace tandril
{

//! Aims a camera: at a point, at its own position moved by a vector, or at
//! a node's position moved by a vector; at once or over time. Stores the
//! fields of the position action; mode 3 is not one of its modes.
class CTDActionSetCameraTarget : public CTDActionChangeSceneNodePosition
{
public:
	//! Literals of the "Set position type" attribute, null-terminated.
	static const irr::c8* const TargetModeNames[];

	irr::s32 getType() const override;
	ITDAction* clone() const override;
	void execute(irr::scene::ISceneNode* current, const STDActionContext& context) override;

	//! The factory of the type registry.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

protected:
	const irr::c8* const* modeNames() const override;
	const irr::c8* targetAttributeName() const override;
	const irr::c8* vectorAttributeName() const override;
};

} // namespace tandril

#endif
