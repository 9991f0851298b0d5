/*
 * Owns an ordered list of actions, each held by one counted reference, and runs them in order on
 * execute. Loading and saving pair up. writeContent emits an action-list chunk of action chunks,
 * each a type integer followed by the action's own payload. readContent reads that back and
 * creates each action through the type registry. Any sound engine, device or registry the handler
 * lacks is filled in from the reader on load. A thread-local depth counter limits how deeply
 * action lists read inside actions may nest.
 */
#include "actions/CTDActionHandler.h"

#include "format/EVornChunkTag.h"
#include "format/CVornDeserializer.h"
#include "format/CVornSerializer.h"
#include "format/CVornTypeRegistry.h"
#include "format/IVornRecordFields.h"

#include <ILogger.h>
#include <IrrlichtDevice.h>
#include <audrel/ISoundEngine.h>

using namespace irr;

namespace tandril
{

namespace
{

//! How many list readers are active on this thread: each nested list is
//! read by a call inside the reader of the list around it.
thread_local s32 ReadingDepth = 0;

// Raises the depth for one list read and lowers it on every exit from the scope that made it.
struct SReadingLevel
{
	SReadingLevel() { ++ReadingDepth; }
	~SReadingLevel() { --ReadingDepth; }
	SReadingLevel(const SReadingLevel&) = delete;
	SReadingLevel& operator=(const SReadingLevel&) = delete;
};

} // namespace

CTDActionHandler::CTDActionHandler(audrel::ISoundEngine* soundEngine, IrrlichtDevice* device)
	: SoundEngine(soundEngine), Device(device)
{
	if (SoundEngine)
		SoundEngine->grab();
}

CTDActionHandler::~CTDActionHandler()
{
	for (u32 i = 0; i < Actions.size(); ++i)
		Actions[i]->drop();
	if (SoundEngine)
		SoundEngine->drop();
}

CTDActionHandler* CTDActionHandler::clone() const
{
	// The copy gets no device; it shares the sound engine and registry pointers and clones every
	// action.
	CTDActionHandler* copy = new CTDActionHandler(SoundEngine, nullptr);
	copy->Types = Types;
	for (u32 i = 0; i < Actions.size(); ++i)
	{
		ITDAction* action = Actions[i]->clone();
		copy->addAction(action);
		// addAction took the list's reference, so the reference returned by clone() is released
		// here.
		if (action)
			action->drop();
	}
	return copy;
}

void CTDActionHandler::execute(scene::ISceneNode* current, const STDActionContext& context)
{
	for (u32 i = 0; i < Actions.size(); ++i)
		Actions[i]->execute(current, context);
}

s32 CTDActionHandler::getActionCount() const
{
	return s32(Actions.size());
}

ITDAction* CTDActionHandler::getAction(s32 index) const
{
	if (index < 0 || u32(index) >= Actions.size())
		return nullptr;
	return Actions[u32(index)];
}

void CTDActionHandler::addAction(ITDAction* action)
{
	if (!action)
		return;
	action->grab();
	Actions.push_back(action);
}

void CTDActionHandler::removeAction(ITDAction* action)
{
	for (u32 i = 0; i < Actions.size(); ++i)
		if (Actions[i] == action)
		{
			removeActionByIndex(s32(i));
			return;
		}
}

void CTDActionHandler::removeActionByIndex(s32 index)
{
	if (index < 0 || u32(index) >= Actions.size())
		return;
	ITDAction* action = Actions[u32(index)];
	// The entry is erased before the drop, so the list never holds a pointer to a freed action.
	Actions.erase(u32(index));
	action->drop();
}

ITDAction* CTDActionHandler::getActionOfType(s32 type) const
{
	for (u32 i = 0; i < Actions.size(); ++i)
		if (Actions[i]->getType() == type)
			return Actions[i];
	return nullptr;
}

ITDAction* CTDActionHandler::createAction(s32 type) const
{
	if (!Types)
		return nullptr;
	SVornCreation creation;
	creation.Device = Device;
	creation.SoundEngine = SoundEngine;
	IReferenceCounted* created = Types->create(EVRF_ACTION, u32(type), creation);
	ITDAction* action = dynamic_cast<ITDAction*>(created);
	// A created object of another kind is dropped; an action is returned with the creator's
	// reference, which the caller must drop.
	if (!action && created)
		created->drop();
	return action;
}

void CTDActionHandler::readContent(CVornDeserializer* reader)
{
	if (reader->readChunkHeader() != EVCT_ACTION_LIST)
	{
		reader->skipChunk();
		return;
	}
	// Lists nested past MaxNestingDepth are skipped whole, so the depth cannot grow with the
	// input.
	if (ReadingDepth >= MaxNestingDepth)
	{
		reader->skipChunk();
		if (IrrlichtDevice* device = reader->getDevice(); device && device->getLogger())
			device->getLogger()->log("Action lists nested too deeply were skipped", ELL_WARNING);
		return;
	}
	if (!SoundEngine && reader->getSoundEngine())
	{
		SoundEngine = reader->getSoundEngine();
		SoundEngine->grab();
	}
	if (!Device)
		Device = reader->getDevice();
	if (!Types)
		Types = reader->getTypes();

	SReadingLevel level;
	readActions(reader, reader->getChunkEnd());
}

void CTDActionHandler::readActions(CVornDeserializer* reader, s32 end)
{
	while (reader->isInside(end))
	{
		if (reader->readChunkHeader() != EVCT_ACTION)
		{
			reader->skipChunk();
			continue;
		}
		// The action chunk begins with its type integer, as writeContent writes it.
		ITDAction* action = createAction(reader->readInt());
		if (!action)
		{
			// Still the action chunk's end: nothing was read since its header.
			reader->skipChunk();
			continue;
		}
		// Payloads consume exactly their fields; no seek to the chunk's end.
		action->readContent(reader);
		addAction(action);
		action->drop();
	}
}

void CTDActionHandler::writeContent(CVornSerializer* writer) const
{
	writer->beginChunk(EVCT_ACTION_LIST);
	for (u32 i = 0; i < Actions.size(); ++i)
	{
		writer->beginChunk(EVCT_ACTION);
		writer->writeInt(Actions[i]->getType());
		Actions[i]->writeContent(writer);
		writer->endChunk();
	}
	writer->endChunk();
}

IReferenceCounted* CTDActionHandler::create(const SVornCreation& creation)
{
	return new CTDActionHandler(creation.SoundEngine, creation.Device);
}

void CTDActionHandler::describe(IVornRecordFields& f)
{
	// One action-list chunk holds any number of action chunks, each described by its registered
	// type.
	f.fieldChunk(EVCT_ACTION_LIST, [&f] {
		f.chunks(EVCT_ACTION, "Actions", [&f] { f.typed(EVRF_ACTION, "type"); });
	}, true);
}

} // namespace tandril
