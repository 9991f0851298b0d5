#ifndef TANDRIL_SCRIPT_CSCRIPTENGINENATIVES_H
#define TANDRIL_SCRIPT_CSCRIPTENGINENATIVES_H

namespace tandril
{

class IScriptEngine;

//! The eighteen tdb functions an engine registers itself: scene graph,
//! properties, materials, animation, working directory and sound.
class CScriptEngineNatives
{
public:
	static void registerOn(tandril::IScriptEngine& engine);
};

} // namespace tandril

#endif
