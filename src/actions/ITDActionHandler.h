#ifndef TANDRIL_ACTIONS_ITDACTIONHANDLER_H
#define TANDRIL_ACTIONS_ITDACTIONHANDLER_H

#include "actions/STDActionContext.h"
#include <IReferenceCounted.h>
#include <irrTypes.h>

namespace irr
{
namespace scene
{
class ISceneManager;
class ISceneNode;
} // namespace scene
} // namespace irr

namespace tandril
{

class ITDAction;

//! An ordered list of actions, each held with one reference.
class ITDActionHandler : public irr::IReferenceCounted
{
public:
	//! A new list (one reference, the caller's) with a clone of every action.
	virtual ITDActionHandler* clone() const = 0;

	//! Runs every action in order with the same node and context, never
	//! stopping early.
	virtual void execute(irr::scene::ISceneNode* current, const STDActionContext& context) = 0;

	virtual irr::s32 getActionCount() const = 0;

	//! Null outside 0..count-1.
	virtual ITDAction* getAction(irr::s32 index) const = 0;

	//! Appends action with a reference of the list's own; null is ignored.
	virtual void addAction(ITDAction* action) = 0;

	//! Removes the first occurrence of action.
	virtual void removeAction(ITDAction* action) = 0;

	//! Outside the range nothing happens.
	virtual void removeActionByIndex(irr::s32 index) = 0;

	//! The first action of the type, or null.
	virtual ITDAction* getActionOfType(irr::s32 type) const = 0;

	//! A new action (one reference, the caller's) of the type with default
	//! settings, or null for a type this player does not know.
	virtual ITDAction* createAction(irr::s32 type) const = 0;
};

} // namespace tandril

#endif
