#ifndef TANDRIL_SCRIPT_CSCRIPTSCENEGRAPHNATIVES_H
#define TANDRIL_SCRIPT_CSCRIPTSCENEGRAPHNATIVES_H

namespace irr
{
class IScriptEngine;
}

namespace tandril
{

//! The engine-registered tdb functions of one group.
class CScriptSceneGraphNatives
{
public:
	static void registerOn(irr::IScriptEngine& engine);
};

} // namespace tandril

#endif
