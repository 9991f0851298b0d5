#ifndef TANDRIL_FORMAT_SVORNCREATION_H
#define TANDRIL_FORMAT_SVORNCREATION_H

#include <vector3d.h>

namespace irr
{
class IrrlichtDevice;
namespace gui
{
class ICursorControl;
}
namespace scene
{
class ISceneManager;
}
} // namespace irr

namespace audrel
{
class ISoundEngine;
}

namespace tandril
{

class IVornFontSource;

//! What a type's factory is given: the services the document was loaded
//! with and, for nodes, the fixed fields of the node record. Every pointer
//! may be null (the authoring tool creates objects without a device to walk
//! their field lists).
struct SVornCreation
{
	irr::IrrlichtDevice* Device = nullptr;
	irr::scene::ISceneManager* SceneManager = nullptr;
	audrel::ISoundEngine* SoundEngine = nullptr;
	irr::gui::ICursorControl* CursorControl = nullptr;
	//! The player's fonts, shared by every node that draws text.
	IVornFontSource* Fonts = nullptr;
	irr::s32 Id = -1;
	irr::core::vector3df Position;
	irr::core::vector3df Rotation;
	irr::core::vector3df Scale = irr::core::vector3df(1.f, 1.f, 1.f);
};

} // namespace tandril

#endif
