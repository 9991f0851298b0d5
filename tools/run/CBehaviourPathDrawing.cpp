/*
 * Draws each animator's own wire picture over the finished frame. It first restores the active
 * camera's 3D projection and view, then walks the scene tree and lets every animator that supports
 * drawing paint itself for its node in one fixed colour.
 */
#include "run/CBehaviourPathDrawing.h"

#include "behaviours/IVornAnimationDrawerSupport.h"
#include "scene/CVornSceneTree.h"

#include <ICameraSceneNode.h>
#include <ISceneManager.h>
#include <ISceneNode.h>
#include <ISceneNodeAnimator.h>
#include <IVideoDriver.h>

using namespace irr;

namespace tandril::tools
{

void CBehaviourPathDrawing::decorate(scene::ISceneManager* manager, video::IVideoDriver* driver)
{
	scene::ICameraSceneNode* camera = manager->getActiveCamera();
	if (!camera || !driver)
		return;
	// The overlay pass may have left 2D transforms behind.
	driver->setTransform(video::ETS_PROJECTION, camera->getProjectionMatrix());
	driver->setTransform(video::ETS_VIEW, camera->getViewMatrix());
	CVornSceneTree::find(manager->getRootSceneNode(),
		[driver](scene::ISceneNode* node)
		{
			// A node with several animators gets one picture from each; animators without drawing
			// support are passed over.
			for (scene::ISceneNodeAnimator* animator : node->getAnimators())
				if (auto* drawer = dynamic_cast<IVornAnimationDrawerSupport*>(animator))
					drawer->drawAnimation(driver, node, video::SColor(Colour));
			return false;
		});
}

} // namespace tandril::tools
