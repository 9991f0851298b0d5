#ifndef TANDRIL_ACTIONS_CTDACTIONSETOVERLAYTEXT_H
#define TANDRIL_ACTIONS_CTDACTIONSETOVERLAYTEXT_H

#include "actions/CTDTargetNode.h"
#include "actions/ITDAction.h"
#include "format/SVornCreation.h"

#include <irrString.h>

namespace tandril
{

class ITDControlInterface;

//! Writes a text into a 2D overlay, with the values of variables put in
//! for their names between two "$" signs.
class CTDActionSetOverlayText : public ITDAction
{
public:
	irr::s32 getType() const override;
	ITDAction* clone() const override;

	//! Nothing without a current node or scene manager, or when the target
	//! is no overlay. Without a control interface the names stay unreplaced.
	void execute(irr::scene::ISceneNode* current, const STDActionContext& context) override;

	//! "Change which Overlay" and "Text".
	void writeAttributes(irr::io::IAttributes* out, irr::scene::ISceneManager* manager) const override;
	void readAttributes(irr::io::IAttributes* in, irr::scene::ISceneManager* manager) override;
	void describe(IVornRecordFields& fields) override;

	//! The factory of the type registry.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	//! text with "$name$" replaced by the value of each variable control
	//! knows (names ignore ASCII case); unknown names stay as they are, and
	//! inserted values are not scanned again.
	static irr::core::stringc insertVariables(const irr::core::stringc& text, ITDControlInterface* control);

	CTDTargetNode Target;
	irr::core::stringc Text;
};

} // namespace tandril

#endif
