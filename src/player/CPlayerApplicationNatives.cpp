/*
 * Script natives for application control: switching scenes, ending the program, the Escape
 * behaviour, and reading or writing the player's named variables. Each native wraps the Squirrel
 * VM in a CScriptNativeCall and finds the player through CPlayerScriptNatives::playerOf. Each
 * returns the number of values it pushed, so 0 means the script receives no value.
 */
#include "player/CPlayerApplicationNatives.h"

#include "player/CPlayer.h"
#include "player/CPlayerScriptNatives.h"
#include "script/CScriptNativeCall.h"
#include "script/ITDVariable.h"

#include <irrlicht.h>

using namespace irr;

namespace tandril
{

namespace
{

CPlayer* player(const CScriptNativeCall& call)
{
	return CPlayerScriptNatives::playerOf(call);
}

int switchToScene(SQVM* vm)
{
	CScriptNativeCall call(vm);
	// Arguments beyond the first are ignored. The switch goes through the player's
	// ITDControlInterface, which activates the first scene with exactly that name.
	if (CPlayer* target = player(call); target && call.count() >= 1)
		static_cast<ITDControlInterface*>(target)->switchToScene(call.arguments().getText(0));
	return 0;
}

int endProgram(SQVM* vm)
{
	CScriptNativeCall call(vm);
	// Closing the device makes runFrame report false, so the player's main loop returns after the
	// current pass.
	if (CPlayer* target = player(call); target && target->getDevice())
		target->getDevice()->closeDevice();
	return 0;
}

int setCloseOnEscapePressed(SQVM* vm)
{
	CScriptNativeCall call(vm);
	// Unlike switching scenes, this needs exactly one argument, read as a bool; any other count
	// leaves the setting unchanged.
	if (CPlayer* target = player(call); target && call.count() == 1)
		target->setCloseOnEscape(call.arguments().getBool(0));
	return 0;
}

int getTandrilVariable(SQVM* vm)
{
	CScriptNativeCall call(vm);
	CPlayer* target = player(call);
	if (!target || call.count() != 1)
		return 0;
	// This is a lookup only, since create is false: an unknown name adds nothing to the store, and
	// the script gets the integer 0.
	ITDVariable* variable = static_cast<ITDControlInterface*>(target)->getVariable(call.arguments().getText(0), false);
	// The type checks run string first, then float; any variable that is neither is read as an
	// int.
	if (!variable)
		call.engine()->pushInt(0);
	else if (variable->isString())
		call.engine()->pushString(variable->getValueAsString());
	else if (variable->isFloat())
		call.engine()->pushFloat(variable->getValueAsFloat());
	else
		call.engine()->pushInt(variable->getValueAsInt());
	return 1;
}

int setTandrilVariable(SQVM* vm)
{
	CScriptNativeCall call(vm);
	CPlayer* target = player(call);
	if (!target || call.count() != 2)
		return 0;
	const core::stringc name = call.arguments().getText(0);
	// With create true, setting an unknown name adds it to the store as a new variable.
	ITDVariable* variable = static_cast<ITDControlInterface*>(target)->getVariable(name.c_str(), true);
	if (!variable)
		return 0;
	CScriptArguments& arguments = call.arguments();
	// An int or float argument keeps its type, and every other kind goes in through its text form:
	// 2 is stored as an int, 2.5 as a float.
	switch (arguments.getKind(1))
	{
	case io::EAT_INT: variable->setValueAsInt(arguments.getInt(1)); break;
	case io::EAT_FLOAT: variable->setValueAsFloat(arguments.getFloat(1)); break;
	default: variable->setValueAsString(arguments.getText(1)); break;
	}
	return 0;
}

} // namespace

void CPlayerApplicationNatives::registerOn(IScriptEngine& engine)
{
	engine.registerFunction(switchToScene, "tdbSwitchToScene");
	engine.registerFunction(endProgram, "tdbEndProgram");
	engine.registerFunction(setCloseOnEscapePressed, "tdbSetCloseOnEscapePressed");
	engine.registerFunction(getTandrilVariable, "tdbGetTandrilVariable");
	engine.registerFunction(setTandrilVariable, "tdbSetTandrilVariable");
}

} // namespace tandril
