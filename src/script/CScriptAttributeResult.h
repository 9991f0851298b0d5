#ifndef TANDRIL_SCRIPT_CSCRIPTATTRIBUTERESULT_H
#define TANDRIL_SCRIPT_CSCRIPTATTRIBUTERESULT_H

#include <irrTypes.h>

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

//! Returns a node or material property to a script in the script form of
//! its kind.
class CScriptAttributeResult
{
public:
	//! Pushes the named attribute; false when the collection lacks it (logged
	//! as "Property does not exist") or its kind has no script form.
	static bool push(tandril::IScriptEngine& engine, irr::io::IAttributes& attributes, const irr::c8* name);
};

} // namespace tandril

#endif
