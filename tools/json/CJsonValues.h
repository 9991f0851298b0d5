#ifndef TANDRIL_TOOLS_CJSONVALUES_H
#define TANDRIL_TOOLS_CJSONVALUES_H

#include "format/IVornRecordFields.h"
#include "json/CJsonSource.h"

#include <irrTypes.h>

#include <stdexcept>
#include <string>

namespace tandril::tools
{

//! A JSON value that does not fit its field; pointer says which value.
class CJsonError : public std::runtime_error
{
public:
	CJsonError(const std::string& pointer, const std::string& message)
		: std::runtime_error(message), Pointer(pointer)
	{
	}
	const std::string Pointer;
};

//! The text forms of stored values that JSON has no type for.
class CJsonValues
{
public:
	//! 8-bit text: a JSON string when it is valid UTF-8 without a NUL, else
	//! {"hex": "..."}.
	static json fromBytes(const std::string& bytes);
	//! The inverse; false when the value is neither form.
	static bool toBytes(const json& value, std::string& bytes);

	//! Finite floats as numbers, the others as "nan", "inf", "-inf".
	static json fromFloat(irr::f32 value);
	static bool toFloat(const json& value, irr::f32& out);

	//! "#AARRGGBB".
	static json fromColour(irr::u32 argb);
	//! "#AARRGGBB", "#RRGGBB" (opaque) or a number.
	static bool toColour(const json& value, irr::u32& out);

	//! What a family's records are called in messages ("node", "behaviour").
	static const char* familyName(E_VORN_RECORD_FAMILY family);

	//! Four printable characters, first in the lowest byte; else the number.
	static json fromFourCC(irr::u32 id);
	static bool toFourCC(const json& value, irr::u32& out);
};

} // namespace tandril::tools

#endif
