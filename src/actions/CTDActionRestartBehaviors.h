#ifndef TANDRIL_ACTIONS_CTDACTIONRESTARTBEHAVIORS_H
#define TANDRIL_ACTIONS_CTDACTIONRESTARTBEHAVIORS_H

#include "actions/CTDTargetNode.h"
#include "actions/ITDAction.h"
#include "format/SVornCreation.h"

namespace tandril
{

//! Puts every behaviour of a node back to its beginning.
class CTDActionRestartBehaviors : public ITDAction
{
public:
	irr::s32 getType() const override;
	ITDAction* clone() const override;

	//! Restarts the target's animators in list order; its children are left
	//! alone. Nothing without a current node, scene manager or target.
	void execute(irr::scene::ISceneNode* current, const STDActionContext& context) override;

	//! "Change which SceneNode".
	void writeAttributes(irr::io::IAttributes* out, irr::scene::ISceneManager* manager) const override;
	void readAttributes(irr::io::IAttributes* in, irr::scene::ISceneManager* manager) override;
	void describe(IVornRecordFields& fields) override;

	//! The factory of the type registry.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	CTDTargetNode Target;
};

} // namespace tandril

#endif
