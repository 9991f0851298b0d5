#ifndef TANDRIL_PLAYER_CPLAYERPHYSICSNATIVES_H
#define TANDRIL_PLAYER_CPLAYERPHYSICSNATIVES_H

namespace tandril
{

class IScriptEngine;

//! The player's own script functions for rigid-body physics (prefix tdx,
//! apart from the tdb functions): a simulation for the current scene over its
//! collision world, bodies that nodes follow, forces, impulses, positions,
//! velocities and ray casts. Each logs a line starting "Could not" when it
//! cannot act and then returns false or null.
class CPlayerPhysicsNatives
{
public:
	static void registerOn(IScriptEngine& engine);
};

} // namespace tandril

#endif
