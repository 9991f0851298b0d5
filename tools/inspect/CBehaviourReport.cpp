/*
 * Turns engine attribute sets into JSON for reporting. describe and describeProperties fill a
 * fresh CVornAttributes from a node or from each of its animators, and describeAttributes converts
 * every entry by its type. Attributes holding an action list go to describeList, which serialises
 * each action into its own attribute set and passes that back to describeAttributes. Nested lists
 * therefore recurse to any depth.
 */
#include "inspect/CBehaviourReport.h"

#include "format/CVornTypeRegistry.h"

#include "actions/CTDActionHandler.h"
#include "scene/CVornAttributes.h"

#include <IFileSystem.h>
#include <ISceneManager.h>
#include <ISceneNode.h>
#include <ISceneNodeAnimator.h>

#include <string>

using namespace irr;
using nlohmann::ordered_json;

namespace tandril::tools
{

namespace
{

// Declared ahead because describeList and describeAttributes call each other.
ordered_json describeList(CTDActionHandler* list, scene::ISceneManager* manager);

//! Every attribute as a JSON value; lists (reference-counted attributes
//! holding an action list) as their actions, other pointers as null.
ordered_json describeAttributes(CVornAttributes& attributes, scene::ISceneManager* manager)
{
	ordered_json out = ordered_json::object();
	for (u32 i = 0; i < attributes.getAttributeCount(); ++i)
	{
		const s32 index = s32(i);
		const std::string name = attributes.getAttributeName(index);
		// Checked by name before the type switch, so list attributes never reach it. A pointer
		// that is not a CTDActionHandler casts to null, and describeList reports it as null.
		if (attributes.isRefCountedUserPointer(name.c_str()))
		{
			CTDActionHandler* list =
				dynamic_cast<CTDActionHandler*>(attributes.getAttributeAsRefCountedUserPointer(name.c_str()));
			out[name] = describeList(list, manager);
			continue;
		}
		switch (attributes.getAttributeType(index))
		{
		case io::EAT_BOOL:
			out[name] = attributes.getAttributeAsBool(index);
			break;
		case io::EAT_INT:
			out[name] = attributes.getAttributeAsInt(index);
			break;
		case io::EAT_FLOAT:
			out[name] = attributes.getAttributeAsFloat(index);
			break;
		case io::EAT_ENUM:
			out[name] = attributes.getAttributeAsEnumeration(index);
			break;
		case io::EAT_USER_POINTER:
			out[name] = nullptr;
			break;
		// Every other type falls back to the attribute's string form.
		default:
			out[name] = attributes.getAttributeAsString(index).c_str();
			break;
		}
	}
	return out;
}

// Wraps a new empty attribute set from the file system. The inner reference is dropped here, and
// the caller drops the returned object after use.
CVornAttributes* createAttributes(scene::ISceneManager* manager)
{
	io::IAttributes* inner = manager->getFileSystem()->createEmptyAttributes();
	CVornAttributes* attributes = new CVornAttributes(inner);
	inner->drop();
	return attributes;
}

ordered_json describeList(CTDActionHandler* list, scene::ISceneManager* manager)
{
	if (!list)
		return nullptr;
	ordered_json actions = ordered_json::array();
	for (s32 i = 0; i < list->getActionCount(); ++i)
	{
		ITDAction* action = list->getAction(i);
		if (!action)
			continue;
		// A fresh set per action keeps one action's settings from mixing into the next.
		CVornAttributes* attributes = createAttributes(manager);
		action->writeAttributes(attributes, manager);
		actions.push_back({{"type", action->getType()}, {"settings", describeAttributes(*attributes, manager)}});
		attributes->drop();
	}
	return actions;
}

} // namespace

ordered_json CBehaviourReport::describe(scene::ISceneNode* node, const CVornTypeRegistry& types)
{
	ordered_json out = ordered_json::array();
	scene::ISceneManager* manager = node ? node->getSceneManager() : nullptr;
	if (!manager)
		return out;
	for (scene::ISceneNodeAnimator* behaviour : node->getAnimators())
	{
		const s32 type = s32(behaviour->getType());
		CVornAttributes* attributes = createAttributes(manager);
		behaviour->serializeAttributes(attributes);
		// The raw type number is reported as it is. A number with no behaviour entry in the
		// registry, or an entry without a name, is labelled "engine".
		const CVornTypeRegistry::SEntry* entry = types.find(EVRF_BEHAVIOUR, u32(type));
		const char* kind = entry && entry->Name ? entry->Name : "engine";
		out.push_back({{"type", type}, {"kind", kind}, {"settings", describeAttributes(*attributes, manager)}});
		attributes->drop();
	}
	return out;
}

ordered_json CBehaviourReport::describeProperties(scene::ISceneNode* node)
{
	scene::ISceneManager* manager = node ? node->getSceneManager() : nullptr;
	// Without a node or a manager there is no file system to build attributes from, so the result
	// is an empty object.
	if (!manager)
		return ordered_json::object();
	CVornAttributes* attributes = createAttributes(manager);
	node->serializeAttributes(attributes);
	ordered_json out = describeAttributes(*attributes, manager);
	attributes->drop();
	return out;
}

} // namespace tandril::tools
