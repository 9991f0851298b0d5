#ifndef TANDRIL_PLAYER_CPLAYERDRAWINGNATIVES_H
#define TANDRIL_PLAYER_CPLAYERDRAWINGNATIVES_H

namespace tandril
{

class IScriptEngine;

//! The player-registered tdb functions of one group; they reach the player
//! through its single instance and silently return null when they cannot act.
class CPlayerDrawingNatives
{
public:
	static void registerOn(tandril::IScriptEngine& engine);
};

} // namespace tandril

#endif
