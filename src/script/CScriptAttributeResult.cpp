/*
 * Pushes one named attribute to the script in a form it can use. Ints, floats, bools and text go
 * as themselves; enums and textures go as text; colors and vectors go as three floats.
 */
#include "script/CScriptAttributeResult.h"

#include "script/IScriptEngine.h"

#include <IAttributes.h>
#include <ILogger.h>
#include <IrrlichtDevice.h>

using namespace irr;

namespace tandril
{

bool CScriptAttributeResult::push(IScriptEngine& engine, io::IAttributes& attributes, const c8* name)
{
	const s32 index = attributes.findAttribute(name);
	// Nothing is pushed on this path, so callers push false themselves; the log line appears only
	// when a device with a logger exists.
	if (index < 0)
	{
		if (engine.getDevice() && engine.getDevice()->getLogger())
			engine.getDevice()->getLogger()->log("Property does not exist", name, ELL_INFORMATION);
		return false;
	}
	switch (attributes.getAttributeType(index))
	{
	case io::EAT_INT:
		engine.pushInt(attributes.getAttributeAsInt(index));
		return true;
	case io::EAT_FLOAT:
		engine.pushFloat(attributes.getAttributeAsFloat(index));
		return true;
	case io::EAT_STRING:
	case io::EAT_ENUM:
	case io::EAT_TEXTURE:
		engine.pushString(attributes.getAttributeAsString(index).c_str());
		return true;
	case io::EAT_BOOL:
		engine.pushBool(attributes.getAttributeAsBool(index));
		return true;
	case io::EAT_COLOR:
	case io::EAT_COLORF:
	case io::EAT_VECTOR3D:
	{
		const core::vector3df v = attributes.getAttributeAsVector3d(index);
		return engine.pushVector3d(v.X, v.Y, v.Z) == 1;
	}
	// Any other kind pushes nothing and is not logged.
	default:
		return false;
	}
}

} // namespace tandril
