/*
 * Script natives that work on nodes of the current scene's manager: cloning, choosing the active
 * camera, converting between screen pixels and world points, and testing lines against a node's
 * box or the scene's collision world. Each looks up the current scene manager through the player.
 * Without one, or with the wrong argument count, it returns no value. Node arguments are resolved
 * by CScriptNativeCall::node against that manager, and nodes handed back go through pushNode.
 */
#include "player/CPlayerNodeNatives.h"

#include "player/CPlayer.h"
#include "player/CPlayerScriptNatives.h"
#include "scene/CVornCollision.h"
#include "script/CScriptNativeCall.h"

#include <irrlicht.h>

using namespace irr;

namespace tandril
{

namespace
{

// A second camera node type that setActiveCamera accepts besides ESNT_CAMERA; its id is built from
// four characters with MAKE_IRR_ID.
const scene::ESCENE_NODE_TYPE DocumentCameraType = scene::ESCENE_NODE_TYPE(MAKE_IRR_ID('f', 'c', 'a', 'm'));

scene::ISceneManager* currentManager(const CScriptNativeCall& call)
{
	CPlayer* player = CPlayerScriptNatives::playerOf(call);
	return player ? player->getCurrentSceneManager() : nullptr;
}

int cloneSceneNode(SQVM* vm)
{
	CScriptNativeCall call(vm);
	scene::ISceneManager* manager = currentManager(call);
	if (!call.engine() || !manager || call.count() != 1)
		return 0;
	scene::ISceneNode* node = call.node(manager, 0);
	// The copy joins the original's parent, which keeps the only reference.
	scene::ISceneNode* copy = node ? node->clone(nullptr, nullptr) : nullptr;
	if (!copy)
		return 0;
	return call.pushNode(copy);
}

int setActiveCamera(SQVM* vm)
{
	CScriptNativeCall call(vm);
	scene::ISceneManager* manager = currentManager(call);
	if (!call.engine() || !manager || call.count() != 1)
		return 0;
	scene::ISceneNode* node = call.node(manager, 0);
	// The type check runs before the cast, so a node of any other type is rejected even if it
	// derives from ICameraSceneNode. The cast still guards the custom type.
	if (!node || (node->getType() != scene::ESNT_CAMERA && node->getType() != DocumentCameraType))
		return 0;
	if (scene::ICameraSceneNode* camera = dynamic_cast<scene::ICameraSceneNode*>(node))
		manager->setActiveCamera(camera);
	return 0;
}

int getActiveCamera(SQVM* vm)
{
	CScriptNativeCall call(vm);
	scene::ISceneManager* manager = currentManager(call);
	// This takes no arguments; any that are given are ignored.
	if (!call.engine() || !manager)
		return 0;
	return call.pushNode(manager->getActiveCamera());
}

int get3DPosFrom2DPos(SQVM* vm)
{
	CScriptNativeCall call(vm);
	scene::ISceneManager* manager = currentManager(call);
	if (!call.engine() || !manager || call.count() != 2 || !manager->getSceneCollisionManager())
		return 0;
	const core::position2di pixel(call.arguments().getInt(0), call.arguments().getInt(1));
	// Irrlicht builds this ray from the camera through the pixel out to the far plane. The pushed
	// point is therefore on the far plane, not where the ray meets geometry.
	const core::line3df ray = manager->getSceneCollisionManager()->getRayFromScreenCoordinates(pixel);
	return call.engine()->pushVector3d(ray.end.X, ray.end.Y, ray.end.Z);
}

int get2DPosFrom3DPos(SQVM* vm)
{
	CScriptNativeCall call(vm);
	scene::ISceneManager* manager = currentManager(call);
	if (!call.engine() || !manager || call.count() != 3 || !manager->getSceneCollisionManager())
		return 0;
	CScriptArguments& arguments = call.arguments();
	const core::vector3df point(arguments.getFloat(0), arguments.getFloat(1), arguments.getFloat(2));
	const core::position2di pixel = manager->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(point);
	// The pixel comes back as a vector with Z set to 0, so the script reads X and Y as screen
	// coordinates.
	return call.engine()->pushVector3d(f32(pixel.X), f32(pixel.Y), 0.f);
}

// This reads six floats from index first onward: start X, Y, Z, then end X, Y, Z.
core::line3df lineArguments(CScriptArguments& arguments, u32 first)
{
	return core::line3df(arguments.getFloat(first), arguments.getFloat(first + 1), arguments.getFloat(first + 2),
		arguments.getFloat(first + 3), arguments.getFloat(first + 4), arguments.getFloat(first + 5));
}

int doesLineCollideWithBoundingBoxOfSceneNode(SQVM* vm)
{
	CScriptNativeCall call(vm);
	scene::ISceneManager* manager = currentManager(call);
	if (!call.engine() || !manager || call.count() != 7)
		return 0;
	scene::ISceneNode* node = call.node(manager, 0);
	if (!node)
		return 0;
	const core::line3df line = lineArguments(call.arguments(), 1);
	// The transformed box is the node's bounding box in world space, axis-aligned around the node
	// as it is placed.
	const core::aabbox3df box = node->getTransformedBoundingBox();
	// The box test takes a centre, a unit direction and a half length. The line (0,0,0) to
	// (10,0,0) gives centre (5,0,0), direction (1,0,0) and half length 5.
	call.engine()->pushBool(box.intersectsWithLine(line.getMiddle(), line.getVector().normalize(), f32(line.getLength() * 0.5)));
	return 1;
}

int getCollisionPointOfWorldWithLine(SQVM* vm)
{
	CScriptNativeCall call(vm);
	CPlayer* player = CPlayerScriptNatives::playerOf(call);
	if (!call.engine() || !player || !player->getCurrentSceneManager() || call.count() != 6)
		return 0;
	scene::ITriangleSelector* world = player->getCurrentCollisionWorld();
	core::vector3df point;
	core::triangle3df triangle;
	// A scene with no collision world and a line that hits nothing both end the call with no
	// value.
	if (!world || !CVornCollision::getCollisionPoint(lineArguments(call.arguments(), 0), world, point, triangle, true))
		return 0;
	return call.engine()->pushVector3d(point.X, point.Y, point.Z);
}

} // namespace

void CPlayerNodeNatives::registerOn(IScriptEngine& engine)
{
	engine.registerFunction(cloneSceneNode, "tdbCloneSceneNode");
	engine.registerFunction(setActiveCamera, "tdbSetActiveCamera");
	engine.registerFunction(getActiveCamera, "tdbGetActiveCamera");
	engine.registerFunction(get3DPosFrom2DPos, "tdbGet3DPosFrom2DPos");
	engine.registerFunction(get2DPosFrom3DPos, "tdbGet2DPosFrom3DPos");
	engine.registerFunction(doesLineCollideWithBoundingBoxOfSceneNode, "tdbDoesLineCollideWithBoundingBoxOfSceneNode");
	engine.registerFunction(getCollisionPointOfWorldWithLine, "tdbGetCollisionPointOfWorldWithLine");
}

} // namespace tandril
