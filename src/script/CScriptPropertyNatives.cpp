/*
 * Scripts read and write any serialized property of a scene node by name, and can move a node
 * without a collision sweep. Both property natives serialize the node into a fresh attribute
 * collection through readProperties. The getter pushes the named value or false. The setter
 * changes one attribute and then has the node deserialize the whole collection, so properties it
 * did not name are written back unchanged.
 */
#include "script/CScriptPropertyNatives.h"

#include "scene/IVornCollisionWorldUser.h"
#include "script/CScriptAttributeResult.h"
#include "script/CScriptNativeCall.h"

#include <irrlicht.h>

using namespace irr;

namespace tandril
{

namespace
{

//! The behaviour type of collision responses, whose engine interface scripts reach.
const s32 CollisionResponseType = IVornCollisionWorldUser::CollisionResponseType;

//! The node's properties as it writes them; the caller drops the collection.
io::IAttributes* readProperties(IrrlichtDevice* device, scene::ISceneNode* node)
{
	// The collection starts empty, so it holds exactly what the node writes.
	io::IAttributes* properties = device->getFileSystem()->createEmptyAttributes(device->getVideoDriver());
	node->serializeAttributes(properties, nullptr);
	return properties;
}

int getSceneNodeProperty(SQVM* vm)
{
	CScriptNativeCall call(vm);
	if (!call.engine())
		return 0;
	// With an engine present, every path below pushes one value: the property or false.
	if (call.count() != 2)
	{
		call.log("Could get property, wrong amount of parameters.");
		call.engine()->pushBool(false);
		return 1;
	}
	scene::ISceneNode* node = call.node(call.engine()->getSceneManager(), 0);
	if (!node)
	{
		call.log("Could not get property, provided scene node is invalid.");
		call.engine()->pushBool(false);
		return 1;
	}
	io::IAttributes* properties = readProperties(call.engine()->getDevice(), node);
	const core::stringc name = call.arguments().getText(1);
	if (!CScriptAttributeResult::push(*call.engine(), *properties, name.c_str()))
		call.engine()->pushBool(false);
	properties->drop();
	return 1;
}

int setSceneNodeProperty(SQVM* vm)
{
	CScriptNativeCall call(vm);
	if (!call.engine())
		return 0;
	// Three arguments give the value as text. Five give a vector as three floats: (node,
	// "Position", 1, 2, 3) sets 1, 2, 3.
	if (call.count() != 3 && call.count() != 5)
	{
		call.log("Could not set property, wrong amount of parameters.");
		return 0;
	}
	scene::ISceneNode* node = call.node(call.engine()->getSceneManager(), 0);
	if (!node)
	{
		call.log("Could not set property, provided scene node is invalid.");
		return 0;
	}
	io::IAttributes* properties = readProperties(call.engine()->getDevice(), node);
	// Copied because later getText calls reuse the same buffer.
	const core::stringc name = call.arguments().getText(1);
	const s32 index = properties->findAttribute(name.c_str());
	if (index < 0)
	{
		call.log("Property does not exist", name.c_str());
		properties->drop();
		return 0;
	}
	CScriptArguments& arguments = call.arguments();
	// With five arguments and a non-vector property, the text of argument 2 is used and arguments
	// 3 and 4 are ignored. A vector given with three arguments is parsed from its text.
	if (properties->getAttributeType(index) == io::EAT_VECTOR3D && call.count() == 5)
		properties->setAttribute(index, core::vector3df(arguments.getFloat(2), arguments.getFloat(3), arguments.getFloat(4)));
	else if (properties->getAttributeType(index) == io::EAT_TEXTURE)
		// Loaded here, where a file that is not a regular one is refused.
		properties->setAttribute(index, call.texture(arguments.getText(2)));
	else
		properties->setAttribute(index, arguments.getText(2));
	// The node reads back every attribute, not only the changed one.
	node->deserializeAttributes(properties, nullptr);
	properties->drop();
	return 0;
}

int setSceneNodePositionWithoutCollision(SQVM* vm)
{
	CScriptNativeCall call(vm);
	if (!call.engine())
		return 0;
	if (call.count() != 4)
	{
		call.log("Could not set property, wrong amount of parameters.");
		return 0;
	}
	scene::ISceneNode* node = call.node(call.engine()->getSceneManager(), 0);
	if (!node)
	{
		call.log("Could not set property, provided scene node is invalid.");
		return 0;
	}
	// Collision responses forget where the node was, so the move is not swept.
	const core::list<scene::ISceneNodeAnimator*>& animators = node->getAnimators();
	// Only animators that report the collision-response type and also implement the engine
	// interface are reset.
	for (core::list<scene::ISceneNodeAnimator*>::ConstIterator it = animators.begin(); it != animators.end(); ++it)
		if (s32((*it)->getType()) == CollisionResponseType)
			if (auto* response = dynamic_cast<scene::ISceneNodeAnimatorCollisionResponse*>(*it))
				response->setTargetNode(node);
	CScriptArguments& arguments = call.arguments();
	node->setPosition(core::vector3df(arguments.getFloat(1), arguments.getFloat(2), arguments.getFloat(3)));
	// Refreshes the absolute transform now, so code that reads it before the next scene update
	// sees the new place.
	node->updateAbsolutePosition();
	return 0;
}

} // namespace

void CScriptPropertyNatives::registerOn(IScriptEngine& engine)
{
	engine.registerFunction(getSceneNodeProperty, "tdbGetSceneNodeProperty");
	engine.registerFunction(setSceneNodeProperty, "tdbSetSceneNodeProperty");
	engine.registerFunction(setSceneNodePositionWithoutCollision, "tdbSetSceneNodePositionWithoutCollision");
}

} // namespace tandril
