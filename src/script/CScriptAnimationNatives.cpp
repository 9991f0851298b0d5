/*
 * Gives scripts three calls on an animated mesh node: play a named range, turn looping on or off,
 * and set the speed. Each native builds a CScriptNativeCall and returns 0 when there is no engine.
 * All three share animatedNode, which checks for two arguments and a live node. playNamedAnimation
 * then looks the name up in the ranges a CVornSkinnedMesh carries. Every native returns 0, so
 * scripts get no value back.
 */
#include "script/CScriptAnimationNatives.h"

#include "scene/CVornSkinnedMesh.h"
#include "script/CScriptNativeCall.h"

#include <irrlicht.h>

using namespace irr;

namespace tandril
{

namespace
{

// A second node type id accepted alongside ESNT_ANIMATED_MESH; a node of any other type is skipped
// without a log line.
const scene::ESCENE_NODE_TYPE DocumentAnimatedMeshType = scene::ESCENE_NODE_TYPE(MAKE_IRR_ID('f', 'a', 'n', 'm'));

//! The animated mesh node of argument 0; null when the call is wrong (logged)
//! or the valid node is no animated mesh (silently).
scene::IAnimatedMeshSceneNode* animatedNode(CScriptNativeCall& call)
{
	if (call.count() != 2)
	{
		call.log("Could not set animation, wrong amount of parameters.");
		return nullptr;
	}
	scene::ISceneNode* node = call.node(call.engine()->getSceneManager(), 0);
	if (!node)
	{
		call.log("Could not set animation, provided scene node is invalid.");
		return nullptr;
	}
	// The type test comes before the cast, so only these two types are ever cast.
	if (node->getType() != scene::ESNT_ANIMATED_MESH && node->getType() != DocumentAnimatedMeshType)
		return nullptr;
	return dynamic_cast<scene::IAnimatedMeshSceneNode*>(node);
}

void playNamedAnimation(scene::IAnimatedMeshSceneNode& node, const core::stringc& name)
{
	scene::IAnimatedMesh* mesh = node.getMesh();
	// Only skinned meshes are handled, so on any other mesh even All and None do nothing.
	if (!mesh || mesh->getMeshType() != scene::EAMT_SKINNED)
		return;
	const CVornSkinnedMesh* ranges = dynamic_cast<const CVornSkinnedMesh*>(mesh);
	if (const SNamedAnimationRange* range = ranges ? ranges->findAnimationRange(name.c_str()) : nullptr)
	{
		// Frames are truncated to whole numbers: a range of 10.9 to 20.5 loops frames 10 to 20. A
		// range actually named All or None wins over the built-in names below, because the range
		// lookup comes first.
		node.setFrameLoop(s32(range->FirstFrame), s32(range->LastFrame));
		if (range->Speed != 0.f)
			node.setAnimationSpeed(range->Speed);
	}
	else if (name.equals_ignore_case("All"))
	{
		node.setFrameLoop(0, s32(mesh->getFrameCount()));
		if (mesh->getAnimationSpeed() != 0.f)
			node.setAnimationSpeed(mesh->getAnimationSpeed());
	}
	else if (name.equals_ignore_case("None"))
	{
		node.setFrameLoop(0, 0);
	}
}

int setSceneNodeAnimation(SQVM* vm)
{
	CScriptNativeCall call(vm);
	if (!call.engine())
		return 0;
	if (scene::IAnimatedMeshSceneNode* node = animatedNode(call))
		playNamedAnimation(*node, call.arguments().getText(1));
	return 0;
}

int setSceneNodeAnimationLoop(SQVM* vm)
{
	CScriptNativeCall call(vm);
	if (!call.engine())
		return 0;
	if (scene::IAnimatedMeshSceneNode* node = animatedNode(call))
		node->setLoopMode(call.arguments().getBool(1));
	return 0;
}

int setSceneNodeAnimationSpeed(SQVM* vm)
{
	CScriptNativeCall call(vm);
	if (!call.engine())
		return 0;
	if (scene::IAnimatedMeshSceneNode* node = animatedNode(call))
		node->setAnimationSpeed(call.arguments().getFloat(1));
	return 0;
}

} // namespace

void CScriptAnimationNatives::registerOn(IScriptEngine& engine)
{
	engine.registerFunction(setSceneNodeAnimation, "tdbSetSceneNodeAnimation");
	engine.registerFunction(setSceneNodeAnimationLoop, "tdbSetSceneNodeAnimationLoop");
	engine.registerFunction(setSceneNodeAnimationSpeed, "tdbSetSceneNodeAnimationSpeed");
}

} // namespace tandril
