#ifndef TANDRIL_SCRIPT_CSCRIPTPROPERTYNATIVES_H
#define TANDRIL_SCRIPT_CSCRIPTPROPERTYNATIVES_H

namespace tandril
{

class IScriptEngine;

//! The engine-registered tdb functions of one group.
class CScriptPropertyNatives
{
public:
	static void registerOn(tandril::IScriptEngine& engine);
};

} // namespace tandril

#endif
