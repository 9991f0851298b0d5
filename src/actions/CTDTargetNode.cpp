/*
 * Keeps an action's target as either the current node or a node id, and converts it between the
 * attribute list, the record fields and a live node. resolve and writeAttribute look the id up
 * from the scene root. readAttribute accepts a typed id, the chosen node's name or the
 * current-node literal, and clears the choice for anything else.
 */
#include "actions/CTDTargetNode.h"

#include "format/IVornRecordFields.h"

#include <IAttributes.h>
#include <ISceneManager.h>
#include <ISceneNode.h>
#include <irrArray.h>
#include <irrString.h>

using namespace irr;

namespace tandril
{

namespace
{

//! Node ids the authoring tool hands over start here; smaller numbers are
//! not taken as ids.
const s64 SmallestNodeId = 10;

scene::ISceneNode* findNode(s32 id, scene::ISceneManager* manager)
{
	// -1 stands for no chosen node.
	if (id == -1 || !manager)
		return nullptr;
	return manager->getSceneNodeFromId(id, manager->getRootSceneNode());
}

//! True when text is nothing but decimal digits forming an id of at least 10.
bool parseNodeId(const core::stringc& text, s32& id)
{
	// More than 10 digits cannot fit an s32, and the limit also keeps the s64 sum from
	// overflowing.
	if (text.empty() || text.size() > 10)
		return false;
	s64 value = 0;
	for (u32 i = 0; i < text.size(); ++i)
	{
		if (text[i] < '0' || text[i] > '9')
			return false;
		value = value * 10 + (text[i] - '0');
	}
	// Examples: "42" gives 42; "7" and "0000000007" are refused as below 10; "2147483648" is
	// refused as too large.
	if (value < SmallestNodeId || value > 2147483647)
		return false;
	id = s32(value);
	return true;
}

} // namespace

const c8 CTDTargetNode::CurrentNodeName[] = "[the current scene node]";

scene::ISceneNode* CTDTargetNode::resolve(scene::ISceneNode* current, scene::ISceneManager* manager) const
{
	if (UseCurrentNode)
		return current;
	return findNode(Id, manager);
}

void CTDTargetNode::writeAttribute(io::IAttributes* out, const c8* name, scene::ISceneManager* manager) const
{
	const scene::ISceneNode* chosen = findNode(Id, manager);
	core::array<const c8*> literals;
	// Fixed literals first: empty, "<select>" and the current-node name, then the chosen node's
	// name when that node exists.
	literals.push_back("");
	literals.push_back("<select>");
	literals.push_back(CurrentNodeName);
	if (chosen)
		literals.push_back(chosen->getName());
	literals.push_back(nullptr);

	// With neither the flag nor a found node, the value is the empty literal.
	const c8* value = "";
	if (UseCurrentNode)
		value = CurrentNodeName;
	else if (chosen)
		value = chosen->getName();
	out->addEnum(name, value, literals.const_pointer());
}

void CTDTargetNode::readAttribute(io::IAttributes* in, const c8* name, scene::ISceneManager* manager)
{
	const core::stringc value = in->getAttributeAsString(name);
	s32 id = -1;
	if (parseNodeId(value, id))
	{
		Id = id;
		UseCurrentNode = false;
		return;
	}
	// The name of the node already chosen keeps Id as it is.
	if (const scene::ISceneNode* chosen = findNode(Id, manager); chosen && value == chosen->getName())
		return;
	Id = -1;
	// Anything else, including "" and "<select>", clears the id.
	UseCurrentNode = value == CurrentNodeName;
}

void CTDTargetNode::describe(IVornRecordFields& fields, const char* idName, const char* flagName)
{
	// The id comes before the flag in the record field order.
	Id = fields.int32(idName, Id);
	UseCurrentNode = fields.bool8(flagName, UseCurrentNode);
}

} // namespace tandril
