#ifndef TANDRIL_ACTIONS_CTDACTIONOPENWEBPAGE_H
#define TANDRIL_ACTIONS_CTDACTIONOPENWEBPAGE_H

#include "actions/ITDAction.h"
#include "format/SVornCreation.h"

#include <irrString.h>

namespace tandril
{

//! A web page to open, kept with the document; the player opens nothing.
class CTDActionOpenWebpage : public ITDAction
{
public:
	irr::s32 getType() const override;
	ITDAction* clone() const override;

	//! Does nothing: a presentation runs without a browser around it.
	void execute(irr::scene::ISceneNode* current, const STDActionContext& context) override;

	//! "URL" and "Target".
	void writeAttributes(irr::io::IAttributes* out, irr::scene::ISceneManager* manager) const override;
	void readAttributes(irr::io::IAttributes* in, irr::scene::ISceneManager* manager) override;
	void describe(IVornRecordFields& fields) override;

	//! The factory of the type registry.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	irr::core::stringc URL = "http://";
	irr::core::stringc Target = "_blank";
};

} // namespace tandril

#endif
