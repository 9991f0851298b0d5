#ifndef TANDRIL_PLAYER_CPLAYERAPPLICATIONNATIVES_H
#define TANDRIL_PLAYER_CPLAYERAPPLICATIONNATIVES_H

namespace tandril
{

class IScriptEngine;

//! The player-registered tdb functions of one group; they reach the player
//! through its single instance and silently return null when they cannot act.
class CPlayerApplicationNatives
{
public:
	static void registerOn(tandril::IScriptEngine& engine);
};

} // namespace tandril

#endif
