#ifndef TANDRIL_PLAYER_CPLAYERSCRIPTNATIVES_H
#define TANDRIL_PLAYER_CPLAYERSCRIPTNATIVES_H

namespace tandril
{

class IScriptEngine;

class CPlayer;
class CScriptNativeCall;

//! The twenty-three tdb functions the player registers on its engine: nodes
//! and cameras, input and handlers, drawing, scenes, quitting, variables.
class CPlayerScriptNatives
{
public:
	//! Registers them and makes the player the engine's host.
	static void registerOn(tandril::IScriptEngine& engine, CPlayer& player);

	//! The player whose engine runs the call, or null outside a player.
	static CPlayer* playerOf(const CScriptNativeCall& call);
};

} // namespace tandril

#endif
