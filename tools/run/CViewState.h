#ifndef TANDRIL_TOOLS_CVIEWSTATE_H
#define TANDRIL_TOOLS_CVIEWSTATE_H

#include <vector3d.h>

#include <string>

namespace tandril
{
class CPlayer;
}

namespace tandril::tools
{

//! Where a player is looking: its scene and its active camera's place and
//! aim, kept across a restart on a changed document.
class CViewState
{
public:
	//! Asks for a scene by name, with the camera its document gives.
	void setScene(const std::string& name) { Scene = name; }

	//! Takes the player's current scene and camera.
	void capture(const CPlayer& player);

	//! Switches the player to the scene of that name if its document still
	//! has it, and puts the active camera back when it has the same name as
	//! before.
	void restore(CPlayer& player) const;

private:
	std::string Scene;
	std::string Camera;
	bool HasCamera = false;
	irr::core::vector3df Position;
	irr::core::vector3df Target;
	irr::core::vector3df Up;
};

} // namespace tandril::tools

#endif
