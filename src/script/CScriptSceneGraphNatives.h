#ifndef TANDRIL_SCRIPT_CSCRIPTSCENEGRAPHNATIVES_H
#define TANDRIL_SCRIPT_CSCRIPTSCENEGRAPHNATIVES_H

namespace tandril
{

class IScriptEngine;

//! The engine-registered tdb functions of one group.
class CScriptSceneGraphNatives
{
public:
	static void registerOn(tandril::IScriptEngine& engine);
};

} // namespace tandril

#endif
