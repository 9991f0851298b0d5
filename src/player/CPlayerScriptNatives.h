#ifndef TANDRIL_PLAYER_CPLAYERSCRIPTNATIVES_H
#define TANDRIL_PLAYER_CPLAYERSCRIPTNATIVES_H

namespace irr
{
class IScriptEngine;
}

namespace tandril
{

//! The twenty-three tdb functions the player registers on its engine: nodes
//! and cameras, input and handlers, drawing, scenes, quitting, variables.
class CPlayerScriptNatives
{
public:
	static void registerOn(irr::IScriptEngine& engine);
};

} // namespace tandril

#endif
