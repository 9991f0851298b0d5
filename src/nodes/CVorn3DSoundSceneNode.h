#ifndef TANDRIL_NODES_CVORN3DSOUNDSCENENODE_H
#define TANDRIL_NODES_CVORN3DSOUNDSCENENODE_H

#include "format/IVornSerializationSupport.h"
#include "format/SVornCreation.h"

#include <ISceneNode.h>

#include <random>

namespace audrel
{
class IPlayingSound;
class ISoundEngine;
} // namespace audrel

namespace tandril
{

//! Plays a sound file at the node's position or as a plain 2D sound ("f3ds"),
//! never, once, looped or at random intervals.
/** Sounds are started paused and tracked, set up, then unpaused. Times are
the animation times the scene manager passes, the player's virtual clock. */
class CVorn3DSoundSceneNode : public irr::scene::ISceneNode, public IVornSerializationSupport
{
public:
	enum E_PLAY_MODE
	{
		EPM_NOTHING = 0,
		EPM_RANDOM = 1,
		EPM_LOOPING = 2,
		EPM_PLAY_ONCE = 3
	};

	//! engine may be null: the node then never plays.
	CVorn3DSoundSceneNode(audrel::ISoundEngine* engine, irr::scene::ISceneNode* parent,
		irr::scene::ISceneManager* manager, irr::s32 id);
	~CVorn3DSoundSceneNode() override;

	//! The factory of the type registry: a sound node without a parent.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	void OnAnimate(irr::u32 timeMs) override;
	void OnRegisterSceneNode() override;
	void render() override {}
	void remove() override;
	const irr::core::aabbox3d<irr::f32>& getBoundingBox() const override { return Box; }
	irr::scene::ESCENE_NODE_TYPE getType() const override;
	irr::scene::ISceneNode* clone(irr::scene::ISceneNode* newParent = 0,
		irr::scene::ISceneManager* newManager = 0) override;
	void serializeAttributes(irr::io::IAttributes* out,
		irr::io::SAttributeReadWriteOptions* options = 0) const override;
	void deserializeAttributes(irr::io::IAttributes* in, irr::io::SAttributeReadWriteOptions* options = 0) override;

	void describe(IVornRecordFields& fields) override;

	//! Ends the sound and the play mode; setting a play mode again restarts.
	void stop();
	audrel::IPlayingSound* getSound() const { return Sound; }

	irr::core::aabbox3d<irr::f32> Box;
	irr::core::stringc SoundFileName;
	irr::f32 MinDistance = 100.f;
	irr::f32 MaxDistance = -1.f;
	irr::s32 PlayMode = EPM_LOOPING;
	irr::u32 NextPlayTime = 0;
	bool Reserved = false;
	irr::s32 MaxTimeMsInterval = 5000;
	irr::s32 MinTimeMsInterval = 1000;
	irr::s32 PlayedOnce = 0;
	irr::f32 Volume = 1.f;
	bool PlayAs2D = false;

private:
	//! Starts the file paused and tracked, applies the settings, unpauses;
	//! false when the service gave no sound.
	bool start(bool looped);
	void releaseSound();

	audrel::ISoundEngine* SoundEngine;
	audrel::IPlayingSound* Sound = nullptr;
	std::minstd_rand Random;
};

} // namespace tandril

#endif
