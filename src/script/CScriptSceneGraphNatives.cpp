/*
 * Lets scripts walk and edit the scene graph through node handles: find a node by name, get the
 * root, count and fetch children, name a node's type, and remove a node. Handles go out through
 * pushNode and come back through CScriptNativeCall::node, which accepts only nodes still in the
 * manager's tree. Lookups that fail push a null handle or 0. getSceneNodeType is the exception: it
 * pushes nothing on failure.
 */
#include "script/CScriptSceneGraphNatives.h"

#include "script/CScriptNativeCall.h"

#include <ISceneManager.h>
#include <ISceneNode.h>

using namespace irr;

namespace tandril
{

namespace
{

int getSceneNodeFromName(SQVM* vm)
{
	CScriptNativeCall call(vm);
	if (!call.engine())
		return 0;
	scene::ISceneManager* manager = call.engine()->getSceneManager();
	// Extra arguments are ignored; with no argument or no scene manager, the script gets a null
	// handle and nothing is logged.
	if (call.count() < 1 || !manager)
		return call.pushNode(nullptr);
	return call.pushNode(manager->getSceneNodeFromName(call.arguments().getText(0)));
}

int getRootSceneNode(SQVM* vm)
{
	CScriptNativeCall call(vm);
	if (!call.engine())
		return 0;
	scene::ISceneManager* manager = call.engine()->getSceneManager();
	return call.pushNode(manager ? manager->getRootSceneNode() : nullptr);
}

int getSceneNodeChildCount(SQVM* vm)
{
	CScriptNativeCall call(vm);
	if (!call.engine())
		return 0;
	if (call.count() != 1)
	{
		call.log("Could not get child count, wrong amount of parameters.");
		call.engine()->pushInt(0);
		return 1;
	}
	scene::ISceneNode* node = call.node(call.engine()->getSceneManager(), 0);
	if (!node)
	{
		call.log("Could not get child count, provided scene node is invalid.");
		call.engine()->pushInt(0);
		return 1;
	}
	// Counts direct children only, not deeper descendants.
	call.engine()->pushInt(s32(node->getChildren().size()));
	return 1;
}

int getChildSceneNode(SQVM* vm)
{
	CScriptNativeCall call(vm);
	if (!call.engine())
		return 0;
	if (call.count() != 2)
	{
		call.log("Could not get child, wrong amount of parameters.");
		return call.pushNode(nullptr);
	}
	scene::ISceneNode* node = call.node(call.engine()->getSceneManager(), 0);
	if (!node)
	{
		call.log("Could not get child, provided scene node is invalid.");
		return call.pushNode(nullptr);
	}
	const s32 index = call.arguments().getInt(1);
	const core::list<scene::ISceneNode*>& children = node->getChildren();
	if (index < 0 || u32(index) >= children.size())
	{
		call.log("Could not get child, provided index is invalid.");
		return call.pushNode(nullptr);
	}
	core::list<scene::ISceneNode*>::ConstIterator it = children.begin();
	// The list has no random access, so this steps the iterator index times: index 2 of children
	// a, b, c gives c.
	it += index;
	return call.pushNode(*it);
}

int getSceneNodeType(SQVM* vm)
{
	CScriptNativeCall call(vm);
	if (!call.engine())
		return 0;
	if (call.count() != 1)
	{
		call.log("Could not get scene node type, wrong amount of parameters.");
		// Error paths here push nothing, so the script call yields no value at all.
		return 0;
	}
	scene::ISceneManager* manager = call.engine()->getSceneManager();
	scene::ISceneNode* node = call.node(manager, 0);
	if (!node)
	{
		call.log("Could not get scene node type, provided scene node is invalid.");
		return 0;
	}
	const c8* name = manager->getSceneNodeTypeName(node->getType());
	if (name)
	{
		call.engine()->pushString(name);
		return 1;
	}
	// A type the scene manager cannot name (the document's own node types)
	// is given as its four-character id.
	const u32 id = u32(node->getType());
	// Bytes come out low byte first: an id of 0x64636261 gives the text abcd.
	const c8 text[5] = {c8(id & 0xFF), c8((id >> 8) & 0xFF), c8((id >> 16) & 0xFF), c8((id >> 24) & 0xFF), 0};
	call.engine()->pushString(text);
	return 1;
}

int removeSceneNode(SQVM* vm)
{
	CScriptNativeCall call(vm);
	if (!call.engine())
		return 0;
	if (call.count() != 1)
	{
		call.log("Could not remove node, wrong amount of parameters.");
		return 0;
	}
	scene::ISceneNode* node = call.node(call.engine()->getSceneManager(), 0);
	if (!node)
	{
		call.log("Could not remove node, provided scene node is invalid.");
		return 0;
	}
	// Detaches the node from its parent. The script's handle then no longer resolves, and its
	// first later use logs the stale-handle line.
	node->remove();
	return 0;
}

} // namespace

void CScriptSceneGraphNatives::registerOn(IScriptEngine& engine)
{
	engine.registerFunction(getSceneNodeFromName, "tdbGetSceneNodeFromName");
	engine.registerFunction(getRootSceneNode, "tdbGetRootSceneNode");
	engine.registerFunction(getSceneNodeChildCount, "tdbGetSceneNodeChildCount");
	engine.registerFunction(getChildSceneNode, "tdbGetChildSceneNode");
	engine.registerFunction(getSceneNodeType, "tdbGetSceneNodeType");
	engine.registerFunction(removeSceneNode, "tdbRemoveSceneNode");
}

} // namespace tandril
