#ifndef TANDRIL_ACTIONS_CTDACTIONSWITCHTOSCENE_H
#define TANDRIL_ACTIONS_CTDACTIONSWITCHTOSCENE_H

#include "actions/ITDAction.h"
#include "format/SVornCreation.h"

#include <irrString.h>

namespace tandril
{

//! Makes another scene of the document the current one, by name.
class CTDActionSwitchToScene : public ITDAction
{
public:
	irr::s32 getType() const override;
	ITDAction* clone() const override;

	//! Asks the player through the context's control interface; the switch
	//! happens at once. Nothing without a current node, scene manager or
	//! control interface.
	void execute(irr::scene::ISceneNode* current, const STDActionContext& context) override;

	//! "Scene", as text.
	void writeAttributes(irr::io::IAttributes* out, irr::scene::ISceneManager* manager) const override;
	void readAttributes(irr::io::IAttributes* in, irr::scene::ISceneManager* manager) override;
	void describe(IVornRecordFields& fields) override;

	//! The factory of the type registry.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	irr::core::stringc SceneName;
};

} // namespace tandril

#endif
