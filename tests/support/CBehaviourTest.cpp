/*
 * Builds a private scene manager for behaviour tests, wired to the extension and a manual clock,
 * with an active camera. SetUp creates the clock before the extension attaches to it, and TearDown
 * releases the manager before the clock. The helpers add mesh nodes under the root, run frames
 * through the extension, move the clock forward, project world points to the screen, and post
 * mouse and key events the way user input arrives. Mesh helpers hand back nodes whose only
 * remaining owner is the scene.
 */
#include "support/CBehaviourTest.h"

#include "support/CCountingAction.h"
#include "actions/CTDActionHandler.h"
#include "nodes/CVornCameraSceneNode.h"
#include "nodes/CVornMeshSceneNode.h"
#include "platform/CManualClock.h"
#include "scene/CVornSceneManagerExtension.h"

#include <irrlicht.h>

using namespace irr;

namespace tandril::test
{

namespace
{

//! A mesh of one buffer holding the given corners as triangles.
scene::IMesh* meshOf(const std::vector<core::vector3df>& corners, const std::vector<u16>& indices)
{
	// Every vertex is white with a -z normal and zero texture coordinates, and the indices are
	// taken as given. The mesh takes its own reference to the buffer, so the buffer is dropped
	// here, and the caller receives the mesh holding one reference.
	scene::SMeshBuffer* buffer = new scene::SMeshBuffer();
	for (const core::vector3df& corner : corners)
		buffer->Vertices.push_back(
			video::S3DVertex(corner, core::vector3df(0, 0, -1), video::SColor(0xFFFFFFFF), {0, 0}));
	for (u16 index : indices)
		buffer->Indices.push_back(index);
	buffer->recalculateBoundingBox();
	scene::SMesh* mesh = new scene::SMesh();
	mesh->addMeshBuffer(buffer);
	buffer->drop();
	mesh->recalculateBoundingBox();
	return mesh;
}

CVornMeshSceneNode* addMeshNode(
	scene::ISceneManager* manager, const char* name, scene::IMesh* mesh, const core::vector3df& position)
{
	// The node grabs the mesh and the root grabs the node, so both local references are dropped.
	// The returned pointer stays valid while the node is in the scene. The absolute position is
	// updated so the world transform is correct before the first frame.
	CVornMeshSceneNode* node = new CVornMeshSceneNode(mesh, manager->getRootSceneNode(), manager, -1, position);
	mesh->drop();
	node->setName(name);
	node->updateAbsolutePosition();
	node->drop();
	return node;
}

} // namespace

void CBehaviourTest::SetUp()
{
	CNullDeviceTest::SetUp();
	Clock = new CManualClock(1000, StartRealTime);
	Clock->attachTimer(Device->getTimer());
	// An empty new manager, not a copy of the device's scene.
	Manager = Device->getSceneManager()->createNewSceneManager(false);
	Extension = CVornSceneManagerExtension::attach(Manager, Clock);
	// The camera has id 1, stands at (0,0,-20) and looks at the origin. It is dropped after being
	// made active because the root keeps it alive.
	Camera = new CVornCameraSceneNode(Manager->getRootSceneNode(), Manager, 1, {0, 0, -20}, {0, 0, 0});
	Camera->setName("camera");
	Manager->setActiveCamera(Camera);
	Camera->drop();
}

void CBehaviourTest::TearDown()
{
	// The manager is dropped first, releasing the nodes and the extension's hold on the scene, and
	// only then the clock.
	if (Manager)
		Manager->drop();
	if (Clock)
		Clock->drop();
	CNullDeviceTest::TearDown();
}

CVornMeshSceneNode* CBehaviourTest::addCube(const char* name, const core::vector3df& position, f32 size)
{
	scene::IMesh* mesh = Manager->getGeometryCreator()->createCubeMesh(core::vector3df(size));
	return addMeshNode(Manager, name, mesh, position);
}

CVornMeshSceneNode* CBehaviourTest::addWall(
	const char* name, const core::vector3df& position, f32 size, bool facingCamera)
{
	const f32 h = size / 2;
	// With size 4, h is 2 and the corners span -2..2 in x and y at z=0. The back index list swaps
	// the second and third corner of each triangle, which reverses the winding so the face points
	// away from the camera.
	const std::vector<core::vector3df> corners = {{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}};
	const std::vector<u16> front = {0, 1, 2, 0, 2, 3};
	const std::vector<u16> back = {0, 2, 1, 0, 3, 2};
	return addMeshNode(Manager, name, meshOf(corners, facingCamera ? front : back), position);
}

CVornMeshSceneNode* CBehaviourTest::addTriangle(const char* name, const core::vector3df& position, f32 size)
{
	const f32 h = size / 2;
	// The corners (-h,-h), (-h,h) and (h,-h) cover the lower-left half of the square.
	return addMeshNode(Manager, name, meshOf({{-h, -h, 0}, {-h, h, 0}, {h, -h, 0}}, {0, 1, 2}), position);
}

void CBehaviourTest::frame()
{
	Extension->drawAll();
}

void CBehaviourTest::advance(u32 milliseconds)
{
	Clock->advance(milliseconds);
}

core::position2di CBehaviourTest::screenOf(const core::vector3df& point)
{
	// The projection uses the camera's current matrices, which is why it is meaningful only after
	// a frame.
	return Manager->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(point, Camera);
}

bool CBehaviourTest::postMouse(EMOUSE_INPUT_EVENT kind, core::position2di at)
{
	// Every field is set so that no uninitialised value reaches the extension. The result is
	// whether the extension consumed the event.
	SEvent event;
	event.EventType = EET_MOUSE_INPUT_EVENT;
	event.MouseInput.Event = kind;
	event.MouseInput.X = at.X;
	event.MouseInput.Y = at.Y;
	event.MouseInput.Wheel = 0.f;
	event.MouseInput.Shift = false;
	event.MouseInput.Control = false;
	event.MouseInput.ButtonStates = 0;
	return Extension->postEventFromUser(event);
}

bool CBehaviourTest::postKey(EKEY_CODE key, bool pressedDown)
{
	SEvent event;
	event.EventType = EET_KEY_INPUT_EVENT;
	event.KeyInput.Key = key;
	event.KeyInput.PressedDown = pressedDown;
	event.KeyInput.Char = 0;
	event.KeyInput.Shift = false;
	event.KeyInput.Control = false;
	return Extension->postEventFromUser(event);
}

void CBehaviourTest::setEditorMode(bool on)
{
	Manager->getParameters()->setAttribute("IRR_Editor", on);
}

CTDActionHandler* CBehaviourTest::countingList(SActionLog& log, int count)
{
	// Each action's reference passes to the list and is then dropped. The caller owns the returned
	// list.
	CTDActionHandler* list = new CTDActionHandler(nullptr, nullptr);
	for (int i = 0; i < count; ++i)
	{
		CCountingAction* action = new CCountingAction(log);
		list->addAction(action);
		action->drop();
	}
	return list;
}

} // namespace tandril::test
