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
	CJsonError(const std::string& pointer, const std::string& message, size_t textOffset = std::string::npos)
		: std::runtime_error(message), Pointer(pointer), TextOffset(textOffset)
	{
	}
	const std::string Pointer;
	//! When the fault is one character of a string: its byte offset in the
	//! string's UTF-8, so that the message can name its own line and column.
	const size_t TextOffset;
};

//! The text forms of stored values that JSON has no type for.
class CJsonValues
{
public:
	//! 8-bit document text (Latin-1): a JSON string of its characters, or
	//! {"hex": "..."} when it holds a NUL.
	static json fromBytes(const std::string& bytes);
	//! The inverse: a string's characters as Latin-1, {"hex": ...} byte for
	//! byte. False when the value is neither form, or when a character of
	//! the string lies outside Latin-1: then outsideAt (when given) is its
	//! byte offset in the string.
	static bool toBytes(const json& value, std::string& bytes, size_t* outsideAt = nullptr);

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
