#ifndef TANDRIL_PLAYER_CSCENEACTIVATOR_H
#define TANDRIL_PLAYER_CSCENEACTIVATOR_H

#include <irrArray.h>

namespace irr
{
namespace gui
{
class ICursorControl;
}
namespace scene
{
class ICameraSceneNode;
class ISceneManager;
class ISceneNode;
class ITriangleSelector;
} // namespace scene
} // namespace irr

namespace tandril
{

class CVornScene;

//! Shows a document's scenes one at a time. The first time a scene is shown
//! it gets its collision world, handed to the behaviours that use it, and a
//! camera: its start camera or an added first-person one.
class CSceneActivator
{
public:
	CSceneActivator() = default;
	~CSceneActivator();

	CSceneActivator(const CSceneActivator&) = delete;
	CSceneActivator& operator=(const CSceneActivator&) = delete;

	//! Makes the scene the current one; a scene without a scene manager
	//! leaves none current. The cursor (may be null) is shown or hidden as
	//! the scene's active camera wants it. Null is ignored.
	void activate(CVornScene* scene, irr::gui::ICursorControl* cursor);

	//! Hands the current collision world to the behaviours of the node's tree.
	void distributeCollisionWorld(irr::scene::ISceneNode* node);

	//! Lets go of every scene; what scenes hold must go before the engine.
	void clear();

	//! One reference while current; may be null.
	irr::scene::ISceneManager* getSceneManager() const { return SceneManager; }
	irr::scene::ITriangleSelector* getCollisionWorld() const { return CollisionWorld; }
	irr::u32 getInitializedSceneCount() const { return InitializedScenes.size(); }

private:
	void prepare(CVornScene* scene, irr::gui::ICursorControl* cursor);
	static void applyCursorRule(irr::scene::ICameraSceneNode* camera, irr::gui::ICursorControl* cursor);

	//! A scene shown at least once, with its collision world (one reference).
	struct SInitializedScene
	{
		CVornScene* Scene;
		irr::scene::ITriangleSelector* CollisionWorld;
	};

	irr::scene::ISceneManager* SceneManager = nullptr;
	//! No reference: the InitializedScenes entry holds it.
	irr::scene::ITriangleSelector* CollisionWorld = nullptr;
	irr::core::array<SInitializedScene> InitializedScenes;
};

} // namespace tandril

#endif
