/*
 * Records a player's current scene name and active camera pose, then applies them to a player
 * again. capture always stores the scene name, but stores the camera only when one is active.
 * restore switches scenes only when the document still has that name, and moves the camera only
 * when the active one has the recorded name.
 */
#include "run/CViewState.h"

#include "document/CVornDocument.h"
#include "document/CVornScene.h"
#include "player/CPlayer.h"
#include "run/CRunReport.h"

#include <irrlicht.h>

using namespace irr;

namespace tandril::tools
{

namespace
{

scene::ICameraSceneNode* activeCamera(const CPlayer& player)
{
	scene::ISceneManager* manager = player.getCurrentSceneManager();
	return manager ? manager->getActiveCamera() : nullptr;
}

bool hasScene(const CPlayer& player, const std::string& name)
{
	const CVornDocument* document = player.getDocument();
	for (s32 i = 0; document && i < document->getSceneCount(); ++i)
		if (name == document->getScene(i)->getName().c_str())
			return true;
	return false;
}

} // namespace

void CViewState::capture(const CPlayer& player)
{
	Scene = CRunReport::currentSceneName(player);
	scene::ICameraSceneNode* camera = activeCamera(player);
	HasCamera = camera != nullptr;
	if (!camera)
		return;
	Camera = camera->getName();
	Position = camera->getAbsolutePosition();
	Target = camera->getTarget();
	Up = camera->getUpVector();
}

void CViewState::restore(CPlayer& player) const
{
	// An empty name leaves the player as it started; the name is empty when capture found no
	// current scene or setScene was given "".
	if (Scene.empty() || !hasScene(player, Scene))
		return;
	if (CRunReport::currentSceneName(player) != Scene)
		player.switchToScene(Scene.c_str());
	scene::ICameraSceneNode* camera = activeCamera(player);
	if (!HasCamera || !camera || Camera != camera->getName())
		return;
	// The place was taken in world space; the camera may hang under a
	// parent that moved.
	core::vector3df local = Position;
	if (scene::ISceneNode* parent = camera->getParent())
	{
		core::matrix4 toLocal;
		parent->updateAbsolutePosition();
		// When the parent's transform has no inverse, the world position is used unchanged as the
		// local one.
		if (parent->getAbsoluteTransformation().getInverse(toLocal))
			toLocal.transformVect(local);
	}
	camera->setPosition(local);
	camera->updateAbsolutePosition();
	camera->setUpVector(Up);
	camera->setTarget(Target);
}

} // namespace tandril::tools
