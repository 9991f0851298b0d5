#ifndef TANDRIL_ACTIONS_CTDACTIONCHANGESCENENODEROTATION_H
#define TANDRIL_ACTIONS_CTDACTIONCHANGESCENENODEROTATION_H

#include "actions/CTDActionChangeSceneNodeVector.h"
#include "format/SVornCreation.h"

#include <vector3d.h>

namespace tandril
{

//! Sets a node's rotation or turns it further, at once or over time.
class CTDActionChangeSceneNodeRotation : public CTDActionChangeSceneNodeVector
{
public:
	enum ERotationMode
	{
		ERM_ABSOLUTE = 0,
		ERM_ROTATE_BY = 1
	};

	//! Literals of the "Set rotation type" attribute, null-terminated.
	static const irr::c8* const ModeNames[];

	irr::s32 getType() const override;
	ITDAction* clone() const override;
	void execute(irr::scene::ISceneNode* current, const STDActionContext& context) override;
	void writeAttributes(irr::io::IAttributes* out, irr::scene::ISceneManager* manager) const override;
	void readAttributes(irr::io::IAttributes* in, irr::scene::ISceneManager* manager) override;
	void describe(IVornRecordFields& fields) override;

	//! The factory of the type registry.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	irr::s32 RotationMode = ERM_ABSOLUTE;
	// Vector holds Euler angles in degrees.
	bool RotateAnimated = false;
	//! Milliseconds of virtual time an animated turn takes.
	irr::s32 TimeMs = 1000;
};

} // namespace tandril

#endif
