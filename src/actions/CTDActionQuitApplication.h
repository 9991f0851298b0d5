#ifndef TANDRIL_ACTIONS_CTDACTIONQUITAPPLICATION_H
#define TANDRIL_ACTIONS_CTDACTIONQUITAPPLICATION_H

#include "actions/ITDAction.h"
#include "format/SVornCreation.h"

namespace tandril
{

//! Ends the presentation: closes the player's device, so its main loop ends.
class CTDActionQuitApplication : public ITDAction
{
public:
	irr::s32 getType() const override;
	ITDAction* clone() const override;

	//! Closes the device of the context's services object, with or without a
	//! current node and scene manager; nothing without services or device.
	void execute(irr::scene::ISceneNode* current, const STDActionContext& context) override;

	//! No settings.
	void writeAttributes(irr::io::IAttributes* out, irr::scene::ISceneManager* manager) const override;
	void readAttributes(irr::io::IAttributes* in, irr::scene::ISceneManager* manager) override;
	void describe(IVornRecordFields& fields) override;

	//! The factory of the type registry.
	static irr::IReferenceCounted* create(const SVornCreation& creation);
};

} // namespace tandril

#endif
