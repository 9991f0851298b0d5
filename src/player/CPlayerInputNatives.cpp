/*
 * Script natives that register the player's key, mouse and frame handler functions by name, and
 * that read or change the mouse cursor. A registration only stores a function name through
 * setScriptHandler; the player later calls that function from OnEvent or drawFrame. The cursor
 * natives go through the device's cursor control and do nothing when the player or the device is
 * missing.
 */
#include "player/CPlayerInputNatives.h"

#include "player/CPlayer.h"
#include "player/CPlayerScriptNatives.h"
#include "script/CScriptNativeCall.h"

#include <irrlicht.h>

using namespace irr;

namespace tandril
{

namespace
{

// There is one instantiation per handler kind, so all five registrations share this body. A later
// call for the same kind replaces the stored name, and arguments beyond the first are ignored.
template <CPlayer::EScriptHandler Handler>
int registerHandler(SQVM* vm)
{
	CScriptNativeCall call(vm);
	CPlayer* player = CPlayerScriptNatives::playerOf(call);
	if (call.engine() && player && call.count() >= 1)
		player->setScriptHandler(Handler, call.arguments().getText(0));
	return 0;
}

gui::ICursorControl* cursor(const CScriptNativeCall& call)
{
	CPlayer* player = CPlayerScriptNatives::playerOf(call);
	return call.engine() && player && player->getDevice() ? player->getDevice()->getCursorControl() : nullptr;
}

int getMousePosX(SQVM* vm)
{
	CScriptNativeCall call(vm);
	gui::ICursorControl* control = cursor(call);
	if (!control)
		return 0;
	// The cursor control gives the position in window pixels; X here and Y below each push one
	// int.
	call.engine()->pushInt(control->getPosition().X);
	return 1;
}

int getMousePosY(SQVM* vm)
{
	CScriptNativeCall call(vm);
	gui::ICursorControl* control = cursor(call);
	if (!control)
		return 0;
	call.engine()->pushInt(control->getPosition().Y);
	return 1;
}

int setCursorVisible(SQVM* vm)
{
	CScriptNativeCall call(vm);
	gui::ICursorControl* control = cursor(call);
	// This needs exactly one argument, read as a bool; otherwise visibility stays as it was.
	if (control && call.count() == 1)
		control->setVisible(call.arguments().getBool(0));
	return 0;
}

} // namespace

void CPlayerInputNatives::registerOn(IScriptEngine& engine)
{
	engine.registerFunction(registerHandler<CPlayer::ESH_KEY_DOWN>, "tdbRegisterKeyDownEvent");
	engine.registerFunction(registerHandler<CPlayer::ESH_KEY_UP>, "tdbRegisterKeyUpEvent");
	engine.registerFunction(registerHandler<CPlayer::ESH_MOUSE_DOWN>, "tdbRegisterMouseDownEvent");
	engine.registerFunction(registerHandler<CPlayer::ESH_MOUSE_UP>, "tdbRegisterMouseUpEvent");
	engine.registerFunction(registerHandler<CPlayer::ESH_FRAME>, "tdbRegisterOnFrameEvent");
	engine.registerFunction(getMousePosX, "tdbGetMousePosX");
	engine.registerFunction(getMousePosY, "tdbGetMousePosY");
	engine.registerFunction(setCursorVisible, "tdbSetCursorVisible");
}

} // namespace tandril
