#ifndef TANDRIL_SCRIPT_CSCRIPTAPPLICATIONNATIVES_H
#define TANDRIL_SCRIPT_CSCRIPTAPPLICATIONNATIVES_H

namespace irr
{
class IScriptEngine;
}

namespace tandril
{

//! The engine-registered tdb functions of one group.
class CScriptApplicationNatives
{
public:
	static void registerOn(irr::IScriptEngine& engine);
};

} // namespace tandril

#endif
