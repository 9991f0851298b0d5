#include "script/CScriptNativeCall.h"

#include "script/CScriptNodeHandle.h"

#include <IrrlichtDevice.h>

using namespace irr;

namespace tandril
{

CScriptNativeCall::CScriptNativeCall(SQVM* vm)
	: Engine(CSquirrelScriptEngine::fromVM(vm))
{
	// Without a device there is no scene, driver or log to work with.
	if (Engine && !Engine->getDevice())
		Engine = nullptr;
	if (Engine)
		Arguments = new CScriptArguments(*Engine, vm);
}

CScriptNativeCall::~CScriptNativeCall()
{
	delete Arguments;
}

scene::ISceneNode* CScriptNativeCall::node(scene::ISceneManager* manager, u32 index)
{
	if (!Engine)
		return nullptr;
	ILogger* logger = Engine->getDevice() ? Engine->getDevice()->getLogger() : nullptr;
	return CScriptNodeHandle::resolve(manager, Arguments->getPointer(index), logger);
}

void CScriptNativeCall::log(const c8* text, const c8* hint) const
{
	if (!Engine || !Engine->getDevice() || !Engine->getDevice()->getLogger())
		return;
	if (hint)
		Engine->getDevice()->getLogger()->log(text, hint, ELL_INFORMATION);
	else
		Engine->getDevice()->getLogger()->log(text, ELL_INFORMATION);
}

int CScriptNativeCall::pushNode(scene::ISceneNode* node) const
{
	Engine->pushUserPointer(node);
	return 1;
}

} // namespace tandril
