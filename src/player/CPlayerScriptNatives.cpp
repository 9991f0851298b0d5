#include "player/CPlayerScriptNatives.h"

#include "player/CPlayerApplicationNatives.h"
#include "player/CPlayerDrawingNatives.h"
#include "player/CPlayerInputNatives.h"
#include "player/CPlayerNodeNatives.h"

namespace tandril
{

void CPlayerScriptNatives::registerOn(irr::IScriptEngine& engine)
{
	CPlayerNodeNatives::registerOn(engine);
	CPlayerInputNatives::registerOn(engine);
	CPlayerDrawingNatives::registerOn(engine);
	CPlayerApplicationNatives::registerOn(engine);
}

} // namespace tandril
