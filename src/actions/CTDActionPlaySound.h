#ifndef TANDRIL_ACTIONS_CTDACTIONPLAYSOUND_H
#define TANDRIL_ACTIONS_CTDACTIONPLAYSOUND_H

#include "actions/CTDTargetNode.h"
#include "actions/ITDAction.h"
#include "format/SVornCreation.h"

#include <irrString.h>
#include <vector3d.h>

namespace tandril
{

//! Starts a sound file, in 2D or at a place in the scene, and leaves it to
//! the sound engine to play to its end.
class CTDActionPlaySound : public ITDAction
{
public:
	//! Takes a reference to soundEngine (may be null): its sources are the
	//! choices of the "SoundFileName" attribute.
	explicit CTDActionPlaySound(audrel::ISoundEngine* soundEngine = nullptr);
	~CTDActionPlaySound() override;

	CTDActionPlaySound(const CTDActionPlaySound&) = delete;
	CTDActionPlaySound& operator=(const CTDActionPlaySound&) = delete;

	irr::s32 getType() const override;
	//! Shares the sound engine.
	ITDAction* clone() const override;

	//! Plays over the context's sound engine. Nothing without a current node,
	//! scene manager, sound engine or file name; a file the engine cannot
	//! play is logged through the services' device, the first time only.
	void execute(irr::scene::ISceneNode* current, const STDActionContext& context) override;

	//! "SoundFileName", "Looped", "Volume" (a percentage), "PlayAs2D", and
	//! for a 3D sound "3DRadius", "3DPosition", "Relative to Scene Node" and
	//! "Relative to which SceneNode".
	void writeAttributes(irr::io::IAttributes* out, irr::scene::ISceneManager* manager) const override;
	void readAttributes(irr::io::IAttributes* in, irr::scene::ISceneManager* manager) override;
	void describe(IVornRecordFields& fields) override;

	//! The factory of the type registry.
	static irr::IReferenceCounted* create(const SVornCreation& creation);

	audrel::ISoundEngine* getSoundEngine() const { return SoundEngine; }

	irr::core::stringc SoundFileName;
	irr::f32 MinDistance = 100.f;
	//! 0 or less: the engine's own.
	irr::f32 MaxDistance = -1.f;
	//! 0 to 1.
	irr::f32 Volume = 1.f;
	bool PlayAs2D = true;
	//! The node whose absolute position Position is relative to, if any.
	CTDTargetNode Relative;
	irr::core::vector3df Position;
	//! Not stored: a sound started by the document never loops.
	bool Looped = false;

private:
	audrel::ISoundEngine* SoundEngine;
	//! A sound that cannot be played is reported at its first firing only.
	bool FailureReported = false;
};

} // namespace tandril

#endif
