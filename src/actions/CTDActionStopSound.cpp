/*
 * Stops every sound of the context's sound engine when the stored mode is ESM_STOP_EVERY_SOUND.
 * The mode has no attribute form, so writeAttributes and readAttributes do nothing, and the mode
 * lives only in the record field read and written by describe.
 */
#include "actions/CTDActionStopSound.h"

#include "actions/ETDActionType.h"
#include "format/IVornRecordFields.h"

#include <audrel/ISoundEngine.h>

using namespace irr;

namespace tandril
{

s32 CTDActionStopSound::getType() const
{
	return ETAT_STOP_SOUND;
}

ITDAction* CTDActionStopSound::clone() const
{
	CTDActionStopSound* copy = new CTDActionStopSound();
	copy->StopMode = StopMode;
	return copy;
}

void CTDActionStopSound::execute(scene::ISceneNode* current, const STDActionContext& context)
{
	if (!current || !context.SceneManager || !context.SoundEngine)
		return;
	// Any other stored mode leaves the sounds playing.
	if (StopMode == ESM_STOP_EVERY_SOUND)
		context.SoundEngine->stopEverySound();
}

void CTDActionStopSound::writeAttributes(io::IAttributes*, scene::ISceneManager*) const
{
}

void CTDActionStopSound::readAttributes(io::IAttributes*, scene::ISceneManager*)
{
}

namespace
{

// The record's only mode literal; the list ends with a null name.
const SVornEnumValue StopModes[] = {{"StopEverySound", CTDActionStopSound::ESM_STOP_EVERY_SOUND}, {nullptr, 0}};

} // namespace

void CTDActionStopSound::describe(IVornRecordFields& f)
{
	StopMode = f.enumeration("StopMode", StopModes, StopMode);
}

IReferenceCounted* CTDActionStopSound::create(const SVornCreation&)
{
	return new CTDActionStopSound();
}

} // namespace tandril
