#include "player/CPlayerScriptNatives.h"

#include "player/CPlayerApplicationNatives.h"
#include "player/CPlayerDrawingNatives.h"
#include "player/CPlayerInputNatives.h"
#include "player/CPlayerNodeNatives.h"
#include "player/CPlayerPhysicsNatives.h"
#include "script/CScriptNativeCall.h"

namespace tandril
{

void CPlayerScriptNatives::registerOn(tandril::IScriptEngine& engine, CPlayer& player)
{
	engine.setHost(&player);
	CPlayerNodeNatives::registerOn(engine);
	CPlayerInputNatives::registerOn(engine);
	CPlayerDrawingNatives::registerOn(engine);
	CPlayerApplicationNatives::registerOn(engine);
	CPlayerPhysicsNatives::registerOn(engine);
}

CPlayer* CPlayerScriptNatives::playerOf(const CScriptNativeCall& call)
{
	// Only the player registers these natives, so a host on their engine is one.
	return call.engine() ? static_cast<CPlayer*>(call.engine()->getHost()) : nullptr;
}

} // namespace tandril
