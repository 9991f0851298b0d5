/*
 * Keeps a browser script string with the action, so it survives loading, saving and cloning;
 * executing it does nothing.
 */
#include "actions/CTDActionExecuteJavaScript.h"

#include "actions/ETDActionType.h"
#include "format/IVornRecordFields.h"

using namespace irr;

namespace tandril
{

s32 CTDActionExecuteJavaScript::getType() const
{
	return ETAT_EXECUTE_JAVA_SCRIPT;
}

ITDAction* CTDActionExecuteJavaScript::clone() const
{
	CTDActionExecuteJavaScript* copy = new CTDActionExecuteJavaScript();
	copy->Script = Script;
	return copy;
}

void CTDActionExecuteJavaScript::execute(scene::ISceneNode*, const STDActionContext&)
{
}

void CTDActionExecuteJavaScript::writeAttributes(io::IAttributes* out, scene::ISceneManager*) const
{
	writeFieldAttributes(out);
}

void CTDActionExecuteJavaScript::readAttributes(io::IAttributes* in, scene::ISceneManager*)
{
	readFieldAttributes(in);
}

void CTDActionExecuteJavaScript::describe(IVornRecordFields& f)
{
	// The reserved field comes before the script here, unlike the scale and texture actions, which
	// put it last.
	f.reserved();
	Script = f.string("JavaScript", Script);
}

IReferenceCounted* CTDActionExecuteJavaScript::create(const SVornCreation&)
{
	// Plain new here, unlike the nothrow factories of the node actions.
	return new CTDActionExecuteJavaScript();
}

} // namespace tandril
