#ifndef TANDRIL_SCRIPT_CSCRIPTARGUMENTS_H
#define TANDRIL_SCRIPT_CSCRIPTARGUMENTS_H

#include <irrTypes.h>
#include <irrString.h>
#include <vector3d.h>

struct SQVM;

namespace irr
{
namespace io
{
class IAttributes;
}
} // namespace irr

namespace tandril
{

class IScriptEngine;

//! The arguments of the native call in progress, read once through the
//! engine and released when the native returns.
class CScriptArguments
{
public:
	CScriptArguments(tandril::IScriptEngine& engine, SQVM* vm);
	~CScriptArguments();

	CScriptArguments(const CScriptArguments&) = delete;
	CScriptArguments& operator=(const CScriptArguments&) = delete;

	irr::u32 count() const;
	irr::s32 getInt(irr::u32 index) const;
	irr::f32 getFloat(irr::u32 index) const;
	bool getBool(irr::u32 index) const;
	//! The argument's text form; valid while these arguments live.
	const irr::c8* getText(irr::u32 index);
	void* getPointer(irr::u32 index) const;
	irr::core::vector3df getVector(irr::u32 index) const;
	//! The attribute kind, EAT_UNKNOWN past the end.
	irr::s32 getKind(irr::u32 index) const;

private:
	irr::io::IAttributes* Attributes;
	irr::core::stringc Text;
};

} // namespace tandril

#endif
