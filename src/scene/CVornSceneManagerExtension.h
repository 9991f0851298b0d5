#ifndef TANDRIL_SCENE_CVORNSCENEMANAGEREXTENSION_H
#define TANDRIL_SCENE_CVORNSCENEMANAGEREXTENSION_H

#include <ISceneNodeFactory.h>
#include <SColor.h>
#include <irrArray.h>

#include <random>

namespace irr
{
struct SEvent;
namespace scene
{
class ISceneManager;
class ISceneNode;
class ISceneNodeAnimator;
} // namespace scene
} // namespace irr

namespace tandril
{

class IClock;

//! What this system adds to a stock Irrlicht scene manager: a background
//! colour, behaviours that receive input events, the scene start time and the
//! overlay pass.
/** The state lives beside the scene manager rather than in a wrapper of its
interface: nodes, cameras and animators keep the engine's own scene manager,
and find its extension with get(). The extension registers itself as a (node-
less) scene node factory of its scene manager, which thereby holds the only
reference to it and releases it when the scene manager goes; so the
extension never outlives its scene manager, and get() answers null once it is
gone. Everything here runs on the main thread. */
class CVornSceneManagerExtension : public irr::scene::ISceneNodeFactory
{
public:
	//! The extension of sceneManager, or null when it has none.
	static CVornSceneManagerExtension* get(const irr::scene::ISceneManager* sceneManager);

	//! The extension of sceneManager, created and attached when it has none
	//! yet. The clock (may be null: no start time) is used for the scene
	//! start time; the extension takes a reference to it. Null only for a
	//! null scene manager.
	static CVornSceneManagerExtension* attach(irr::scene::ISceneManager* sceneManager, IClock* clock);

	~CVornSceneManagerExtension() override;

	irr::scene::ISceneManager* getSceneManager() const { return SceneManager; }
	IClock* getClock() const { return Clock; }

	void setBackgroundColor(irr::video::SColor color) { BackgroundColor = color; }
	irr::video::SColor getBackgroundColor() const { return BackgroundColor; }

	//! Appends the behaviour to the event receivers unless it is there
	//! already, taking a reference.
	void registerEventReceivingAnimator(irr::scene::ISceneNodeAnimator* animator);
	//! Removes the behaviour and releases the reference the list held.
	void unregisterEventReceivingAnimator(irr::scene::ISceneNodeAnimator* animator);
	irr::u32 getEventReceivingAnimatorCount() const { return EventReceivers.size(); }

	//! Offers the event to the active camera, then to the registered
	//! behaviours in registration order; true when one consumed it.
	bool postEventFromUser(const irr::SEvent& event);

	//! The scene's one random sequence, drawn from by everything in it that
	//! acts at random (actors choosing where to patrol), so that such nodes
	//! do not move in step. It starts the same in every run: a run repeats.
	std::minstd_rand& getRandom() { return Random; }

	//! The virtual time of the first drawAll, 0 before it.
	irr::u32 getSceneStartTime() const { return SceneStartTime; }

	//! Called by a node from its OnRegisterSceneNode to be drawn after every
	//! other pass of this frame, in the order of registration. The list holds
	//! a reference to the node until it has been drawn.
	void registerNodeForOverlay(irr::scene::ISceneNode* node);

	//! The stock drawAll of the scene manager followed by the overlay pass.
	//! Records the scene start time on its first call.
	void drawAll();

	// ISceneNodeFactory: this factory creates no nodes.
	irr::scene::ISceneNode* addSceneNode(irr::scene::ESCENE_NODE_TYPE type, irr::scene::ISceneNode* parent) override;
	irr::scene::ISceneNode* addSceneNode(const irr::c8* typeName, irr::scene::ISceneNode* parent) override;
	irr::u32 getCreatableSceneNodeTypeCount() const override;
	irr::scene::ESCENE_NODE_TYPE getCreateableSceneNodeType(irr::u32 index) const override;
	const irr::c8* getCreateableSceneNodeTypeName(irr::u32 index) const override;
	const irr::c8* getCreateableSceneNodeTypeName(irr::scene::ESCENE_NODE_TYPE type) const override;

private:
	CVornSceneManagerExtension(irr::scene::ISceneManager* sceneManager, IClock* clock);
	CVornSceneManagerExtension(const CVornSceneManagerExtension&) = delete;
	CVornSceneManagerExtension& operator=(const CVornSceneManagerExtension&) = delete;

	void releaseOverlayNodes();

	//! No reference: the scene manager owns the extension.
	irr::scene::ISceneManager* SceneManager;
	IClock* Clock;
	irr::video::SColor BackgroundColor;
	irr::core::array<irr::scene::ISceneNodeAnimator*> EventReceivers;
	irr::u32 SceneStartTime = 0;
	bool HasDrawn = false;
	irr::core::array<irr::scene::ISceneNode*> OverlayNodes;
	std::minstd_rand Random;
};

} // namespace tandril

#endif
