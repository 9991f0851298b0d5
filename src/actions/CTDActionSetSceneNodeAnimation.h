#ifndef TANDRIL_ACTIONS_CTDACTIONSETSCENENODEANIMATION_H
#define TANDRIL_ACTIONS_CTDACTIONSETSCENENODEANIMATION_H

#include "actions/CTDTargetNode.h"
#include "actions/ITDAction.h"
#include "format/SVornCreation.h"

#include <irrString.h>

namespace tandril
{

//! Plays a named animation range of a skinned animated mesh node, all of
//! its frames ("All") or none ("None").
class CTDActionSetSceneNodeAnimation : public ITDAction
{
public:
	irr::s32 getType() const override;
	ITDAction* clone() const override;
	void execute(irr::scene::ISceneNode* current, const STDActionContext& context) override;
	//! "Animation Name" lists the mesh's range names when the target is an
	//! animated mesh node the manager knows; otherwise it is text.
	void writeAttributes(irr::io::IAttributes* out, irr::scene::ISceneManager* manager) const override;
	void readAttributes(irr::io::IAttributes* in, irr::scene::ISceneManager* manager) override;
	void describe(IVornRecordFields& fields) override;

	//! The factory of the type registry.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	CTDTargetNode Target;
	bool Loop = false;
	irr::core::stringc AnimationName = "All";

private:
	//! A missing target is reported at the first firing only: a timer firing
	//! every few hundred milliseconds would fill the console.
	bool MissingTargetReported = false;
};

} // namespace tandril

#endif
