#ifndef TANDRIL_ACTIONS_STDACTIONCONTEXT_H
#define TANDRIL_ACTIONS_STDACTIONCONTEXT_H

namespace irr
{
namespace scene
{
class ISceneManager;
}
} // namespace irr

namespace tandril::carve
{
class CarveServices;
}

namespace audrel
{
class ISoundEngine;
}

namespace tandril
{

class ITDControlInterface;
class ITDTimedMotion;

//! What an action may act on when it runs, handed to execute by whoever runs
//! the list; any pointer may be null, and an action that needs a missing
//! one does nothing.
struct STDActionContext
{
	//! The scene manager the list was started with.
	irr::scene::ISceneManager* SceneManager = nullptr;
	//! The player: scenes, the active camera, the variables.
	ITDControlInterface* Control = nullptr;
	audrel::ISoundEngine* SoundEngine = nullptr;
	tandril::carve::CarveServices* Services = nullptr;
	//! Carries out timed moves and rotations; without it they do nothing.
	ITDTimedMotion* Motion = nullptr;
};

} // namespace tandril

#endif
