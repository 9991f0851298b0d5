/*
 * Gives tests the player's type registry, filled once through registerVornTypes. Behaviours and
 * actions are built from it by type number, and the factory's reference-counted result is cast to
 * the interface the caller expects.
 */
#include "support/CRegisteredTypes.h"

#include "actions/ITDAction.h"
#include "document/registerVornTypes.h"
#include "format/CVornTypeRegistry.h"

#include <ISceneNodeAnimator.h>

using namespace irr;

namespace tandril::test
{

const CVornTypeRegistry& registeredTypes()
{
	// As a function-local static, the registry is filled on the first call only, and the language
	// makes that initialisation thread-safe.
	static const CVornTypeRegistry types = [] {
		CVornTypeRegistry filled;
		registerVornTypes(filled);
		return filled;
	}();
	return types;
}

scene::ISceneNodeAnimator* createAnimatorByType(s32 type, scene::ISceneManager* manager, gui::ICursorControl* cursor,
	IVornSerializationSupport** outPayload)
{
	SVornCreation creation;
	creation.SceneManager = manager;
	creation.CursorControl = cursor;
	IReferenceCounted* created = registeredTypes().create(EVRF_BEHAVIOUR, u32(type), creation);
	// A type the factory does not make, or makes as another kind of object, gives null here, and
	// dynamic_cast of null then leaves outPayload null too.
	auto* behaviour = dynamic_cast<scene::ISceneNodeAnimator*>(created);
	if (outPayload)
		*outPayload = dynamic_cast<IVornSerializationSupport*>(behaviour);
	return behaviour;
}

ITDAction* createActionByType(s32 type, audrel::ISoundEngine* soundEngine, IrrlichtDevice* device)
{
	SVornCreation creation;
	creation.SoundEngine = soundEngine;
	creation.Device = device;
	return dynamic_cast<ITDAction*>(registeredTypes().create(EVRF_ACTION, u32(type), creation));
}

} // namespace tandril::test
