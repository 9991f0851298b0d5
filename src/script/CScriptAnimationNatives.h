#ifndef TANDRIL_SCRIPT_CSCRIPTANIMATIONNATIVES_H
#define TANDRIL_SCRIPT_CSCRIPTANIMATIONNATIVES_H

namespace irr
{
class IScriptEngine;
}

namespace tandril
{

//! The engine-registered tdb functions of one group.
class CScriptAnimationNatives
{
public:
	static void registerOn(irr::IScriptEngine& engine);
};

} // namespace tandril

#endif
