/*
 * Holds the scene manager a behaviour was made for and answers the shared queries: clock times
 * through the manager's extension, and editor mode through the manager's parameters.
 */
#include "behaviours/CVornAnimator.h"

#include "platform/IClock.h"
#include "scene/CVornSceneManagerExtension.h"

#include <IAttributes.h>
#include <ISceneManager.h>

using namespace irr;

namespace tandril
{

CVornAnimator::CVornAnimator(scene::ISceneManager* manager)
	: SceneManager(manager)
{
}

u32 CVornAnimator::getRealTime(const scene::ISceneManager* manager)
{
	// Each missing link, a manager without an extension or an extension without a clock, yields 0
	// instead of failing.
	const CVornSceneManagerExtension* extension = CVornSceneManagerExtension::get(manager);
	const IClock* clock = extension ? extension->getClock() : nullptr;
	return clock ? clock->getRealTime() : 0;
}

u32 CVornAnimator::getVirtualTime(const scene::ISceneManager* manager)
{
	const CVornSceneManagerExtension* extension = CVornSceneManagerExtension::get(manager);
	const IClock* clock = extension ? extension->getClock() : nullptr;
	return clock ? clock->getVirtualTime() : 0;
}

bool CVornAnimator::isEditorMode(scene::ISceneManager* manager)
{
	// Without a manager or parameters this is false, so the behaviour acts as it does in the
	// player.
	io::IAttributes* parameters = manager ? manager->getParameters() : nullptr;
	return parameters && parameters->getAttributeAsBool(EditorParameter);
}

} // namespace tandril
