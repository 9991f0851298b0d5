#ifndef TANDRIL_SCRIPT_CSCRIPTANIMATIONNATIVES_H
#define TANDRIL_SCRIPT_CSCRIPTANIMATIONNATIVES_H

namespace tandril
{

class IScriptEngine;

//! The engine-registered tdb functions of one group.
class CScriptAnimationNatives
{
public:
	static void registerOn(tandril::IScriptEngine& engine);
};

} // namespace tandril

#endif
