/*
 * Holds the current scene manager and remembers each scene already shown, so a scene's first
 * showing builds its collision world and camera and later showings only switch back. activate()
 * swaps the held manager, then either restores a remembered scene's world or calls prepare(),
 * which builds the world, hands it down the node tree through distributeCollisionWorld() and sets
 * a camera. applyCursorRule() shows or hides the cursor from the active camera's animators, and
 * clear() drops every held world and the manager.
 */
#include "player/CSceneActivator.h"

#include "document/CVorn3DScene.h"
#include "document/CVornScene.h"
#include "scene/IVornCollisionWorldUser.h"
#include "scene/IVornMouseLookController.h"

#include <ICameraSceneNode.h>
#include <ICursorControl.h>
#include <ISceneManager.h>
#include <IMetaTriangleSelector.h>

using namespace irr;

namespace tandril
{

namespace
{

// The first-person camera added to a scene that brings no start camera.
const f32 AddedCameraRotateSpeed = 300.f;
const f32 AddedCameraMoveSpeed = 0.5f;
const f32 AddedPanoramaCameraMoveSpeed = 0.f;

// Behaviour types whose animators take the collision world; the type is tested before the
// dynamic_cast, so other animators skip the cast.
bool isCollisionWorldUser(s32 type)
{
	return type == IVornCollisionWorldUser::CollisionResponseType || type == IVornCollisionWorldUser::OnClickType
		|| type == IVornCollisionWorldUser::GameAIType;
}

// Mouse-look controllers, which hide the cursor unless they look only while a mouse button is
// down.
bool isMouseLookController(s32 type)
{
	return type == IVornMouseLookController::CameraFPSType || type == IVornMouseLookController::CameraModelViewerType;
}

} // namespace

CSceneActivator::~CSceneActivator()
{
	clear();
}

void CSceneActivator::clear()
{
	// Each remembered scene holds one reference to its world, which may be null.
	for (u32 i = 0; i < InitializedScenes.size(); ++i)
		if (InitializedScenes[i].CollisionWorld)
			InitializedScenes[i].CollisionWorld->drop();
	InitializedScenes.clear();
	CollisionWorld = nullptr;
	if (SceneManager)
		SceneManager->drop();
	SceneManager = nullptr;
}

void CSceneActivator::activate(CVornScene* scene, gui::ICursorControl* cursor)
{
	if (!scene)
		return;
	scene::ISceneManager* manager = scene->getSceneManager();
	// The new manager is grabbed before the old one is dropped, so re-activating a scene whose
	// manager is already current never drops it to zero.
	if (manager)
		manager->grab();
	if (SceneManager)
		SceneManager->drop();
	SceneManager = manager;
	if (!manager)
		return;

	// A scene already shown keeps its world and camera; only the current world and the cursor are
	// restored.
	for (u32 i = 0; i < InitializedScenes.size(); ++i)
		if (InitializedScenes[i].Scene == scene)
		{
			CollisionWorld = InitializedScenes[i].CollisionWorld;
			applyCursorRule(manager->getActiveCamera(), cursor);
			return;
		}
	prepare(scene, cursor);
}

void CSceneActivator::prepare(CVornScene* scene, gui::ICursorControl* cursor)
{
	// The world's reference passes to the InitializedScenes entry pushed at the end.
	scene::ITriangleSelector* world = scene->buildCollisionWorld(true);
	// Set before distribution, which hands out the member rather than the local.
	CollisionWorld = world;
	distributeCollisionWorld(SceneManager->getRootSceneNode());

	if (scene::ICameraSceneNode* camera = scene->findStartCamera())
	{
		camera->bindTargetAndRotation(true);
		SceneManager->setActiveCamera(camera);
		applyCursorRule(camera, cursor);
	}
	else
	{
		// A scene of type 1 (panorama) gets an added camera with move speed 0 rather than 0.5.
		const bool panorama = scene->getSceneType() == 1;
		scene::ICameraSceneNode* added = SceneManager->addCameraSceneNodeFPS(nullptr, AddedCameraRotateSpeed,
			panorama ? AddedPanoramaCameraMoveSpeed : AddedCameraMoveSpeed, -1, nullptr, 0, false, 0.f);
		if (CVorn3DScene* scene3D = dynamic_cast<CVorn3DScene*>(scene); scene3D && added)
		{
			added->setTarget(scene3D->getDefaultCameraTarget());
			added->setPosition(scene3D->getDefaultCameraPosition());
		}
		if (added)
			SceneManager->setActiveCamera(added);
		// The added first-person camera looks with the mouse, so the cursor is hidden.
		if (cursor)
			cursor->setVisible(false);
	}
	InitializedScenes.push_back(SInitializedScene{scene, world});
}

void CSceneActivator::applyCursorRule(scene::ICameraSceneNode* camera, gui::ICursorControl* cursor)
{
	if (!cursor)
		return;
	bool hidden = false;
	if (camera)
	{
		const core::list<scene::ISceneNodeAnimator*>& animators = camera->getAnimators();
		for (core::list<scene::ISceneNodeAnimator*>::ConstIterator it = animators.begin(); it != animators.end(); ++it)
		{
			const s32 type = s32((*it)->getType());
			// Once any animator hides the cursor it stays hidden; e.g. a mouse-look controller
			// that looks only while the mouse is down leaves the cursor shown unless an FPS
			// animator is also present.
			if (type == scene::ESNAT_CAMERA_FPS)
				hidden = true;
			else if (isMouseLookController(type))
			{
				const IVornMouseLookController* controller = dynamic_cast<const IVornMouseLookController*>(*it);
				if (controller && !controller->getLookOnlyWhenMouseDown())
					hidden = true;
			}
		}
	}
	cursor->setVisible(!hidden);
}

void CSceneActivator::distributeCollisionWorld(scene::ISceneNode* node)
{
	if (!node)
		return;
	const core::list<scene::ISceneNodeAnimator*>& animators = node->getAnimators();
	for (core::list<scene::ISceneNodeAnimator*>::ConstIterator it = animators.begin(); it != animators.end(); ++it)
	{
		if (!isCollisionWorldUser(s32((*it)->getType())))
			continue;
		if (IVornCollisionWorldUser* user = dynamic_cast<IVornCollisionWorldUser*>(*it))
			user->setCollisionWorld(CollisionWorld);
	}
	const core::list<scene::ISceneNode*>& children = node->getChildren();
	for (core::list<scene::ISceneNode*>::ConstIterator it = children.begin(); it != children.end(); ++it)
		distributeCollisionWorld(*it);
}

} // namespace tandril
