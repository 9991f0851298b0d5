// The JSON form of the key behaviour's payload, beside its readContent and
// writeContent. The key goes by the names of the key table.
#include "behaviours/CVornActionListFieldJson.h"
#include "behaviours/CVornAnimatorOnKeyPress.h"
#include "behaviours/CVornKeyNames.h"
#include "behaviours/EVornBehaviourType.h"
#include "format/CVornRecordDescriptions.h"

using namespace irr;

namespace tandril
{

namespace
{

const SVornEnumValue KeyEvents[] = {{"Key Pressed Down", CVornAnimatorOnKeyPress::KeyPressedDown},
	{"Key Left Up", CVornAnimatorOnKeyPress::KeyLeftUp}, {nullptr, 0}};

//! The key table as enumeration values, null-terminated.
const SVornEnumValue* keyNames()
{
	static SVornEnumValue names[CVornKeyNames::Count + 1] = {};
	if (!names[0].Name)
		for (u32 i = 0; i < CVornKeyNames::Count; ++i)
			names[i] = {CVornKeyNames::getNameAt(i), CVornKeyNames::getCodeAt(i)};
	return names;
}

void describeOnKeyPress(IVornRecordFields& f)
{
	f.enumeration("KeyEvent", KeyEvents, CVornAnimatorOnKeyPress::KeyPressedDown);
	f.enumeration("Key", keyNames(), 65);
	f.bool8("OnlyIfCameraActive", true);
	f.reserved();
	describeActionListField(f);
}

const CVornRecordDescriptions::SRegistrar Registrar(EVRF_BEHAVIOUR, EVBT_ON_KEY_PRESS, "OnKeyPress",
	describeOnKeyPress);

} // namespace

} // namespace tandril
