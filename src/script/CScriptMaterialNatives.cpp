/*
 * Material natives address a material by node handle and index, check both in materialNode, and
 * work on it through an attribute collection the video driver builds from that material. Reads
 * push the named value or false. Writes change one attribute and have the driver copy the whole
 * collection back into the node's material. loadTexture resolves a file through
 * CScriptNativeCall::texture, so later texture properties find it already loaded.
 */
#include "script/CScriptMaterialNatives.h"

#include "script/CScriptAttributeResult.h"
#include "script/CScriptNativeCall.h"

#include <irrlicht.h>

using namespace irr;

namespace tandril
{

namespace
{

int getSceneNodeMaterialCount(SQVM* vm)
{
	CScriptNativeCall call(vm);
	if (!call.engine())
		return 0;
	// Once the engine exists, each outcome pushes exactly one int (0 on error), so the script
	// always gets a number.
	if (call.count() != 1)
	{
		call.log("Could not get material count, wrong amount of parameters.");
		call.engine()->pushInt(0);
		return 1;
	}
	scene::ISceneNode* node = call.node(call.engine()->getSceneManager(), 0);
	if (!node)
	{
		call.log("Could not get material count, provided scene node is invalid.");
		call.engine()->pushInt(0);
		return 1;
	}
	call.engine()->pushInt(s32(node->getMaterialCount()));
	return 1;
}

//! The node argument 0 with a valid material index in argument 1, or null
//! after logging what is wrong; messages start with the given prefix.
scene::ISceneNode* materialNode(CScriptNativeCall& call, u32 expectedCount, const core::stringc& prefix)
{
	if (call.count() != expectedCount)
	{
		call.log((prefix + ", wrong amount of parameters.").c_str());
		return nullptr;
	}
	scene::ISceneNode* node = call.node(call.engine()->getSceneManager(), 0);
	if (!node)
	{
		call.log((prefix + ", provided scene node is invalid.").c_str());
		return nullptr;
	}
	const s32 index = call.arguments().getInt(1);
	// Valid indices run from 0 to getMaterialCount() - 1: a node with three materials accepts 0, 1
	// and 2 and rejects 3 and -1.
	if (index < 0 || u32(index) >= node->getMaterialCount())
	{
		call.log((prefix + ", invalid material index.").c_str());
		return nullptr;
	}
	return node;
}

int getSceneNodeMaterialProperty(SQVM* vm)
{
	CScriptNativeCall call(vm);
	if (!call.engine())
		return 0;
	scene::ISceneNode* node = materialNode(call, 3, "Could not get material property");
	video::IVideoDriver* driver = call.engine()->getDevice()->getVideoDriver();
	// materialNode has already logged its reason, while a missing driver is not logged; either way
	// the script receives false.
	if (!node || !driver)
	{
		call.engine()->pushBool(false);
		return 1;
	}
	io::IAttributes* attributes = driver->createAttributesFromMaterial(node->getMaterial(u32(call.arguments().getInt(1))));
	const core::stringc name = call.arguments().getText(2);
	if (!attributes || !CScriptAttributeResult::push(*call.engine(), *attributes, name.c_str()))
		call.engine()->pushBool(false);
	if (attributes)
		attributes->drop();
	return 1;
}

int setSceneNodeMaterialProperty(SQVM* vm)
{
	CScriptNativeCall call(vm);
	if (!call.engine())
		return 0;
	scene::ISceneNode* node = materialNode(call, 4, "Could not set material property");
	video::IVideoDriver* driver = call.engine()->getDevice()->getVideoDriver();
	if (!node || !driver)
		return 0;
	video::SMaterial& material = node->getMaterial(u32(call.arguments().getInt(1)));
	io::IAttributes* attributes = driver->createAttributesFromMaterial(material);
	if (!attributes)
		return 0;
	// Copied because getText(3) below reuses the same buffer and would overwrite the name.
	const core::stringc name = call.arguments().getText(2);
	const s32 index = attributes->findAttribute(name.c_str());
	// An unknown name changes nothing and is not logged.
	if (index >= 0)
	{
		// A texture is loaded here, where a file that is not a regular one
		// is refused; any other kind parses the text.
		if (attributes->getAttributeType(index) == io::EAT_TEXTURE)
			attributes->setAttribute(index, call.texture(call.arguments().getText(3)));
		else
			attributes->setAttribute(index, call.arguments().getText(3));
		// Every attribute is written back, so the other fields keep the values just read from this
		// same material.
		driver->fillMaterialStructureFromAttributes(material, attributes);
	}
	attributes->drop();
	return 0;
}

int loadTexture(SQVM* vm)
{
	CScriptNativeCall call(vm);
	if (!call.engine())
		return 0;
	if (call.count() != 1)
	{
		call.log("Could not load texture, wrong amount of parameters.");
		call.engine()->pushBool(false);
		return 1;
	}
	// The result is true only when a texture came back; it is not dropped here.
	call.engine()->pushBool(call.texture(call.arguments().getText(0)) != nullptr);
	return 1;
}

} // namespace

void CScriptMaterialNatives::registerOn(IScriptEngine& engine)
{
	engine.registerFunction(getSceneNodeMaterialCount, "tdbGetSceneNodeMaterialCount");
	engine.registerFunction(getSceneNodeMaterialProperty, "tdbGetSceneNodeMaterialProperty");
	engine.registerFunction(setSceneNodeMaterialProperty, "tdbSetSceneNodeMaterialProperty");
	engine.registerFunction(loadTexture, "tdbLoadTexture");
}

} // namespace tandril
