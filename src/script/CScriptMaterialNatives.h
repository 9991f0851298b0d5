#ifndef TANDRIL_SCRIPT_CSCRIPTMATERIALNATIVES_H
#define TANDRIL_SCRIPT_CSCRIPTMATERIALNATIVES_H

namespace tandril
{

class IScriptEngine;

//! The engine-registered tdb functions of one group.
class CScriptMaterialNatives
{
public:
	static void registerOn(tandril::IScriptEngine& engine);
};

} // namespace tandril

#endif
