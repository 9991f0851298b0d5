#ifndef TANDRIL_ACTIONS_CTDACTIONSTOPSOUND_H
#define TANDRIL_ACTIONS_CTDACTIONSTOPSOUND_H

#include "actions/ITDAction.h"
#include "format/SVornCreation.h"

namespace tandril
{

//! Stops every sound of the sound engine.
class CTDActionStopSound : public ITDAction
{
public:
	enum EStopMode
	{
		//! The one mode that does something; other stored values do nothing.
		ESM_STOP_EVERY_SOUND = 0
	};

	irr::s32 getType() const override;
	ITDAction* clone() const override;

	//! Nothing without a current node, scene manager or sound engine.
	void execute(irr::scene::ISceneNode* current, const STDActionContext& context) override;

	//! No settings.
	void writeAttributes(irr::io::IAttributes* out, irr::scene::ISceneManager* manager) const override;
	void readAttributes(irr::io::IAttributes* in, irr::scene::ISceneManager* manager) override;
	void describe(IVornRecordFields& fields) override;

	//! The factory of the type registry.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	irr::s32 StopMode = ESM_STOP_EVERY_SOUND;
};

} // namespace tandril

#endif
