#ifndef TANDRIL_PLAYER_CPLAYERINPUTNATIVES_H
#define TANDRIL_PLAYER_CPLAYERINPUTNATIVES_H

namespace tandril
{

class IScriptEngine;

//! The player-registered tdb functions of one group; they reach the player
//! through its single instance and silently return null when they cannot act.
class CPlayerInputNatives
{
public:
	static void registerOn(tandril::IScriptEngine& engine);
};

} // namespace tandril

#endif
