#ifndef TANDRIL_SCRIPT_CSCRIPTPROPERTYNATIVES_H
#define TANDRIL_SCRIPT_CSCRIPTPROPERTYNATIVES_H

namespace irr
{
class IScriptEngine;
}

namespace tandril
{

//! The engine-registered tdb functions of one group.
class CScriptPropertyNatives
{
public:
	static void registerOn(irr::IScriptEngine& engine);
};

} // namespace tandril

#endif
