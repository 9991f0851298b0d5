#ifndef TANDRIL_SCRIPT_CSCRIPTMATERIALNATIVES_H
#define TANDRIL_SCRIPT_CSCRIPTMATERIALNATIVES_H

namespace irr
{
class IScriptEngine;
}

namespace tandril
{

//! The engine-registered tdb functions of one group.
class CScriptMaterialNatives
{
public:
	static void registerOn(irr::IScriptEngine& engine);
};

} // namespace tandril

#endif
