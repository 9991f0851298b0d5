/*
 * Wraps the attribute collection the engine builds for a native call's arguments and drops it on
 * destruction. Every getter checks the index against count() first. Past the end, or when the
 * engine gave no collection, it returns 0, 0.f, false, empty text, null, a zero vector or
 * EAT_UNKNOWN.
 */
#include "script/CScriptArguments.h"

#include "script/IScriptEngine.h"

#include <IAttributes.h>

using namespace irr;

namespace tandril
{

CScriptArguments::CScriptArguments(IScriptEngine& engine, SQVM* vm)
	: Attributes(engine.getParameters(vm))
{
}

CScriptArguments::~CScriptArguments()
{
	if (Attributes)
		Attributes->drop();
}

u32 CScriptArguments::count() const
{
	return Attributes ? Attributes->getAttributeCount() : 0;
}

s32 CScriptArguments::getInt(u32 index) const
{
	return index < count() ? Attributes->getAttributeAsInt(s32(index)) : 0;
}

f32 CScriptArguments::getFloat(u32 index) const
{
	return index < count() ? Attributes->getAttributeAsFloat(s32(index)) : 0.f;
}

bool CScriptArguments::getBool(u32 index) const
{
	return index < count() && Attributes->getAttributeAsBool(s32(index));
}

const c8* CScriptArguments::getText(u32 index)
{
	// Each call replaces Text, so a pointer from an earlier getText does not survive a later one;
	// callers that need two texts copy the first into a stringc.
	Text = index < count() ? Attributes->getAttributeAsString(s32(index)) : core::stringc();
	return Text.c_str();
}

void* CScriptArguments::getPointer(u32 index) const
{
	// Only a user-pointer argument counts as a handle; an int or text argument yields null rather
	// than being read as an address.
	if (index >= count() || Attributes->getAttributeType(s32(index)) != io::EAT_USER_POINTER)
		return nullptr;
	return Attributes->getAttributeAsUserPointer(s32(index));
}

core::vector3df CScriptArguments::getVector(u32 index) const
{
	return index < count() ? Attributes->getAttributeAsVector3d(s32(index)) : core::vector3df();
}

s32 CScriptArguments::getKind(u32 index) const
{
	return index < count() ? s32(Attributes->getAttributeType(s32(index))) : s32(io::EAT_UNKNOWN);
}

} // namespace tandril
