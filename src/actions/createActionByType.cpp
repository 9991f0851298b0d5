#include "actions/createActionByType.h"

#include "actions/CTDActionIf.h"
#include "actions/CTDActionSetOrChangeAVariable.h"
#include "actions/ETDActionType.h"

using namespace irr;

namespace tandril
{

ITDAction* createActionByType(s32 type, audrel::ISoundEngine*, IrrlichtDevice*)
{
	// The scene-node, sound, flow and shoot actions join as they are built.
	switch (type)
	{
	case ETAT_SET_OR_CHANGE_A_VARIABLE:
		return new CTDActionSetOrChangeAVariable();
	case ETAT_IF:
		return new CTDActionIf();
	default:
		return nullptr;
	}
}

} // namespace tandril
