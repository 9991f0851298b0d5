#ifndef TANDRIL_ACTIONS_CTDACTIONCHANGESCENENODEPOSITION_H
#define TANDRIL_ACTIONS_CTDACTIONCHANGESCENENODEPOSITION_H

#include "actions/CTDActionChangeSceneNodeVector.h"
#include "format/SVornCreation.h"

#include <vector3d.h>

namespace tandril
{

//! Places a node: at a position, moved by a vector, relative to another
//! node or along the current node's facing; at once or over time.
/** The camera-target action stores the same fields and derives from this. */
class CTDActionChangeSceneNodePosition : public CTDActionChangeSceneNodeVector
{
public:
	enum EPositionMode
	{
		EPM_FIXED = 0,
		EPM_MOVE_BY_VECTOR = 1,
		EPM_RELATIVE_TO_NODE = 2,
		EPM_MOVE_INTO_FACING = 3
	};

	//! Literals of the "Set position type" attribute, null-terminated.
	static const irr::c8* const ModeNames[];

	irr::s32 getType() const override;
	ITDAction* clone() const override;
	void execute(irr::scene::ISceneNode* current, const STDActionContext& context) override;
	void writeAttributes(irr::io::IAttributes* out, irr::scene::ISceneManager* manager) const override;
	void readAttributes(irr::io::IAttributes* in, irr::scene::ISceneManager* manager) override;
	void describe(IVornRecordFields& fields) override;

	//! The factory of the type registry.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	irr::s32 PositionMode = EPM_FIXED;
	//! The node of "Set relative to a scene node".
	CTDTargetNode Relative;
	bool MoveAnimated = false;
	//! Milliseconds of virtual time an animated move takes.
	irr::s32 TimeMs = 1000;

protected:
	//! The mode literals of the attribute, null-terminated.
	virtual const irr::c8* const* modeNames() const;
	virtual const irr::c8* targetAttributeName() const;
	//! "Vector" or "Position", whichever the mode makes Vector mean.
	virtual const irr::c8* vectorAttributeName() const;
	virtual const irr::c8* timeAttributeName() const;

	void copyTo(CTDActionChangeSceneNodePosition& copy) const;
	//! The relative node's position plus Vector, or fallback without one.
	irr::core::vector3df relativePosition(
		irr::scene::ISceneNode* current, const STDActionContext& context, const irr::core::vector3df& fallback) const;
};

} // namespace tandril

#endif
