#ifndef TANDRIL_BEHAVIOURS_CVORNANIMATOR_H
#define TANDRIL_BEHAVIOURS_CVORNANIMATOR_H

#include "behaviours/IVornBehaviour.h"

#include <ISceneNodeAnimator.h>

namespace tandril
{

//! Base of the behaviours that derive from the engine's plain animator: the
//! scene manager they were made for, and the time and editor queries every
//! behaviour shares.
class CVornAnimator : public irr::scene::ISceneNodeAnimator, public IVornBehaviour
{
public:
	//! The name of the boolean scene-manager parameter that marks the
	//! authoring tool, where reacting behaviours stay passive.
	static constexpr const irr::c8* EditorParameter = "IRR_Editor";

	//! No reference is taken: the scene manager outlives its behaviours.
	explicit CVornAnimator(irr::scene::ISceneManager* manager);

	irr::scene::ISceneManager* getSceneManager() const { return SceneManager; }

	//! Real time in milliseconds from the clock of manager's extension; 0
	//! (no time) without one.
	static irr::u32 getRealTime(const irr::scene::ISceneManager* manager);

	//! Virtual time in milliseconds from the clock of manager's extension, the
	//! time animateNode receives; 0 without one.
	static irr::u32 getVirtualTime(const irr::scene::ISceneManager* manager);
	//! True when manager's parameters say "IRR_Editor"; read afresh each time.
	static bool isEditorMode(irr::scene::ISceneManager* manager);

protected:
	irr::u32 getRealTime() const { return getRealTime(SceneManager); }
	bool isEditorMode() const { return isEditorMode(SceneManager); }

	//! The engine's animator type value that carries a behaviour type id.
	static irr::scene::ESCENE_NODE_ANIMATOR_TYPE toAnimatorType(irr::s32 type)
	{
		return static_cast<irr::scene::ESCENE_NODE_ANIMATOR_TYPE>(type);
	}

	irr::scene::ISceneManager* SceneManager;
};

} // namespace tandril

#endif
