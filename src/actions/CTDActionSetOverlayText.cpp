/*
 * Resolves a target node, checks that it is a 2D overlay and sets its text. Before that, each
 * "$name$" whose variable the control interface knows is replaced by that variable's value. The
 * target reference goes through CTDTargetNode, stored as "Change which Overlay" in attributes and
 * as TargetId and UseCurrentNode in records.
 */
#include "actions/CTDActionSetOverlayText.h"

#include "actions/ETDActionType.h"
#include "format/IVornRecordFields.h"
#include "nodes/CVorn2DOverlayNode.h"
#include "nodes/EVornNodeType.h"
#include "script/ITDControlInterface.h"
#include "script/ITDVariable.h"

#include <IAttributes.h>

using namespace irr;

namespace tandril
{

namespace
{

const c8 TargetAttribute[] = "Change which Overlay";

} // namespace

s32 CTDActionSetOverlayText::getType() const
{
	return ETAT_SET_OVERLAY_TEXT;
}

ITDAction* CTDActionSetOverlayText::clone() const
{
	CTDActionSetOverlayText* copy = new CTDActionSetOverlayText();
	copy->Target = Target;
	copy->Text = Text;
	return copy;
}

core::stringc CTDActionSetOverlayText::insertVariables(const core::stringc& text, ITDControlInterface* control)
{
	core::stringc result = text;
	if (!control)
		return result;
	// from is where the search for the next opening sign starts; the loop ends when no further
	// pair of signs is left.
	s32 from = 0;
	for (;;)
	{
		const s32 open = result.findNext('$', u32(from));
		if (open < 0)
			break;
		const s32 close = result.findNext('$', u32(open) + 1);
		if (close < 0)
			break;
		// The text between the two signs; "$$" gives an empty name.
		const core::stringc name = result.subString(u32(open) + 1, u32(close - open - 1));
		ITDVariable* variable = control->getVariable(name.c_str(), false);
		if (!variable)
		{
			// The closing sign may open the next name.
			from = open + 1;
			continue;
		}
		const core::stringc value = variable->getValueAsString();
		// Example: "hp $x$!" with x = 5 gives open 3, close 5 and result "hp 5!"; the next search
		// starts at 3 + 1 + 1 = 5.
		result = result.subString(0, u32(open)) + value + result.subString(u32(close) + 1, result.size());
		// One beyond the inserted value: a name opening right behind it
		// ("$a$$b$") stays as it is.
		from = open + s32(value.size()) + 1;
	}
	return result;
}

void CTDActionSetOverlayText::execute(scene::ISceneNode* current, const STDActionContext& context)
{
	if (!current || !context.SceneManager)
		return;
	scene::ISceneNode* target = Target.resolve(current, context.SceneManager);
	// The type id is checked first, so dynamic_cast runs only on nodes that claim the overlay
	// type.
	if (!target || target->getType() != scene::ESCENE_NODE_TYPE(EVNT_2D_OVERLAY))
		return;
	CVorn2DOverlayNode* overlay = dynamic_cast<CVorn2DOverlayNode*>(target);
	if (!overlay)
		return;
	// Text without a sign is set as it stands, skipping the copy and the variable lookups.
	if (Text.findFirst('$') < 0)
		overlay->setText(Text.c_str());
	else
		overlay->setText(insertVariables(Text, context.Control).c_str());
}

void CTDActionSetOverlayText::writeAttributes(io::IAttributes* out, scene::ISceneManager* manager) const
{
	Target.writeAttribute(out, TargetAttribute, manager);
	out->addString("Text", Text.c_str());
}

void CTDActionSetOverlayText::readAttributes(io::IAttributes* in, scene::ISceneManager* manager)
{
	Target.readAttribute(in, TargetAttribute, manager);
	Text = in->getAttributeAsString("Text");
}

void CTDActionSetOverlayText::describe(IVornRecordFields& f)
{
	f.reserved();
	Target.describe(f, "TargetId", "UseCurrentNode");
	Text = f.string("Text", Text);
}

IReferenceCounted* CTDActionSetOverlayText::create(const SVornCreation&)
{
	return new CTDActionSetOverlayText();
}

} // namespace tandril
