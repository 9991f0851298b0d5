#ifndef TANDRIL_SCRIPT_CSCRIPTAPPLICATIONNATIVES_H
#define TANDRIL_SCRIPT_CSCRIPTAPPLICATIONNATIVES_H

namespace tandril
{

class IScriptEngine;

//! The engine-registered tdb functions of one group.
class CScriptApplicationNatives
{
public:
	static void registerOn(tandril::IScriptEngine& engine);
};

} // namespace tandril

#endif
