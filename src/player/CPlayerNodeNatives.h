#ifndef TANDRIL_PLAYER_CPLAYERNODENATIVES_H
#define TANDRIL_PLAYER_CPLAYERNODENATIVES_H

namespace irr
{
class IScriptEngine;
}

namespace tandril
{

//! The player-registered tdb functions of one group; they reach the player
//! through its single instance and silently return null when they cannot act.
class CPlayerNodeNatives
{
public:
	static void registerOn(irr::IScriptEngine& engine);
};

} // namespace tandril

#endif
