#ifndef TANDRIL_ACTIONS_CTDACTIONCHANGESCENENODESCALE_H
#define TANDRIL_ACTIONS_CTDACTIONCHANGESCENENODESCALE_H

#include "actions/CTDActionChangeSceneNodeVector.h"
#include "format/SVornCreation.h"

#include <vector3d.h>

namespace tandril
{

//! Sets a node's scale or multiplies it component by component.
class CTDActionChangeSceneNodeScale : public CTDActionChangeSceneNodeVector
{
public:
	enum EScaleMode
	{
		ESM_ABSOLUTE = 0,
		ESM_SCALE_BY = 1
	};

	//! Literals of the "Set scale type" attribute, null-terminated.
	static const irr::c8* const ModeNames[];

	irr::s32 getType() const override;
	ITDAction* clone() const override;
	void execute(irr::scene::ISceneNode* current, const STDActionContext& context) override;
	void writeAttributes(irr::io::IAttributes* out, irr::scene::ISceneManager* manager) const override;
	void readAttributes(irr::io::IAttributes* in, irr::scene::ISceneManager* manager) override;
	void describe(IVornRecordFields& fields) override;

	//! The factory of the type registry.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	irr::s32 ScaleMode = ESM_ABSOLUTE;
};

} // namespace tandril

#endif
