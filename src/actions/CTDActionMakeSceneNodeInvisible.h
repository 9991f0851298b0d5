#ifndef TANDRIL_ACTIONS_CTDACTIONMAKESCENENODEINVISIBLE_H
#define TANDRIL_ACTIONS_CTDACTIONMAKESCENENODEINVISIBLE_H

#include "actions/CTDTargetNode.h"
#include "actions/ITDAction.h"
#include "format/SVornCreation.h"

namespace tandril
{

//! Hides, shows or toggles a node.
class CTDActionMakeSceneNodeInvisible : public ITDAction
{
public:
	enum EVisibilityChange
	{
		EVC_MAKE_INVISIBLE = 0,
		EVC_MAKE_VISIBLE = 1,
		EVC_TOGGLE = 2
	};

	//! Literals of the "Visibility change type" attribute, null-terminated.
	static const irr::c8* const ChangeNames[];

	irr::s32 getType() const override;
	ITDAction* clone() const override;
	void execute(irr::scene::ISceneNode* current, const STDActionContext& context) override;
	void writeAttributes(irr::io::IAttributes* out, irr::scene::ISceneManager* manager) const override;
	void readAttributes(irr::io::IAttributes* in, irr::scene::ISceneManager* manager) override;
	void describe(IVornRecordFields& fields) override;

	//! The factory of the type registry.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	irr::s32 VisibilityChange = EVC_TOGGLE;
	CTDTargetNode Target;

private:
	//! A missing target is reported at the first firing only: a timer firing
	//! every few hundred milliseconds would fill the console.
	bool MissingTargetReported = false;
};

} // namespace tandril

#endif
