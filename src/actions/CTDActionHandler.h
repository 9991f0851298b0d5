#ifndef TANDRIL_ACTIONS_CTDACTIONHANDLER_H
#define TANDRIL_ACTIONS_CTDACTIONHANDLER_H

#include "format/SVornCreation.h"
#include "format/EVornChunkTag.h"
#include "actions/ITDAction.h"
#include "actions/ITDActionHandler.h"
#include "format/IVornSerializationSupport.h"

#include <irrArray.h>

namespace irr
{
class IrrlichtDevice;
}

namespace audrel
{
class ISoundEngine;
}

namespace tandril
{

class CVornTypeRegistry;

//! The action list of a behaviour or a conditional action.
/** In the document a list is one chunk (EVCT_ACTION_LIST) holding one chunk
(EVCT_ACTION) per action: the int32 type id, then the action's payload. */
class CTDActionHandler : public ITDActionHandler, public IVornSerializationSupport
{
public:

	//! Lists nested inside actions (conditions within conditions) deeper
	//! than this are skipped while reading, so that neither reading nor
	//! running them can exhaust the stack.
	static constexpr irr::s32 MaxNestingDepth = 64;

	//! Takes a reference to soundEngine, none to device; either may be null.
	CTDActionHandler(audrel::ISoundEngine* soundEngine, irr::IrrlichtDevice* device);
	~CTDActionHandler() override;

	CTDActionHandler(const CTDActionHandler&) = delete;
	CTDActionHandler& operator=(const CTDActionHandler&) = delete;

	//! Shares the sound engine, has no device.
	CTDActionHandler* clone() const override;
	void execute(irr::scene::ISceneNode* current, const STDActionContext& context) override;
	irr::s32 getActionCount() const override;
	ITDAction* getAction(irr::s32 index) const override;
	void addAction(ITDAction* action) override;
	void removeAction(ITDAction* action) override;
	void removeActionByIndex(irr::s32 index) override;
	ITDAction* getActionOfType(irr::s32 type) const override;
	ITDAction* createAction(irr::s32 type) const override;

	//! Reads a list chunk from its header on. A chunk with another tag is
	//! skipped and leaves the list as it was; a list without a sound engine
	//! or device takes the reader's.
	//! Chunk 29 holding one chunk 30 per action; JSON holds the actions
	//! under "Actions". The actions are made by the reader's type registry.
	void describe(IVornRecordFields& fields) override;
	void readContent(CVornDeserializer* reader) override;
	void writeContent(CVornSerializer* writer) const override;

	//! The factory of the type registry: an empty list.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	//! The types createAction makes; the list takes its reader's while it
	//! reads. Not owned: the registry outlives the lists made with it.
	void setTypes(const CVornTypeRegistry* types) { Types = types; }

	audrel::ISoundEngine* getSoundEngine() const { return SoundEngine; }
	irr::IrrlichtDevice* getDevice() const { return Device; }

private:
	void readActions(CVornDeserializer* reader, irr::s32 end);

	irr::core::array<ITDAction*> Actions;
	audrel::ISoundEngine* SoundEngine;
	irr::IrrlichtDevice* Device;
	const CVornTypeRegistry* Types = nullptr;
};

} // namespace tandril

#endif
