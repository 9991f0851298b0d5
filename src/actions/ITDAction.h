#ifndef TANDRIL_ACTIONS_ITDACTION_H
#define TANDRIL_ACTIONS_ITDACTION_H

#include "actions/STDActionContext.h"
#include "format/IVornSerializationSupport.h"

#include <IReferenceCounted.h>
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

//! One command of an action list: run by a behaviour (or a conditional
//! action) for a current node with what it may act on (STDActionContext).
class ITDAction : public irr::IReferenceCounted, public IVornSerializationSupport
{
public:
	//! The action's type id (ETDActionType for the document's types).
	virtual irr::s32 getType() const = 0;

	//! A new action (one reference, the caller's) with the same settings.
	virtual ITDAction* clone() const = 0;

	//! The node and any pointer of the context may be null; each action
	//! says what it then does.
	virtual void execute(irr::scene::ISceneNode* current, const STDActionContext& context) = 0;

	//! The settings for the authoring tool; manager turns node ids into names.
	virtual void writeAttributes(irr::io::IAttributes* out, irr::scene::ISceneManager* manager) const = 0;

	virtual void readAttributes(irr::io::IAttributes* in, irr::scene::ISceneManager* manager) = 0;
};

} // namespace tandril

#endif
