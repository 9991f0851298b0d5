#ifndef TANDRIL_SCRIPT_ITDCONTROLINTERFACE_H
#define TANDRIL_SCRIPT_ITDCONTROLINTERFACE_H

#include <irrArray.h>
#include <irrString.h>
#include <irrTypes.h>

namespace irr
{
namespace scene
{
class ICameraSceneNode;
}
} // namespace irr

namespace tandril
{

class ITDVariable;

//! What actions and scripts may ask of the running player.
class ITDControlInterface
{
public:
	virtual ~ITDControlInterface() = default;

	//! Activates the first scene whose name equals name byte for byte.
	virtual void switchToScene(const irr::c8* name) = 0;

	//! Asks for the camera to become active after the current frame, once it
	//! belongs to the current scene. Null is ignored.
	virtual void setActiveCamera(irr::scene::ICameraSceneNode* camera) = 0;

	//! The variable whose name equals name ignoring ASCII case; with create a
	//! missing one is made. No new reference: the player's store holds it.
	virtual ITDVariable* getVariable(const irr::c8* name, bool create) = 0;

	//! The names of the presentation's scenes in document order; none where
	//! no document is loaded.
	virtual irr::core::array<irr::core::stringc> getSceneNames() const { return {}; }
};

} // namespace tandril

#endif
