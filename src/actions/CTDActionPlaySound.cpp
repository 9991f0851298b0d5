/*
 * Implements the play-sound action. execute starts the file through the context's sound engine,
 * either in 2D or at Position offset by an optional relative node, applies the volume and the
 * distance limits, then unpauses the sound and releases its handle. The engine held by the action
 * itself is used only to offer the engine's sources as choices when the attributes are written.
 * FailureReported limits the warning for a file that cannot be played to one per action.
 */
#include "actions/CTDActionPlaySound.h"

#include "actions/ETDActionType.h"
#include "format/IVornRecordFields.h"
#include "services/CarveServices.h"

#include <IAttributes.h>
#include <ILogger.h>
#include <ISceneNode.h>
#include <IrrlichtDevice.h>
#include <audrel/ISoundEngine.h>
#include <irrArray.h>
#include <irrMath.h>

using namespace irr;

namespace tandril
{

namespace
{

const c8 RelativeFlagAttribute[] = "Relative to Scene Node";
const c8 RelativeNodeAttribute[] = "Relative to which SceneNode";

// Nothing is logged without services, device or logger, and in that case reported stays false, so
// a later firing can still log.
void logFailure(const STDActionContext& context, const core::stringc& fileName, bool& reported)
{
	IrrlichtDevice* device = context.Services ? context.Services->getDevice() : nullptr;
	if (!device || !device->getLogger() || reported)
		return;
	reported = true;
	const core::stringc line = core::stringc("Could not play the sound ") + fileName;
	device->getLogger()->log(line.c_str(), ELL_WARNING);
}

} // namespace

CTDActionPlaySound::CTDActionPlaySound(audrel::ISoundEngine* soundEngine) : SoundEngine(soundEngine)
{
	if (SoundEngine)
		SoundEngine->grab();
}

CTDActionPlaySound::~CTDActionPlaySound()
{
	if (SoundEngine)
		SoundEngine->drop();
}

s32 CTDActionPlaySound::getType() const
{
	return ETAT_PLAY_SOUND;
}

ITDAction* CTDActionPlaySound::clone() const
{
	CTDActionPlaySound* copy = new CTDActionPlaySound(SoundEngine);
	copy->SoundFileName = SoundFileName;
	copy->MinDistance = MinDistance;
	copy->MaxDistance = MaxDistance;
	copy->Volume = Volume;
	copy->PlayAs2D = PlayAs2D;
	copy->Relative = Relative;
	copy->Position = Position;
	copy->Looped = Looped;
	return copy;
}

void CTDActionPlaySound::execute(scene::ISceneNode* current, const STDActionContext& context)
{
	audrel::ISoundEngine* engine = context.SoundEngine;
	if (!current || !context.SceneManager || !engine || SoundFileName.empty())
		return;
	audrel::IPlayingSound* sound = nullptr;
	if (PlayAs2D)
		sound = engine->playSound2D(SoundFileName.c_str(), Looped, true, true, audrel::ESM_AUTO_DETECT, false);
	else
	{
		core::vector3df at = Position;
		// With no relative node resolved, Position is absolute. For example, Position (0, 10, 0)
		// relative to a node at (5, 0, 5) plays at (5, 10, 5).
		if (const scene::ISceneNode* relative = Relative.resolve(current, context.SceneManager))
			at += relative->getAbsolutePosition();
		sound = engine->playSound3D(SoundFileName.c_str(), audrel::SVector3{at.X, at.Y, at.Z}, Looped, true, true,
			audrel::ESM_AUTO_DETECT, false);
	}
	if (!sound)
	{
		logFailure(context, SoundFileName, FailureReported);
		return;
	}
	// Volume and distances are set while the sound is still held, and only then does
	// setIsPaused(false) make it audible.
	sound->setVolume(Volume);
	if (!PlayAs2D)
	{
		// Zero or negative distances are skipped, so a MaxDistance of -1 leaves the engine's own
		// value.
		if (MinDistance > 0.f)
			sound->setMinDistance(MinDistance);
		if (MaxDistance > 0.f)
			sound->setMaxDistance(MaxDistance);
	}
	sound->setIsPaused(false);
	// Releases only this action's handle to the playing sound.
	sound->drop();
}

void CTDActionPlaySound::writeAttributes(io::IAttributes* out, scene::ISceneManager* manager) const
{
	if (SoundEngine)
	{
		core::array<const c8*> literals;
		// The two first choices come before the source names, and the array ends with the null
		// that addEnum needs as its terminator.
		literals.push_back("");
		literals.push_back("<select>");
		for (int i = 0; i < SoundEngine->getSourceCount(); ++i)
			if (audrel::ISoundSource* source = SoundEngine->getSourceByIndex(i))
				literals.push_back(source->getName());
		literals.push_back(nullptr);
		out->addEnum("SoundFileName", SoundFileName.c_str(), literals.const_pointer());
	}
	else
		out->addString("SoundFileName", SoundFileName.c_str());
	out->addBool("Looped", Looped);
	// Stored as a whole percentage, so a Volume of 0.755 is written as 76.
	out->addInt("Volume", core::round32(Volume * 100.f));
	out->addBool("PlayAs2D", PlayAs2D);
	if (PlayAs2D)
		return;
	out->addFloat("3DRadius", MinDistance);
	out->addVector3d("3DPosition", Position);
	// The flag is derived from the target rather than stored: it is true when a node id is set or
	// the current node is used.
	out->addBool(RelativeFlagAttribute, Relative.Id != -1 || Relative.UseCurrentNode);
	Relative.writeAttribute(out, RelativeNodeAttribute, manager);
}

void CTDActionPlaySound::readAttributes(io::IAttributes* in, scene::ISceneManager* manager)
{
	SoundFileName = in->getAttributeAsString("SoundFileName");
	Looped = in->getAttributeAsBool("Looped");
	// For example, 150 is read as 1.5 and clamped to 1, and -20 is clamped to 0.
	Volume = core::clamp(f32(in->getAttributeAsInt("Volume")) / 100.f, 0.f, 1.f);
	PlayAs2D = in->getAttributeAsBool("PlayAs2D");
	// A 2D sound keeps its previous 3D settings untouched.
	if (PlayAs2D)
		return;
	MinDistance = in->getAttributeAsFloat("3DRadius");
	Position = in->getAttributeAsVector3d("3DPosition");
	// Cleared, the choice of node is kept for when it is set again.
	if (!in->getAttributeAsBool(RelativeFlagAttribute))
		return;
	if (in->existsAttribute(RelativeNodeAttribute))
		Relative.readAttribute(in, RelativeNodeAttribute, manager);
	else
		Relative.UseCurrentNode = true;
}

void CTDActionPlaySound::describe(IVornRecordFields& f)
{
	// The order of these fields is the record layout.
	f.reserved();
	SoundFileName = f.string("SoundFileName", SoundFileName);
	MinDistance = f.float32("MinDistance", MinDistance);
	MaxDistance = f.float32("MaxDistance", MaxDistance);
	Volume = f.float32("Volume", Volume);
	PlayAs2D = f.bool8("PlayAs2D", PlayAs2D);
	Relative.describe(f, "RelativeId", "RelativeUseCurrentNode");
	Position = f.vector3("Position", Position);
}

IReferenceCounted* CTDActionPlaySound::create(const SVornCreation& creation)
{
	return new CTDActionPlaySound(creation.SoundEngine);
}

} // namespace tandril
