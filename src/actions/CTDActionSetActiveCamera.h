#ifndef TANDRIL_ACTIONS_CTDACTIONSETACTIVECAMERA_H
#define TANDRIL_ACTIONS_CTDACTIONSETACTIVECAMERA_H

#include "actions/ITDAction.h"
#include "format/SVornCreation.h"

namespace tandril
{

//! Hands a camera, chosen by id, to the player to make it the active one.
class CTDActionSetActiveCamera : public ITDAction
{
public:
	irr::s32 getType() const override;
	ITDAction* clone() const override;
	//! Through the context's control interface; nothing without it.
	void execute(irr::scene::ISceneNode* current, const STDActionContext& context) override;
	//! "New active Camera": the empty text, "<select>" and the camera's name.
	void writeAttributes(irr::io::IAttributes* out, irr::scene::ISceneManager* manager) const override;
	//! A whole number of at least 10 chooses that id; the chosen camera's
	//! name keeps it; anything else clears the choice.
	void readAttributes(irr::io::IAttributes* in, irr::scene::ISceneManager* manager) override;
	void describe(IVornRecordFields& fields) override;

	//! The factory of the type registry.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	//! -1 for none.
	irr::s32 CameraId = -1;

private:
	//! A missing target is reported at the first firing only: a timer firing
	//! every few hundred milliseconds would fill the console.
	bool MissingTargetReported = false;
};

} // namespace tandril

#endif
