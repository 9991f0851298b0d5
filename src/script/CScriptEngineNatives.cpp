/*
 * Registers every tdb native group on one engine by calling each group's registerOn; a new group
 * is added by adding its call here.
 */
#include "script/CScriptEngineNatives.h"

#include "script/CScriptAnimationNatives.h"
#include "script/CScriptApplicationNatives.h"
#include "script/CScriptMaterialNatives.h"
#include "script/CScriptPropertyNatives.h"
#include "script/CScriptSceneGraphNatives.h"

namespace tandril
{

void CScriptEngineNatives::registerOn(tandril::IScriptEngine& engine)
{
	CScriptSceneGraphNatives::registerOn(engine);
	CScriptPropertyNatives::registerOn(engine);
	CScriptMaterialNatives::registerOn(engine);
	CScriptAnimationNatives::registerOn(engine);
	CScriptApplicationNatives::registerOn(engine);
}

} // namespace tandril
