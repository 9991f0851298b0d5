#ifndef TANDRIL_TESTS_CREGISTEREDTYPES_H
#define TANDRIL_TESTS_CREGISTEREDTYPES_H

#include <irrTypes.h>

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
class ISceneNodeAnimator;
} // namespace scene
} // namespace irr

namespace audrel
{
class ISoundEngine;
}

namespace tandril
{
class CVornTypeRegistry;
class IVornSerializationSupport;
class ITDAction;
} // namespace tandril

namespace tandril::test
{

//! The registry the player fills (registerVornTypes), for readers in tests.
const CVornTypeRegistry& registeredTypes();

//! A behaviour of a type made by the registry's factory; null for a type
//! it does not make. outPayload gets its payload (null with no behaviour).
irr::scene::ISceneNodeAnimator* createAnimatorByType(irr::s32 type, irr::scene::ISceneManager* manager,
	irr::gui::ICursorControl* cursor, IVornSerializationSupport** outPayload = nullptr);

//! An action of a type made by the registry's factory; null for a type it
//! does not make.
ITDAction* createActionByType(irr::s32 type, audrel::ISoundEngine* soundEngine, irr::IrrlichtDevice* device);

} // namespace tandril::test

#endif
