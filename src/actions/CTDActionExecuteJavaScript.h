#ifndef TANDRIL_ACTIONS_CTDACTIONEXECUTEJAVASCRIPT_H
#define TANDRIL_ACTIONS_CTDACTIONEXECUTEJAVASCRIPT_H

#include "actions/ITDAction.h"
#include "format/SVornCreation.h"

#include <irrString.h>

namespace tandril
{

//! Browser script, kept with the document; the player runs none.
class CTDActionExecuteJavaScript : public ITDAction
{
public:
	irr::s32 getType() const override;
	ITDAction* clone() const override;

	//! Does nothing: a presentation runs without a browser around it.
	void execute(irr::scene::ISceneNode* current, const STDActionContext& context) override;

	//! "JavaScript".
	void writeAttributes(irr::io::IAttributes* out, irr::scene::ISceneManager* manager) const override;
	void readAttributes(irr::io::IAttributes* in, irr::scene::ISceneManager* manager) override;
	void describe(IVornRecordFields& fields) override;

	//! The factory of the type registry.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	irr::core::stringc Script;
};

} // namespace tandril

#endif
