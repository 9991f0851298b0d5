#include "run/CBehaviourPathDrawing.h"

#include "behaviours/IVornAnimationDrawerSupport.h"

#include <ICameraSceneNode.h>
#include <ISceneManager.h>
#include <ISceneNode.h>
#include <ISceneNodeAnimator.h>
#include <IVideoDriver.h>

#include <vector>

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
	// A stack, not recursion: a document's tree may be deep.
	std::vector<scene::ISceneNode*> pending{manager->getRootSceneNode()};
	while (!pending.empty())
	{
		scene::ISceneNode* node = pending.back();
		pending.pop_back();
		for (scene::ISceneNodeAnimator* animator : node->getAnimators())
			if (auto* drawer = dynamic_cast<IVornAnimationDrawerSupport*>(animator))
				drawer->drawAnimation(driver, node, video::SColor(Colour));
		for (scene::ISceneNode* child : node->getChildren())
			pending.push_back(child);
	}
}

} // namespace tandril::tools
