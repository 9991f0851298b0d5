#include "scene/CVornSceneManagerExtension.h"

#include "platform/IClock.h"

#include <ICameraSceneNode.h>
#include <ISceneManager.h>
#include <ISceneNodeAnimator.h>

#include <unordered_map>

using namespace irr;

namespace tandril
{

namespace
{

//! Scene managers with an extension. An entry is removed by the extension's
//! destructor, which the scene manager's destructor triggers.
std::unordered_map<const scene::ISceneManager*, CVornSceneManagerExtension*>& registry()
{
	static std::unordered_map<const scene::ISceneManager*, CVornSceneManagerExtension*> extensions;
	return extensions;
}

} // namespace

CVornSceneManagerExtension* CVornSceneManagerExtension::get(const scene::ISceneManager* sceneManager)
{
	if (!sceneManager)
		return nullptr;
	const auto found = registry().find(sceneManager);
	return found == registry().end() ? nullptr : found->second;
}

CVornSceneManagerExtension* CVornSceneManagerExtension::attach(scene::ISceneManager* sceneManager, IClock* clock)
{
	if (!sceneManager)
		return nullptr;
	if (CVornSceneManagerExtension* existing = get(sceneManager))
		return existing;
	CVornSceneManagerExtension* extension = new CVornSceneManagerExtension(sceneManager, clock);
	registry()[sceneManager] = extension;
	sceneManager->registerSceneNodeFactory(extension);
	extension->drop();
	return extension;
}

CVornSceneManagerExtension::CVornSceneManagerExtension(scene::ISceneManager* sceneManager, IClock* clock)
	: SceneManager(sceneManager), Clock(clock), BackgroundColor(0)
{
	if (Clock)
		Clock->grab();
}

CVornSceneManagerExtension::~CVornSceneManagerExtension()
{
	registry().erase(SceneManager);
	releaseOverlayNodes();
	for (u32 i = 0; i < EventReceivers.size(); ++i)
		EventReceivers[i]->drop();
	if (Clock)
		Clock->drop();
}

void CVornSceneManagerExtension::registerEventReceivingAnimator(scene::ISceneNodeAnimator* animator)
{
	if (!animator)
		return;
	for (u32 i = 0; i < EventReceivers.size(); ++i)
		if (EventReceivers[i] == animator)
			return;
	animator->grab();
	EventReceivers.push_back(animator);
}

void CVornSceneManagerExtension::unregisterEventReceivingAnimator(scene::ISceneNodeAnimator* animator)
{
	for (u32 i = 0; i < EventReceivers.size(); ++i)
		if (EventReceivers[i] == animator)
		{
			EventReceivers.erase(i);
			animator->drop();
			return;
		}
}

bool CVornSceneManagerExtension::postEventFromUser(const SEvent& event)
{
	scene::ICameraSceneNode* camera = SceneManager->getActiveCamera();
	if (camera && camera->OnEvent(event))
		return true;

	// A receiver may register or unregister receivers while it handles the
	// event; walk a snapshot that keeps each one alive meanwhile.
	core::array<scene::ISceneNodeAnimator*> receivers(EventReceivers);
	for (u32 i = 0; i < receivers.size(); ++i)
		receivers[i]->grab();
	bool consumed = false;
	for (u32 i = 0; i < receivers.size() && !consumed; ++i)
		consumed = receivers[i]->OnEvent(event);
	for (u32 i = 0; i < receivers.size(); ++i)
		receivers[i]->drop();
	return consumed;
}

void CVornSceneManagerExtension::registerNodeForOverlay(scene::ISceneNode* node)
{
	if (!node)
		return;
	// The reference keeps a node that is deleted at the end of the stock
	// passes alive until the overlay pass has drawn it.
	node->grab();
	OverlayNodes.push_back(node);
}

void CVornSceneManagerExtension::drawAll()
{
	if (!HasDrawn)
	{
		HasDrawn = true;
		SceneStartTime = Clock ? Clock->getVirtualTime() : 0;
	}

	// Registrations from a frame drawn without this extension are stale.
	releaseOverlayNodes();
	SceneManager->drawAll();

	// Taken out of the member first: a node may register again while drawn.
	core::array<scene::ISceneNode*> overlay;
	overlay.swap(OverlayNodes);
	for (u32 i = 0; i < overlay.size(); ++i)
	{
		overlay[i]->render();
		overlay[i]->drop();
	}
}

void CVornSceneManagerExtension::releaseOverlayNodes()
{
	for (u32 i = 0; i < OverlayNodes.size(); ++i)
		OverlayNodes[i]->drop();
	OverlayNodes.clear();
}

scene::ISceneNode* CVornSceneManagerExtension::addSceneNode(scene::ESCENE_NODE_TYPE, scene::ISceneNode*)
{
	return nullptr;
}

scene::ISceneNode* CVornSceneManagerExtension::addSceneNode(const c8*, scene::ISceneNode*)
{
	return nullptr;
}

u32 CVornSceneManagerExtension::getCreatableSceneNodeTypeCount() const
{
	return 0;
}

scene::ESCENE_NODE_TYPE CVornSceneManagerExtension::getCreateableSceneNodeType(u32) const
{
	return scene::ESNT_UNKNOWN;
}

const c8* CVornSceneManagerExtension::getCreateableSceneNodeTypeName(u32) const
{
	return nullptr;
}

const c8* CVornSceneManagerExtension::getCreateableSceneNodeTypeName(scene::ESCENE_NODE_TYPE) const
{
	return nullptr;
}

} // namespace tandril
