/*
 * A scene node that plays a sound file through the audrel engine, either at its absolute position
 * or as a 2D sound, according to PlayMode: at random intervals, looping, once, or not at all.
 * OnAnimate drives playback on each step; it moves a 3D sound with the node and calls start, which
 * creates and unpauses the playing sound. releaseSound and stop end it. The node holds references
 * on the engine and on the current sound. Changing the file, the mode or the 2D flag through the
 * attributes stops playback, so the next step starts afresh under the new settings.
 */
#include "nodes/CVorn3DSoundSceneNode.h"

#include "format/IVornRecordFields.h"
#include "nodes/CVornNodeAttributes.h"
#include "nodes/EVornNodeType.h"

#include <audrel/IPlayingSound.h>
#include <audrel/ISoundEngine.h>
#include <audrel/ISoundSource.h>

#include <IAttributes.h>
#include <ISceneManager.h>

#include <new>
#include <vector>

using namespace irr;

namespace tandril
{

namespace
{

// The order matches PlayModeValues and the EPM values 0 to 3.
const c8* const PlayModeNames[] = {"nothing", "random", "looping", "play_once", 0};
const c8* const SelectEntry = "<select>";
const SVornEnumValue PlayModeValues[] = {{"nothing", 0}, {"random", 1}, {"looping", 2}, {"play_once", 3}, {nullptr, 0}};

audrel::SVector3 toSound(const core::vector3df& v)
{
	return audrel::SVector3{v.X, v.Y, v.Z};
}

} // namespace

// The ±2.5 box gives the node something to show for debug drawing. Culling is off so the node is
// always registered, even out of view.
CVorn3DSoundSceneNode::CVorn3DSoundSceneNode(audrel::ISoundEngine* engine, scene::ISceneNode* parent,
	scene::ISceneManager* manager, s32 id)
	: ISceneNode(parent, manager, id), Box(-2.5f, -2.5f, -2.5f, 2.5f, 2.5f, 2.5f), SoundEngine(engine),
	  Random(u32(id) + 1u)
{
	if (SoundEngine)
		SoundEngine->grab();
	setAutomaticCulling(scene::EAC_OFF);
}

CVorn3DSoundSceneNode::~CVorn3DSoundSceneNode()
{
	releaseSound();
	if (SoundEngine)
		SoundEngine->drop();
}

IReferenceCounted* CVorn3DSoundSceneNode::create(const SVornCreation& creation)
{
	// With nothrow, an allocation failure returns null to the registry instead of throwing.
	CVorn3DSoundSceneNode* node = new (std::nothrow)
		CVorn3DSoundSceneNode(creation.SoundEngine, nullptr, creation.SceneManager, creation.Id);
	if (node)
		node->setPosition(creation.Position);
	return node;
}

void CVorn3DSoundSceneNode::describe(IVornRecordFields& f)
{
	// The order of the fields is the record's layout.
	Box = f.box("Box", Box);
	SoundFileName = f.string("SoundFileName", SoundFileName);
	MinDistance = f.float32("MinDistance", MinDistance);
	MaxDistance = f.float32("MaxDistance", MaxDistance);
	PlayMode = f.enumeration("PlayMode", PlayModeValues, PlayMode);
	Reserved = f.bool8("Reserved", Reserved);
	MaxTimeMsInterval = f.int32("MaxTimeMsInterval", MaxTimeMsInterval);
	MinTimeMsInterval = f.int32("MinTimeMsInterval", MinTimeMsInterval);
	Volume = f.float32("Volume", Volume);
	PlayAs2D = f.bool8("PlayAs2D", PlayAs2D);
	f.reserved();
}

void CVorn3DSoundSceneNode::releaseSound()
{
	if (!Sound)
		return;
	// Stopping before dropping ends playback along with the node's reference.
	Sound->stop();
	Sound->drop();
	Sound = nullptr;
}

bool CVorn3DSoundSceneNode::start(bool looped)
{
	// Returns false when there is no engine or the engine yields no sound. In both cases Sound is
	// left null, so the caller can retry or stop.
	if (!SoundEngine)
		return false;
	Sound = PlayAs2D
		? SoundEngine->playSound2D(SoundFileName.c_str(), looped, true, true, audrel::ESM_AUTO_DETECT, false)
		: SoundEngine->playSound3D(SoundFileName.c_str(), toSound(getAbsolutePosition()), looped, true, true,
			  audrel::ESM_AUTO_DETECT, false);
	if (!Sound)
		return false;
	// Volume and distances are set before the sound is unpaused, so it is never heard with other
	// settings. A distance of 0 or less keeps the engine's own value.
	Sound->setVolume(Volume);
	if (!PlayAs2D)
	{
		if (MinDistance > 0.f)
			Sound->setMinDistance(MinDistance);
		if (MaxDistance > 0.f)
			Sound->setMaxDistance(MaxDistance);
	}
	Sound->setIsPaused(false);
	return true;
}

void CVorn3DSoundSceneNode::OnAnimate(u32 timeMs)
{
	ISceneNode::OnAnimate(timeMs);
	// A 3D sound is moved to the node's position on every step.
	if (Sound && !PlayAs2D)
		Sound->setPosition(toSound(getAbsolutePosition()));

	switch (PlayMode)
	{
	case EPM_RANDOM:
		if (Sound)
		{
			if (!Sound->isFinished())
				return;
			Sound->drop();
			Sound = nullptr;
			// The span is at least 2. For example, with Min 1000 and Max 3000, the next play comes
			// 1000 to 2999 ms after the sound ended.
			const s32 span = core::max_(MaxTimeMsInterval - MinTimeMsInterval, 2);
			NextPlayTime = timeMs + u32(MinTimeMsInterval) + u32(Random() % u32(span));
			return;
		}
		// A NextPlayTime of 0 means nothing is scheduled, so the sound plays at the first step.
		if (NextPlayTime != 0 && timeMs <= NextPlayTime)
			return;
		// A failed start is tried again at the next step.
		if (!SoundFileName.empty())
			start(false);
		return;
	case EPM_LOOPING:
		// A failed start switches the mode to nothing rather than retrying on every step.
		if (!Sound && !SoundFileName.empty() && !start(true))
			stop();
		return;
	case EPM_PLAY_ONCE:
		// PlayedOnce stays set after a success and is reset only by stop, so the sound is not
		// replayed.
		if (PlayedOnce != 0 || SoundFileName.empty())
			return;
		if (start(false))
			++PlayedOnce;
		else
			stop();
		return;
	default:
		return;
	}
}

void CVorn3DSoundSceneNode::stop()
{
	PlayMode = EPM_NOTHING;
	PlayedOnce = 0;
	releaseSound();
}

void CVorn3DSoundSceneNode::remove()
{
	releaseSound();
	// The sound is released before the node leaves the tree, so it does not keep playing.
	ISceneNode::remove();
}

void CVorn3DSoundSceneNode::OnRegisterSceneNode()
{
	// The node is registered for rendering only while its debug data is visible.
	if (IsVisible && DebugDataVisible)
		SceneManager->registerNodeForRendering(this);
	ISceneNode::OnRegisterSceneNode();
}

scene::ESCENE_NODE_TYPE CVorn3DSoundSceneNode::getType() const
{
	return static_cast<scene::ESCENE_NODE_TYPE>(EVNT_3D_SOUND);
}

scene::ISceneNode* CVorn3DSoundSceneNode::clone(scene::ISceneNode* newParent, scene::ISceneManager* newManager)
{
	if (!newParent)
		newParent = Parent;
	if (!newManager)
		newManager = SceneManager;
	CVorn3DSoundSceneNode* node = new CVorn3DSoundSceneNode(SoundEngine, newParent, newManager, ID);
	// Only the settings are copied, not the playing sound; the clone starts its own sound through
	// OnAnimate.
	node->cloneMembers(this, newManager);
	node->SoundFileName = SoundFileName;
	node->MinDistance = MinDistance;
	node->Box = Box;
	node->PlayMode = PlayMode;
	node->NextPlayTime = NextPlayTime;
	node->Reserved = Reserved;
	node->MaxTimeMsInterval = MaxTimeMsInterval;
	node->MinTimeMsInterval = MinTimeMsInterval;
	node->PlayAs2D = PlayAs2D;
	node->Volume = Volume;
	// With a parent, the parent's reference keeps the clone alive, so the creation reference is
	// dropped.
	if (newParent)
		node->drop();
	return node;
}

void CVorn3DSoundSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
	CVornNodeAttributes::writeBase(this, out, true);
	// The choices list the engine's sources, an empty entry, the current file when the engine does
	// not know it, and the chooser entry. The pointers are taken only after names stops growing,
	// so no reallocation can invalidate them before addEnum.
	std::vector<core::stringc> names;
	if (SoundEngine)
		for (int i = 0; i < SoundEngine->getSourceCount(); ++i)
			if (audrel::ISoundSource* source = SoundEngine->getSourceByIndex(i))
				names.push_back(source->getName());
	names.push_back("");
	if (!SoundFileName.empty() && !(SoundEngine && SoundEngine->findSource(SoundFileName.c_str(), false)))
		names.push_back(SoundFileName);
	names.push_back(SelectEntry);
	std::vector<const c8*> choices;
	for (const core::stringc& name : names)
		choices.push_back(name.c_str());
	choices.push_back(nullptr);
	out->addEnum("SoundFileName", SoundFileName.c_str(), choices.data());
	// Volume from 0 to 1 is shown as percent; for example, 0.75 is written as 75.
	out->addInt("Volume", s32(Volume * 100.f));
	// An out-of-range mode is written as nothing.
	out->addEnum("PlayMode", PlayMode >= 0 && PlayMode <= 3 ? PlayMode : 0, PlayModeNames);
	out->addBool("PlayAs2D", PlayAs2D);
	if (!PlayAs2D)
		out->addFloat("3DRadius", MinDistance);
	if (PlayMode == EPM_RANDOM)
	{
		out->addInt("MinTimeMsInterval", MinTimeMsInterval);
		out->addInt("MaxTimeMsInterval", MaxTimeMsInterval);
	}
}

void CVorn3DSoundSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
	CVornNodeAttributes::readBase(this, in, true);
	const core::stringc oldName = SoundFileName;
	const s32 oldMode = PlayMode;
	const bool old2D = PlayAs2D;
	const f32 oldVolume = Volume;

	core::stringc name = SoundFileName;
	if (in->existsAttribute("SoundFileName"))
	{
		name = in->getAttributeAsString("SoundFileName");
		// The chooser's own entry names no file.
		if (name == SelectEntry)
			name = SoundFileName;
	}
	s32 mode = PlayMode;
	if (in->existsAttribute("PlayMode"))
	{
		mode = in->getAttributeAsEnumeration("PlayMode", PlayModeNames);
		// A value that matches no mode name is read as a number instead.
		if (mode < 0)
			mode = in->getAttributeAsInt("PlayMode");
	}
	bool as2D = PlayAs2D;
	if (in->existsAttribute("PlayAs2D"))
		as2D = in->getAttributeAsBool("PlayAs2D");
	if (in->existsAttribute("Volume"))
		Volume = core::clamp(f32(in->getAttributeAsInt("Volume")) / 100.f, 0.f, 1.f);
	if (!as2D && in->existsAttribute("3DRadius"))
	{
		MinDistance = in->getAttributeAsFloat("3DRadius");
		// Editing the radius also sets the maximum distance very far, and a playing sound takes
		// both at once.
		MaxDistance = 10000000.f;
		if (Sound && MinDistance > 0.f)
			Sound->setMinDistance(MinDistance);
		if (Sound)
			Sound->setMaxDistance(MaxDistance);
	}
	if (in->existsAttribute("MinTimeMsInterval"))
		MinTimeMsInterval = in->getAttributeAsInt("MinTimeMsInterval");
	if (in->existsAttribute("MaxTimeMsInterval"))
		MaxTimeMsInterval = in->getAttributeAsInt("MaxTimeMsInterval");
	// The volume is applied to a playing sound only when it actually changed.
	if (Sound && core::abs_(Volume - oldVolume) > 1e-6f)
		Sound->setVolume(Volume);
	if (mode != oldMode || name != oldName || as2D != old2D)
	{
		// stop resets PlayMode and PlayedOnce, so the new mode is assigned after it, and
		// NextPlayTime 0 lets a random sound play at the next step.
		stop();
		NextPlayTime = 0;
		PlayMode = mode;
		PlayAs2D = as2D;
	}
	// The name is assigned only after the comparison above has used the old one.
	SoundFileName = name;
}

} // namespace tandril
