#include "behaviours/CVornEventRegistration.h"

#include "scene/CVornSceneManagerExtension.h"

using namespace irr;

namespace tandril
{

void CVornEventRegistration::set(scene::ISceneManager* manager, scene::ISceneNodeAnimator* behaviour, bool on)
{
	if (on == Registered)
		return;
	CVornSceneManagerExtension* extension = CVornSceneManagerExtension::get(manager);
	if (!extension)
		return;
	// Cleared first: the list's reference may be the last one to behaviour,
	// which holds this object.
	Registered = on;
	if (on)
		extension->registerEventReceivingAnimator(behaviour);
	else
		extension->unregisterEventReceivingAnimator(behaviour);
}

} // namespace tandril
