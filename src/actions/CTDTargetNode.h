#ifndef TANDRIL_ACTIONS_CTDTARGETNODE_H
#define TANDRIL_ACTIONS_CTDTARGETNODE_H

#include <irrTypes.h>

namespace irr
{
namespace io
{
class IAttributes;
}
namespace scene
{
class ISceneManager;
class ISceneNode;
} // namespace scene
} // namespace irr

namespace tandril
{

class IVornRecordFields;

//! The node an action works on: the current node, or a node chosen by id.
class CTDTargetNode
{
public:
	//! The attribute value that stands for the current node.
	static const irr::c8 CurrentNodeName[];

	//! The current node when UseCurrentNode is set, else the node with the id
	//! searched from the root; null for id -1, an id no node has, or no
	//! scene manager.
	irr::scene::ISceneNode* resolve(irr::scene::ISceneNode* current, irr::scene::ISceneManager* manager) const;

	//! One enumeration attribute: "[the current scene node]", the chosen
	//! node's name, or the empty text, among the empty text, "<select>",
	//! "[the current scene node]" and the chosen node's name.
	void writeAttribute(irr::io::IAttributes* out, const irr::c8* name, irr::scene::ISceneManager* manager) const;

	//! A whole number of at least 10 chooses that id; the chosen node's own
	//! name keeps the choice; anything else clears it, choosing the current
	//! node exactly for "[the current scene node]".
	void readAttribute(irr::io::IAttributes* in, const irr::c8* name, irr::scene::ISceneManager* manager);

	//! The two stored fields in an action's field list: the int32 id under
	//! idName, then the bool8 flag under flagName.
	void describe(IVornRecordFields& fields, const char* idName, const char* flagName);

	irr::s32 Id = -1;
	bool UseCurrentNode = false;
};

} // namespace tandril

#endif
